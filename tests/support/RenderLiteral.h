// RenderLiteral.h: the renderer's scans as first written, step by step, kept as the oracle
// that the indexed program is checked against (differential tests, benchmarks).
//
// The neighbour search reads every line of the table, AddSegment compares with every stored
// piece, the painter takes each sample's distance and colour and writes it through
// PlotPixel and BlendPixel (the program's first pixel writers, kept here only). None of them
// processes events or stops.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/Numbers.h"
#include "render/Geometry.h"
#include "render/Knotwork.h"

namespace literal {

inline Neighbour FindNeighbour(const DrawingView& d, int32_t line, LineEnd end, Sense sense) {
    const LineRecord& p = d.L[line];
    const int32_t x = end == LineEnd::Start ? p.startPoint : p.endPoint;
    Neighbour best;
    double m = 0;
    for (int32_t i = 1; i <= d.lineCount; ++i) {
        if (i == line) continue;
        const LineRecord& c = d.L[i];
        if (c.startPoint != x && c.endPoint != x) continue;
        const double g = LineTurn(d, line, i);
        if (best.line == 0) {
            best.line = i;
            m = g;
            continue;
        }
        bool replace;
        if (sense == Sense::Positive)
            replace = (g > 0 && m > 0 && g < m) || (g > 0 && m < 0) || (g < 0 && m < 0 && g < m);
        else
            replace = (g < 0 && m < 0 && g > m) || (g > 0 && m > 0 && g > m) || (g < 0 && m > 0);
        // The comparisons are strict, so of equal turns the line with the lowest index stays; an
        // indexed search has to break ties the same way to match.
        if (replace) {
            best.line = i;
            m = g;
        }
    }
    // No other line meets at this point, so a default Neighbour goes back, its line still 0.
    if (best.line == 0) return {};
    const LineRecord& q = d.L[best.line];
    // The kind names the neighbour's end first, then this line's. The neighbour's start is tested
    // first, so a line with both ends on the point counts as meeting by its start.
    if (end == LineEnd::Start)
        best.kind = q.startPoint == p.startPoint ? kLinkStartStart : kLinkEndStart;
    else
        best.kind = q.startPoint == p.endPoint ? kLinkStartEnd : kLinkEndEnd;
    return best;
}

inline void LinkLine(const DrawingView& d, int32_t p, LineRecord& r) {
    // Only the neighbour search is done here. Filling r is left to the global LinkLine, which
    // takes the four results by position, so their order must stay.
    const Neighbour found[4] = {
        FindNeighbour(d, p, LineEnd::Start, Sense::Positive),
        FindNeighbour(d, p, LineEnd::Start, Sense::Negative),
        FindNeighbour(d, p, LineEnd::End, Sense::Positive),
        FindNeighbour(d, p, LineEnd::End, Sense::Negative),
    };
    ::LinkLine(d, p, found, r);
}

// The link phase over the whole copy.
inline void RunLinkPhase(RenderDrawing& copy) {
    const DrawingView view = copy.View();
    for (int32_t p = 1; p <= copy.lineCount; ++p) LinkLine(view, p, copy.L[p]);
}

// Stores n after table[count] unless an equal piece is there already, and returns whether it did.
// Slot 0 must exist beforehand, as pieces are numbered from 1. Values are compared exactly, with
// no tolerance.
inline bool AddSegment(std::vector<StrandSegment>& table, int32_t& count, const StrandSegment& n) {
    for (int32_t k = 1; k <= count; ++k) {
        const StrandSegment& r = table[k];
        if (!(r.cx == n.cx && r.cy == n.cy && r.frac == n.frac)) continue;
        const bool forward = r.x0 == n.x0 && r.y0 == n.y0 && r.a0 == n.a0 && r.over0 == n.over0 &&
                             r.x1 == n.x1 && r.y1 == n.y1 && r.a1 == n.a1 && r.over1 == n.over1;
        // The same piece met from its other end: x, y, a and over swap together, while cx, cy and
        // frac stay.
        const bool reverse = r.x0 == n.x1 && r.y0 == n.y1 && r.a0 == n.a1 && r.over0 == n.over1 &&
                             r.x1 == n.x0 && r.y1 == n.y0 && r.a1 == n.a0 && r.over1 == n.over0;
        if (forward || reverse) return false;
    }
    // A table with room beyond count has its next slot overwritten; otherwise it grows. With size
    // 1 and count 0, the piece is pushed to index 1.
    if (size_t(count) + 1 < table.size()) table[size_t(count) + 1] = n;
    else table.push_back(n);
    ++count;
    return true;
}

// The segment phase over a linked copy into a fresh 1-based table.
inline void RunSegmentPhase(const RenderDrawing& copy, std::vector<StrandSegment>& table,
                            int32_t& count) {
    const DrawingView view = copy.View();
    // The blank entry at index 0 keeps the table 1-based for AddSegment.
    table.assign(1, StrandSegment{});
    count = 0;
    for (int32_t p = 1; p <= copy.lineCount; ++p) {
        StrandSegment pieces[4];
        const int n = LinePieces(view, p, pieces);
        // Pieces go in by line order, and DrawAllSegments paints in table order, so this decides
        // which piece ends on top within a pass.
        for (int k = 0; k < n; ++k) AddSegment(table, count, pieces[k]);
    }
}

// Packs blue into the low byte, the order in which PlotPixel unpacks it: red 10, green 20, blue 30
// give 0x0A141E.
inline uint32_t PixelValue(Colour c) {
    return uint32_t(ColourBlue(c)) | (uint32_t(ColourGreen(c)) << 8) |
           (uint32_t(ColourRed(c)) << 16);
}

// The picture the literal painter writes into (32-bit bottom-up BGR0, 4 × width × height
// bytes) and the colour PlotPixel writes, bytes B, G, R, 0.
struct Picture {
    // Borrowed from the caller, who must size it and keep it alive while the Picture is used.
    std::vector<uint8_t>& bitmap;
    int32_t width = 0, height = 0;
    uint32_t currentPixel = 0;
};

// Returns null outside the picture, or where the bitmap is too short for the stated size, so that
// both writers just skip the pixel.
inline uint8_t* PixelAddress(Picture& p, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return nullptr;
    // Row y = 0 is stored last: in a 4 × 3 picture, pixel (1, 0) lies at 4 × (1 + 2 × 4) = 36.
    const size_t offset = 4 * (size_t(x) + size_t(p.height - 1 - y) * size_t(p.width));
    if (offset + 4 > p.bitmap.size()) return nullptr;
    return &p.bitmap[offset];
}

inline void PlotPixel(Picture& p, int32_t x, int32_t y) {
    uint8_t* px = PixelAddress(p, x, y);
    if (!px) return;
    px[0] = uint8_t(p.currentPixel);
    px[1] = uint8_t(p.currentPixel >> 8);
    px[2] = uint8_t(p.currentPixel >> 16);
    px[3] = 0;
}

// Moves each colour byte from its stored value towards currentPixel by weight: 200 towards 100 at
// 0.25 gives 175. The fourth byte is left as it was.
inline void BlendPixel(Picture& p, int32_t x, int32_t y, double weight) {
    uint8_t* px = PixelAddress(p, x, y);
    if (!px) return;
    for (int i = 0; i < 3; ++i) {
        const int fresh = int((p.currentPixel >> (8 * i)) & 255);
        px[i] = uint8_t(std::clamp(Nearest(px[i] + (fresh - px[i]) * weight), 0, 255));
    }
}

// One piece (points in pixels), sample by sample.
inline void DrawSegment(Picture& picture, double x0, double y0, double a0, double cx, double cy,
                        double x1, double y1, double a1, double frac, double width, double tFrom,
                        double tTo, double rimFraction, Colour rimColour, Colour coreColour) {
    const double w = std::max(width, 1.0);
    const CurvePrep c = PrepareSegmentCurve(x0, y0, a0, cx, cy, x1, y1, a1, frac);
    // For w = 10 this makes 44 intervals. As w is at least 1, there are at least 8, so the
    // division by samples is never by zero.
    const int32_t samples = Nearest((w + 1) * 4);
    // The distance from the centre line where the plain rim begins: w = 10 and rimFraction 0.2
    // give 3, with the two colours blended between 2 and 3.
    const double core = w / 2 - rimFraction * w;
    const double half = w / 2;
    const double reach = w / 2 + 3;
    const Vec2 toCorner = {std::sin(c.thetaC) * half, std::cos(c.thetaC) * half};
    // Both bounds are painted, so the two halves of a piece share the step at 0.5 and leave no gap
    // there.
    const int32_t kFrom = Nearest(tFrom * c.N), kTo = Nearest(tTo * c.N);
    for (int32_t k = kFrom; k <= kTo; ++k) {
        const CurveStep step = SegmentCurve(c, k);
        const double phi = SegmentAngle(0, 0, step.tangent.x, step.tangent.y) + kHalfPi;
        const Vec2 normal = {c.sigma * std::sin(phi) * reach, c.sigma * std::cos(phi) * reach};
        // Algebraically normal + f × mu × (toCorner - normal), so f = 0 or mu = 0 keeps the
        // normal. A rearranged form could round differently and move a sample to another pixel.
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
            picture.currentPixel = PixelValue(colour);
            const int32_t px = Nearest(q.x), py = Nearest(q.y);
            if (delta < half) PlotPixel(picture, px, py);
            else if (delta < half + 1) BlendPixel(picture, px, py, delta - half);
        }
    }
}

// Both passes over table[1..count], under halves first, mapped by `frame` into the picture.
inline void DrawAllSegments(Picture& picture, const RenderFrame& frame,
                            const std::vector<StrandSegment>& table, int32_t count) {
    // The second pass paints over halves on top of everything from the first. With over0 false and
    // over1 true, a piece is painted from 0 to 0.5 in the first pass and from 0.5 to 1 in the
    // second; with equal flags it is painted whole in one pass.
    for (int pass = 0; pass < 2; ++pass) {
        for (int32_t i = 1; i <= count; ++i) {
            const StrandSegment g = table[size_t(i)];
            bool paint = true;
            double from = 0, to = 1;
            if (pass == 0) {
                if (g.over0 && g.over1) paint = false;
                else if (!g.over0 && g.over1) to = 0.5;
                else if (g.over0 && !g.over1) from = 0.5;
            } else {
                if (!g.over0 && !g.over1) paint = false;
                else if (!g.over0 && g.over1) from = 0.5;
                else if (g.over0 && !g.over1) to = 0.5;
            }
            if (!paint) continue;
            const Vec2 p0 = FramePixel(frame, g.x0, g.y0);
            const Vec2 pc = FramePixel(frame, g.cx, g.cy);
            const Vec2 p1 = FramePixel(frame, g.x1, g.y1);
            DrawSegment(picture, p0.x, p0.y, g.a0, pc.x, pc.y, p1.x, p1.y, g.a1, g.frac,
                        kBandWidth, from, to, kRimFraction, kRimColour, kCoreColour);
        }
    }
}

}  // namespace literal
