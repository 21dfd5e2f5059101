// Placeholder until the canvas is built.
#include "view/Canvas.h"

CanvasBitmapState CanvasBitmap;

void EnsureCanvasSize() {}
void FillCanvas(uint32_t) {}
void SetDrawColour(Colour) {}
void PutPixel(int, int) {}
void DrawHorizontalSpan(int, int, int) {}
void DrawVerticalSpan(int, int, int) {}
void DrawLine(int, int, int, int) {}
void DrawCircle(int, int, int) {}
void FillDisk(int, int, int) {}
void BlendSpan(int, int, int, double) {}
void BlendDisk(int, int, int, double) {}
void BlendRectangle(int, int, int, int, double) {}
void BlendRectangleOutline(int, int, int, int, double) {}
