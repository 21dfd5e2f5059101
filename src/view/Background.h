// Background.h: a picture under the drawing to trace over (a photograph of a manuscript or a
// carving), shown in the main window under the grid and the lines, following the zoom and the
// pan, at an opacity of the user's choice.
//
// The picture is placed in drawing units: its top left corner at (x, y) and `scale` drawing
// units a pixel of its file, so that it stays under the same lines whatever the view. It is a
// preference of the user's, not part of the drawing: remembered in the settings for the
// drawing's file (by its path), never written to a drawing file, never in a render or an
// export. Depends on the platform (the picture file, the settings) and the view transform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

// The largest picture held, in pixels (4 bytes each): a photograph of 16 megapixels. A larger
// file is read scaled down when its format allows it, else refused.
constexpr int64_t kLargestBackgroundPixels = 4096 * 4096;
// How many drawings the settings remember a picture for.
constexpr int kRememberedBackgrounds = 32;

// Where the picture lies and how it shows: what the settings keep for a drawing.
struct BackgroundPlacement {
    std::string picture;      // the picture file's path; "" for none
    double x = 0, y = 0;      // drawing units: the picture's top left corner
    double scale = 1;         // drawing units per pixel of the file (> 0)
    double opacity = 0.5;     // 0..1
    bool hidden = false;      // "Masquer l'image de fond"
};

struct BackgroundState {
    std::string drawing;              // the drawing's file the picture belongs to ("": unnamed)
    BackgroundPlacement placement;    // set by the shell's commands and the view tool's drag
    int32_t width = 0, height = 0;    // pixels held (fewer than the file's when scaled down)
    int32_t fileWidth = 0, fileHeight = 0;   // the file's own size, which `scale` measures
    std::vector<uint8_t> pixels;      // blue, green, red, opacity; the top row first
    // The picture as last composed on black for the canvas, and what it was composed for:
    // a redraw that changes none of these copies it instead of composing it again.
    std::vector<uint8_t> layer;       // the canvas's layout (bottom-up)
    double layerKey[8] = {};
    bool layerValid = false;
};

struct BackgroundDragState {   // only while the picture is dragged (view tool with Ctrl)
    bool active = false;
    bool scaling = false;                      // Shift too: the drag scales the picture
    double startMouseX = 0, startMouseY = 0;   // pixels
    double startX = 0, startY = 0;             // drawing units: the picture's corner then
    double startScale = 1;                     // and its scale
};

// A drag that scales doubles the picture for every this many pixels to the right (halves it to
// the left).
constexpr double kBackgroundDoublingDrag = 200;

extern BackgroundState Background;
extern BackgroundDragState BackgroundDrag;

// --- The picture ------------------------------------------------------------------------------
// Reads a picture file and makes it the background of the current drawing at `placement`
// (its path in placement.picture). On refusal returns the French message to show, and the
// background stays as it was.
std::string LoadBackground(const BackgroundPlacement& placement, const std::string& drawing);
void ClearBackground();                    // no picture (the settings keep theirs)
bool HasBackground();                      // a picture is held
bool BackgroundShown();                    // held and not hidden
// The screen rectangle the picture covers now, in pixels (x, y, width, height).
void BackgroundScreenRect(double& x, double& y, double& width, double& height);
// Composes the picture over the black canvas: the first layer of the main window's redraw.
void DrawBackground();

// --- Dragging it (the view tool with Ctrl held) ------------------------------------------
// A drag moves the picture with the pointer; a `scaling` one (Shift too) scales it about the
// point where it started, which stays under the pointer's start.
void StartBackgroundDrag(double mouseX, double mouseY, bool scaling = false);
void DragBackgroundTo(double mouseX, double mouseY);   // redraws
void EndBackgroundDrag();                              // remembers the new place

// --- The settings -------------------------------------------------------------------------
// What the settings remember for the drawing at `drawing`; false when nothing.
bool RememberedBackground(const std::string& drawing, BackgroundPlacement& placement);
// Remembers the current background for its drawing (when it has a file), first of the list;
// with no picture, forgets the drawing's.
void RememberBackground();
