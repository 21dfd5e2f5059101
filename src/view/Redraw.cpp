// Redraw.cpp: the fixed layers of the main window's picture and the redraw that stacks them.
//
// RedrawMainWindow → EnsureCanvasSize → FillCanvas → DrawBackground → DrawGrid → (DrawKnotView) →
// DrawCentreMarker → the point disks → the lines → the tools' overlay hook → the point
// centres → ShowInformation (with the tools' status hook, or a fresh notice) → one
// PresentBitmap. Over the knot view, GraphPointReach says which points show, the lines are
// dimmed, and the graph is left out while the user hides it.
#include "view/Redraw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "common/Numbers.h"
#include "model/DrawingFile.h"
#include "model/Tables.h"
#include "platform/Platform.h"
#include "state/Settings.h"
#include "view/Background.h"
#include "view/Canvas.h"
#include "view/GridShapes.h"
#include "view/Information.h"
#include "view/KnotView.h"
#include "view/Texts.h"
#include "view/View.h"

MainPictureState MainPicture;

namespace {

const Colour kGridColour = Rgb(0, 50, 100);
const Colour kAxisColour = Rgb(100, 150, 255);
const Colour kCentreDiskColour = Rgb(40, 40, 0);
const Colour kYellow = Rgb(255, 255, 0);
const Colour kPointDiskColour = Rgb(0, 155, 100);
const Colour kLineColour = Rgb(255, 230, 150);
const Colour kWhite = Rgb(255, 255, 255);
// Over the knot view: lines that let the bands read through, and points that keep out of
// the way while they crowd.
constexpr double kDimLineAlpha = 0.3;   // share of the line's colour mixed into the picture
constexpr double kPointsApart = 24;   // pixels between neighbouring points from which all show
constexpr double kNearPointer = 60;   // pixels around the pointer where crowded points show

// Grid lines at origin + k × spacing for k in first..last, each drawn by `draw`(pixel). Only
// the lines that can reach the canvas (0..extent) are visited, and a pixel column or row that
// several lines round to is drawn once: the picture is the same as drawing every line, at a
// cost bounded by the canvas size even when the lines are closer than one pixel.
template <typename Draw>
void DrawGridLines(int64_t first, int64_t last, double origin, double spacing, int64_t extent,
                   Draw draw) {
    if (!(spacing > 0) || !std::isfinite(spacing) || !std::isfinite(origin)) return;
    const double lowK = std::floor((-1 - origin) / spacing);
    const double highK = std::ceil((double(extent) + 1 - origin) / spacing);
    if (!(lowK <= double(last)) || !(highK >= double(first))) return;
    // Both bounds now lie inside first..last, so converting them is safe.
    first = int64_t(std::max(lowK, double(first)));
    last = int64_t(std::min(highK, double(last)));
    if (last - first > 4 * (extent + 2)) {
        // Lines much closer than a pixel: every pixel between the outermost ones is hit.
        const int64_t a = Nearest(origin + double(first) * spacing);
        const int64_t b = Nearest(origin + double(last) * spacing);
        for (int64_t p = std::max<int64_t>(a, 0); p <= std::min<int64_t>(b, extent); ++p) draw(p);
        return;
    }
    int64_t previous = INT64_MIN;
    for (int64_t k = first; k <= last; ++k) {
        const int64_t p = Nearest(origin + double(k) * spacing);
        if (p != previous) draw(p);
        previous = p;
    }
}

void DrawSquareGrid(double G);
void DrawShapedGrid(GridShape shape, double G);

// Screen position of a point, rounded per coordinate.
inline void ScreenOf(const PointRecord& p, double* sx, double* sy) {
    *sx = WorldToScreenX(p.x);
    *sy = WorldToScreenY(p.y);
}

// Which points a redraw shows: all, or those within kNearPointer of the pointer.
struct PointReach {
    bool all = true;
    double x = 0, y = 0;   // the pointer, window pixels
    bool Holds(double sx, double sy) const {
        const double dx = sx - x, dy = sy - y;
        return all || dx * dx + dy * dy <= kNearPointer * kNearPointer;
    }
};

// All points without the knot view, or when they stand apart on the screen: the mean
// distance between neighbours, taken from the share of the points' box each one has.
PointReach GraphPointReach() {
    if (!KnotView.on || Tables.pointCount < 2) return {};
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    for (int32_t i = 1; i <= Tables.pointCount; ++i) {
        const PointRecord& p = Tables.P[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (!any) minX = maxX = p.x, minY = maxY = p.y;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        any = true;
    }
    const double n = Tables.pointCount, w = maxX - minX, h = maxY - minY;
    const double apart = ViewTransform.zoom * (w * h > 0 ? std::sqrt(w * h / n) : std::max(w, h) / n);
    if (!(apart < kPointsApart)) return {};   // a spread beyond a double's range shows them all
    const MousePoint m = Plat().MousePosition(kMainWindow);
    return {false, m.x, m.y};
}

void DrawPointDisksWithin(int r, const PointReach& reach) {
    const uint32_t normal = CanvasBitmap.drawColour;
    const uint32_t selected = PixelValue(kYellow);
    const double W = CanvasBitmap.width, H = CanvasBitmap.height;
    for (int32_t i = 1; i <= Tables.pointCount; ++i) {
        const PointRecord& p = Tables.P[i];
        double sx, sy;
        ScreenOf(p, &sx, &sy);
        if (!(sx >= 0 && sx <= W && sy >= 0 && sy <= H)) continue;   // inclusive at W and H
        if (p.pointFlags & 1) {   // selected points show wherever they are
            CanvasBitmap.drawColour = selected;
            FillDisk(Nearest(sx), Nearest(sy), r + 1);
            CanvasBitmap.drawColour = normal;
        } else if (reach.Holds(sx, sy)) {
            FillDisk(Nearest(sx), Nearest(sy), r);
        }
    }
}

void DrawPointCentresWithin(const PointReach& reach) {
    for (int32_t i = 1; i <= Tables.pointCount; ++i) {
        double sx, sy;
        ScreenOf(Tables.P[i], &sx, &sy);
        if ((Tables.P[i].pointFlags & 1) || reach.Holds(sx, sy)) PutPixel(Nearest(sx), Nearest(sy));
    }
}

}  // namespace

void DrawGrid() {
    const double G = ToolSettings.TDLGDC;
    const double W = CanvasBitmap.width, H = CanvasBitmap.height;
    const double ox = ViewTransform.offsetX, oy = ViewTransform.offsetY;
    const int32_t width = CanvasBitmap.width, height = CanvasBitmap.height;

    SetDrawColour(kGridColour);
    const int32_t f = ToolSettings.FDLG;
    if (f > 0 && f < kGridShapeCount) {
        DrawShapedGrid(GridShape(f), G);
    } else {
        DrawSquareGrid(G);
    }

    SetDrawColour(kAxisColour);
    DrawVerticalSpan(0, height - 1, Nearest(W / 2 + ox));
    DrawHorizontalSpan(0, width - 1, Nearest(H / 2 + oy));
}

namespace {

void DrawSquareGrid(double G) {
    const double z = ViewTransform.zoom;
    const double W = CanvasBitmap.width, H = CanvasBitmap.height;
    const double ox = ViewTransform.offsetX, oy = ViewTransform.offsetY;
    const int32_t width = CanvasBitmap.width, height = CanvasBitmap.height;
    const int32_t i0 = Nearest(-(2 * oy + H) / (2 * G * z));
    const int32_t i1 = Nearest(i0 + H / (G * z));
    const int32_t j0 = Nearest(-(2 * ox + W) / (2 * G * z));
    const int32_t j1 = Nearest(j0 + W / (G * z));
    DrawGridLines(j0, j1, W / 2 + ox, G * z, width,
                  [&](int64_t column) { DrawVerticalSpan(0, height - 1, int(column)); });
    DrawGridLines(i0, i1, H / 2 + oy, G * z, height,
                  [&](int64_t row) { DrawHorizontalSpan(0, width - 1, int(row)); });
}

// The triangular and hexagonal grids as segments over the part of the world the canvas shows.
// Lines closer than a few pixels would cover it: it is filled instead, as the square grid's
// rows and columns fill it when they are closer than a pixel.
void DrawShapedGrid(GridShape shape, double G) {
    if (!(G > 0)) return;
    const int32_t width = CanvasBitmap.width, height = CanvasBitmap.height;
    const double xa = ScreenToWorldX(0), xb = ScreenToWorldX(width);
    const double ya = ScreenToWorldY(0), yb = ScreenToWorldY(height);
    const int64_t most = 8 * (int64_t(width) + height) + 64;
    const bool drawn = G * ViewTransform.zoom >= 2 &&
        ForEachGridSegment(shape, G, std::min(xa, xb), std::min(ya, yb), std::max(xa, xb),
                           std::max(ya, yb), most, [](double x1, double y1, double x2, double y2) {
                               const double s[4] = {WorldToScreenX(x1), WorldToScreenY(y1),
                                                    WorldToScreenX(x2), WorldToScreenY(y2)};
                               for (const double v : s)
                                   if (!(std::fabs(v) < 1e9)) return;
                               DrawLine(Nearest(s[0]), Nearest(s[1]), Nearest(s[2]), Nearest(s[3]));
                           });
    if (!drawn) {
        for (int32_t y = 0; y < height; ++y) DrawHorizontalSpan(0, width - 1, y);
    }
}

}  // namespace

RedrawHooks ToolRedrawHooks;

void SetRedrawHooks(const RedrawHooks& h) { ToolRedrawHooks = h; }

void DrawCentreMarker(double x, double y) {
    const double cx = WorldToScreenX(x);
    const double cy = WorldToScreenY(y);
    SetDrawColour(kCentreDiskColour);
    FillDisk(Nearest(cx), Nearest(cy), 8);

    // Each end is rounded after its offset is added.
    struct Stroke {
        double x1, y1, x2, y2;
    };
    static const Stroke strokes[8] = {
        {-3, 0, -8, 0},  {3, 0, 8, 0},   {0, -3, 0, -8}, {0, 3, 0, 8},
        {-2, -2, -6, -6}, {-2, 2, -6, 6}, {2, -2, 6, -6}, {2, 2, 6, 6},
    };
    SetDrawColour(kYellow);
    for (const Stroke& s : strokes)
        DrawLine(Nearest(cx + s.x1), Nearest(cy + s.y1), Nearest(cx + s.x2), Nearest(cy + s.y2));
}

void DrawPointDisks(int r) { DrawPointDisksWithin(r, PointReach{}); }

void DrawPointCentres() { DrawPointCentresWithin(PointReach{}); }

namespace {

// What a kind of line looks like: a wall thick and orange, a passage dashed and cyan, a
// reversed crossing with a bar across its middle.
const Colour kWallColour = Rgb(255, 140, 50);
const Colour kPassageColour = Rgb(90, 235, 255);
constexpr double kDash = 7, kDashGap = 4;   // pixels
constexpr double kBarHalf = 6;              // pixels each side of the line

// A segment drawn `width` pixels thick (1 to 3): its neighbours across it, on the axis it
// crosses the fastest.
void ThickLine(double x1, double y1, double x2, double y2, int width) {
    const bool flat = std::fabs(x2 - x1) >= std::fabs(y2 - y1);
    for (int off = -(width - 1) / 2; off <= width / 2; ++off)
        DrawLine(Nearest(x1) + (flat ? 0 : off), Nearest(y1) + (flat ? off : 0),
                 Nearest(x2) + (flat ? 0 : off), Nearest(y2) + (flat ? off : 0));
}

// The part t0..t1 (0 to 1) of the segment that can reach the canvas (with a margin), so that
// a dashed line zoomed far beyond the window costs what its visible part costs.
bool VisiblePart(double x1, double y1, double x2, double y2, double& t0, double& t1) {
    t0 = 0;
    t1 = 1;
    const double margin = 16;
    const double lo[2] = {-margin, -margin};
    const double hi[2] = {CanvasBitmap.width + margin, CanvasBitmap.height + margin};
    const double p[2] = {x1, y1}, d[2] = {x2 - x1, y2 - y1};
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0) {
            if (p[k] < lo[k] || p[k] > hi[k]) return false;
            continue;
        }
        double a = (lo[k] - p[k]) / d[k], b = (hi[k] - p[k]) / d[k];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    return t0 <= t1 && std::isfinite(t0) && std::isfinite(t1);
}

void DrawKindOfLine(LineKind kind, double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1, length = std::hypot(dx, dy);
    switch (kind) {
        case LineKind::Wall: {
            SetDrawColour(kWallColour);
            ThickLine(x1, y1, x2, y2, 3);
            return;
        }
        case LineKind::Passage: {
            SetDrawColour(kPassageColour);
            double t0, t1;
            if (!(length > 0) || !VisiblePart(x1, y1, x2, y2, t0, t1)) return;
            const double period = kDash + kDashGap;
            for (double at = std::floor(t0 * length / period) * period; at <= t1 * length; at += period) {
                const double a = std::max(at, 0.0) / length, b = std::min(at + kDash, length) / length;
                if (b <= a) continue;
                ThickLine(x1 + a * dx, y1 + a * dy, x1 + b * dx, y1 + b * dy, 2);
            }
            return;
        }
        case LineKind::ReversedCrossing: {
            SetDrawColour(kLineColour);
            DrawLine(Nearest(x1), Nearest(y1), Nearest(x2), Nearest(y2));
            if (!(length > 0)) return;
            const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
            const double nx = -dy / length * kBarHalf, ny = dx / length * kBarHalf;
            ThickLine(mx - nx, my - ny, mx + nx, my + ny, 2);
            return;
        }
        case LineKind::Crossing:
            break;
    }
    SetDrawColour(kLineColour);
    DrawLine(Nearest(x1), Nearest(y1), Nearest(x2), Nearest(y2));
}

// The lines: crossings in `colour`, or only mixed into the picture below by `alpha`; the
// other kinds in their own looks.
void DrawLines(Colour colour, double alpha) {
    SetDrawColour(colour);
    const int64_t slots = int64_t(Tables.P.size());
    for (int32_t i = 1; i <= Tables.lineCount; ++i) {
        const LineRecord& line = Tables.L[i];
        // A line is only drawn from points the table can hold: never read outside it.
        if (line.startPoint < 0 || line.startPoint >= slots || line.endPoint < 0 ||
            line.endPoint >= slots)
            continue;
        double x1, y1, x2, y2;
        ScreenOf(Tables.P[line.startPoint], &x1, &y1);
        ScreenOf(Tables.P[line.endPoint], &x2, &y2);
        const LineKind kind = KindOfLine(line);
        if (kind == LineKind::Crossing) {
            if (alpha >= 1) DrawLine(Nearest(x1), Nearest(y1), Nearest(x2), Nearest(y2));
            else BlendLine(Nearest(x1), Nearest(y1), Nearest(x2), Nearest(y2), alpha);
        } else {
            DrawKindOfLine(kind, x1, y1, x2, y2);
            SetDrawColour(colour);
        }
    }
}

}  // namespace

void DrawLinesLayer() { DrawLines(kLineColour, 1); }

void DrawPointsInRectangle(int x1, int y1, int x2, int y2) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    for (int32_t i = 1; i <= Tables.pointCount; ++i) {
        double sx, sy;
        ScreenOf(Tables.P[i], &sx, &sy);
        if (sx >= x1 && sx <= x2 && sy >= y1 && sy <= y2) FillDisk(Nearest(sx), Nearest(sy), 4);
    }
}

std::string MainWindowTitle() {
    std::string title = CurrentFileName.empty() ? std::string(ViewTexts::kMainCaption)
                                                : ViewTexts::kMainTitlePrefix + CurrentFileName;
    if (UnsavedChanges) title += ViewTexts::kUnsavedMark;
    return title;
}

void RefreshMainTitle() {
    const std::string title = MainWindowTitle();
    if (Plat().Caption(kMainWindow) != title) Plat().SetCaption(kMainWindow, title);
}

void RedrawMainWindow() {
    RefreshMainTitle();
    EnsureCanvasSize();
    FillCanvas(0);
    DrawBackground();   // the picture to trace over, when there is one and it shows
    if (IsOn(ToolSettings.GridVisible)) DrawGrid();
    DrawKnotView();   // "Vue tressée": over the grid, under the graph; nothing when hidden
    double centreX = 0, centreY = 0;
    if (ToolRedrawHooks.duplicationCentre) ToolRedrawHooks.duplicationCentre(&centreX, &centreY);
    DrawCentreMarker(centreX, centreY);
    const bool graph = !(KnotView.on && KnotView.graphHidden);
    const PointReach reach = graph ? GraphPointReach() : PointReach{};
    if (graph) {
        SetDrawColour(kPointDiskColour);
        DrawPointDisksWithin(3, reach);
        DrawLines(kLineColour, KnotView.on ? kDimLineAlpha : 1);
    }
    if (ToolRedrawHooks.drawToolOverlay) ToolRedrawHooks.drawToolOverlay();
    if (graph) {
        SetDrawColour(kWhite);
        DrawPointCentresWithin(reach);
    }
    ++MainPicture.redraws;
    MainPicture.followsPointer = graph && !reach.all;
    if (Plat().IsVisible(kInfoWindow))
        ShowInformation(StatusOrNotice(ToolRedrawHooks.statusText ? ToolRedrawHooks.statusText() : ""));
    // The one copy; the platform shows it at its next paint, so a redraw never waits for
    // the screen.
    if (CanvasBitmap.width > 0 && CanvasBitmap.height > 0)
        Plat().PresentBitmap(kMainWindow, CanvasBitmap.pixels.data(), CanvasBitmap.width,
                             CanvasBitmap.height, 0, 0);
}
