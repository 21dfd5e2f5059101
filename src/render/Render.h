// Render.h: the knotwork renderer's state and its command.
//
// `StartRender` fits the drawing into `RenderBitmap`, links every line to its neighbours
// (Links.cpp), builds the strand segments (Segments.cpp) and paints the bands in two passes
// (Bands.cpp). Depends on the tables, the geometry, the platform (render window, events).
//
// Call flow: RenderSimpleCommand → StartRender → NormaliseLines → TakeRenderCopy → fit →
// RunLinkPhase (LinkLine per line) → StoreLinkFields → RunSegmentPhase (AddLineSegments →
// AddSegment) → DrawAllSegments (DrawSegment → SegmentCurve → PlotPixel / BlendPixel).
//
// Other handlers run inside a render, from its event processing: they may edit or replace the
// drawing, close the render window or start another render. A render therefore works on a
// private copy of the lines and points taken when it starts, writes the link fields back into
// `Tables.L` only while the tables still hold that same drawing, and stops at the first check
// that finds `RenderActive` cleared, the main window gone, or a newer render started
// (`generation`).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/Tables.h"
#include "platform/Platform.h"
#include "render/Geometry.h"

// ---------------------------------------------------------------------------------------------
// Records and constants
// ---------------------------------------------------------------------------------------------

// One piece of strand, from the crossing of one line round one corner to the next crossing.
struct StrandSegment {          // 80 bytes, drawing coordinates
    double x0 = 0, y0 = 0;      // start crossing
    double a0 = 0;              // angle at the start, towards the corner
    double x1 = 0, y1 = 0;      // end crossing
    double a1 = 0;              // angle at the end, back towards the corner
    double cx = 0, cy = 0;      // corner point (a cap point for a free end)
    int32_t over0 = 0;          // 1 when over the other strand at the start crossing
    int32_t over1 = 0;          // the same at the end crossing
    double frac = 0;            // corner size as a fraction of a turn (1 for a cap)
};
static_assert(sizeof(StrandSegment) == 80);
static_assert(offsetof(StrandSegment, over0) == 64 && offsetof(StrandSegment, frac) == 72);

constexpr double kBandWidth = 5.0;                 // pixels
constexpr double kRimFraction = 0.2;               // of the band width, each side
constexpr Colour kRimColour = Rgb(100, 100, 200);
constexpr Colour kCoreColour = Rgb(255, 255, 255);
constexpr int32_t kSegmentsPerLine = 4;            // at most four pieces start on a line

// A render's own copy of the drawing, numbered from 1 (slot 0 zero).
struct RenderDrawing {
    std::vector<PointRecord> P;
    std::vector<LineRecord> L;
    int32_t pointCount = 0;
    int32_t lineCount = 0;
    DrawingView View() const;
};

// ---------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------

struct RenderState {
    uint8_t RenderActive = 0;       // 255 from a render's start until its window is closed or
                                    // a replacement is confirmed (RenderSimpleCommand)
    uint8_t RenderFinished = 0;     // 255 once the picture is complete; 0 while drawing
    int32_t RenderWidth = 0;        // size of RenderBitmap, pixels (StartRender)
    int32_t RenderHeight = 0;
    double RenderScale = 0;         // pixels per drawing unit (StartRender, zoom buttons)
    double RenderOffsetX = 0;       // offsets of the render mapping, pixels (StartRender)
    double RenderOffsetY = 0;
    std::vector<uint8_t> RenderBitmap;   // 32-bit bottom-up BGR0, 4 × RenderWidth × RenderHeight
    int32_t ProgressStep = 100;     // lines (or pieces) between two progress titles
    std::vector<StrandSegment> SegmentTable;   // 1-based; rebuilt by every segment phase
    int32_t SegmentCount = 0;
    int32_t renderedLines = 0;      // line count of the drawing the table was built from
    uint32_t CurrentPixel = 0;      // the colour PlotPixel writes, bytes B, G, R, 0
    uint64_t generation = 0;        // +1 at every render that starts; older ones then stop
    double eventsAt = 0;            // clock reading when a render last handed over to the
                                    // event loop (RenderPumpEvents)
};

extern RenderState Render;

void ResetRenderState();

// ---------------------------------------------------------------------------------------------
// The command (Render.cpp)
// ---------------------------------------------------------------------------------------------

void StartRender();
// Handler of the menu item "Rendu simple": asks before replacing a render, then renders.
void RenderSimpleCommand();
void FillRenderBitmap(uint32_t colour);   // platform colour, red in the low byte
Vec2 ToRenderPixel(double x, double y);
// The long loops of a render test whether they may go on at every step, but hand control to
// the event loop only about every kEventInterval: processing events at every one of millions
// of steps would cost more than the steps.
constexpr double kEventInterval = 0.015;   // seconds
// Starts the interval afresh: the event that started the render was just handled.
void RenderRestartPacing();
// Whether kEventInterval has passed since the last event processing (or the clock went back).
bool RenderEventsDue();
// Processes pending events when they are due, then tells whether the render of `generation`
// may go on.
bool RenderPumpEvents(uint64_t generation);
// Processes pending events now (and restarts the interval).
void RenderProcessEventsNow();
bool RenderMayGoOn(uint64_t generation);
// Progress titles: prefix + value rounded to 2 decimals + "%".
std::string ProgressTitle(const char* prefix, double percent);
// The lines and points the render works on, taken after NormaliseLines.
RenderDrawing TakeRenderCopy();
// Writes the link fields of lines 1..upTo of the copy into `Tables.L` when the tables still
// hold the drawing the copy was taken from; returns whether it did.
bool StoreLinkFields(const RenderDrawing& copy, int32_t upTo);

// ---------------------------------------------------------------------------------------------
// Link phase (Links.cpp)
// ---------------------------------------------------------------------------------------------

// Computes every link field of line p of `d` into `record` (a copy of that line), from the
// four neighbours found at its ends (start positive, start negative, end positive, end
// negative), as FindNeighbour gives them.
void LinkLine(const DrawingView& d, int32_t p, const Neighbour found[4], LineRecord& record);
// The same, finding the neighbours with the index of `adjacency` (built on `d`).
void LinkLine(const DrawingView& d, const LineAdjacency& adjacency, int32_t p,
              LineRecord& record);
// Links every line of the copy; returns the number of lines done (all of them unless stopped).
int32_t RunLinkPhase(RenderDrawing& copy, uint64_t generation);

// ---------------------------------------------------------------------------------------------
// Segment phase and curves (Segments.cpp)
// ---------------------------------------------------------------------------------------------

// The pieces of a segment table by the exact bits of what AddSegment compares, so that a
// copy is found without scanning the table. Doubles that compare equal hash equal (-0.0 and
// 0.0); a NaN equals nothing, wherever it lands.
class SegmentIndex {
public:
    // Empties the index, with room for `expected` pieces before it grows.
    void Reset(size_t expected);
    // A stored piece (1-based number in `table`) equal to `n` forward or reversed, or 0.
    int32_t FindCopy(const std::vector<StrandSegment>& table, const StrandSegment& n) const;
    void Insert(const std::vector<StrandSegment>& table, int32_t number);

private:
    static uint64_t Hash(const StrandSegment& n);
    void Grow(const std::vector<StrandSegment>& table);
    std::vector<int32_t> slots_;   // piece numbers, 0 = empty; size a power of two
    size_t used_ = 0;
};

// Appends `n` unless the table holds the same piece, forward or reversed, to the last bit.
// `table` is 1-based; `count` the number in use; `index` holds pieces 1..count. Returns
// whether it appended.
bool AddSegment(std::vector<StrandSegment>& table, int32_t& count, SegmentIndex& index,
                const StrandSegment& n);
// The pieces line p offers (its four links, in order; a free end offers one cap): up to 4
// into `out`, returns how many.
int LinePieces(const DrawingView& d, int32_t p, StrandSegment out[4]);
// Offers the pieces of line p to the table.
void AddLineSegments(const DrawingView& d, int32_t p, std::vector<StrandSegment>& table,
                     int32_t& count, SegmentIndex& index);
// Rebuilds Render.SegmentTable from the linked copy; false when stopped.
bool RunSegmentPhase(const RenderDrawing& copy, uint64_t generation);

// The curve of one piece, its points in pixels.
struct CurvePrep {
    int32_t N = 2;        // steps 0..N
    int32_t H = 1;        // N / 2
    double f = 0;         // blend weight: 0 direct curve, 1 curve through the corner
    double thetaC = 0;    // angle from the middle of the crossings to the corner
    double sigma = 1;     // side sign
    Vec2 P0, Q0, Q1, P1;          // direct cubic
    Vec2 QA0, QA1, C, QB0, QB1;   // the two cubics through the corner
};
struct CurveStep {
    Vec2 point;     // Pt(k)
    Vec2 tangent;   // T(k)
    double mu = 0;  // closeness to the middle: 0 at the ends, 1 in the middle
};
double BlendWeight(double frac);
CurvePrep PrepareSegmentCurve(double x0, double y0, double a0, double cx, double cy, double x1,
                              double y1, double a1, double frac);
// Defined here so that the painter's loop, which takes a step of every piece millions of
// times, has them inline.
inline Vec2 CurveLerp(Vec2 a, Vec2 b, double t) {
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}
// A cubic by repeated interpolation: its point and its tangent F1 − F0.
inline void CurveCubic(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, double t, Vec2& point, Vec2& tangent) {
    const Vec2 e0 = CurveLerp(p0, p1, t), e1 = CurveLerp(p1, p2, t), e2 = CurveLerp(p2, p3, t);
    const Vec2 f0 = CurveLerp(e0, e1, t), f1 = CurveLerp(e1, e2, t);
    point = CurveLerp(f0, f1, t);
    tangent = {f1.x - f0.x, f1.y - f0.y};
}
inline CurveStep SegmentCurve(const CurvePrep& c, int32_t k) {
    Vec2 g, tg, kp, tk;
    CurveCubic(c.P0, c.Q0, c.Q1, c.P1, double(k) / c.N, g, tg);
    if (k < c.H) CurveCubic(c.P0, c.QA0, c.QA1, c.C, double(k) / c.H, kp, tk);
    else CurveCubic(c.C, c.QB0, c.QB1, c.P1, double(k - c.H) / c.H, kp, tk);
    CurveStep step;
    step.point = {g.x + c.f * (kp.x - g.x), g.y + c.f * (kp.y - g.y)};
    step.tangent = {(1 - c.f) * tg.x + c.f * tk.x, (1 - c.f) * tg.y + c.f * tk.y};
    const int32_t j = k < c.H ? c.H - k : k - c.H;
    step.mu = 1 - double(j) / c.H;
    return step;
}

// ---------------------------------------------------------------------------------------------
// Band painting (Bands.cpp)
// ---------------------------------------------------------------------------------------------

// Both passes over the segment table; false when stopped. Large pictures are painted by two
// threads, each on one horizontal stripe: each pixel sees the same writes in the same order.
bool DrawAllSegments();
bool DrawAllSegments(uint64_t generation);
// The same, painted by one thread or split in stripes as asked (for tests and benchmarks).
bool DrawAllSegments(uint64_t generation, int threads);
// Paints the steps tFrom..tTo of one piece (points in pixels); false when stopped.
bool DrawSegment(double x0, double y0, double a0, double cx, double cy, double x1, double y1,
                 double a1, double frac, double width, double tFrom, double tTo,
                 double rimFraction, Colour rimColour, Colour coreColour, uint64_t generation);
void PlotPixel(int32_t x, int32_t y);
void BlendPixel(int32_t x, int32_t y, double weight);
Colour BlendColour(Colour c1, Colour c2, double t);
