// RenderJob.cpp: the worker of a render job and what it hands to the interface thread.
//
// RenderJob → thread → Run → Work → LinkLines (a render) → BuildSegments (a render) → Paint:
// PaintBands (simple look, rows handed over by CopyRows) | BuildRibbon → PaintRibbon (ribbons);
// every step asks Check, every progress report goes through Publish.
#include "render/RenderJob.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <utility>

#include "common/Numbers.h"
#include "render/Texts.h"

// Computes a render's picture on a worker thread, either from a drawing that it links and cuts
// into pieces or from the pieces of an earlier render. Titles, the rows on show and the hold flags
// cross between the threads under mutex_, and changed_ wakes whoever waits for a hold, a release,
// a stop or the end. Results such as the pieces, the cords and the finished flag are written
// without the lock, so they are to be read only after done_ is set. Stop raises the flag, wakes a
// held worker and joins it; a second call finds nothing to join.
std::string ProgressTitle(const char* prefix, double percent) {
    return std::string(prefix) + RoundedText(percent, 2) + RenderTexts::kPercent;
}

RenderJob::RenderJob(RenderJobWork work) : work_(std::move(work)), holdAt_(work_.holdAtCheck) {
    thread_ = std::thread([this] { Run(); });
}

RenderJob::~RenderJob() { Stop(); }

void RenderJob::Stop() {
    {
        // Under the lock: a worker held at a check waits on the same lock and sees it.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_.store(true, std::memory_order_relaxed);
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool RenderJob::WaitDone(double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate is tested before the first wait, so a job already done returns at once; false
    // means the time ran out first.
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return Done(); });
}

std::vector<std::string> RenderJob::TakeTitles() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The exchange leaves an empty list behind, so each title is handed out once, in the order of
    // publishing.
    return std::exchange(titles_, {});
}

bool RenderJob::TakePicture(std::vector<uint8_t>& into) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Equal serials mean no rows have come since the last take; `into` is then left as it was.
    if (shownSerial_ == takenSerial_ || shown_.empty()) return false;
    takenSerial_ = shownSerial_;
    // Copied, not moved: CopyRows writes only its own block, so shown_ must keep the rows that
    // came before.
    into = shown_;
    return true;
}

bool RenderJob::WaitHeld(double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The end of the job wakes this wait too, so a job that ends without reaching the hold gives
    // false at once instead of using up the time.
    changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                      [this] { return held_ || Done(); });
    return held_;
}

void RenderJob::Release(uint64_t holdAgainAt) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The number counts from the start of the job, not from this release: a worker held at
        // check 3 and released with 5 waits again two checks later.
        holdAt_.store(holdAgainAt, std::memory_order_relaxed);
        held_ = false;
        released_ = true;
    }
    changed_.notify_all();
}

// ---------------------------------------------------------------------------------------------
// The worker
// ---------------------------------------------------------------------------------------------

bool RenderJob::Check() {
    ++checks_;
    // checks_ is raised first, so the first check is number 1 and a holdAt_ of 0 holds nowhere.
    if (checks_ == holdAt_.load(std::memory_order_relaxed)) {
        std::unique_lock<std::mutex> lock(mutex_);
        held_ = true;
        released_ = false;
        changed_.notify_all();
        // Stop has to end this wait as well as Release, or its join would wait for a worker that
        // never wakes.
        changed_.wait(lock, [this] { return released_ || stop_.load(std::memory_order_relaxed); });
        held_ = false;
    }
    return !stop_.load(std::memory_order_relaxed);
}

void RenderJob::Publish(RenderPhase phase, double percent) {
    const char* prefix = phase == RenderPhase::Links    ? RenderTexts::kLinksTitle
                         : phase == RenderPhase::Curves ? RenderTexts::kCurvesTitle
                                                        : RenderTexts::kDrawingTitle;
    std::string title = ProgressTitle(prefix, percent);
    std::lock_guard<std::mutex> lock(mutex_);
    titles_.push_back(std::move(title));
}

void RenderJob::CopyRows(int32_t rowFrom, int32_t rowTo) {
    // The bitmap is stored bottom-up: rows rowFrom..rowTo − 1 from the top are one block.
    const int32_t height = work_.frame.height;
    const size_t row = size_t(work_.frame.width) * 4;
    // In a picture 100 rows high and 50 wide a row takes 200 bytes, so rows 0 to 9 start at (100 −
    // 10) × 200 = 18000 and fill the last 2000 bytes.
    const size_t first = size_t(height - rowTo) * row;
    const size_t bytes = size_t(rowTo - rowFrom) * row;
    if (rowTo <= rowFrom || first + bytes > bitmap_.size()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // The first block gives shown_ its full size in black, so rows not painted yet show as black.
    if (shown_.size() != bitmap_.size()) shown_.assign(bitmap_.size(), 0);
    std::memcpy(shown_.data() + first, bitmap_.data() + first, bytes);
    ++shownSerial_;
}

bool RenderJob::Paint(const StrandTable& strands, RenderControl control) {
    const RenderFrame& frame = work_.frame;
    const size_t size = size_t(std::max(0, frame.width)) * size_t(std::max(0, frame.height)) * 4;
    if (work_.look == RenderLook::Ribbon) {
        // The building takes the first half of the progress titles, the painting the second.
        control.progress = [this](RenderPhase phase, double percent) { Publish(phase, percent / 2); };
        RibbonPicture picture;
        if (!BuildRibbon(strands, frame, work_.style, control, picture)) return false;
        if (!work_.pictures) return false;
        std::vector<uint8_t> pixels;
        // Painting at 40 % is published as 50 + 40 / 2 = 70; the returned Check lets a stop end
        // the painting as it ends the other steps.
        const bool painted = work_.pictures->PaintRibbon(picture, pixels, [this](double percent) {
            Publish(RenderPhase::Drawing, 50 + percent / 2);
            return Check();
        });
        // Unlike the simple look, which paints straight into bitmap_, the ribbon look fills it
        // only with a whole picture of the expected size; otherwise it stays as it was and the
        // render counts as unfinished.
        if (!painted || pixels.size() != size) return false;
        bitmap_ = std::move(pixels);
        return true;
    }
    bitmap_.assign(size, 0);   // black, as the window's picture starts
    RenderTarget target;
    target.frame = frame;
    target.pixels = bitmap_.data();
    target.bytes = bitmap_.size();
    control.pictureWanted = &wanted_;
    control.paintedRows = [this](int32_t rowFrom, int32_t rowTo) { CopyRows(rowFrom, rowTo); };
    return PaintBands(strands, target, control);
}

void RenderJob::Run() {
    try {
        Work();
    } catch (const std::exception&) {
        // Memory refused for a picture or a table: the render ends unfinished, as a stopped
        // one does, and the editor goes on.
        finished_ = false;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock so that a waiter cannot test Done(), miss the notification and then
        // sleep through it.
        done_.store(true, std::memory_order_release);
    }
    changed_.notify_all();
}

void RenderJob::Work() {
    RenderControl control;
    control.keepGoing = [this] { return Check(); };
    control.progress = [this](RenderPhase phase, double percent) { Publish(phase, percent); };
    control.progressStep = work_.progressStep;

    bool built = true;
    StrandTable strands;
    if (work_.drawing) {
        RenderDrawing& drawing = *work_.drawing;
        const int32_t linked = LinkLines(drawing, control);
        linked_.store(linked, std::memory_order_release);   // the drawing is read-only from here
        // Fewer lines linked than the drawing has means the link phase was cut short; no pieces
        // are then built and nothing is painted.
        built = linked >= drawing.lineCount;
        if (built) {
            auto table = std::make_shared<PieceTable>();
            int32_t count = 0;
            std::vector<int32_t> firstOffer;
            built = BuildSegments(drawing, control, *table, count, &firstOffer);
            pieceCount_ = count;
            if (built && KeepGoing(control))
                cords_ = std::make_shared<const PieceCords>(
                    CordsOfRender(drawing.View(), *table, count, &firstOffer));
            pieces_ = std::move(table);
        }
        strands.lines = drawing.lineCount;
    } else {
        pieces_ = work_.pieces;
        pieceCount_ = work_.pieceCount;
        cords_ = work_.cords;
        strands.lines = work_.renderedLines;
    }
    if (built && pieces_) {
        strands.pieces = pieces_->data();
        if (cords_ && !cords_->colours.empty() &&
            cords_->colours.size() >= size_t(std::max(0, pieceCount_)) + 1)
            strands.colours = cords_->colours.data();
        // Slot 0 of the table is unused, so a table of 11 entries holds at most 10 pieces whatever
        // pieceCount_ says.
        strands.count = int32_t(std::min<int64_t>(pieceCount_, int64_t(pieces_->size()) - 1));
        finished_ = Paint(strands, control);
    }
}
