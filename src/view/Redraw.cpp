// Placeholder until the main window's picture is built.
#include "view/Redraw.h"

void DrawGrid() {}
void DrawPointDisks(int) {}
void DrawPointCentres() {}
void DrawLinesLayer() {}
void DrawPointsInRectangle(int, int, int, int) {}
void RedrawMainWindow() {}
