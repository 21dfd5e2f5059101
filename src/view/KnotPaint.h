// KnotPaint.h: how the knot view looks: every piece of strand a band with a dark outline, and
// where a strand passes over another, the upper band with its outline drawn across the lower
// one, which leaves the gap of an under-crossing.
//
// Pure: pieces and a mapping in, pixels of a layer out. The layer has the canvas's size and
// layout (rows bottom-up, 4 bytes a pixel) but holds premultiplied colour with its coverage
// in the fourth byte, so that it can be laid over any background (ComposeKnotLayer). Every
// pixel's value depends only on the pieces that reach it, not on the order they come in nor
// on the rectangle being painted: repainting a part of the layer gives the pixels a whole
// repaint would.
//
// Depends on the pure render (the curve of a piece) and the knot cache's boxes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Platform.h"
#include "render/KnotCache.h"

// Drawing point (x, y) is pixel (originX + x × zoom, originY + y × zoom).
struct KnotMapping {
    double originX = 0;
    double originY = 0;
    double zoom = 1;
    bool operator==(const KnotMapping&) const = default;
};

// Pixels [x0, x1) × [y0, y1), y counted from the top.
struct PixelRect {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

struct KnotBandStyle {
    double width = 0;        // of the whole band, pixels
    double outline = 0;      // of the outline on each side, pixels
    Colour outlineColour = 0;
    Colour coreColour = 0;
    bool operator==(const KnotBandStyle&) const = default;
};

struct KnotLayerPixels {
    uint8_t* pixels = nullptr;   // width × height × 4: premultiplied blue, green, red; coverage
    int32_t width = 0;
    int32_t height = 0;
};

// The band at a zoom: a fifth of the grid's spacing wide in drawing units, so that it keeps
// its share of lines drawn on the grid, within a width that stays readable on screen.
KnotBandStyle KnotBandStyleAt(double zoom, double gridSpacing);
// The pixels a piece's box reaches at the mapping, widened by `margin` pixels; empty when the
// box is not finite or out of reach of any screen.
PixelRect ScreenRectOf(const WorldBox& box, const KnotMapping& m, double margin);
// How far around its box a piece may paint: half the band and the smoothing of its edge.
inline double PaintMargin(const KnotBandStyle& style) { return style.width / 2 + 2; }
// A piece's own colours (a coloured cord, the cord under the pointer).
struct KnotPieceLook {
    Colour outline = 0;
    Colour core = 0;
};
// Clears `rect` of the layer and paints there every piece of `pieces` (those that reach it and
// no others, or more: the pixels are the same). With `looks` (one per piece), each pixel takes
// the colours of the piece that covers it most, the earlier one of equals.
void PaintKnotPieces(const std::vector<const StrandSegment*>& pieces, const KnotMapping& m,
                     const KnotBandStyle& style, const KnotLayerPixels& layer, PixelRect rect,
                     const std::vector<KnotPieceLook>& looks = {});
// Whether a layer painted at `from` holds, moved by (dx, dy) whole pixels, what painting it at
// `to` would give, bit for bit: the same zoom, and origins that differ by whole pixels (the
// painter measures from a whole pixel of the origin). Sets the move when so.
bool WholePixelMove(const KnotMapping& from, const KnotMapping& to, int32_t& dx, int32_t& dy);
// Moves the layer's pixels by (dx, dy), x to the right and y down; the pixels uncovered keep
// what they held (the caller paints them).
void MoveKnotLayer(const KnotLayerPixels& layer, int32_t dx, int32_t dy);
// The layer laid over a 32-bit bottom-up canvas of the same size (its fourth bytes untouched).
void ComposeKnotLayer(const uint8_t* layer, uint8_t* canvas, int32_t width, int32_t height);
