// Redraw.h: the layers of the main window's picture and `RedrawMainWindow`.
#pragma once

void DrawGrid();
void DrawPointDisks(int r);
void DrawPointCentres();
void DrawLinesLayer();
void DrawPointsInRectangle(int x1, int y1, int x2, int y2);
// Rebuilds the whole picture into the canvas and copies it onto the main window.
void RedrawMainWindow();
