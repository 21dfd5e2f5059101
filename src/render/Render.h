// Render.h: the editor's render: the command "Rendu simple", the state the render window shows
// and the pacing of event processing while a render runs.
//
// The knotwork itself is computed by the pure render (Knotwork.h); this is the editor around
// it. `StartRender` takes the drawing from the tables, shows the render window at the size of
// the picture and has the render paint in place into `RenderBitmap`, which the window's timer
// presents every second (RenderWindow.cpp): the picture grows before the user's eyes.
//
// Call flow: RenderSimpleCommand or RenderRibbonCommand → StartRender → TakeRenderCopy →
// NormaliseDrawing → SimplifyDrawing → FitPicture → NormaliseLines (the tables) → render window
// sized and shown, RenderBitmap allocated → LinkLines (LinkLine per line) → StoreLinkFields →
// BuildSegments into SegmentTable (AddLineSegments → AddSegment) → DrawAllSegments →
// PaintBands (PaintPasses → PaintPiece → PaintReachingSteps → PaintSteps → SegmentCurve; the
// lower half on a second thread for large pictures), or for "Rendu ruban" PaintRibbonRender
// (BuildRibbon, then the platform's PaintRibbon). The enlarge and shrink buttons
// (RenderWindow.cpp) repaint SegmentTable through DrawAllSegments at the new scale, about the
// middle of what the window shows. At every step every phase asks the editor's stop check,
// RenderPumpEvents: it processes events about every kEventInterval (the second painter held
// meanwhile) and tells whether the render may go on (RenderMayGoOn).
//
// Other handlers run inside a render, from its event processing: they may edit or replace the
// drawing, close the render window or start another render. A render therefore works on a
// private copy of the lines and points taken when it starts, writes the link fields back into
// `Tables.L` only while the tables still hold that same drawing, and stops at the first check
// that finds `RenderActive` cleared, the main window gone, or a newer render started
// (`generation`).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Tables.h"
#include "platform/Platform.h"
#include "render/Geometry.h"
#include "render/Knotwork.h"

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

// What a render paints: the bands of "Rendu simple", or the ribbons of "Rendu ruban"
// (RibbonRender.h).
enum class RenderLook : uint8_t { Simple, Ribbon };

struct RenderState {
    uint8_t RenderActive = 0;       // 255 from a render's start until its window is closed or
                                    // a replacement is confirmed (RenderSimpleCommand,
                                    // RenderRibbonCommand)
    uint8_t RenderFinished = 0;     // 255 once the picture is complete; 0 while drawing
    int32_t RenderWidth = 0;        // size of RenderBitmap, pixels (StartRender)
    int32_t RenderHeight = 0;
    double RenderScale = 0;         // pixels per drawing unit (StartRender, zoom buttons)
    double RenderOffsetX = 0;       // offsets of the render mapping, pixels (StartRender, zoom
    double RenderOffsetY = 0;       // buttons)
    double fittedScale = 0;         // RenderScale as StartRender fitted it (the ribbons widen
                                    // with RenderScale / fittedScale)
    int32_t zoomLevel = 0;          // RenderScale is fittedScale × kZoomFactor^zoomLevel (zoom
                                    // buttons; StartRender sets 0)
    std::vector<uint8_t> RenderBitmap;   // 32-bit bottom-up BGR0, 4 × RenderWidth × RenderHeight
    int32_t ProgressStep = 100;     // lines between two progress titles of the link and curve
                                    // phases (1 % of the tables' lines, at least 100)
    std::vector<StrandSegment> SegmentTable;   // 1-based; rebuilt by every segment phase
    int32_t SegmentCount = 0;
    int32_t renderedLines = 0;      // line count of the drawing the table was built from
    RenderLook look = RenderLook::Simple;   // of the render shown (StartRender)
    uint64_t generation = 0;        // +1 at every render that starts; older ones then stop
    double eventsAt = 0;            // clock reading when a render last handed over to the
                                    // event loop (RenderProcessEventsNow)
};

extern RenderState Render;

void ResetRenderState();

// ---------------------------------------------------------------------------------------------
// The command
// ---------------------------------------------------------------------------------------------

void StartRender(RenderLook look = RenderLook::Simple);
// Handlers of the menu items "Rendu simple" and "Rendu ruban": ask before replacing a render,
// then render.
void RenderSimpleCommand();
void RenderRibbonCommand();
// Paints SegmentTable into RenderBitmap at the current mapping in the look of the render
// (ribbons through PaintRibbonRender), with the editor's stop check and progress titles; false
// when stopped. `threads` as PaintBands takes it (0: chosen by the picture's size).
bool DrawAllSegments(uint64_t generation, int threads = 0);
void FillRenderBitmap(uint32_t colour);   // platform colour, red in the low byte
// The mapping of RenderWidth, RenderHeight, RenderScale and the offsets.
RenderFrame CurrentRenderFrame();
// A copy of the lines and points of the tables, as they are.
RenderDrawing TakeRenderCopy();
// The start and end point numbers of lines 1..lineCount of a copy (slot 0 unused).
using LineEnds = std::array<int32_t, 2>;
std::vector<LineEnds> TakeLineEnds(const RenderDrawing& copy);
// Writes the link fields of lines 1..upTo of `rendered` (a copy taken with the line ends
// `taken`, then simplified and linked) into the lines of `Tables.L` they came from, when the
// tables still hold the drawing the copy was taken from; returns whether it did.
bool StoreLinkFields(const std::vector<LineEnds>& taken, const RenderDrawing& rendered,
                     int32_t upTo);

// ---------------------------------------------------------------------------------------------
// The editor's stop check and progress titles
// ---------------------------------------------------------------------------------------------

// The long loops of a render test whether they may go on at every step, but hand control to
// the event loop only about every kEventInterval: processing events at every one of millions
// of steps would cost more than the steps.
constexpr double kEventInterval = 0.015;   // seconds
// Starts the interval afresh: the event that started the render was just handled.
void RenderRestartPacing();
// Whether kEventInterval has passed since the last event processing (or the clock went back).
bool RenderEventsDue();
// Processes pending events now (and restarts the interval).
void RenderProcessEventsNow();
bool RenderMayGoOn(uint64_t generation);
// The stop check of the render of `generation`: processes pending events when they are due
// (holding the render's other painters first), then tells whether the render may go on.
bool RenderPumpEvents(uint64_t generation, RenderPause& pause);
// Progress titles: prefix + value rounded to 2 decimals + "%".
std::string ProgressTitle(const char* prefix, double percent);
// RenderPumpEvents as the stop check, and the progress as titles of the render window.
RenderControl EditorRenderControl(uint64_t generation);
