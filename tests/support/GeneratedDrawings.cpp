/*
 * Builds drawings straight into the shared `Tables`, as points and as lines that name their ends
 * by point number, counted from 1. The lattice and messy generators clear the drawing first, while
 * AddClosePairs works on whatever drawing is already there. Random choices are drawn one after
 * another from a DrawingRandom seeded by the caller, so adding, dropping or reordering a draw
 * changes everything after it for the same seed.
 */
#include "support/GeneratedDrawings.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "model/Tables.h"

uint64_t DrawingRandom::Next() {
    // splitmix64: fixed arithmetic, so the same seed gives the same sequence everywhere.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double DrawingRandom::Uniform(double lo, double hi) {
    // The shift keeps the top 53 bits, as many as a double holds exactly, and the factor 2^-53
    // brings them into [0, 1).
    return lo + (hi - lo) * (double(Next() >> 11) * 0x1.0p-53);
}

// With n <= 0 nothing is drawn, so the sequence does not advance.
int32_t DrawingRandom::Below(int32_t n) { return n <= 0 ? 0 : int32_t(Next() % uint64_t(n)); }

void MakeLattice(int32_t cols, int32_t rows, double spacing) {
    ClearDrawing();
    // Relies on the points being appended row by row into an empty table: with 12 columns, column
    // 3 of row 2 is point 2 * 12 + 3 + 1 = 28.
    auto at = [cols](int32_t c, int32_t r) { return r * cols + c + 1; };
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < cols; ++c) AppendPoint(c * spacing, r * spacing);
    }
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < cols; ++c) {
            if (c + 1 < cols) AppendLine(at(c, r), at(c + 1, r));
            if (r + 1 < rows) AppendLine(at(c, r), at(c, r + 1));
        }
    }
}

void MakeLatticeOfLines(int32_t lines, double spacing) {
    // n × n points hold 2 n (n - 1) lines.
    int32_t n = std::max(2, int32_t(std::ceil(0.5 + std::sqrt(0.25 + lines / 2.0))));
    while (2 * n * (n - 1) > kTableCapacity || n * n > kTableCapacity) --n;
    MakeLattice(n, n, spacing);
}

void MakeMessyDrawing(uint64_t seed, const MessOptions& o) {
    ClearDrawing();
    DrawingRandom rnd(seed);
    auto at = [&](int32_t c, int32_t r) { return r * o.cols + c + 1; };
    for (int32_t r = 0; r < o.rows; ++r) {
        for (int32_t c = 0; c < o.cols; ++c) {
            AppendPoint(c * o.spacing + rnd.Uniform(-o.jitter, o.jitter),
                        r * o.spacing + rnd.Uniform(-o.jitter, o.jitter));
        }
    }
    // Lines wait here rather than in the table, so that copies can be picked from them and the
    // whole list shuffled before any is stored.
    std::vector<std::pair<int32_t, int32_t>> lines;
    for (int32_t r = 0; r < o.rows; ++r) {
        for (int32_t c = 0; c < o.cols; ++c) {
            if (c + 1 < o.cols && rnd.Chance(o.edgeChance)) lines.push_back({at(c, r), at(c + 1, r)});
            if (r + 1 < o.rows && rnd.Chance(o.edgeChance)) lines.push_back({at(c, r), at(c, r + 1)});
            // One diagonal per cell at most keeps the lattice part planar.
            if (c + 1 < o.cols && r + 1 < o.rows && rnd.Chance(o.edgeChance / 2)) {
                if (rnd.Chance(0.5)) {
                    lines.push_back({at(c, r), at(c + 1, r + 1)});
                } else {
                    lines.push_back({at(c + 1, r), at(c, r + 1)});
                }
            }
        }
    }
    // Taken before the extra points, so those below copy or surround lattice points only, never
    // each other.
    const int32_t latticePoints = Tables.pointCount;
    for (int32_t k = 0; k < o.coincidentPoints; ++k) {
        const PointRecord p = Tables.P[1 + rnd.Below(latticePoints)];
        const int32_t n = AppendPoint(p.x, p.y);
        if (n == 0) break;
        if (k % 3 == 0) {   // the same place with a negative zero, where a zero can be had
            Tables.P[n].x = p.x == 0 ? -0.0 : p.x;
        }
        lines.push_back({n, 1 + rnd.Below(latticePoints)});
    }
    for (int32_t k = 0; k < o.clusters; ++k) {
        const PointRecord p = Tables.P[1 + rnd.Below(latticePoints)];
        // One to three new points, which with the lattice point itself make a group of 2 to 4.
        const int32_t size = 1 + rnd.Below(3);
        for (int32_t m = 0; m < size; ++m) {
            const int32_t n = AppendPoint(p.x + rnd.Uniform(-o.clusterRadius, o.clusterRadius),
                                          p.y + rnd.Uniform(-o.clusterRadius, o.clusterRadius));
            if (n == 0) break;
            lines.push_back({n, 1 + rnd.Below(latticePoints)});
        }
    }
    // Copies join the list at once, so a later round may copy a copy.
    for (int32_t k = 0; k < o.duplicateLines && !lines.empty(); ++k) {
        const auto l = lines[size_t(rnd.Below(int32_t(lines.size())))];
        lines.push_back(rnd.Chance(0.5) ? l : std::pair{l.second, l.first});
    }
    for (int32_t k = 0; k < o.selfLines; ++k) {
        const int32_t p = 1 + rnd.Below(Tables.pointCount);
        lines.push_back({p, p});
    }
    // Fisher-Yates shuffle: each round settles the last of the first k places.
    for (size_t k = lines.size(); k > 1; --k) {
        std::swap(lines[k - 1], lines[size_t(rnd.Below(int32_t(k)))]);
    }
    for (auto [a, b] : lines) {
        if (rnd.Chance(0.5)) std::swap(a, b);
        if (AppendLine(a, b) == 0) break;
    }
}

void AddClosePairs(uint64_t seed, double fraction, double distance) {
    DrawingRandom rnd(seed);
    const int32_t points = Tables.pointCount;
    const int32_t wanted = int32_t(points * fraction);
    // Lines by point, to hand a partner some of its point's lines.
    std::vector<std::vector<int32_t>> linesOf(size_t(points) + 1);
    // Lists each line under its start point only, so a partner can take over starts but never
    // ends.
    for (int32_t i = 1; i <= Tables.lineCount; ++i) {
        linesOf[size_t(Tables.L[i].startPoint)].push_back(i);
    }
    // Every tenth point or so, spread over the table rather than bunched at its start.
    const int32_t stride = std::max(1, points / std::max(1, wanted));
    int32_t made = 0;
    // The bound is the old point count, so new partners get no partners themselves.
    for (int32_t k = 1 + rnd.Below(stride); k <= points && made < wanted; k += stride) {
        const double angle = rnd.Uniform(0, 6.283185307179586);
        // At least a tenth of `distance` keeps the partner off its point, and at most nine tenths
        // keeps it strictly closer than `distance`.
        const double r = distance * rnd.Uniform(0.1, 0.9);
        const int32_t n = AppendPoint(Tables.P[k].x + r * std::cos(angle),
                                      Tables.P[k].y + r * std::sin(angle));
        if (n == 0) break;
        ++made;
        for (int32_t line : linesOf[size_t(k)]) {
            if (rnd.Chance(0.5)) Tables.L[line].startPoint = n;
        }
    }
}
