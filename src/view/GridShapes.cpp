// GridShapes.cpp: the nearest point and the nearest line of each shape of grid.
//
// The triangular and hexagonal points are found among the triangular points of the rows about
// the position, scanned row by row from the top and left to right, so that a tie always goes
// the same way.
#include "view/GridShapes.h"

#include <cmath>

namespace {

const double kSqrt3 = std::sqrt(3.0);
const double kFarthest = 1e12;   // in grid sizes from the origin

// Index of the grid line nearest to v, halves going upward (2.5 gives 3, -2.5 gives -2).
double GridIndex(double v, double g) { return std::floor(v / g + 0.5); }

bool IsHexagonCentre(double i, double j) { return std::fmod(std::fmod(i - j, 3) + 3, 3) == 0; }

// The nearest triangular point (i, j) to (x, y) that `keep` accepts, among rows j0 − 2 .. j0 + 2
// and five points of each: enough for both the points and the hexagons' centres.
template <typename Keep>
GridHit NearestTriangular(double G, double x, double y, Keep keep, double* bi = nullptr,
                          double* bj = nullptr) {
    // Far out, a step of one row or one point no longer changes a double: no grid there.
    GridHit best{x, y, HUGE_VAL};
    if (!(std::fabs(x) < kFarthest * G && std::fabs(y) < kFarthest * G)) return best;
    const double h = G * kSqrt3 / 2;
    const double j0 = GridIndex(y, h);
    bool found = false;
    for (double j = j0 - 2; j <= j0 + 2; ++j) {
        const double i0 = GridIndex(x - j * G / 2, G);
        for (double i = i0 - 2; i <= i0 + 2; ++i) {
            if (!keep(i, j)) continue;
            const double px = (i + j / 2) * G, py = j * h;
            const double d = std::hypot(px - x, py - y);
            if (!found || d < best.distance) {
                best = {px, py, d};
                found = true;
                if (bi) *bi = i;
                if (bj) *bj = j;
            }
        }
    }
    return best;
}

// The foot of (x, y) on the segment a–b.
GridHit FootOnSegment(double ax, double ay, double bx, double by, double x, double y) {
    const double dx = bx - ax, dy = by - ay;
    double t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    const double fx = ax + t * dx, fy = ay + t * dy;
    return {fx, fy, std::hypot(fx - x, fy - y)};
}

}  // namespace

GridHit NearestGridPoint(GridShape shape, double G, double x, double y) {
    switch (shape) {
        case GridShape::Triangular:
            return NearestTriangular(G, x, y, [](double, double) { return true; });
        case GridShape::Hexagonal:
            return NearestTriangular(G, x, y, [](double i, double j) { return !IsHexagonCentre(i, j); });
        case GridShape::Square: break;
    }
    const double gx = G * GridIndex(x, G), gy = G * GridIndex(y, G);
    return {gx, gy, std::sqrt((x - gx) * (x - gx) + (y - gy) * (y - gy))};
}

GridHit NearestGridLine(GridShape shape, double G, double x, double y) {
    switch (shape) {
        case GridShape::Triangular: {
            // Three families n·p = k·h; the horizontal one first, so that it wins a tie.
            const double h = G * kSqrt3 / 2, s = kSqrt3 / 2;
            const double normals[3][2] = {{0, 1}, {s, -0.5}, {s, 0.5}};
            GridHit best;
            for (int f = 0; f < 3; ++f) {
                const double v = normals[f][0] * x + normals[f][1] * y;
                const double d = v - h * GridIndex(v, h);
                if (f == 0 || std::fabs(d) < best.distance)
                    best = {x - d * normals[f][0], y - d * normals[f][1], std::fabs(d)};
            }
            return best;
        }
        case GridShape::Hexagonal: {
            // The hexagon holding the position is the one of the nearest centre, and the
            // nearest side is one of its six.
            double i = 0, j = 0;
            const GridHit centre = NearestTriangular(G, x, y, IsHexagonCentre, &i, &j);
            if (centre.distance == HUGE_VAL) return centre;
            const double h = G * kSqrt3 / 2, cx = (i + j / 2) * G, cy = j * h;
            static const double corner[6][2] = {{1, 0}, {0.5, 1}, {-0.5, 1}, {-1, 0}, {-0.5, -1}, {0.5, -1}};
            GridHit best;
            for (int k = 0; k < 6; ++k) {
                const int m = (k + 1) % 6;
                const GridHit foot = FootOnSegment(cx + corner[k][0] * G, cy + corner[k][1] * h,
                                                   cx + corner[m][0] * G, cy + corner[m][1] * h, x, y);
                if (k == 0 || foot.distance < best.distance) best = foot;
            }
            return best;
        }
        case GridShape::Square: break;
    }
    // Only the nearer of the two lines through the nearest point; the horizontal one on a tie.
    const double gx = G * GridIndex(x, G), gy = G * GridIndex(y, G);
    if (std::fabs(gy - y) > std::fabs(gx - x)) return {gx, y, std::fabs(gx - x)};
    return {x, gy, std::fabs(gy - y)};
}
