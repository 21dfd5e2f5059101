// Raster.cpp: shapes as signed distances and their anti-aliased filling.
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tex {

// Clamping t lets the gradients below pass positions beyond their ends, where the end colour
// simply continues.
Rgba Mix(Rgba from, Rgba to, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto lerp = [t](float a, float b) { return float(a + (b - a) * t); };
    return {lerp(from.r, to.r), lerp(from.g, to.g), lerp(from.b, to.b), lerp(from.a, to.a)};
}

Picture::Picture(int w, int h, Rgba fill) : width(w), height(h), pixels(size_t(w) * h, fill) {}

void Over(Rgba& dst, Rgba src, float coverage) {
    const float sa = src.a * coverage;
    // Leaving here keeps oa above zero, so the divisions below can't become 0/0 when both colours
    // are fully transparent.
    if (sa <= 0.0f) return;
    // The old colour counts only for the opacity src leaves open. Opaque src at coverage 0.5 over
    // dst.a 0.5 gives sa 0.5, da 0.25 and oa 0.75, so the colours mix 2:1.
    const float da = dst.a * (1.0f - sa);
    const float oa = sa + da;
    dst.r = (src.r * sa + dst.r * da) / oa;
    dst.g = (src.g * sa + dst.g * da) / oa;
    dst.b = (src.b * sa + dst.b * da) / oa;
    dst.a = oa;
}

void Composite(Picture& dst, const Picture& src, int dx, int dy) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const int tx = x + dx, ty = y + dy;
            // Clips to dst, so negative offsets or an oversized src are allowed.
            if (tx < 0 || ty < 0 || tx >= dst.width || ty >= dst.height) continue;
            Over(dst.At(tx, ty), src.At(x, y), 1.0f);
        }
}

// --- Shapes ---------------------------------------------------------------------------------

namespace {

double SegmentDistance(double px, double py, Pt a, Pt b) {
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double wx = px - a.x, wy = py - a.y;
    const double len2 = ex * ex + ey * ey;
    // Position of the nearest point along the segment, 0 at a and 1 at b. A segment of zero length
    // measures from a, which turns a Capsule with equal ends into a disk.
    const double t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(wx - ex * t, wy - ey * t);
}

}  // namespace

Shape Disk(double cx, double cy, double r) {
    return [=](double x, double y) { return std::hypot(x - cx, y - cy) - r; };
}

Shape Ring(double cx, double cy, double r, double halfWidth) {
    return [=](double x, double y) { return std::abs(std::hypot(x - cx, y - cy) - r) - halfWidth; };
}

Shape Capsule(double ax, double ay, double bx, double by, double r) {
    return [=](double x, double y) { return SegmentDistance(x, y, {ax, ay}, {bx, by}) - r; };
}

Shape Polyline(std::vector<Pt> points, double r) {
    return [points = std::move(points), r](double x, double y) {
        // With fewer than two points this huge distance remains, and nothing gets painted.
        double d = 1e9;
        for (size_t i = 1; i < points.size(); ++i)
            d = std::min(d, SegmentDistance(x, y, points[i - 1], points[i]));
        return d - r;
    };
}

Shape Box(double x0, double y0, double x1, double y1, double radius) {
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // The radius comes off the half extents here and is subtracted again from the distance, so
    // rounding doesn't enlarge the box. For Box(0, 0, 10, 10, 2), hx is 3; at (10, 5) qx is 2, and
    // 2 - 2 gives 0, right on the edge.
    const double hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    return [=](double x, double y) {
        const double qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
        return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) +
               std::min(std::max(qx, qy), 0.0) - radius;
    };
}

Shape Polygon(std::vector<Pt> v) {
    return [v = std::move(v)](double x, double y) {
        // Distance to the nearest edge, negative when the point is inside (crossing count).
        double d = 1e9;
        bool inside = false;
        // j trails i and starts at the last vertex, so the closing edge is included without
        // repeating the first point.
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            d = std::min(d, SegmentDistance(x, y, v[j], v[i]));
            // Only edges with ends on different sides of y pass, which also rules out dividing by
            // zero on horizontal ones.
            if ((v[i].y > y) != (v[j].y > y) &&
                x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
                inside = !inside;
        }
        return inside ? -d : d;
    };
}

Shape Union(std::vector<Shape> shapes) {
    return [shapes = std::move(shapes)](double x, double y) {
        double d = 1e9;
        for (const Shape& s : shapes) d = std::min(d, s(x, y));
        return d;
    };
}

Shape Subtract(Shape from, Shape cut) {
    // Inside cut, -cut is positive and wins the max, which puts those points outside the result.
    return [=](double x, double y) { return std::max(from(x, y), -cut(x, y)); };
}

Shape Grow(Shape s, double by) {
    return [=](double x, double y) { return s(x, y) - by; };
}

// --- Painting -------------------------------------------------------------------------------

void Fill(Picture& p, const Shape& s, const Paint& paint) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double cx = x + 0.5, cy = y + 0.5;
            // Distance -0.5 or less covers the pixel fully, 0 covers half, 0.5 or more nothing.
            const float coverage = float(std::clamp(0.5 - s(cx, cy), 0.0, 1.0));
            if (coverage > 0.0f) Over(p.At(x, y), paint(cx, cy), coverage);
        }
}

void Fill(Picture& p, const Shape& s, Rgba colour) {
    Fill(p, s, [colour](double, double) { return colour; });
}

void Outlined(Picture& p, const Shape& s, Rgba fill, Rgba outline, double width) {
    // The grown shape must go first: the fill then covers its middle and leaves the rim visible. A
    // translucent fill would let the outline colour show through.
    Fill(p, Grow(s, width), outline);
    Fill(p, s, fill);
}

Paint VerticalGradient(double y0, double y1, Rgba top, Rgba bottom) {
    // With y0 = 2 and y1 = 10, y = 4 gives t = 0.25, a quarter of the way to bottom.
    return [=](double, double y) { return Mix(top, bottom, (y - y0) / (y1 - y0)); };
}

Paint HorizontalGradient(double x0, double x1, Rgba left, Rgba right) {
    return [=](double x, double) { return Mix(left, right, (x - x0) / (x1 - x0)); };
}

}  // namespace tex
