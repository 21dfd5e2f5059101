// Canvas.h: `CanvasBitmap`, the main window's off-screen picture, and its primitives.
//
// A 32-bit bottom-up pixel store exactly as large as the main window's inner area; every
// primitive writes straight into it and clips to it, and `RedrawMainWindow` hands it to the
// window in one copy. A pixel is the bytes blue, green, red and a fourth byte that no
// primitive reads or changes. Depends on the platform (window size).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Platform.h"

struct CanvasBitmapState {
    int32_t width = 0;              // inner size of Win_1 when the store was last made
    int32_t height = 0;
    std::vector<uint8_t> pixels;    // width × height × 4 bytes: blue, green, red, unused
    uint32_t drawColour = 0;        // current pixel value: red × 65536 + green × 256 + blue
};

extern CanvasBitmapState CanvasBitmap;

// --- The store --------------------------------------------------------------------------------
void EnsureCanvasSize();            // remade only when Win_1's inner size has changed
void FillCanvas(uint32_t value);    // every pixel, all four bytes
// Pixel (x, y) as red × 65536 + green × 256 + blue; 0 outside. For tests and overlays.
uint32_t CanvasPixel(int x, int y);
// The pixel value of a platform colour (red in the low byte): red × 65536 + green × 256 + blue.
constexpr uint32_t PixelValue(Colour colour) {
    return (uint32_t(ColourRed(colour)) << 16) | (uint32_t(ColourGreen(colour)) << 8) |
           uint32_t(ColourBlue(colour));
}

// --- Drawing in the current colour (all clipped to the canvas) ------------------------------
void SetDrawColour(Colour colour);  // platform colour (red low) to pixel value (blue low)
void PutPixel(int x, int y);
void DrawHorizontalSpan(int x1, int x2, int y);   // both ends included, either order
void DrawVerticalSpan(int y1, int y2, int x);
void DrawLine(int x1, int y1, int x2, int y2);    // unit steps along the line itself
void DrawCircle(int cx, int cy, int r);           // midpoint circle outline
void FillDisk(int cx, int cy, int r);

// --- Mixing toward the current colour: each byte becomes old + (target − old) × alpha -------
void BlendSpan(int x1, int x2, int y, double alpha);
void BlendLine(int x1, int y1, int x2, int y2, double alpha);   // DrawLine's pixels, each once
void BlendDisk(int cx, int cy, int r, double alpha);   // a row reached twice is mixed twice
void BlendRectangle(int x1, int y1, int x2, int y2, double alpha);
void BlendRectangleOutline(int x1, int y1, int x2, int y2, double alpha);
