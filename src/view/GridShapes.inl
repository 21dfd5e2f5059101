// GridShapes.inl: the segments of the triangular and hexagonal grids, for the redraw.
#pragma once

#include <algorithm>
#include <cmath>

namespace grid_shapes {

// The line n·p = c (unit normal n) clipped to the rectangle; false when it misses it.
inline bool ClipLine(double nx, double ny, double c, double xmin, double ymin, double xmax,
                     double ymax, double out[4]) {
    // The direction along the line, and the stretch of it inside the rectangle.
    const double dx = -ny, dy = nx;
    const double px = nx * c, py = ny * c;
    double t0 = -HUGE_VAL, t1 = HUGE_VAL;
    auto slab = [&](double p, double d, double lo, double hi) {
        if (d == 0) return lo <= p && p <= hi;
        double a = (lo - p) / d, b = (hi - p) / d;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        return t0 <= t1;
    };
    if (!slab(px, dx, xmin, xmax) || !slab(py, dy, ymin, ymax)) return false;
    out[0] = px + t0 * dx, out[1] = py + t0 * dy, out[2] = px + t1 * dx, out[3] = py + t1 * dy;
    return true;
}

}  // namespace grid_shapes

template <typename Draw>
bool ForEachGridSegment(GridShape shape, double G, double xmin, double ymin, double xmax,
                        double ymax, int64_t most, Draw draw) {
    if (!(G > 0) || !(xmin <= xmax) || !(ymin <= ymax)) return true;
    // Far out, a step of one line no longer changes a double: too many lines to draw.
    const double farthest = 1e12 * G;
    if (!(std::fabs(xmin) < farthest && std::fabs(xmax) < farthest && std::fabs(ymin) < farthest &&
          std::fabs(ymax) < farthest))
        return false;
    const double h = G * std::sqrt(3.0) / 2, s = std::sqrt(3.0) / 2;
    if (shape == GridShape::Triangular) {
        // Three families of lines n·p = k·h: horizontal, then the 60° and 120° ones.
        const double normals[3][2] = {{0, 1}, {s, -0.5}, {s, 0.5}};
        int64_t count = 0;
        double lo[3], hi[3];
        for (int f = 0; f < 3; ++f) {
            const double nx = normals[f][0], ny = normals[f][1];
            const double a = nx * xmin + ny * ymin, b = nx * xmax + ny * ymin;
            const double c = nx * xmin + ny * ymax, d = nx * xmax + ny * ymax;
            lo[f] = std::ceil(std::min(std::min(a, b), std::min(c, d)) / h);
            hi[f] = std::floor(std::max(std::max(a, b), std::max(c, d)) / h);
            if (!(hi[f] - lo[f] < double(most))) return false;
            count += int64_t(std::max(0.0, hi[f] - lo[f] + 1));
        }
        if (count > most) return false;
        for (int f = 0; f < 3; ++f) {
            for (double k = lo[f]; k <= hi[f]; ++k) {
                double seg[4];
                if (grid_shapes::ClipLine(normals[f][0], normals[f][1], k * h, xmin, ymin, xmax, ymax, seg))
                    draw(seg[0], seg[1], seg[2], seg[3]);
            }
        }
        return true;
    }
    if (shape == GridShape::Hexagonal) {
        // Every hexagon whose centre lies within a side of the rectangle: its six sides.
        const double j0 = std::floor((ymin - G) / h), j1 = std::ceil((ymax + G) / h);
        const double rows = j1 - j0 + 1, perRow = (xmax - xmin + 2 * G) / (3 * G) + 2;
        if (!(rows * perRow * 6 <= double(most))) return false;
        static const double corner[6][2] = {{1, 0}, {0.5, 1}, {-0.5, 1}, {-1, 0}, {-0.5, -1}, {0.5, -1}};
        for (double j = j0; j <= j1; ++j) {
            // Centres on row j: x = (i + j/2)·G with i − j a multiple of 3.
            const double first = std::floor((xmin - G) / G - j / 2) - 3;
            double i = first - std::fmod(std::fmod(first - j, 3) + 3, 3);
            for (; (i + j / 2) * G <= xmax + G; i += 3) {
                const double cx = (i + j / 2) * G, cy = j * h;
                if (cx < xmin - G) continue;
                for (int k = 0; k < 6; ++k) {
                    const int m = (k + 1) % 6;
                    draw(cx + corner[k][0] * G, cy + corner[k][1] * h, cx + corner[m][0] * G,
                         cy + corner[m][1] * h);
                }
            }
        }
        return true;
    }
    return true;
}
