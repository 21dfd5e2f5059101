// Ribbon.h: the ribbon look of a knotwork as plain data: bands of a chosen width with an
// outline on both edges, cut short where they pass under another band.
//
// It starts from the same pieces of strand as "Rendu simple" (the segment table of
// Knotwork.h): the same curves, the same over and under. The pieces are joined into strands by
// following them through their crossings; each strand is cut into the runs of band that show,
// from one crossing where it passes under to the next. A run becomes one closed outline in
// pixels, filled with the band's colour and stroked with the outline's: both sides of the
// painter's own centre line (PieceCubics gives it exactly, as cubic curves) moved out by half
// the band, and each end that lies under a crossing cut along the edge of the band passing
// over, a gap away from it.
//
//   BuildRibbon → RepeatedPieces → JoinAtCrossings → Trace (TraceStrands) → RunsOf → per run:
//   PieceCubics → SampleCentre → SideOf → RemoveLoops → CutStart (OverLine) → Thin → the
//   picture (platform/Pictures.h), which the platform paints, writes or prints.
//
// Pure: no platform call, no global state. Depends on the render's records (Knotwork.h) and
// the picture data of the platform layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Pictures.h"
#include "platform/Platform.h"
#include "render/Knotwork.h"

// ---------------------------------------------------------------------------------------------
// Style
// ---------------------------------------------------------------------------------------------

// The shape of a strand's outer turns, where its centre line makes a point at a loop's corner.
enum class TipShape : uint8_t {
    Pointed,   // the band comes to a point at the corner
    Round,     // the strand loops round the corner point in one smooth turn
};

struct RibbonStyle {
    double bandWidth = 0;          // pixels; 0: automatic, AutomaticBandWidth of the pieces
    double outlineWidth = -1;      // pixels on each edge; negative: automatic, a share of the band
    Colour band = Rgb(227, 180, 72);        // gold
    Colour outline = Rgb(43, 26, 12);       // dark brown ink
    Colour background = Rgb(246, 239, 224); // parchment
    bool transparent = false;      // pictures written without background
    bool strandColours = false;    // each strand of the knot in the next colour of the palette
    TipShape tips = TipShape::Pointed;   // the shape of the outer turns
};

// Tip shapes as the command line and the settings name them ("pointed", "round"), and back;
// false for anything else.
const char* TipShapeName(TipShape tips);
bool ParseTipShape(const std::string& text, TipShape& tips);

// The colours strands take in turn when each has its own.
inline constexpr Colour kStrandPalette[] = {
    Rgb(200, 64, 52),    // vermilion
    Rgb(232, 184, 64),   // gold
    Rgb(64, 132, 196),   // lapis blue
    Rgb(84, 164, 92),    // verdigris green
    Rgb(156, 92, 172),   // purple
    Rgb(230, 128, 60),   // orange
    Rgb(72, 176, 176),   // teal
    Rgb(220, 120, 150),  // rose
};
inline constexpr int kStrandPaletteSize = int(sizeof kStrandPalette / sizeof kStrandPalette[0]);

// Colours as text: "#rrggbb" (lower case), and back (either case); false for anything else.
std::string ColourText(Colour colour);
bool ParseColourText(const std::string& text, Colour& colour);

// The band width that suits the pieces at this mapping: a share of the median distance
// between the two crossings of a piece, in pixels (at least 1).
double AutomaticBandWidth(const StrandTable& strands, const RenderFrame& frame);
// The outline for a band of `bandWidth` pixels when it is automatic.
double AutomaticOutlineWidth(double bandWidth);
// The gap left on each side of a band that another passes under, for these widths.
double RibbonGap(double bandWidth, double outlineWidth);

// ---------------------------------------------------------------------------------------------
// Strands
// ---------------------------------------------------------------------------------------------

// One piece of a strand, in the strand's direction.
struct StrandStep {
    int32_t piece = 0;        // number in the segment table
    bool reversed = false;    // followed from its end (x1, y1) to its start
};

struct KnotStrand {
    std::vector<StrandStep> steps;   // in order along the strand
    bool closed = false;             // the last step joins the first at a crossing
};

// The strands of a segment table: every piece in exactly one strand, except a piece that
// repeats another (the same ends, corner and size to rounding), which is left out. Strands are
// numbered by their first piece in the table; each starts at its lowest-numbered piece.
std::vector<KnotStrand> TraceStrands(const StrandTable& strands);

// ---------------------------------------------------------------------------------------------
// The picture
// ---------------------------------------------------------------------------------------------

// The cubic curves of one piece in pixels, as the painter prepares them: one curve when the
// piece is a direct curve, else two (steps 0..H and H..N). `out` receives 1 + 3 × count points;
// returns the count.
int PieceCubics(const StrandSegment& piece, const RenderFrame& frame, PicturePoint out[7]);

// The point of the cubic c[0..3] at t in [0, 1], and its direction there (a third of the
// derivative, not normalised).
inline PicturePoint CubicAt(const PicturePoint* c, double t) {
    const double u = 1 - t;
    const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    return {b0 * c[0].x + b1 * c[1].x + b2 * c[2].x + b3 * c[3].x,
            b0 * c[0].y + b1 * c[1].y + b2 * c[2].y + b3 * c[3].y};
}
inline PicturePoint CubicDirection(const PicturePoint* c, double t) {
    const double u = 1 - t;
    const double b0 = u * u, b1 = 2 * u * t, b2 = t * t;
    return {b0 * (c[1].x - c[0].x) + b1 * (c[2].x - c[1].x) + b2 * (c[3].x - c[2].x),
            b0 * (c[1].y - c[0].y) + b1 * (c[2].y - c[1].y) + b2 * (c[3].y - c[2].y)};
}

// Rounds the points of a centre line of cubics (1 + 3n points, the ends of each cubic shared):
// where two cubics meet at an angle, both are cut back and a cubic through the corner point
// joins them smoothly, about `width` pixels wide across the turn where the legs allow it.
void RoundCorners(std::vector<PicturePoint>& run, double width);
// The width round tips take across their turn (RoundCorners' `width`) on a band `bandWidth`
// wide with an outline `outlineWidth` wide on each edge: three times the band and its outline.
double RoundTipWidth(double bandWidth, double outlineWidth);

// The ribbon picture of a segment table at this mapping (size and scale of `frame`): one path
// per run of band that may show in the frame, strand by strand in the order of TraceStrands,
// each closed outline starting in the middle of a side.
RibbonPicture BuildRibbon(const StrandTable& strands, const RenderFrame& frame,
                          const RibbonStyle& style);
// The same, asking the stop check before every few hundred runs (on the calling thread) and
// reporting its progress as the Drawing phase; false when stopped, `picture` then partial.
// `threads`: 1 builds on the calling thread; 2 or more has a second thread make the pieces'
// curves while the calling thread follows the strands, then both outline the runs, a few
// hundred at a time (the picture is the same, joined in the order of the runs); 0 chooses two
// for a table of a few thousand pieces or more on a machine with two cores or more. The second
// thread never calls the stop check or the progress: it stops after its current runs once the
// stop check has said no, and the calling thread waits for it before returning.
bool BuildRibbon(const StrandTable& strands, const RenderFrame& frame, const RibbonStyle& style,
                 const RenderControl& control, RibbonPicture& picture, int threads = 0);
