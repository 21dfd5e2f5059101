// Relief.h: the knot in relief as plain data: each cord a solid band that follows the ribbon's
// centre line, rising where it passes over another and dipping where it passes under, ready to
// be written as a printable model (platform/Models.h).
//
// It starts from the same strands as the ribbon look (Ribbon.h: TraceStrands, PieceCubics).
// With round tips the centre line goes round the corners of the loops as the ribbon's does
// (RoundCorners, at the width the ribbon gives a band as wide without outline).
// Only the real crossings (ends of pieces where one cord passes over another) set a cord's
// height: the cord lies at the high level across a crossing it passes over and at the low
// level across one it passes under, flat over about a band's width each side; walls, passages
// and free ends set nothing. Between two crossings the height goes smoothly from one level to
// the other; between two crossings that both pass over it comes down to the low level half-way,
// so that every cord rests on the bed (or the base plate) and nothing hangs in the air. At each
// crossing the bottom of the upper band lies the clearance above the top of the lower one.
//
//   BuildRelief → TraceStrands → ScaleOf → per strand: CentreLine (PieceCubics, sampled by
//   turn and length) → CrossingEvents → Heights → Sections → ModelSolid; BasePlate.
//
// Coordinates of the model: millimetres, x to the right and y up as the drawing is seen (its
// y axis flipped), z up from the bed; the knot centred on the origin. Pure: no platform call,
// no global state; runs in any thread.
#pragma once

#include <string>

#include "platform/Models.h"
#include "render/Knotwork.h"
#include "render/Ribbon.h"

// ---------------------------------------------------------------------------------------------
// Parameters
// ---------------------------------------------------------------------------------------------

struct ReliefParameters {
    double sizeMm = 60;          // the longest side of the knot seen from above
    double bandWidthMm = 0;      // 0: automatic, the ribbon's automatic width at that scale
    double thicknessMm = 1.6;    // of a band, from its bottom to its top
    double heightMm = 0;         // between the middles of the upper and the lower band at a
                                 // crossing; 0: thickness + clearance
    double clearanceMm = 0.4;    // at least this between the two bands of a crossing
    double baseMm = 0;           // thickness of a plate under the whole knot; 0: none
    double baseMarginMm = 2;     // the plate's border around the knot
    bool strandColours = true;   // each cord the next colour of the ribbon palette, else `colour`
    TipShape tips = TipShape::Pointed;   // the outer turns as the ribbon's: pointed or round
    Colour colour = Rgb(227, 180, 72);
};

// The height step actually used: heightMm, or thickness + clearance when that is 0.
double ReliefHeightStep(const ReliefParameters& p);
// Why these parameters cannot make a model (a French sentence), or an empty text.
std::string CheckReliefParameters(const ReliefParameters& p);

// ---------------------------------------------------------------------------------------------
// The model
// ---------------------------------------------------------------------------------------------

struct ReliefModel {
    SolidModel model;            // one solid per cord, in the order of TraceStrands, then the plate
    int32_t cords = 0;           // solids that are cords
    int32_t crossings = 0;       // real crossings seen (each counted once)
    double mmPerUnit = 0;        // drawing point (x, y) is model point
    double centreX = 0;          // ((x − centreX) × mmPerUnit, (centreY − y) × mmPerUnit)
    double centreY = 0;
    double bandWidthMm = 0;
    double lowZ = 0;             // the middle of a band passing under, mm
    double highZ = 0;            // the middle of a band passing over
};

enum class ReliefOutcome { Built, Empty, Refused, Stopped };

// Builds the model of a segment table (BuildKnotGeometry's pieces). Empty: no piece; Refused:
// CheckReliefParameters says no, or the knot is too small or too large to be scaled; Stopped:
// the control's stop check said no (asked between strands and every few thousand samples;
// progress reported as the Drawing phase).
ReliefOutcome BuildRelief(const StrandTable& strands, const ReliefParameters& parameters,
                          ReliefModel& relief, const RenderControl& control = {});
