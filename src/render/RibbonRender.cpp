// RibbonRender.cpp: the ribbon look's style in the settings, and the picture of the render on
// show.
#include "render/RibbonRender.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "common/Numbers.h"
#include "platform/Platform.h"
#include "render/Cords.h"
#include "render/Render.h"
#include "render/Texts.h"

namespace {

// The keys of the settings.
constexpr const char* kBandWidthKey = "ribbon/bandWidth";
constexpr const char* kOutlineWidthKey = "ribbon/outlineWidth";
constexpr const char* kBandColourKey = "ribbon/bandColour";
constexpr const char* kOutlineColourKey = "ribbon/outlineColour";
constexpr const char* kBackgroundKey = "ribbon/background";
constexpr const char* kTransparentKey = "ribbon/transparent";
constexpr const char* kStrandColoursKey = "ribbon/strandColours";
constexpr const char* kTipsKey = "ribbon/tips";

// The widths the style dialog offers, in pixels.
constexpr double kLargestWidth = 1000;

// Leaves `value` as the caller set it unless the text starts with a finite number from `least` to
// kLargestWidth. A number out of range is dropped, not clamped: a stored band width of 1500 gives
// the default, not 1000.
void ReadNumber(const char* key, double least, double& value) {
    const std::string text = Trim(Plat().ReadSetting(key));
    bool found = false;
    const double v = LeadingNumber(text, &found);
    if (found && std::isfinite(v) && v >= least && v <= kLargestWidth) value = v;
}

// Parsing goes into a local, so a text that fails to parse cannot leave a half-read colour in the
// style.
void ReadColour(const char* key, Colour& colour) {
    Colour c;
    if (ParseColourText(Plat().ReadSetting(key), c)) colour = c;
}

// Matches exactly "1" or "0", with no trimming; any other text keeps the default.
void ReadSwitch(const char* key, bool& on) {
    const std::string text = Plat().ReadSetting(key);
    if (text == "1") on = true;
    else if (text == "0") on = false;
}

}  // namespace

RibbonStyle LoadRibbonStyle() {
    RibbonStyle style;
    ReadNumber(kBandWidthKey, 0, style.bandWidth);
    // The lower limit of -1 lets the automatic outline, saved as -1, be read back, while 0 stays a
    // set width of its own.
    ReadNumber(kOutlineWidthKey, -1, style.outlineWidth);
    ReadColour(kBandColourKey, style.band);
    ReadColour(kOutlineColourKey, style.outline);
    ReadColour(kBackgroundKey, style.background);
    ReadSwitch(kTransparentKey, style.transparent);
    ReadSwitch(kStrandColoursKey, style.strandColours);
    // Without an initial value: it is read only once ParseTipShape has returned true.
    TipShape tips;
    if (ParseTipShape(Plat().ReadSetting(kTipsKey), tips)) style.tips = tips;
    return style;
}

// Expects widths as LoadRibbonStyle gives them. Saving the result of CurrentRibbonStyle would
// store the zoom in the widths, and the next call there would apply it a second time.
void SaveRibbonStyle(const RibbonStyle& style) {
    Platform& p = Plat();
    p.WriteSetting(kBandWidthKey, Trim(NumberText(style.bandWidth)));
    p.WriteSetting(kOutlineWidthKey, Trim(NumberText(style.outlineWidth)));
    p.WriteSetting(kBandColourKey, ColourText(style.band));
    p.WriteSetting(kOutlineColourKey, ColourText(style.outline));
    p.WriteSetting(kBackgroundKey, ColourText(style.background));
    p.WriteSetting(kTransparentKey, style.transparent ? "1" : "0");
    p.WriteSetting(kStrandColoursKey, style.strandColours ? "1" : "0");
    p.WriteSetting(kTipsKey, TipShapeName(style.tips));
}

RibbonStyle CurrentRibbonStyle() {
    RibbonStyle style = LoadRibbonStyle();
    // Widths set by the user follow the zoom buttons, as the knot does.
    const double zoom = Render.fittedScale > 0 && std::isfinite(Render.RenderScale / Render.fittedScale)
                            ? Render.RenderScale / Render.fittedScale
                            : 1.0;
    // Only positive widths are scaled, as 0 here and a negative outline stand for automatic. With
    // a fitted scale of 2 and a present scale of 3, the zoom is 1.5 and a band of 10 pixels
    // becomes 15.
    if (style.bandWidth > 0) style.bandWidth *= zoom;
    if (style.outlineWidth > 0) style.outlineWidth *= zoom;
    return style;
}

RibbonPicture CurrentRibbonPicture() {
    RibbonPicture picture;
    if (!Render.SegmentTable) return picture;
    StrandTable strands;
    // Points into the render's own table, which must stay unchanged until BuildRibbon returns.
    strands.pieces = Render.SegmentTable->data();
    // Pieces are numbered from 1 and element 0 is a filler, so a table of 10 elements holds at
    // most 9 pieces, whatever SegmentCount says.
    strands.count = int32_t(
        std::min<int64_t>(Render.SegmentCount, int64_t(Render.SegmentTable->size()) - 1));
    strands.lines = Render.renderedLines;
    // The cords coloured by hand, as the window shows them.
    if (Render.Cords && !Render.Cords->colours.empty() &&
        Render.Cords->colours.size() >= size_t(std::max(0, strands.count)) + 1)
        strands.colours = Render.Cords->colours.data();
    BuildRibbon(strands, CurrentRenderFrame(), CurrentRibbonStyle(), RenderControl{}, picture);
    return picture;
}

// Works on its own copy of the records and takes the widths in `style` as they are, without the
// window's zoom. `picture` is assigned only at the last step, so both early returns leave it
// alone.
bool RibbonPictureOfDrawing(const DrawingRecords& records, int32_t longestSide,
                            const RibbonStyle& style, RibbonPicture& picture) {
    RenderDrawing drawing = DrawingOfRecords(records);
    NormaliseDrawing(drawing);
    SimplifyDrawing(drawing);
    if (!DrawingFits(drawing.View())) return false;
    // The picture takes the shape of the points' box, a fifth of the longer side at least.
    double x1 = drawing.P[1].x, x2 = x1, y1 = drawing.P[1].y, y2 = y1;
    // Points are numbered from 1, and the first has already seeded the box.
    for (int32_t k = 2; k <= drawing.pointCount; ++k) {
        x1 = std::min(x1, drawing.P[size_t(k)].x);
        x2 = std::max(x2, drawing.P[size_t(k)].x);
        y1 = std::min(y1, drawing.P[size_t(k)].y);
        y2 = std::max(y2, drawing.P[size_t(k)].y);
    }
    const double w = x2 - x1, h = y2 - y1;
    // A box of 300 by 100 gives 1/3, so a longest side of 600 makes a picture of 600 by 200. A box
    // of 1000 by 50 gives 0.05, raised to 0.2: 600 by 120. A flat drawing, with one side 0, also
    // gets 0.2.
    const double shortSide = std::clamp(std::min(w, h) / std::max(w, h), 0.2, 1.0);
    // Keeps a tiny picture at least one pixel across: a longest side of 2 at 0.2 would round to 0.
    const int32_t other = std::max(1, Nearest(longestSide * shortSide));
    const IntSize size = w >= h ? IntSize{longestSide, other} : IntSize{other, longestSide};
    RenderFrame frame;
    // Must come before the geometry is built, which takes the drawing over.
    if (!FitPicture(drawing.View(), size, frame)) return false;
    // `drawing` is moved from here, so later steps read geometry.drawing instead. `geometry` has
    // to outlive the BuildRibbon call, since `strands` points into its segments.
    const KnotGeometry geometry = BuildKnotGeometry(std::move(drawing));
    StrandTable strands;
    strands.pieces = geometry.segments.data();
    strands.count = geometry.segmentCount;
    strands.lines = geometry.drawing.lineCount;
    // Held in a named local because `strands` keeps only a pointer to the colours; an empty result
    // leaves that pointer unset.
    const std::vector<uint32_t> colours = ColoursOfPieces(
        geometry.drawing.View(), geometry.segments, geometry.segmentCount);
    if (!colours.empty()) strands.colours = colours.data();
    picture = BuildRibbon(strands, frame, style);
    return true;
}
