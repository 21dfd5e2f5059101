// Geometry.cpp: angles, turns, corners and the neighbour search of the link phase.
#include "render/Geometry.h"

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------------------------
// Angles
// ---------------------------------------------------------------------------------------------

double SegmentAngle(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double d = std::sqrt(dx * dx + dy * dy);
    // The negated test also catches a NaN length, so NaN coordinates give 0 here as a zero segment
    // does.
    if (!(d > 0)) return 0;
    // asin only covers -π/2..π/2, the half with y2 > y1; the other half, level segments included,
    // is mirrored through π. For (-1, 1) the asin is -π/4, which the wrap below turns into 7π/4.
    const double a = std::asin(dx / d);
    double angle = y2 > y1 ? a : kPi - a;
    if (angle < 0) angle += kTwoPi;
    return angle;
}

double TurnAngle(double ox, double oy, double ax, double ay, double bx, double by) {
    return TurnBetween(SegmentAngle(ox, oy, ax, ay), SegmentAngle(ox, oy, bx, by));
}

// Both angles must lie in [0, 2π). With a1 below π, a2 - a1 can only pass the half turn upwards,
// so 2π is taken off: π/4 to 7π/4 gives -π/2. From π on it can only pass it downwards, so 2π is
// added: 7π/4 to π/4 gives π/2.
double TurnBetween(double a1, double a2) {
    if (a1 < kPi) {
        const double d = a1 - a2;
        return std::fabs(d) > kPi ? -kTwoPi - d : -d;
    }
    const double d = a2 - a1;
    return std::fabs(d) > kPi ? kTwoPi - std::fabs(d) : d;
}

double CornerWeight(double x) {
    if (x < 0.2) return 1;
    if (x > 0.8) return 0;
    return 1 - (x - 0.2) / 0.6;
}

double CrossingTangent(Vec2 c, Vec2 m, Vec2 d) {
    const double ux = m.x - c.x, uy = m.y - c.y;
    const double vx = d.x - m.x, vy = d.y - m.y;
    const double lv = std::sqrt(vx * vx + vy * vy);
    if (lv == 0) return 0;
    const double lu = std::sqrt(ux * ux + uy * uy);
    // The outgoing vector is scaled to the incoming one's length, so that the longer side does not
    // pull the mean. C (0, 0), M (0, 2), D (5, 2): (5, 0) shrinks to (2, 0), the mean with (0, 2)
    // is (1, 1), and the angle π/4.
    const double wx = vx * lu / lv, wy = vy * lu / lv;
    return SegmentAngle(0, 0, (ux + wx) / 2, (uy + wy) / 2);
}

// ---------------------------------------------------------------------------------------------
// Lines of a drawing
// ---------------------------------------------------------------------------------------------

DrawingView LiveTables() {
    // The view borrows the tables' storage and copies their counts, so it has to be taken again
    // once either table is resized.
    DrawingView d;
    d.P = Tables.P.data();
    d.L = Tables.L.data();
    d.pointCount = Tables.pointCount;
    d.lineCount = Tables.lineCount;
    return d;
}

Vec2 PointAt(const DrawingView& d, int32_t point) {
    // A line never names a missing point in a sound drawing; reading (0, 0) instead keeps a
    // damaged one from reaching outside the table.
    if (point < 1 || point > d.pointCount) return {};
    const PointRecord& p = d.P[point];
    return {p.x, p.y};
}

// Only the point number is checked, in PointAt; the line number must already lie in 1..lineCount.
Vec2 LineStart(const DrawingView& d, int32_t line) { return PointAt(d, d.L[line].startPoint); }
Vec2 LineEndPoint(const DrawingView& d, int32_t line) { return PointAt(d, d.L[line].endPoint); }

double LineLength(const DrawingView& d, int32_t line) {
    const Vec2 s = LineStart(d, line), e = LineEndPoint(d, line);
    const double dx = e.x - s.x, dy = e.y - s.y;
    return std::sqrt(dx * dx + dy * dy);
}

Vec2 LineMidpoint(const DrawingView& d, int32_t line) {
    const Vec2 s = LineStart(d, line), e = LineEndPoint(d, line);
    return {(s.x + e.x) / 2, (s.y + e.y) / 2};
}

double LineDirection(const DrawingView& d, int32_t line) {
    const Vec2 s = LineStart(d, line), e = LineEndPoint(d, line);
    return SegmentAngle(s.x, s.y, e.x, e.y);
}

double LongestLine(const DrawingView& d) {
    double longest = 0;
    for (int32_t i = 1; i <= d.lineCount; ++i) {
        const double l = LineLength(d, i);
        if (l > longest || std::isnan(l)) longest = l;   // a NaN must not hide: it spoils the box
    }
    return longest;
}

// Exact comparison: points with different numbers but equal coordinates count as one, and a NaN
// coordinate matches nothing.
static bool Same(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

// The order decides which end becomes O when two lines share both. For P→Q and Q→P the first test
// makes it P; for two lines P→Q the second makes it Q.
SharedEnd SharedEndpoint(const DrawingView& d, int32_t a, int32_t b) {
    const Vec2 a1 = LineStart(d, a), a2 = LineEndPoint(d, a);
    const Vec2 b1 = LineStart(d, b), b2 = LineEndPoint(d, b);
    if (Same(a1, b2)) return {true, a1, a2, b1};
    if (Same(a2, b2)) return {true, a2, a1, b1};
    if (Same(a1, b1)) return {true, a1, a2, b2};
    if (Same(a2, b1)) return {true, a2, a1, b2};
    return {};
}

double LineTurn(const DrawingView& d, int32_t a, int32_t b) {
    const SharedEnd s = SharedEndpoint(d, a, b);
    // Compares equal to zero, so TurnReplaces never lets such a line displace an earlier
    // candidate.
    if (!s.found) return -0.0;
    return TurnAngle(s.O.x, s.O.y, s.A.x, s.A.y, s.B.x, s.B.y);
}

double PositiveSweep(const DrawingView& d, int32_t a, int32_t b) {
    const SharedEnd s = SharedEndpoint(d, a, b);   // all (0, 0) when there is none
    const double c = SegmentAngle(s.O.x, s.O.y, s.A.x, s.A.y);
    double e = SegmentAngle(s.O.x, s.O.y, s.B.x, s.B.y);
    // Lifts b's angle past a's: from 3π/2 to π/2 the sweep is 5π/2 - 3π/2 = π. Equal directions
    // give 0, not a full turn.
    if (e < c) e += kTwoPi;
    return e - c;
}

Vec2 CornerBisector(const DrawingView& d, int32_t a, int32_t b, Sense sense) {
    const SharedEnd s = SharedEndpoint(d, a, b);
    if (!s.found) return {};
    double g = SegmentAngle(s.O.x, s.O.y, s.B.x, s.B.y);
    double h = SegmentAngle(s.O.x, s.O.y, s.A.x, s.A.y);
    double beta;
    if (sense == Sense::Positive) {
        // The sense picks which of the two angles is lifted, and so which side of the corner the
        // mean falls on. With A at 3π/2 and B at π/2, Positive gives 2π, the vector (0, 1), and
        // Negative gives π, the vector (0, -1).
        if (g < h) g += kTwoPi;
        beta = (g + h) / 2;
    } else {
        if (h < g) h += kTwoPi;
        beta = (h + g) / 2;
    }
    return {std::sin(beta), std::cos(beta)};
}

// ---------------------------------------------------------------------------------------------
// The neighbour search
// ---------------------------------------------------------------------------------------------

LineAdjacency::LineAdjacency(const DrawingView& d) : pointCount_(std::max(0, d.pointCount)) {
    auto inRange = [this](int32_t point) { return point >= 1 && point <= pointCount_; };
    // Counting pass, then filling in line order: each run comes out sorted.
    first_.assign(size_t(pointCount_) + 2, 0);
    std::vector<std::pair<int32_t, int32_t>> stray;   // (point, line)
    for (int32_t i = 1; i <= d.lineCount; ++i) {
        const int32_t a = d.L[i].startPoint, b = d.L[i].endPoint;
        const int ends = a == b ? 1 : 2;   // a line to itself is listed once
        for (int k = 0; k < ends; ++k) {
            const int32_t point = k == 0 ? a : b;
            if (inRange(point)) ++first_[size_t(point) + 1];
            else stray.emplace_back(point, i);
        }
    }
    for (size_t k = 1; k < first_.size(); ++k) first_[k] += first_[k - 1];
    lines_.resize(size_t(first_.back()));
    // Write cursors, one per point; first_ itself must stay untouched as the table of run starts.
    std::vector<int32_t> next(first_.begin(), first_.end() - 1);
    for (int32_t i = 1; i <= d.lineCount; ++i) {
        const int32_t a = d.L[i].startPoint, b = d.L[i].endPoint;
        if (inRange(a)) lines_[size_t(next[size_t(a)]++)] = i;
        // Must skip the same ends as the counting pass, or the runs would overflow into each
        // other.
        if (b != a && inRange(b)) lines_[size_t(next[size_t(b)]++)] = i;
    }
    // Stability keeps the lines of one point in increasing order, and sorting by point lets the
    // loop below group neighbours and Stray search by bisection.
    std::stable_sort(stray.begin(), stray.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [point, line] : stray) {
        if (strays_.empty() || strays_.back().first != point) strays_.push_back({point, {}});
        strays_.back().second.push_back(line);
    }
}

const std::vector<int32_t>* LineAdjacency::Stray(int32_t point) const {
    auto it = std::lower_bound(strays_.begin(), strays_.end(), point,
                               [](const auto& entry, int32_t p) { return entry.first < p; });
    return it != strays_.end() && it->first == point ? &it->second : nullptr;
}

const int32_t* LineAdjacency::begin(int32_t point) const {
    if (point >= 1 && point <= pointCount_) return lines_.data() + first_[size_t(point)];
    const std::vector<int32_t>* lines = Stray(point);
    // A point with no lines gives null here and in end(), which a caller's loop sees as an empty
    // range.
    return lines ? lines->data() : nullptr;
}

const int32_t* LineAdjacency::end(int32_t point) const {
    if (point >= 1 && point <= pointCount_) return lines_.data() + first_[size_t(point) + 1];
    const std::vector<int32_t>* lines = Stray(point);
    return lines ? lines->data() + lines->size() : nullptr;
}

// Compares point numbers, not coordinates. The neighbour is taken to touch the given end: when its
// start does not match, its end is assumed to.
int32_t NeighbourKind(const DrawingView& d, int32_t line, LineEnd end, int32_t neighbour) {
    const LineRecord& p = d.L[line];
    const LineRecord& q = d.L[neighbour];
    if (end == LineEnd::Start) return q.startPoint == p.startPoint ? kLinkStartStart : kLinkEndStart;
    return q.startPoint == p.endPoint ? kLinkStartEnd : kLinkEndEnd;
}

Neighbour FindNeighbour(const DrawingView& d, const LineAdjacency& adjacency, int32_t line,
                        LineEnd end, Sense sense) {
    const LineRecord& p = d.L[line];
    const int32_t x = end == LineEnd::Start ? p.startPoint : p.endPoint;
    return FindNeighbour(d, adjacency.begin(x), adjacency.end(x), line, end, sense);
}

// For Positive the smallest positive turn wins, and failing one the most negative, which is the
// shortest way round: turns -0.5, 2, 1 are each taken in succession, ending at 1. Negative mirrors
// this. Equal turns keep the lower line number.
Neighbour FindNeighbour(const DrawingView& d, const int32_t* first, const int32_t* last,
                        int32_t line, LineEnd end, Sense sense) {
    Neighbour best;
    double m = 0;
    for (const int32_t* it = first; it != last; ++it) {
        const int32_t i = *it;
        if (i == line) continue;
        const double g = LineTurn(d, line, i);
        if (best.line == 0) {
            best.line = i;
            m = g;
        } else if (TurnReplaces(sense, g, m)) {
            best.line = i;
            m = g;
        }
    }
    if (best.line != 0) best.kind = NeighbourKind(d, line, end, best.line);
    return best;
}
