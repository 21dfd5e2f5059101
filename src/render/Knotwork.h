// Knotwork.h: the knotwork render as a pure computation: a drawing and the size of the screen
// in, the picture and the strands out. No window, no platform call, no global state: it runs
// in any thread, several at once. The editor's command (Render.h) and the command line
// (Headless.h) both run it; so can anything else that needs the strands or the picture.
//
// The render, step by step (each step is a function of its own, so that a caller can run part
// of it or act between steps, as the editor does):
//
//   NormaliseDrawing            lines with their ends in order, no duplicate line
//   SimplifyDrawing             one point per position, no line from a point to itself
//   FitPicture                  the picture's size and the drawing-to-pixel mapping
//   LinkLines (Links.cpp)       every line's neighbours, corners, caps and crossing tangents,
//                               written into the line's own record (its link fields)
//   BuildSegments (Segments.cpp) the pieces of strand, each stored once
//   PaintBands (Bands.cpp)      the bands of the pieces, under halves first, into the bitmap
//
// RenderKnotwork runs them all; BuildKnotGeometry only the geometry (links and segments).
//
// While it runs, a render asks the caller's stop check (RenderControl) at every step of every
// phase, always on the calling thread: the caller decides there whether to go on. Large
// pictures are painted by two threads, each on its own stripe; a caller that shows the picture
// while it grows asks each painter for its stripe's rows, which the painter hands over between
// two of its own steps (RenderControl::pictureWanted).
//
// Depends on the geometry (Geometry.h), the table record layouts and the platform's plain
// value types (IntSize, Colour), nothing else.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/Memory.h"
#include "model/DrawingBytes.h"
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
constexpr int32_t kLargestBitmapSide = 16384;      // bounds the picture whatever the screen says

// A render's own copy of a drawing, numbered from 1 (slot 0 zero): P[0..pointCount] and
// L[0..lineCount] at least.
struct RenderDrawing {
    std::vector<PointRecord> P;
    std::vector<LineRecord> L;
    int32_t pointCount = 0;
    int32_t lineCount = 0;
    // source[i]: the number line i had before SimplifyDrawing kept it (empty: lines keep the
    // numbers they were given).
    std::vector<int32_t> source;
    DrawingView View() const;
};

// A copy of the lines and points of `d` (negative counts taken as 0).
RenderDrawing CopyDrawing(const DrawingView& d);
// The records a drawing file was read into (ReadDrawingFile), as a drawing to render.
RenderDrawing DrawingOfRecords(DrawingRecords records);

// Orders every line's ends and removes duplicate lines, exactly as NormaliseLines does to the
// tables (same order of removals, so the same line numbers). A point number out of the copy
// reads as a point at (0, 0), as a zero record above the tables' count would.
void NormaliseDrawing(RenderDrawing& drawing);
// What the knot is drawn from: points at exactly the same position are one point (the lowest
// number stands for all of them), a line whose ends are then one point is dropped, and so is
// a line that joins the same two points as an earlier one. The lines kept stay in their order
// and `source` records their numbers before. Points, and the ends' positions, are unchanged.
// A point number out of the copy reads as a point at (0, 0) here too.
void SimplifyDrawing(RenderDrawing& drawing);

// ---------------------------------------------------------------------------------------------
// The picture
// ---------------------------------------------------------------------------------------------

// The size of a picture and where the drawing lies in it: drawing point (x, y) is pixel
// (width / 2 + offsetX + x × scale, height / 2 + offsetY + y × scale), y growing downwards.
struct RenderFrame {
    int32_t width = 0;
    int32_t height = 0;
    double scale = 0;       // pixels per drawing unit
    double offsetX = 0;     // pixels
    double offsetY = 0;
};

inline Vec2 FramePixel(const RenderFrame& f, double x, double y) {
    return {f.width / 2.0 + f.offsetX + x * f.scale, f.height / 2.0 + f.offsetY + y * f.scale};
}

// Where the bands are painted: the pixels stay the caller's. 32-bit bottom-up, bytes blue,
// green, red, 0 per pixel; `bytes` should be 4 × width × height (pixels beyond it are not
// written).
struct RenderTarget {
    RenderFrame frame;
    uint8_t* pixels = nullptr;
    size_t bytes = 0;
};

// Below this the squares that the link phase takes of the drawing's smallest differences
// would underflow, and its angles come out as NaN.
constexpr double kShortestLongestLine = 1e-100;   // drawing units

// Why a drawing cannot be fitted into a picture.
enum class FitRefusal {
    None,        // it can
    NoLength,    // no line, or every line of length 0
    TooSmall,    // its longest line is shorter than kShortestLongestLine
    TooLarge,    // coordinates not finite, or so large that their squares overflow
};
// Whether a drawing can be fitted into a picture: it has lines, its box (the end points of
// its lines widened by the longest line) is finite with room on both axes, and its longest
// line is not too short for the link phase's arithmetic.
FitRefusal WhyNotFitted(const DrawingView& d);
bool DrawingFits(const DrawingView& d);
// The picture of `d` on a screen of `screen` pixels: as wide as the screen, or as high when
// that is too high, each side 1 to kLargestBitmapSide, the box centred and scaled to fill it.
// False, with `frame` untouched, when the drawing cannot be fitted.
bool FitPicture(const DrawingView& d, IntSize screen, RenderFrame& frame);
// Every pixel of a 32-bit bottom-up bitmap set to `colour` (platform colour, red low).
void FillBitmap(std::vector<uint8_t>& bitmap, Colour colour);

// ---------------------------------------------------------------------------------------------
// What a render asks of its caller
// ---------------------------------------------------------------------------------------------

enum class RenderPhase { Links, Curves, Drawing };

struct RenderControl {
    // Asked at every step of every phase (before each line of the link and curve phases, before
    // each piece and after each curve step of the painting), always on the thread that called
    // the render; false stops the render. Empty: the render goes to its end.
    std::function<bool()> keepGoing;
    // Optional: the progress of a phase, in percent (links and curves: every `progressStep`
    // lines; drawing: 0 to 50 for the under pass, 50 to 100 for the over pass, every
    // `progressStep` pieces). Called on the calling thread.
    std::function<void(RenderPhase, double percent)> progress;
    // Lines (or pieces) between two progress reports; 0: ProgressStep of the drawing's line
    // count (for the link and curve phases the count before normalising, as the editor's).
    int32_t progressStep = 0;
    // Optional: the picture as it grows, for a caller that shows it while the painting goes on.
    // Whenever `*pictureWanted` differs from the number a painter last answered, that painter
    // (the calling thread and a second painter alike, each on its own thread) calls
    // `paintedRows` at its next step boundary with the rows it paints, [rowFrom, rowTo) counted
    // from the top: nothing writes those rows of the target until the call returns, so it may
    // copy them. Both must be set for either to be used.
    const std::atomic<uint64_t>* pictureWanted = nullptr;
    std::function<void(int32_t rowFrom, int32_t rowTo)> paintedRows;
};

// 1 % of `lines`, at least 100.
inline int32_t ProgressStep(int32_t lines) {
    const int32_t byHundred = lines / 100;
    return byHundred > 100 ? byHundred : 100;
}

// The stop check's answer (true when there is none).
inline bool KeepGoing(const RenderControl& control) {
    return !control.keepGoing || control.keepGoing();
}

// ---------------------------------------------------------------------------------------------
// The whole render
// ---------------------------------------------------------------------------------------------

// The strands of a drawing.
struct KnotGeometry {
    RenderDrawing drawing;      // normalised and simplified; lines 1..linkedLines carry their
                                // link fields
    int32_t linkedLines = 0;
    std::vector<StrandSegment> segments = std::vector<StrandSegment>(1);   // 1-based
    int32_t segmentCount = 0;
    bool complete = false;      // false: stopped before the end of the curve phase
};

enum class RenderOutcome {
    Finished,         // the picture is complete
    CannotBeFitted,   // see WhyNotFitted
    Stopped,          // the stop check said no
};

// A picture's bytes, written whole as soon as they are made: in large pages (Memory.h).
using PictureBytes = std::vector<uint8_t, LargePagesAllocator<uint8_t>>;

struct KnotworkPicture {
    RenderOutcome outcome = RenderOutcome::Stopped;
    RenderFrame frame;              // zero when the drawing cannot be fitted
    PictureBytes bitmap;            // 4 × width × height bytes, bottom-up BGR0
    KnotGeometry geometry;          // what was built before the end or the stop
};

// Normalises and simplifies the drawing (its own copy), fits it into a screen of `screen`
// pixels, links its lines, builds its pieces and paints them: the picture "Rendu simple"
// shows on that screen, byte for byte.
KnotworkPicture RenderKnotwork(RenderDrawing drawing, IntSize screen,
                               const RenderControl& control = {});
// The same without the picture: normalised, simplified, linked, and its pieces.
KnotGeometry BuildKnotGeometry(RenderDrawing drawing, const RenderControl& control = {});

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
// Moves the cords of a wall or a passage (KindOfLine of `record`) off the crossing: a wall's
// two cords run parallel to the line, one on each side; a passage's two cords cross the line,
// one on each side of its middle. Both keep kBreakOffset of the line's length from the middle
// (half the room between the parallel cords of a square lattice), a wall's cords no more than
// the corner points of their side lie from the line. Other kinds are left alone.
// LinkLine calls it last.
void PlaceBreakCords(const DrawingView& d, int32_t p, LineRecord& record);
constexpr double kBreakOffset = 0.35355339059327373;   // √2 / 4, of the line's length
// Links every line of the drawing in place; returns the number of lines done (all of them
// unless stopped). A large drawing whose control has neither a stop check nor a progress is
// linked by two threads, with the same fields.
int32_t LinkLines(RenderDrawing& drawing, const RenderControl& control = {});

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

// Where one of a line's four half-cords leaves the line's middle part: the point, the angle
// towards the corner it turns round, and whether it lies over the other cord there. A
// crossing's four meet at the crossing point; a reversed crossing swaps which cord is over; a
// wall's and a passage's lie where PlaceBreakCords put them, over (no cord passes there).
struct HalfCord {
    double x = 0, y = 0, a = 0;
    int32_t over = 0;
};
HalfCord HalfCordOf(const LineRecord& linked, bool atStart, bool positive);
// Whether two pieces are the same piece as AddSegment sees it: the same corner and size, and
// every value of the ends equal, forward or reversed.
bool SamePiece(const StrandSegment& a, const StrandSegment& b);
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
// Builds the 1-based table of pieces of a linked drawing into `table` (emptied first, its
// memory kept) and `count`; false when stopped (the table then holds the pieces so far).
// With `firstOffer`, also the half-cord (4 × line + slot, as the cords number them) whose
// piece each stored piece is, 1-based like the table.
bool BuildSegments(const RenderDrawing& drawing, const RenderControl& control,
                   std::vector<StrandSegment>& table, int32_t& count,
                   std::vector<int32_t>* firstOffer = nullptr);

// The curve of one piece, its points in pixels.
struct CurvePrep {
    int64_t N = 2;        // steps 0..N (more than an int32 holds for a piece zoomed far enough)
    int64_t H = 1;        // N / 2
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
inline CurveStep SegmentCurve(const CurvePrep& c, int64_t k) {
    Vec2 g, tg, kp, tk;
    CurveCubic(c.P0, c.Q0, c.Q1, c.P1, double(k) / c.N, g, tg);
    if (k < c.H) CurveCubic(c.P0, c.QA0, c.QA1, c.C, double(k) / c.H, kp, tk);
    else CurveCubic(c.C, c.QB0, c.QB1, c.P1, double(k - c.H) / c.H, kp, tk);
    CurveStep step;
    step.point = {g.x + c.f * (kp.x - g.x), g.y + c.f * (kp.y - g.y)};
    step.tangent = {(1 - c.f) * tg.x + c.f * tk.x, (1 - c.f) * tg.y + c.f * tk.y};
    const int64_t j = k < c.H ? c.H - k : k - c.H;
    step.mu = 1 - double(j) / c.H;
    return step;
}

// ---------------------------------------------------------------------------------------------
// Band painting (Bands.cpp)
// ---------------------------------------------------------------------------------------------

// The pieces a painting reads: pieces[1..count], built from a drawing of `lines` lines (which
// sets the default progress step). They must stay valid while the painting may go on.
struct StrandTable {
    const StrandSegment* pieces = nullptr;
    int32_t count = 0;
    int32_t lines = 0;
    // Optional, for the ribbons: colours[1..count], the colour the user gave each piece's cord
    // (CordColour, or 0 for the style's colour).
    const uint32_t* colours = nullptr;
};

// Paints both passes over the table into the target; false when stopped. `threads`: 1 paints
// on the calling thread; 2 or more splits the picture in two horizontal stripes, the lower one
// painted by a second thread (each pixel sees the same writes in the same order: the picture
// is the same); 0 chooses two for pictures of 256 × 256 pixels or more on a machine with two
// cores or more. The second painter never calls the stop check or the progress: it stops at
// its next step once the stop check has said no, and the stop check is asked about every 5 ms
// while the calling thread waits for it to finish. Each painter answers the requests for the
// growing picture with its own rows (RenderControl::paintedRows).
bool PaintBands(const StrandTable& strands, const RenderTarget& target,
                const RenderControl& control = {}, int threads = 0);
// Paints the steps tFrom..tTo of one piece (points in pixels of the target; the target's
// mapping is not used) with the band's own style; false when stopped.
bool PaintSegment(const RenderTarget& target, double x0, double y0, double a0, double cx,
                  double cy, double x1, double y1, double a1, double frac, double width,
                  double tFrom, double tTo, double rimFraction, Colour rimColour,
                  Colour coreColour, const RenderControl& control = {});
// c1 to c2 by t, each byte rounded to the nearest, halves to even.
Colour BlendColour(Colour c1, Colour c2, double t);
// The painter uses the wider vector instructions of the processor where it has them, with the
// same pixels as without. True makes the paintings that start afterwards use the baseline
// instructions only, so that the tests check both ways on any machine; false (the default)
// gives the processor's best back.
void PaintWithBaselineInstructions(bool baseline);
