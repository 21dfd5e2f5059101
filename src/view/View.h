// View.h: the view transform of the main window and its two view operations.
//
// A zoom factor and an offset map world coordinates (those of the point table) to window
// pixels: screen = W / 2 + offset + world × zoom. Depends on the platform (window size) and
// on the canvas (its size is the forward transform's W and H).
#pragma once

#include <cstdint>

struct ViewTransformState {
    double zoom = 1.0;        // pixels per drawing unit
    double offsetX = 0.0;     // shift of the world origin from the window centre, pixels
    double offsetY = 0.0;
    int32_t zoomLevel = 0;    // -20..20; zoom is derived from it at each zoom step
};

struct ViewDragStartState {   // only while the view is dragged (move-view tool)
    int32_t startOffsetX = 0;
    int32_t startOffsetY = 0;
    int32_t startMouseX = 0;
    int32_t startMouseY = 0;
};

extern ViewTransformState ViewTransform;
extern ViewDragStartState ViewDragStart;

void ResetViewState();        // the view back to its start values (not the canvas)

// --- Conversions (forward: canvas size; inverse: the window's inner size now) ----------------
double WorldToScreenX(double x);
double WorldToScreenY(double y);
double ScreenToWorldX(double x);
double ScreenToWorldY(double y);

// --- View operations ---------------------------------------------------------------------
void StartViewDrag(double mouseX, double mouseY);
void DragViewTo(double mouseX, double mouseY);
void ZoomAt(double mouseX, double mouseY, int button);

// --- Handler --------------------------------------------------------------------------------
void Win_1_ReSize();
