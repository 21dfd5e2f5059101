// Knotwork.cpp: the render's own copy of a drawing and its normalisation, the fitting of the
// picture, and the whole render as one call (the phases are in Links.cpp, Segments.cpp and
// Bands.cpp).
#include "render/Knotwork.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <unordered_map>
#include <unordered_set>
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

RenderDrawing DrawingOfRecords(DrawingRecords records) {
    RenderDrawing drawing;
    drawing.L = std::move(records.L);
    drawing.P = std::move(records.P);
    drawing.lineCount = records.lineCount;
    drawing.pointCount = records.pointCount;
    return drawing;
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

namespace {

// For every point number, the lowest number of a point at exactly the same position (-0.0 and
// 0.0 are the same position; a coordinate that is not a number is no position at all).
std::vector<int32_t> SamePositionPoints(const RenderDrawing& d) {
    std::vector<int32_t> order;
    order.reserve(size_t(d.pointCount));
    for (int32_t n = 1; n <= d.pointCount; ++n)
        if (!std::isnan(d.P[n].x) && !std::isnan(d.P[n].y)) order.push_back(n);
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        const double ax = d.P[a].x, ay = d.P[a].y, bx = d.P[b].x, by = d.P[b].y;
        if (ax != bx) return ax < bx;
        if (ay != by) return ay < by;
        return a < b;
    });
    std::vector<int32_t> first(size_t(d.pointCount) + 1);
    for (int32_t n = 0; n <= d.pointCount; ++n) first[size_t(n)] = n;
    for (size_t k = 1; k < order.size(); ++k) {
        const PointRecord &p = d.P[order[k]], &q = d.P[order[k - 1]];
        if (p.x == q.x && p.y == q.y) first[size_t(order[k])] = first[size_t(order[k - 1])];
    }
    return first;
}

}  // namespace

void SimplifyDrawing(RenderDrawing& d) {
    KeepCountsInRecords(d);
    const std::vector<int32_t> first = SamePositionPoints(d);
    // A number out of the copy reads as (0, 0): it stands for the point there, or else for
    // the first such number met.
    int32_t atOrigin = 0;
    for (int32_t n = 1; n <= d.pointCount && atOrigin == 0; ++n)
        if (d.P[n].x == 0 && d.P[n].y == 0) atOrigin = first[size_t(n)];
    auto point = [&](int32_t n) {
        if (n >= 1 && n <= d.pointCount) return first[size_t(n)];
        if (atOrigin == 0) atOrigin = n;
        return atOrigin;
    };

    std::vector<int32_t> source(1, 0);
    source.reserve(size_t(d.lineCount) + 1);
    std::unordered_set<uint64_t> joined;
    joined.reserve(size_t(d.lineCount));
    int32_t kept = 0;
    for (int32_t i = 1; i <= d.lineCount; ++i) {
        LineRecord line = d.L[size_t(i)];
        line.startPoint = point(line.startPoint);
        line.endPoint = point(line.endPoint);
        if (line.startPoint == line.endPoint) continue;
        const uint32_t a = uint32_t(line.startPoint), b = uint32_t(line.endPoint);
        if (!joined.insert(a < b ? uint64_t(a) << 32 | b : uint64_t(b) << 32 | a).second) continue;
        d.L[size_t(++kept)] = line;
        source.push_back(i);
    }
    d.lineCount = kept;
    d.L.resize(size_t(kept) + 1);
    d.source = std::move(source);
}

// ---------------------------------------------------------------------------------------------
// The picture
// ---------------------------------------------------------------------------------------------

namespace {

struct RenderBox {
    double minX = 0, maxX = 0, minY = 0, maxY = 0;   // widened by the margin
    FitRefusal refusal = FitRefusal::NoLength;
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
    // Coordinates that are not finite (or so large that their squares overflow) give a box of
    // NaN or infinity; all lines of length 0 leave an empty box; a drawing so small that the
    // squares of its differences underflow gives angles of NaN, and one so small for where it
    // lies that its margin vanishes in the rounding of its coordinates leaves no room.
    const double w = box.maxX - box.minX, h = box.maxY - box.minY;
    if (!(std::isfinite(margin) && std::isfinite(w) && std::isfinite(h) &&
          std::isfinite(box.minX + box.maxX) && std::isfinite(box.minY + box.maxY)))
        box.refusal = FitRefusal::TooLarge;
    else if (margin == 0)
        box.refusal = FitRefusal::NoLength;
    else if (margin < kShortestLongestLine || !(w > 0 && h > 0))
        box.refusal = FitRefusal::TooSmall;
    else
        box.refusal = FitRefusal::None;
    return box;
}

int32_t BitmapSide(int32_t v) { return std::clamp(v, 1, kLargestBitmapSide); }

}  // namespace

FitRefusal WhyNotFitted(const DrawingView& d) { return ComputeRenderBox(d).refusal; }

bool DrawingFits(const DrawingView& d) { return WhyNotFitted(d) == FitRefusal::None; }

bool FitPicture(const DrawingView& d, IntSize screen, RenderFrame& frame) {
    const RenderBox box = ComputeRenderBox(d);
    if (box.refusal != FitRefusal::None) return false;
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
    SimplifyDrawing(drawing);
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
    SimplifyDrawing(drawing);
    if (!FitPicture(drawing.View(), screen, out.frame)) {
        out.outcome = RenderOutcome::CannotBeFitted;
        out.geometry.drawing = std::move(drawing);
        return out;
    }
    const size_t bytes = size_t(out.frame.width) * size_t(out.frame.height) * 4;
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
