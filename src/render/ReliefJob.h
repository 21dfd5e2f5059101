// ReliefJob.h: the knot in relief (Relief.h) built on a worker thread, over the job's own copy
// of the drawing, while the interface thread goes on handling events.
//
// The worker reads nothing of the editor's state and calls nothing of the platform. What the
// two threads share is this object's: the stop flag, the progress, and the model once the
// worker is done. The relief window's timer (shell/ReliefCommand.cpp) looks at them on the
// interface thread.
//
// Stopping: Stop() sets the flag that the worker's checks read (one a line of the link and
// curve phases, one every few thousand samples of the model) and waits for it; destroying the
// job stops it first.
#pragma once

#include <atomic>
#include <thread>

#include "render/Knotwork.h"
#include "render/Relief.h"

enum class ReliefJobOutcome { Running, Built, NothingToBuild, Refused, Stopped };

class ReliefJob {
public:
    // Starts the worker on this drawing (normalised and simplified there) with these parameters.
    ReliefJob(RenderDrawing drawing, const ReliefParameters& parameters);
    ~ReliefJob();   // Stop()
    ReliefJob(const ReliefJob&) = delete;
    ReliefJob& operator=(const ReliefJob&) = delete;

    // --- Interface thread -------------------------------------------------------------------
    void Stop();                                     // the worker stops at its next check
    bool Done() const { return done_.load(std::memory_order_acquire); }
    bool WaitDone(double seconds);
    double Percent() const { return percent_.load(std::memory_order_relaxed); }

    // --- Results, once Done() ---------------------------------------------------------------
    ReliefJobOutcome Outcome() const { return Done() ? outcome_ : ReliefJobOutcome::Running; }
    const ReliefModel& Model() const { return relief_; }
    ReliefModel TakeModel() { return std::move(relief_); }

private:
    void Run();
    bool Check() const { return !stop_.load(std::memory_order_relaxed); }

    RenderDrawing drawing_;
    ReliefParameters parameters_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::atomic<double> percent_{0};
    // The worker's own until done_, then the interface thread's.
    ReliefJobOutcome outcome_ = ReliefJobOutcome::Running;
    ReliefModel relief_;
    std::thread thread_;   // last: started when everything above exists
};
