// Canvas.h: `CanvasBitmap`, the main window's off-screen picture, and its primitives.
//
// A 32-bit bottom-up pixel store exactly as large as the main window's inner area; every
// primitive writes straight into it and clips to it. Depends on the platform (window size).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Platform.h"

struct CanvasBitmapState {
    int32_t width = 0;              // inner size of Win_1 when the store was last made
    int32_t height = 0;
    std::vector<uint8_t> pixels;    // width × height × 4 bytes: blue, green, red, unused
    uint32_t drawColour = 0;        // current pixel value (blue in the low byte)
};

extern CanvasBitmapState CanvasBitmap;

void EnsureCanvasSize();
void FillCanvas(uint32_t value);
void SetDrawColour(Colour colour);  // platform colour (red low) to pixel value (blue low)
void PutPixel(int x, int y);
void DrawHorizontalSpan(int x1, int x2, int y);
void DrawVerticalSpan(int y1, int y2, int x);
void DrawLine(int x1, int y1, int x2, int y2);
void DrawCircle(int cx, int cy, int r);
void FillDisk(int cx, int cy, int r);
void BlendSpan(int x1, int x2, int y, double alpha);
void BlendDisk(int cx, int cy, int r, double alpha);
void BlendRectangle(int x1, int y1, int x2, int y2, double alpha);
void BlendRectangleOutline(int x1, int y1, int x2, int y2, double alpha);
