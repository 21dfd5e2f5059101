// View.cpp: the view transform and the two view operations (dragging, zooming at a point).
//
// DragViewTo → RedrawMainWindow → offset label over the window; ZoomAt → halfway recentring →
// zoom step → RedrawMainWindow (not at the end of the range).
#include "view/View.h"

#include <cmath>
#include <string>

#include "common/Numbers.h"
#include "platform/Platform.h"
#include "view/Canvas.h"
#include "view/Redraw.h"

ViewTransformState ViewTransform;
ViewDragStartState ViewDragStart;

namespace {
constexpr int kZoomLevelMax = 20;
constexpr int kZoomLevelMin = -20;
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
    v.zoom = v.zoomLevel >= 0 ? v.zoomLevel / 2.0 + 1 : 1.0 / (std::abs(v.zoomLevel) + 1);
    RedrawMainWindow();
}

void Win_1_ReSize() { RedrawMainWindow(); }
