// RenderJob.h: the editor's render as a job: the pure render (Knotwork.h, Ribbon.h) on a worker
// thread, over a copy of what it draws, while the interface thread goes on handling events.
//
// The worker reads nothing of the editor's state and calls nothing of the platform but the
// picture service it is given (the ribbons' painter). What the two threads share is this
// object's and nothing else: the stop flag, the progress titles published and not yet taken,
// the rows of the growing picture, the number of lines linked, and the results once the worker
// is done. The render window's timer (RenderWindow.cpp, through FollowRenderJob in Render.h)
// takes them on the interface thread.
//
// A job is one of two kinds:
//   a render    links the drawing it is given, builds its pieces, paints them;
//   a redraw    paints the pieces it is given (the zoom buttons, a new ribbon style).
// Either paints in the simple look (PaintBands, the picture growing row by row) or in the
// ribbon look (BuildRibbon, then the picture service's PaintRibbon: one picture at the end).
//
// Stopping: Stop() sets the flag that every check of the worker reads (one a line, a piece or a
// painted step, each well under a millisecond) and waits for the worker; destroying the job
// stops it first.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Pictures.h"
#include "render/Cords.h"
#include "render/Knotwork.h"
#include "render/Ribbon.h"

// What a render paints: the bands of "Rendu simple", or the ribbons of "Rendu ruban"
// (RibbonRender.h).
enum class RenderLook : uint8_t { Simple, Ribbon };

// The pieces of a render, 1-based; shared by the render on show and the jobs that redraw it,
// never changed once built.
using PieceTable = std::vector<StrandSegment>;

// What a job works on: its own copies, taken on the interface thread before it starts.
struct RenderJobWork {
    RenderLook look = RenderLook::Simple;
    RenderFrame frame;                  // the picture's size and mapping
    int32_t progressStep = 0;           // as RenderControl::progressStep
    // A render: the drawing, normalised and simplified (the job links it).
    std::unique_ptr<RenderDrawing> drawing;
    // A redraw: the pieces to paint, and the line count they were built from.
    std::shared_ptr<const PieceTable> pieces;
    int32_t pieceCount = 0;
    int32_t renderedLines = 0;
    std::shared_ptr<const PieceCords> cords;   // and their cords (the ribbons' colours)
    // The ribbon look: its style (widths already at the picture's scale) and its painter.
    RibbonStyle style;
    PictureService* pictures = nullptr;
    // Tests: the worker waits at this check (1 = the first) until released or stopped; 0 never.
    uint64_t holdAtCheck = 0;
};

// Progress titles: prefix + value rounded to 2 decimals + "%".
std::string ProgressTitle(const char* prefix, double percent);

class RenderJob {
public:
    // Starts the worker.
    explicit RenderJob(RenderJobWork work);
    ~RenderJob();   // Stop()
    RenderJob(const RenderJob&) = delete;
    RenderJob& operator=(const RenderJob&) = delete;

    // --- Interface thread -------------------------------------------------------------------
    // Tells the worker to stop and waits for it: it stops at its next check. Done() after.
    void Stop();
    // The worker has returned: the results below are complete, and nothing changes any more.
    bool Done() const { return done_.load(std::memory_order_acquire); }
    // Waits until Done(), at most `seconds`; returns Done().
    bool WaitDone(double seconds);
    // The progress titles published since the last call, oldest first.
    std::vector<std::string> TakeTitles();
    // A render: the lines linked once the link phase has ended (all of them, or those done
    // before a stop), -1 before. The linked drawing may be read from then on.
    int32_t LinkedLines() const { return linked_.load(std::memory_order_acquire); }
    const RenderDrawing& LinkedDrawing() const { return *work_.drawing; }
    // The growing picture (simple look): asks every painter for its rows, which it copies at its
    // next step; TakePicture copies what they last handed over into `into` (sized for the
    // picture) and says whether anything new came since the last time.
    void WantPicture() { wanted_.fetch_add(1, std::memory_order_release); }
    bool TakePicture(std::vector<uint8_t>& into);

    // --- Results, once Done() ---------------------------------------------------------------
    bool Finished() const { return finished_; }                 // the picture is complete
    std::shared_ptr<const PieceTable> Pieces() const { return pieces_; }
    int32_t PieceCount() const { return pieceCount_; }
    std::shared_ptr<const PieceCords> Cords() const { return cords_; }   // of the pieces
    // The picture as far as it was painted (empty when the painting never began).
    std::vector<uint8_t> TakeBitmap() { return std::move(bitmap_); }
    uint64_t Checks() const { return checks_; }                 // checks the worker made

    // --- Tests ------------------------------------------------------------------------------
    // Waits until the worker waits at `holdAtCheck` (true) or has returned (false).
    bool WaitHeld(double seconds);
    // Lets a held worker go on, to wait again at check `holdAgainAt` (0: never).
    void Release(uint64_t holdAgainAt = 0);

private:
    void Run();                                       // Work, then done_
    void Work();
    bool Check();                                     // the stop check, worker side
    void Publish(RenderPhase phase, double percent);  // a progress title, worker side
    void CopyRows(int32_t rowFrom, int32_t rowTo);    // a painter's rows, its own thread
    bool Paint(const StrandTable& strands, RenderControl control);

    RenderJobWork work_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::atomic<int32_t> linked_{-1};
    std::atomic<uint64_t> wanted_{0};
    std::atomic<uint64_t> holdAt_{0};   // the check the worker waits at (tests); 0 none

    std::mutex mutex_;                   // guards what follows, up to the worker's own
    std::condition_variable changed_;    // done, held, released or stopped
    std::vector<std::string> titles_;    // published, not yet taken
    std::vector<uint8_t> shown_;         // the rows handed over, in a picture of the frame's size
    uint64_t shownSerial_ = 0;           // +1 at every hand-over
    uint64_t takenSerial_ = 0;           // shownSerial_ when TakePicture last copied
    bool held_ = false;                  // the worker waits at holdAt_
    bool released_ = false;              // Release() was called for the present hold

    // The worker's own until done_, then the interface thread's.
    uint64_t checks_ = 0;
    bool finished_ = false;
    std::shared_ptr<const PieceTable> pieces_;
    int32_t pieceCount_ = 0;
    std::shared_ptr<const PieceCords> cords_;
    std::vector<uint8_t> bitmap_;

    std::thread thread_;   // last: started when everything above exists
};
