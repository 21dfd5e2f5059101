// Bands.cpp: painting the pieces of strand into RenderBitmap as bands with a white core and a
// blue rim. Over and under come from the painting order: a first pass paints the halves of
// pieces that lie under at their crossing, a second pass the halves that lie over.
#include "render/Render.h"

#include <algorithm>
#include <cmath>

#include "common/Numbers.h"
#include "render/Texts.h"

namespace {

uint32_t PixelValue(Colour c) {   // bytes blue, green, red, 0 in memory order
    return uint32_t(ColourBlue(c)) | (uint32_t(ColourGreen(c)) << 8) |
           (uint32_t(ColourRed(c)) << 16);
}

uint8_t* PixelAddress(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= Render.RenderWidth || y >= Render.RenderHeight) return nullptr;
    const size_t offset =
        4 * (size_t(x) + size_t(Render.RenderHeight - 1 - y) * size_t(Render.RenderWidth));
    if (offset + 4 > Render.RenderBitmap.size()) return nullptr;
    return &Render.RenderBitmap[offset];
}

// Which part of a piece each pass paints, by (over0, over1).
struct PassPart {
    bool paint;
    double tFrom, tTo;
};
PassPart UnderPass(int32_t over0, int32_t over1) {
    if (!over0 && !over1) return {true, 0, 1};
    if (!over0 && over1) return {true, 0, 0.5};
    if (over0 && !over1) return {true, 0.5, 1};
    return {false, 0, 0};
}
PassPart OverPass(int32_t over0, int32_t over1) {
    if (over0 && over1) return {true, 0, 1};
    if (!over0 && over1) return {true, 0.5, 1};
    if (over0 && !over1) return {true, 0, 0.5};
    return {false, 0, 0};
}

}  // namespace

Colour BlendColour(Colour c1, Colour c2, double t) {
    auto mix = [t](int a, int b) { return Nearest(a + (b - a) * t) & 255; };
    return Rgb(mix(ColourRed(c1), ColourRed(c2)), mix(ColourGreen(c1), ColourGreen(c2)),
               mix(ColourBlue(c1), ColourBlue(c2)));
}

void PlotPixel(int32_t x, int32_t y) {
    uint8_t* px = PixelAddress(x, y);
    if (!px) return;
    px[0] = uint8_t(Render.CurrentPixel);
    px[1] = uint8_t(Render.CurrentPixel >> 8);
    px[2] = uint8_t(Render.CurrentPixel >> 16);
    px[3] = 0;
}

void BlendPixel(int32_t x, int32_t y, double weight) {
    uint8_t* px = PixelAddress(x, y);
    if (!px) return;
    for (int i = 0; i < 3; ++i) {
        const int fresh = int((Render.CurrentPixel >> (8 * i)) & 255);
        px[i] = uint8_t(std::clamp(Nearest(px[i] + (fresh - px[i]) * weight), 0, 255));
    }
}

bool DrawSegment(double x0, double y0, double a0, double cx, double cy, double x1, double y1,
                 double a1, double frac, double width, double tFrom, double tTo,
                 double rimFraction, Colour rimColour, Colour coreColour, uint64_t generation) {
    const double w = std::max(width, 1.0);
    const CurvePrep c = PrepareSegmentCurve(x0, y0, a0, cx, cy, x1, y1, a1, frac);
    const int32_t samples = Nearest((w + 1) * 4);
    const double core = w / 2 - rimFraction * w;
    const double half = w / 2;
    const double reach = w / 2 + 3;
    const Vec2 toCorner = {std::sin(c.thetaC) * half, std::cos(c.thetaC) * half};
    const int32_t kFrom = Nearest(tFrom * c.N), kTo = Nearest(tTo * c.N);
    for (int32_t k = kFrom; k <= kTo; ++k) {
        const CurveStep step = SegmentCurve(c, k);
        const double phi = SegmentAngle(0, 0, step.tangent.x, step.tangent.y) + kHalfPi;
        const Vec2 normal = {c.sigma * std::sin(phi) * reach, c.sigma * std::cos(phi) * reach};
        // Near the middle of a curve through the corner the cross-section turns towards the
        // corner, so that the point of a loop is drawn full instead of pinched.
        const Vec2 h = {(1 - c.f) * normal.x + c.f * (normal.x + (toCorner.x - normal.x) * step.mu),
                        (1 - c.f) * normal.y + c.f * (normal.y + (toCorner.y - normal.y) * step.mu)};
        const Vec2 a = {step.point.x - h.x, step.point.y - h.y};
        const Vec2 b = {step.point.x + h.x, step.point.y + h.y};
        for (int32_t s = 0; s <= samples; ++s) {
            const Vec2 q = {a.x + s * (b.x - a.x) / samples, a.y + s * (b.y - a.y) / samples};
            const double delta = std::hypot(q.x - step.point.x, q.y - step.point.y);
            Colour colour;
            if (delta > core) colour = rimColour;
            else if (delta > core - 1) colour = BlendColour(rimColour, coreColour, core - delta);
            else colour = coreColour;
            Render.CurrentPixel = PixelValue(colour);
            const int32_t px = Nearest(q.x), py = Nearest(q.y);
            if (delta < half) PlotPixel(px, py);
            else if (delta < half + 1) BlendPixel(px, py, delta - half);
        }
        if (!RenderPumpEvents(generation)) return false;
    }
    return true;
}

bool DrawAllSegments(uint64_t generation) {
    const int32_t byHundred = Render.renderedLines / 100;
    const int32_t progressStep = byHundred > 100 ? byHundred : 100;
    for (int pass = 0; pass < 2; ++pass) {
        for (int32_t i = 1; i <= Render.SegmentCount; ++i) {
            if (i % progressStep == 0)
                Plat().SetCaption(5, ProgressTitle(RenderTexts::kDrawingTitle,
                                                   i * 50.0 / Render.SegmentCount + 50 * pass));
            if (!RenderPumpEvents(generation)) return false;
            // A copy: a render started from the event processing replaces the table.
            const StrandSegment g = Render.SegmentTable[i];
            const PassPart part = pass == 0 ? UnderPass(g.over0, g.over1) : OverPass(g.over0, g.over1);
            if (!part.paint) continue;
            const Vec2 p0 = ToRenderPixel(g.x0, g.y0);
            const Vec2 pc = ToRenderPixel(g.cx, g.cy);
            const Vec2 p1 = ToRenderPixel(g.x1, g.y1);
            if (!DrawSegment(p0.x, p0.y, g.a0, pc.x, pc.y, p1.x, p1.y, g.a1, g.frac, kBandWidth,
                             part.tFrom, part.tTo, kRimFraction, kRimColour, kCoreColour,
                             generation))
                return false;
        }
    }
    return true;
}

bool DrawAllSegments() { return DrawAllSegments(Render.generation); }
