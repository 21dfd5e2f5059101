// View.h: the view transform of the main window and its two view operations.
//
// A zoom factor and an offset map world coordinates (those of the point table) to window
// pixels: screen = W / 2 + offset + world × zoom. Depends on the platform (window size), on
// the canvas (its size is the forward transform's W and H) and on the point table (fitting
// the view to the drawing).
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
// The whole drawing in view: the largest zoom level at which the points, and with the knot
// view on the knot and its band, fit with kFitMargin pixels to spare on each side (the
// smallest level when none does) in the part of the main window that the side windows
// ("Outils", "Parametres d'outils", "Infos") leave visible, centred there; a drawing without
// points gets the start view. Then redraws.
void FitViewToDrawing();

constexpr int32_t kZoomLevelMin = -20;
constexpr int32_t kZoomLevelMax = 20;
constexpr int kFitMargin = 16;   // pixels: room for the point disks at the window's edges
// The zoom factor of a level: level / 2 + 1 from 0 up, 1 / (|level| + 1) below.
double ZoomOfLevel(int32_t level);

// --- Handler --------------------------------------------------------------------------------
void Win_1_ReSize();
