// View.cpp: the view transform and the two view operations (dragging, zooming at a point).
//
// DragViewTo → RedrawMainWindow → offset label over the window; ZoomAt → halfway recentring →
// zoom step → RedrawMainWindow (not at the end of the range); FitViewToDrawing → the points'
// box (and the knot's, KnotViewBox) → VisibleArea (beside the side windows) → largest level
// that holds it → centred there → RedrawMainWindow.
#include "view/View.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/Numbers.h"
#include "model/Tables.h"
#include "platform/Platform.h"
#include "view/Canvas.h"
#include "state/Settings.h"
#include "view/KnotView.h"
#include "view/Redraw.h"

ViewTransformState ViewTransform;
ViewDragStartState ViewDragStart;

namespace {
const Colour kDragLabelColour = Rgb(255, 255, 100);
}  // namespace

void ResetViewState() {
    ViewTransform = ViewTransformState{};
    ViewDragStart = ViewDragStartState{};
}

// ---------------------------------------------------------------------------------------------
// Conversions
// ---------------------------------------------------------------------------------------------

double WorldToScreenX(double x) {
    return CanvasBitmap.width / 2.0 + ViewTransform.offsetX + x * ViewTransform.zoom;
}

double WorldToScreenY(double y) {
    return CanvasBitmap.height / 2.0 + ViewTransform.offsetY + y * ViewTransform.zoom;
}

double ScreenToWorldX(double x) {
    const double w = Plat().ClientSize(kMainWindow).width;
    return (x - w / 2.0 - ViewTransform.offsetX) / ViewTransform.zoom;
}

double ScreenToWorldY(double y) {
    const double h = Plat().ClientSize(kMainWindow).height;
    return (y - h / 2.0 - ViewTransform.offsetY) / ViewTransform.zoom;
}

// ---------------------------------------------------------------------------------------------
// View operations
// ---------------------------------------------------------------------------------------------

void StartViewDrag(double mouseX, double mouseY) {
    ViewDragStart.startOffsetX = Nearest(ViewTransform.offsetX);
    ViewDragStart.startOffsetY = Nearest(ViewTransform.offsetY);
    ViewDragStart.startMouseX = Nearest(mouseX);
    ViewDragStart.startMouseY = Nearest(mouseY);
}

void DragViewTo(double mouseX, double mouseY) {
    ViewTransform.offsetX =
        ViewDragStart.startOffsetX - (double(ViewDragStart.startMouseX) - mouseX);
    ViewTransform.offsetY =
        ViewDragStart.startOffsetY - (double(ViewDragStart.startMouseY) - mouseY);
    RedrawMainWindow();

    // The label goes over the window, not into the canvas: the next redraw removes it.
    const std::string label =
        "(" + NumberText(ViewTransform.offsetX) + "," + NumberText(ViewTransform.offsetY) + ")";
    const int width = Plat().TextWidth(kMainWindow, label);
    const int height = Plat().TextHeight(kMainWindow, label);
    Plat().DrawText(kMainWindow, mouseX - width / 2.0, mouseY - 20 - height, label, kDragLabelColour,
                    false, 0);
}

void ZoomAt(double mouseX, double mouseY, int button) {
    ViewTransformState& v = ViewTransform;
    const double wx = ScreenToWorldX(mouseX);
    const double wy = ScreenToWorldY(mouseY);
    // Halfway toward centring the clicked point, with the zoom as it was.
    v.offsetX = v.offsetX + (-wx * v.zoom - v.offsetX) / 2;
    v.offsetY = v.offsetY + (-wy * v.zoom - v.offsetY) / 2;

    if (button == kLeftButton && v.zoomLevel < kZoomLevelMax) {
        v.zoomLevel = v.zoomLevel + 1;
    } else if (button == kRightButton && v.zoomLevel >= kZoomLevelMin + 1) {
        v.zoomLevel = v.zoomLevel - 1;
    } else {
        return;   // the offsets moved, but this click does not redraw
    }
    v.zoom = ZoomOfLevel(v.zoomLevel);
    RedrawMainWindow();
}

double ZoomOfLevel(int32_t level) {
    return level >= 0 ? level / 2.0 + 1 : 1.0 / (std::abs(level) + 1);
}

namespace {

// A rectangle of the main window's client area, in pixels: [left, right) × [top, bottom).
struct Area {
    double left = 0, top = 0, right = 0, bottom = 0;
    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
    bool Empty() const { return !(right > left && bottom > top); }
};

bool Overlap(const Area& a, const Area& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The part of the main window's client area that the side windows shown over it leave
// visible, for a drawing of width × height drawing units.
Area VisibleArea(double width, double height) {
    Platform& p = Plat();
    const IntSize client = p.ClientSize(kMainWindow);
    const Area whole{0, 0, double(client.width), double(client.height)};
    // The client area on the screen: the frame is as wide at the left, the right and the
    // bottom of the window; the caption and the menu bar are above.
    const IntRect outer = p.OuterRect(kMainWindow);
    const double border = std::max(0, (outer.width - client.width) / 2);
    const double left = outer.left + border;
    const double top = double(outer.top) + outer.height - client.height - border;
    std::vector<Area> windows;
    for (WindowId id : {kToolboxWindow, kPanelWindow, kInfoWindow}) {
        if (!p.IsVisible(id)) continue;
        const IntRect r = p.OuterRect(id);
        const Area a{r.left - left, r.top - top, r.left - left + r.width, r.top - top + r.height};
        if (!a.Empty() && Overlap(a, whole)) windows.push_back(a);
    }
    // Each window is avoided by a cut along one of its sides: every choice of cuts is tried,
    // and the one that lets the drawing (width × height) be largest wins, then the largest.
    Area best = whole;
    double bestScale = -1, bestSize = -1;
    size_t choices = 1;
    for (size_t k = 0; k < windows.size(); ++k) choices *= 4;
    for (size_t choice = 0; choice < choices && !windows.empty(); ++choice) {
        Area a = whole;
        size_t rest = choice;
        for (const Area& w : windows) {
            const size_t side = rest % 4;
            rest /= 4;
            if (!Overlap(a, w)) continue;
            if (side == 0) a.right = std::min(a.right, w.left);
            else if (side == 1) a.left = std::max(a.left, w.right);
            else if (side == 2) a.bottom = std::min(a.bottom, w.top);
            else a.top = std::max(a.top, w.bottom);
        }
        if (a.Empty()) continue;
        const double scale = std::min(width > 0 ? a.Width() / width : std::numeric_limits<double>::max(),
                                      height > 0 ? a.Height() / height : std::numeric_limits<double>::max());
        const double size = a.Width() * a.Height();
        if (scale > bestScale || (scale == bestScale && size > bestSize)) {
            best = a;
            bestScale = scale;
            bestSize = size;
        }
    }
    // A window that leaves too little is not avoided: the drawing goes under it instead.
    if (best.Width() < whole.Width() / 3 || best.Height() < whole.Height() / 3) return whole;
    return best;
}

}  // namespace

void FitViewToDrawing() {
    // The box of the points; a point whose coordinates are not numbers cannot be shown anyway.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    double minX = kInf, minY = kInf, maxX = -kInf, maxY = -kInf;
    for (int32_t i = 1; i <= Tables.pointCount; ++i) {
        const PointRecord& p = Tables.P[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    ViewTransformState& v = ViewTransform;
    if (minX > maxX) {
        v = ViewTransformState{};
        RedrawMainWindow();
        return;
    }
    // With the knot view on, the knot's loops too, which reach beyond the points.
    WorldBox knot;
    const bool withKnot = KnotViewBox(knot);
    if (withKnot) {
        // Out to whole units: the centre, which the information window shows, stays short.
        minX = std::min(minX, std::floor(knot.minX));
        maxX = std::max(maxX, std::ceil(knot.maxX));
        minY = std::min(minY, std::floor(knot.minY));
        maxY = std::max(maxY, std::ceil(knot.maxY));
    }
    // Far-apart points give an infinite width, which fits at no level.
    const double width = maxX - minX, height = maxY - minY;
    const Area room = VisibleArea(width, height);
    v.zoomLevel = kZoomLevelMin;
    for (int32_t level = kZoomLevelMax; level > kZoomLevelMin; --level) {
        const double zoom = ZoomOfLevel(level);
        // The points' disks, and half the knot's band with its smoothing.
        const double margin =
            withKnot ? std::max<double>(kFitMargin, PaintMargin(KnotBandStyleAt(zoom, ToolSettings.TDLGDC)) + 4)
                     : kFitMargin;
        if (width * zoom <= std::max(1.0, room.Width() - 2 * margin) &&
            height * zoom <= std::max(1.0, room.Height() - 2 * margin)) {
            v.zoomLevel = level;
            break;
        }
    }
    v.zoom = ZoomOfLevel(v.zoomLevel);
    // The box's centre on the room's centre (halves first: the sum could overflow; 0 minus,
    // not unary minus, so that a centre at 0 gives the offset 0 and not -0). A box symmetric
    // about 0 but for the rounding of its coordinates (a rosette's cosines) is centred on 0
    // itself, so that the information window says 0 rather than 1.2e-13: a shift of a
    // billionth of the box is far below a pixel.
    auto centre = [](double low, double high) {
        const double c = low / 2 + high / 2;
        return std::fabs(c) <= (high - low) * 1e-9 ? 0.0 : c;
    };
    const IntSize client = Plat().ClientSize(kMainWindow);
    const double shiftX = (room.left + room.right) / 2 - client.width / 2.0;
    const double shiftY = (room.top + room.bottom) / 2 - client.height / 2.0;
    v.offsetX = shiftX - centre(minX, maxX) * v.zoom;
    v.offsetY = shiftY - centre(minY, maxY) * v.zoom;
    RedrawMainWindow();
}

void Win_1_ReSize() { RedrawMainWindow(); }
