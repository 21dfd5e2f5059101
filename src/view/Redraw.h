// Redraw.h: the layers of the main window's picture and `RedrawMainWindow`.
//
// From bottom to top: black background, grid, axes, the knot view when shown (KnotView.h),
// duplication-centre marker, point disks, lines, the current tool's overlay, white point
// centres. Depends on the tables, the view, the canvas, the settings (grid), the knot view and
// the information window. What belongs to the tools (the duplication centre, their overlay,
// the snapping status) reaches the redraw through hooks that the tools register, since the
// tools sit above the view.
#pragma once

#include <cstdint>
#include <string>

// --- Hooks ------------------------------------------------------------------------------------
struct RedrawHooks {
    void (*duplicationCentre)(double* x, double* y) = nullptr;   // where the marker goes
    void (*drawToolOverlay)() = nullptr;        // what the current tool draws over the lines
    std::string (*statusText)() = nullptr;      // the last line of the information window
};
// The hooks in force; a hook left null draws nothing (the centre marker sits at (0, 0)).
extern RedrawHooks ToolRedrawHooks;
// Replaces the hooks.
void SetRedrawHooks(const RedrawHooks& hooks);

// --- Layers -----------------------------------------------------------------------------------
void DrawGrid();                  // snapping grid in (0, 50, 100), axes in (100, 150, 255)
void DrawCentreMarker(double x, double y);   // the duplication centre: dark disk, eight strokes
void DrawPointDisks(int r);       // visible points (bounds inclusive); selected: r + 1, yellow
void DrawPointCentres();          // one pixel per point, current colour
void DrawLinesLayer();            // every line in (255, 230, 150)
void DrawPointsInRectangle(int x1, int y1, int x2, int y2);   // radius-4 disks, current colour

// Rebuilds the whole picture into the canvas and copies it onto the main window, and brings
// the title up to date. With the knot view on, the graph steps back so that the knot reads:
// its lines dimmed, its points shown only near the pointer while they crowd on the screen
// (all of them once the view is close enough), none of it while the user hides it.
void RedrawMainWindow();

// What the redraws did, for the mouse handlers: a picture that shows the points near the
// pointer is drawn again when the pointer moves.
struct MainPictureState {
    uint64_t redraws = 0;          // RedrawMainWindow calls so far
    bool followsPointer = false;   // the last one showed the points near the pointer only
};
extern MainPictureState MainPicture;

// --- Title ------------------------------------------------------------------------------------
// "Tressalor", or "Tressalor - " + the file name, followed by " *" while there are unsaved
// changes.
std::string MainWindowTitle();
// Sets the main window's title when it differs from the one shown.
void RefreshMainTitle();
