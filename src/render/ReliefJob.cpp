// ReliefJob.cpp: the relief's worker: the knot's geometry, then its model (Relief.h).
#include "render/ReliefJob.h"

#include <chrono>
#include <utility>

// Builds the knot's geometry and then its relief on a worker thread that the constructor starts
// and Stop joins. The worker alone writes the outcome and the model while it runs; its last step,
// the release store of done_, hands both to the thread that then sees Done() true. Stopping only
// raises a flag that the worker reads through Check, so Stop blocks until the next check has ended
// the work.
ReliefJob::ReliefJob(RenderDrawing drawing, const ReliefParameters& parameters)
    : drawing_(std::move(drawing)), parameters_(parameters), thread_([this] { Run(); }) {}

ReliefJob::~ReliefJob() { Stop(); }

void ReliefJob::Stop() {
    stop_.store(true, std::memory_order_relaxed);
    if (thread_.joinable()) thread_.join();
}

bool ReliefJob::WaitDone(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!Done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return Done();
}

void ReliefJob::Run() {
    RenderControl control;
    control.keepGoing = [this] { return Check(); };
    // The geometry's two phases make the first half of the progress, the model the second.
    control.progress = [this](RenderPhase phase, double percent) {
        // Links run from 0 to 25, curves from 25 to 50 and the model from 50 to 100: curves at 40
        // % give 25 + 40 / 4 = 35, the model at 40 % gives 50 + 40 / 2 = 70.
        const double share = phase == RenderPhase::Links ? 0 : phase == RenderPhase::Curves ? 25 : 50;
        percent_.store(share + percent / (phase == RenderPhase::Drawing ? 2 : 4), std::memory_order_relaxed);
    };
    NormaliseDrawing(drawing_);
    SimplifyDrawing(drawing_);
    if (!DrawingFits(drawing_.View())) {
        outcome_ = ReliefJobOutcome::NothingToBuild;
    } else {
        const KnotGeometry geometry = BuildKnotGeometry(std::move(drawing_), control);
        if (!geometry.complete) {
            outcome_ = ReliefJobOutcome::Stopped;
        } else {
            // The table only points into geometry's segments, so geometry has to stay alive until
            // BuildRelief returns.
            const StrandTable strands{geometry.segments.data(), geometry.segmentCount,
                                      geometry.drawing.lineCount};
            switch (BuildRelief(strands, parameters_, relief_, control)) {
                case ReliefOutcome::Built: outcome_ = ReliefJobOutcome::Built; break;
                case ReliefOutcome::Empty: outcome_ = ReliefJobOutcome::NothingToBuild; break;
                case ReliefOutcome::Refused: outcome_ = ReliefJobOutcome::Refused; break;
                case ReliefOutcome::Stopped: outcome_ = ReliefJobOutcome::Stopped; break;
            }
        }
    }
    if (outcome_ == ReliefJobOutcome::Built) percent_.store(100, std::memory_order_relaxed);
    done_.store(true, std::memory_order_release);
}
