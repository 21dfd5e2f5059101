// View.cpp: the view transform and the two view operations (dragging, zooming at a point).
//
// DragViewTo → RedrawMainWindow → offset label over the window; ZoomAt → halfway recentring →
// zoom step → RedrawMainWindow (not at the end of the range); FitViewToDrawing → the points'
// box → largest level that holds it → centred → RedrawMainWindow.
#include "view/View.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "common/Numbers.h"
#include "model/Tables.h"
#include "platform/Platform.h"
#include "view/Canvas.h"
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
    const IntSize area = Plat().ClientSize(kMainWindow);
    const double roomX = std::max(1.0, area.width - 2.0 * kFitMargin);
    const double roomY = std::max(1.0, area.height - 2.0 * kFitMargin);
    // Far-apart points give an infinite width, which fits at no level.
    const double width = maxX - minX, height = maxY - minY;
    v.zoomLevel = kZoomLevelMin;
    for (int32_t level = kZoomLevelMax; level > kZoomLevelMin; --level) {
        const double zoom = ZoomOfLevel(level);
        if (width * zoom <= roomX && height * zoom <= roomY) {
            v.zoomLevel = level;
            break;
        }
    }
    v.zoom = ZoomOfLevel(v.zoomLevel);
    // The box's centre on the window's centre (halves first: the sum could overflow; 0 minus,
    // not unary minus, so that a centre at 0 gives the offset 0 and not -0). A box symmetric
    // about 0 but for the rounding of its coordinates (a rosette's cosines) is centred on 0
    // itself, so that the information window says 0 rather than 1.2e-13: a shift of a
    // billionth of the box is far below a pixel.
    auto centre = [](double low, double high) {
        const double c = low / 2 + high / 2;
        return std::fabs(c) <= (high - low) * 1e-9 ? 0.0 : c;
    };
    v.offsetX = 0.0 - centre(minX, maxX) * v.zoom;
    v.offsetY = 0.0 - centre(minY, maxY) * v.zoom;
    RedrawMainWindow();
}

void Win_1_ReSize() { RedrawMainWindow(); }
