// Canvas.cpp: the pixel store of the main window and the primitives that draw into it.
//
// Every primitive writes the store directly (no platform call per pixel) and clips on its
// own: spans by their row or column, lines by their start and by `PutPixel`. Arithmetic on
// centres and radii is done in 64 bits so that no sum of two pixel coordinates overflows.
#include "view/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "common/Numbers.h"

CanvasBitmapState CanvasBitmap;

namespace {

// Past this a window is not a window; keeps width × height × 4 inside size_t and sane.
constexpr int32_t kMaxCanvasSide = 32767;

inline int64_t W() { return CanvasBitmap.width; }
inline int64_t H() { return CanvasBitmap.height; }

// Address of pixel (x, y), which the caller has clipped; rows are stored bottom-up.
inline uint8_t* PixelAddress(int64_t x, int64_t y) {
    return CanvasBitmap.pixels.data() + size_t((H() - y - 1) * W() + x) * 4;
}

// The fourth byte is left alone: only blue, green and red are written.
inline void Store(uint8_t* p, uint32_t value) {
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
    p[2] = uint8_t(value >> 16);
}

inline uint8_t MixByte(int old, int target, double alpha) {
    const int32_t v = Nearest(old + (target - old) * alpha);
    return uint8_t(std::clamp(v, 0, 255));
}

inline void Mix(uint8_t* p, uint32_t value, double alpha) {
    p[0] = MixByte(p[0], int(value & 255), alpha);
    p[1] = MixByte(p[1], int((value >> 8) & 255), alpha);
    p[2] = MixByte(p[2], int((value >> 16) & 255), alpha);
}

inline void Put(int64_t x, int64_t y) {
    if (x < 0 || x >= W() || y < 0 || y >= H()) return;
    Store(PixelAddress(x, y), CanvasBitmap.drawColour);
}

// v to the nearest integer, halves to even, for |v| < 2^51: adding 1.5 × 2^52 leaves no
// fraction bits, so the addition itself rounds (in the default mode, to even). Inline, unlike
// the library's rounding calls, which matters in the per-sample loop of a line.
inline int64_t RoundSample(double v) {
    constexpr double kShift = 6755399441055744.0;
    return int64_t((v + kShift) - kShift);
}

// One sample of a line: both coordinates to the nearest integer and the pixel put when
// inside. The samples of a line whose ends are int32 pixels stay within a few 2^32 of the
// origin, far inside the range of RoundSample, so no clamping is needed here.
inline void PutSample(double px, double py) {
    const int64_t x = RoundSample(px), y = RoundSample(py);
    if (uint64_t(x) < uint64_t(W()) && uint64_t(y) < uint64_t(H()))
        Store(PixelAddress(x, y), CanvasBitmap.drawColour);
}

// Clips a span of row y to the canvas; false when nothing of it is inside.
inline bool ClipRowSpan(int64_t& x1, int64_t& x2, int64_t y) {
    if (y < 0 || y > H() - 1) return false;
    if (x2 < x1) std::swap(x1, x2);
    if (x2 < 0 || x1 > W() - 1) return false;
    x1 = std::max<int64_t>(x1, 0);
    x2 = std::min<int64_t>(x2, W() - 1);
    return true;
}

void RowSpan(int64_t x1, int64_t x2, int64_t y) {
    if (!ClipRowSpan(x1, x2, y)) return;
    const uint32_t value = CanvasBitmap.drawColour;
    uint8_t* p = PixelAddress(x1, y);
    for (int64_t x = x1; x <= x2; ++x, p += 4) Store(p, value);
}

void RowBlend(int64_t x1, int64_t x2, int64_t y, double alpha) {
    if (!ClipRowSpan(x1, x2, y)) return;
    const uint32_t value = CanvasBitmap.drawColour;
    uint8_t* p = PixelAddress(x1, y);
    for (int64_t x = x1; x <= x2; ++x, p += 4) Mix(p, value, alpha);
}

// Corners ordered and clamped to the canvas; false when the clamped box is empty.
bool ClipBox(int64_t& x1, int64_t& y1, int64_t& x2, int64_t& y2) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    y1 = std::max<int64_t>(y1, 0);
    y2 = std::min<int64_t>(y2, H() - 1);
    x1 = std::max<int64_t>(x1, 0);
    x2 = std::min<int64_t>(x2, W() - 1);
    return x1 <= x2 && y1 <= y2;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The store
// ---------------------------------------------------------------------------------------------

void EnsureCanvasSize() {
    const IntSize inner = Plat().ClientSize(kMainWindow);
    const int32_t w = std::clamp(inner.width, 0, kMaxCanvasSide);
    const int32_t h = std::clamp(inner.height, 0, kMaxCanvasSide);
    if (w == CanvasBitmap.width && h == CanvasBitmap.height) return;
    const size_t bytes = size_t(w) * size_t(h) * 4;
    const size_t store = CanvasBitmap.pixels.capacity();
    // A store that holds the new size and is not more than twice as large is kept (a menu bar
    // attached, a window made a little smaller: no new pages to fault in); any other goes
    // before the new one is taken, so that the two are never held at once.
    if (bytes > store || bytes * 2 < store) std::vector<uint8_t>().swap(CanvasBitmap.pixels);
    CanvasBitmap.width = w;
    CanvasBitmap.height = h;
    // An empty inner area gets no store: every primitive then clips everything away.
    if (w > 0 && h > 0) CanvasBitmap.pixels.assign(bytes, 0);
    else CanvasBitmap.pixels.clear();
}

void FillCanvas(uint32_t value) {
    uint8_t bytes[4];
    std::memcpy(bytes, &value, 4);
    uint8_t* p = CanvasBitmap.pixels.data();
    const size_t n = CanvasBitmap.pixels.size() / 4;
    if (n == 0) return;   // a released canvas has no pixels: memset(nullptr, ...) is undefined
    if (value == 0) {
        std::memset(p, 0, n * 4);
        return;
    }
    for (size_t i = 0; i < n; ++i, p += 4) std::memcpy(p, bytes, 4);
}

uint32_t CanvasPixel(int x, int y) {
    if (x < 0 || x >= W() || y < 0 || y >= H()) return 0;
    const uint8_t* p = PixelAddress(x, y);
    return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[0]);
}

// ---------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------

void SetDrawColour(Colour colour) { CanvasBitmap.drawColour = PixelValue(colour); }

void PutPixel(int x, int y) { Put(x, y); }

void DrawHorizontalSpan(int x1, int x2, int y) { RowSpan(x1, x2, y); }

void DrawVerticalSpan(int y1, int y2, int x) {
    if (x < 0 || x > W() - 1) return;
    int64_t a = y1, b = y2;
    if (b < a) std::swap(a, b);
    if (b < 0 || a > H() - 1) return;
    a = std::max<int64_t>(a, 0);
    b = std::min<int64_t>(b, H() - 1);
    const uint32_t value = CanvasBitmap.drawColour;
    for (int64_t y = a; y <= b; ++y) Store(PixelAddress(x, y), value);
}

namespace {

// The samples of a unit-step line, each handed to `plot`(x, y) as doubles; a line of length 0
// is its first end.
template <typename Plot>
void WalkLine(int x1i, int y1i, int x2i, int y2i, Plot plot) {
    double x1 = x1i, y1 = y1i, x2 = x2i, y2 = y2i;
    // Every sample lies between the two ends: a line wholly beside the canvas draws nothing
    // (most lines of a large drawing; they are passed over before any arithmetic).
    if (std::max(x1, x2) < 0 || std::min(x1, x2) > double(W() - 1) || std::max(y1, y2) < 0 ||
        std::min(y1, y2) > double(H() - 1))
        return;
    double dx = x2 - x1, dy = y2 - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0) {
        plot(x1, y1);
        return;
    }

    if (std::fabs(dy) < std::fabs(dx)) {   // mostly horizontal: one sample per unit of length
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            dx = -dx;
            dy = -dy;
        }
        const double ux = dx / length, uy = dy / length;
        double px = x1, py = y1;
        if (px < 0) {
            py = py + (-px / ux) * uy;
            px = 0;
        }
        if (uy > 0 && py < 0) {
            px = px + (-py / uy) * ux;
            py = 0;
        }
        const double xEnd = std::min(double(W()), x2);
        while (px <= xEnd) {
            plot(px, py);
            px += ux;
            py += uy;
        }
    } else {   // mostly vertical, 45° included
        if (y1 > y2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            dx = -dx;
            dy = -dy;
        }
        const double ux = dx / length, uy = dy / length;
        double px = x1, py = y1;
        if (py < 0) {
            px = px + (-py / uy) * ux;
            py = 0;
        }
        if (ux > 0 && px < 0) {
            py = py + (-px / ux) * uy;
            px = 0;
        }
        const double yEnd = std::min(double(H()), y2);
        while (py <= yEnd) {
            plot(px, py);
            px += ux;
            py += uy;
        }
    }
}

}  // namespace

void DrawLine(int x1, int y1, int x2, int y2) {
    WalkLine(x1, y1, x2, y2, [](double px, double py) { PutSample(px, py); });
}

void BlendLine(int x1, int y1, int x2, int y2, double alpha) {
    // Two samples can round to one pixel: it is mixed once.
    int64_t lastX = INT64_MIN, lastY = INT64_MIN;
    const uint32_t value = CanvasBitmap.drawColour;
    WalkLine(x1, y1, x2, y2, [&](double px, double py) {
        const int64_t x = RoundSample(px), y = RoundSample(py);
        if (x == lastX && y == lastY) return;
        lastX = x;
        lastY = y;
        if (uint64_t(x) < uint64_t(W()) && uint64_t(y) < uint64_t(H())) Mix(PixelAddress(x, y), value, alpha);
    });
}

void DrawCircle(int cxi, int cyi, int ri) {
    const int64_t cx = cxi, cy = cyi;
    int64_t r = ri;
    Put(cx, cy + r);
    Put(cx, cy - r);
    Put(cx + r, cy);
    Put(cx - r, cy);
    int64_t i = 0, d = 1 - r;
    while (r > i) {
        if (d < 0) {
            d = d + 2 * i + 3;
        } else {
            d = d + 2 * (i - r) + 5;
            r = r - 1;
        }
        i = i + 1;
        Put(cx + i, cy + r);
        Put(cx - i, cy + r);
        Put(cx + i, cy - r);
        Put(cx - i, cy - r);
        Put(cx + r, cy + i);
        Put(cx - r, cy + i);
        Put(cx + r, cy - i);
        Put(cx - r, cy - i);
    }
}

void FillDisk(int cxi, int cyi, int ri) {
    const int64_t cx = cxi, cy = cyi;
    int64_t r = ri;
    RowSpan(cx - r, cx + r, cy);
    int64_t i = 0, d = 1 - r;
    while (r > i) {
        if (d < 0) {
            d = d + 2 * i + 3;
        } else {
            d = d + 2 * (i - r) + 5;
            r = r - 1;
            RowSpan(cx - i, cx + i, cy + r);
            RowSpan(cx - i, cx + i, cy - r);
        }
        i = i + 1;
        RowSpan(cx - r, cx + r, cy + i);
        RowSpan(cx - r, cx + r, cy - i);
    }
}

void BlendSpan(int x1, int x2, int y, double alpha) { RowBlend(x1, x2, y, alpha); }

void BlendDisk(int cxi, int cyi, int ri, double alpha) {
    const int64_t cx = cxi, cy = cyi;
    int64_t r = ri;
    RowBlend(cx - r, cx + r, cy, alpha);
    int64_t i = 0, d = 1 - r;
    for (;;) {   // the test comes after the step, unlike FillDisk
        if (d < 0) {
            d = d + 2 * i + 3;
        } else {
            d = d + 2 * (i - r) + 5;
            r = r - 1;
            RowBlend(cx - i, cx + i, cy + r, alpha);
            RowBlend(cx - i, cx + i, cy - r, alpha);
        }
        i = i + 1;
        if (!(r > i)) break;
        RowBlend(cx - r, cx + r, cy + i, alpha);
        RowBlend(cx - r, cx + r, cy - i, alpha);
    }
}

void BlendRectangle(int x1i, int y1i, int x2i, int y2i, double alpha) {
    int64_t x1 = x1i, y1 = y1i, x2 = x2i, y2 = y2i;
    if (!ClipBox(x1, y1, x2, y2)) return;
    for (int64_t y = y1; y <= y2; ++y) RowBlend(x1, x2, y, alpha);
}

void BlendRectangleOutline(int x1i, int y1i, int x2i, int y2i, double alpha) {
    int64_t x1 = x1i, y1 = y1i, x2 = x2i, y2 = y2i;
    if (!ClipBox(x1, y1, x2, y2)) return;
    const uint32_t value = CanvasBitmap.drawColour;
    RowBlend(x1, x2, y1, alpha);
    if (y2 != y1) RowBlend(x1, x2, y2, alpha);
    for (int64_t y = y1 + 1; y < y2; ++y) {
        Mix(PixelAddress(x1, y), value, alpha);
        if (x2 != x1) Mix(PixelAddress(x2, y), value, alpha);
    }
}
