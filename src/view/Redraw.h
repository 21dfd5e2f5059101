// Redraw.h: the layers of the main window's picture and `RedrawMainWindow`.
//
// From bottom to top: black background, grid, axes, duplication-centre marker, point disks,
// lines, the current tool's overlay, white point centres. Depends on the tables, the view,
// the canvas, the settings (grid), the tools (centre, overlay) and the information window.
#pragma once

// --- Layers -----------------------------------------------------------------------------------
void DrawGrid();                  // snapping grid in (0, 50, 100), axes in (100, 150, 255)
void DrawCentreMarker();          // the duplication centre: dark disk and eight yellow strokes
void DrawPointDisks(int r);       // visible points (bounds inclusive); selected: r + 1, yellow
void DrawPointCentres();          // one pixel per point, current colour
void DrawLinesLayer();            // every line in (255, 230, 150)
void DrawPointsInRectangle(int x1, int y1, int x2, int y2);   // radius-4 disks, current colour

// Rebuilds the whole picture into the canvas and copies it onto the main window.
void RedrawMainWindow();
