// Knotwork.cpp: the render's own copy of a drawing and its normalisation, the fitting of the
// picture, and the whole render as one call (the phases are in Links.cpp, Segments.cpp and
// Bands.cpp).
#include "render/Knotwork.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <unordered_map>
#include <utility>

#include "common/Memory.h"
#include "common/Numbers.h"

// ---------------------------------------------------------------------------------------------
// The copy of the drawing
// ---------------------------------------------------------------------------------------------

DrawingView RenderDrawing::View() const {
    DrawingView d;
    d.P = P.data();
    d.L = L.data();
    d.pointCount = pointCount;
    d.lineCount = lineCount;
    return d;
}

RenderDrawing CopyDrawing(const DrawingView& d) {
    RenderDrawing copy;
    copy.pointCount = std::max(0, d.pointCount);
    copy.lineCount = std::max(0, d.lineCount);
    copy.P.assign(size_t(copy.pointCount) + 1, PointRecord{});
    copy.L.assign(size_t(copy.lineCount) + 1, LineRecord{});
    if (copy.pointCount > 0)
        std::memcpy(&copy.P[1], &d.P[1], size_t(copy.pointCount) * sizeof(PointRecord));
    if (copy.lineCount > 0)
        std::memcpy(&copy.L[1], &d.L[1], size_t(copy.lineCount) * sizeof(LineRecord));
    return copy;
}

namespace {

// Counts that the records do not back are cut to them, so that every phase may index freely.
void KeepCountsInRecords(RenderDrawing& d) {
    if (d.P.empty()) d.P.assign(1, PointRecord{});
    if (d.L.empty()) d.L.assign(1, LineRecord{});
    d.pointCount = int32_t(std::clamp<int64_t>(d.pointCount, 0, int64_t(d.P.size()) - 1));
    d.lineCount = int32_t(std::clamp<int64_t>(d.lineCount, 0, int64_t(d.L.size()) - 1));
}

}  // namespace

void NormaliseDrawing(RenderDrawing& d) {
    KeepCountsInRecords(d);
    NormaliseLines(d.P.data(), d.pointCount, d.L.data(), d.lineCount);
    d.L.resize(size_t(d.lineCount) + 1);
}

// ---------------------------------------------------------------------------------------------
// The picture
// ---------------------------------------------------------------------------------------------

namespace {

struct RenderBox {
    double minX = 0, maxX = 0, minY = 0, maxY = 0;   // widened by the margin
    bool usable = false;   // finite, with room on both axes
};

// The box of the points that lines use, widened on every side by the longest line.
RenderBox ComputeRenderBox(const DrawingView& d) {
    RenderBox box;
    if (d.lineCount < 1) return box;
    const double margin = LongestLine(d);
    Vec2 first = LineStart(d, 1);
    box.minX = box.maxX = first.x;
    box.minY = box.maxY = first.y;
    for (int32_t i = 1; i <= d.lineCount; ++i)
        for (Vec2 p : {LineStart(d, i), LineEndPoint(d, i)}) {
            box.minX = std::min(box.minX, p.x);
            box.maxX = std::max(box.maxX, p.x);
            box.minY = std::min(box.minY, p.y);
            box.maxY = std::max(box.maxY, p.y);
        }
    box.minX -= margin;
    box.maxX += margin;
    box.minY -= margin;
    box.maxY += margin;
    // All lines of length 0 leave an empty box, and coordinates that are not finite (or so
    // large that their squares overflow) a box of NaN or infinity: nothing can be fitted.
    const double w = box.maxX - box.minX, h = box.maxY - box.minY;
    box.usable = std::isfinite(margin) && std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0 &&
                 std::isfinite(box.minX + box.maxX) && std::isfinite(box.minY + box.maxY);
    return box;
}

int32_t BitmapSide(int32_t v) { return std::clamp(v, 1, kLargestBitmapSide); }

}  // namespace

bool DrawingFits(const DrawingView& d) { return ComputeRenderBox(d).usable; }

bool FitPicture(const DrawingView& d, IntSize screen, RenderFrame& frame) {
    const RenderBox box = ComputeRenderBox(d);
    if (!box.usable) return false;
    const double boxWidth = box.maxX - box.minX, boxHeight = box.maxY - box.minY;
    const double aspect = boxWidth / boxHeight;
    int32_t width = BitmapSide(screen.width);
    int32_t height = BitmapSide(Nearest(width / aspect));
    if (screen.height < height) {
        height = BitmapSide(screen.height);
        width = BitmapSide(Nearest(height * aspect));
    }
    frame.width = width;
    frame.height = height;
    frame.scale = std::min(width / boxWidth, height / boxHeight);
    frame.offsetX = -frame.scale * (box.minX + box.maxX) / 2;
    frame.offsetY = -frame.scale * (box.minY + box.maxY) / 2;
    return true;
}

void FillBitmap(std::vector<uint8_t>& bitmap, Colour colour) {
    const uint8_t pixel[4] = {uint8_t(ColourBlue(colour)), uint8_t(ColourGreen(colour)),
                              uint8_t(ColourRed(colour)), 0};
    for (size_t i = 0; i + 4 <= bitmap.size(); i += 4) std::memcpy(&bitmap[i], pixel, 4);
}

// ---------------------------------------------------------------------------------------------
// The whole render
// ---------------------------------------------------------------------------------------------

namespace {

// The control of the link and curve phases: their progress step is taken from the line count
// before the normalisation, as the editor takes it from the tables.
RenderControl GeometryControl(const RenderControl& control, int32_t linesAsGiven) {
    RenderControl phases = control;
    if (phases.progressStep <= 0) phases.progressStep = ProgressStep(linesAsGiven);
    return phases;
}

// Links and segments of a normalised drawing.
void BuildGeometry(RenderDrawing&& drawing, const RenderControl& control, KnotGeometry& out) {
    out.drawing = std::move(drawing);
    out.linkedLines = LinkLines(out.drawing, control);
    out.complete = out.linkedLines >= out.drawing.lineCount &&
                   BuildSegments(out.drawing, control, out.segments, out.segmentCount);
}

}  // namespace

KnotGeometry BuildKnotGeometry(RenderDrawing drawing, const RenderControl& control) {
    KeepCountsInRecords(drawing);
    const RenderControl phases = GeometryControl(control, drawing.lineCount);
    NormaliseDrawing(drawing);
    KnotGeometry geometry;
    BuildGeometry(std::move(drawing), phases, geometry);
    return geometry;
}

KnotworkPicture RenderKnotwork(RenderDrawing drawing, IntSize screen,
                               const RenderControl& control) {
    KnotworkPicture out;
    KeepCountsInRecords(drawing);
    const RenderControl phases = GeometryControl(control, drawing.lineCount);
    NormaliseDrawing(drawing);
    if (!FitPicture(drawing.View(), screen, out.frame)) {
        out.outcome = RenderOutcome::CannotBeFitted;
        out.geometry.drawing = std::move(drawing);
        return out;
    }
    const size_t bytes = size_t(out.frame.width) * size_t(out.frame.height) * 4;
    out.bitmap.reserve(bytes);
    BackPages(out.bitmap.data(), bytes);
    out.bitmap.assign(bytes, 0);
    BuildGeometry(std::move(drawing), phases, out.geometry);
    if (!out.geometry.complete) return out;   // stopped

    StrandTable strands;
    strands.pieces = out.geometry.segments.data();
    strands.count = out.geometry.segmentCount;
    strands.lines = out.geometry.drawing.lineCount;
    RenderTarget target;
    target.frame = out.frame;
    target.pixels = out.bitmap.data();
    target.bytes = out.bitmap.size();
    if (PaintBands(strands, target, control)) out.outcome = RenderOutcome::Finished;
    return out;
}
