// Render.h: the editor's render: the commands "Rendu simple" and "Rendu ruban", the state the
// render window shows, and the job that computes the picture while the editor goes on.
//
// The knotwork itself is computed by the pure render (Knotwork.h, Ribbon.h) as a job on a
// worker thread (RenderJob.h). `StartRender` takes a copy of the drawing from the tables, shows
// the render window at the size of the picture and starts the job; the window's timer
// (RenderWindow.cpp) calls FollowRenderJob, which sets the titles the job published, writes its
// link fields back into the tables, presents the picture as it grows and, once the job is done,
// takes in the finished picture and its pieces and sets the final title. Meanwhile every event
// is handled as usual: the user edits, closes the window or starts another render.
//
// Call flow: RenderSimpleCommand or RenderRibbonCommand → (replacement question →
// StopRenderJob) → StartRender → TakeRenderCopy → NormaliseDrawing → SimplifyDrawing →
// FitPicture → NormaliseLines (the tables) → render window sized and shown, RenderBitmap black
// → RenderJob (LinkLines → BuildSegments → PaintBands | BuildRibbon → PaintRibbon); then at
// every tick FenetreRenduTimer_Timer → FollowRenderJob → StoreLinkFields, TakePicture, and at
// the end EndRenderJob. The enlarge and shrink buttons and a new ribbon style start a redraw
// job over the same pieces (StartRedraw).
//
// The link fields go back into `Tables.L` on the interface thread, and only while the tables
// still hold the drawing the copy was taken from. A job stops within a step when the render
// window is closed, another render replaces it, the drawing is replaced (StopRenderJob, called
// by "Nouveau", "Ouvrir", a recent file and an undo or redo across them) or the program ends.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Tables.h"
#include "platform/Platform.h"
#include "render/Geometry.h"
#include "render/Knotwork.h"
#include "render/RenderJob.h"

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

// The interval of the render window's timer, and its pace while a job runs: the job's titles
// and picture come to the screen at that pace.
constexpr int kRenderTimerMs = 1000;
constexpr int kRenderJobTimerMs = 100;

// The start and end point numbers of lines 1..lineCount of a copy (slot 0 unused).
using LineEndPair = std::array<int32_t, 2>;

struct RenderState {
    uint8_t RenderActive = 0;       // 255 from a render's start until its window is closed or
                                    // a replacement is confirmed (RenderSimpleCommand,
                                    // RenderRibbonCommand)
    uint8_t RenderFinished = 0;     // 255 once the picture is complete; 0 while a job draws it
                                    // (set by EndRenderJob)
    int32_t RenderWidth = 0;        // size of RenderBitmap, pixels (StartRender)
    int32_t RenderHeight = 0;
    double RenderScale = 0;         // pixels per drawing unit (StartRender, zoom buttons)
    double RenderOffsetX = 0;       // offsets of the render mapping, pixels (StartRender, zoom
    double RenderOffsetY = 0;       // buttons)
    double fittedScale = 0;         // RenderScale as StartRender fitted it (the ribbons widen
                                    // with RenderScale / fittedScale)
    int32_t zoomLevel = 0;          // RenderScale is fittedScale × kZoomFactor^zoomLevel (zoom
                                    // buttons; StartRender sets 0)
    std::vector<uint8_t> RenderBitmap;   // what the window shows: 32-bit bottom-up BGR0,
                                         // 4 × RenderWidth × RenderHeight (StartRender, the
                                         // zoom buttons, FollowRenderJob)
    int32_t ProgressStep = 100;     // lines between two progress titles of the link and curve
                                    // phases (1 % of the tables' lines, at least 100)
    std::shared_ptr<const PieceTable> SegmentTable;   // 1-based; the pieces of the last render
                                    // whose curve phase ended (EndRenderJob); null before
    int32_t SegmentCount = 0;
    int32_t renderedLines = 0;      // line count of the drawing the table was built from
    std::shared_ptr<const PieceCords> Cords;   // the cords of SegmentTable's pieces and their
                                    // colours (EndRenderJob; a cord coloured in the window)
    int32_t litCord = -1;           // the cord under the pointer in the window, drawn lit over
                                    // the picture; -1 none (Win_5_MouseMove, StartRender)
    double litLength = 0;           // its length, drawing units
    RenderLook look = RenderLook::Simple;   // of the render shown (StartRender)
    std::vector<LineEndPair> takenEnds;   // the line ends of the drawing the job's render copied
                                       // (StartRender), for StoreLinkFields
    bool linksStored = false;       // the job's link fields have been dealt with
    uint64_t holdJobsAtCheck = 0;   // tests: every job started waits at this check (RenderJob)
    uint64_t jobChecks = 0;         // tests: the checks the last job ended made (EndRenderJob)
    // Last: a running job is stopped and joined before anything else goes (the job owns what
    // it reads, so the order is for tidiness, not safety).
    std::unique_ptr<RenderJob> job;   // the job computing the picture; null when none runs
};

extern RenderState Render;

void ResetRenderState();

// ---------------------------------------------------------------------------------------------
// The commands
// ---------------------------------------------------------------------------------------------

// Starts a render of the drawing in the tables (nothing while a render is active, or when the
// drawing has no line or cannot be fitted).
void StartRender(RenderLook look = RenderLook::Simple);
// Handlers of the menu items "Rendu simple" and "Rendu ruban": ask before replacing a render,
// then render.
void RenderSimpleCommand();
void RenderRibbonCommand();
// Paints the pieces of the render on show again at the current mapping, in its look, as a job
// (the zoom buttons, a new ribbon style): RenderFinished is clear until it ends. RenderBitmap
// stays as it is until the job hands over its picture.
void StartRedraw();

// ---------------------------------------------------------------------------------------------
// The job, seen from the interface thread
// ---------------------------------------------------------------------------------------------

// The render window's timer: the titles the job published since the last tick, its link
// fields once its link phase has ended, its growing picture into RenderBitmap; once it is
// done, EndRenderJob.
void FollowRenderJob();
// Stops the job at once: the render window closed, another render, the drawing replaced, the
// program's end. What it published comes in first, so that the title and the picture agree
// and stay as far as it got (a job that was done by then ends as FollowRenderJob ends it).
void StopRenderJob();
bool RenderJobRunning();
// Tests, benchmarks and the fuzz target: waits until the worker of the job is done, at most
// `seconds` (its results come in at the next FollowRenderJob); true when no job runs.
bool WaitForRenderJob(double seconds);

// ---------------------------------------------------------------------------------------------
// The picture and the copy of the drawing
// ---------------------------------------------------------------------------------------------

void FillRenderBitmap(uint32_t colour);   // platform colour, red in the low byte
// The mapping of RenderWidth, RenderHeight, RenderScale and the offsets.
RenderFrame CurrentRenderFrame();
// The cord of the render on show whose piece passes nearest (x, y), drawing units, within
// `reach`; -1 none.
int32_t RenderCordAt(double x, double y, double reach);
// How far from a cord's centre line, in the picture's pixels, the pointer still picks it.
constexpr double kRenderCordPickPixels = 10;
// The length of a cord of the render on show, drawing units.
double RenderCordLength(int32_t cord);
// A copy of the lines and points of the tables, as they are.
RenderDrawing TakeRenderCopy();
std::vector<LineEndPair> TakeLineEnds(const RenderDrawing& copy);
// Writes the link fields of lines 1..upTo of `rendered` (a copy taken with the line ends
// `taken`, then simplified and linked) into the lines of `Tables.L` they came from, when the
// tables still hold the drawing the copy was taken from; returns whether it did.
bool StoreLinkFields(const std::vector<LineEndPair>& taken, const RenderDrawing& rendered,
                     int32_t upTo);
