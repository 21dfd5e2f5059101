// Geometry.cpp: angles, turns, corners and the neighbour search of the link phase.
#include "render/Geometry.h"

#include <cmath>

// ---------------------------------------------------------------------------------------------
// Angles
// ---------------------------------------------------------------------------------------------

double SegmentAngle(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (!(d > 0)) return 0;
    const double a = std::asin(dx / d);
    double angle = y2 > y1 ? a : kPi - a;
    if (angle < 0) angle += kTwoPi;
    return angle;
}

double TurnAngle(double ox, double oy, double ax, double ay, double bx, double by) {
    const double a1 = SegmentAngle(ox, oy, ax, ay);
    const double a2 = SegmentAngle(ox, oy, bx, by);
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
    const double wx = vx * lu / lv, wy = vy * lu / lv;
    return SegmentAngle(0, 0, (ux + wx) / 2, (uy + wy) / 2);
}

// ---------------------------------------------------------------------------------------------
// Lines of a drawing
// ---------------------------------------------------------------------------------------------

DrawingView LiveTables() {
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

static bool Same(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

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
    if (!s.found) return -0.0;
    return TurnAngle(s.O.x, s.O.y, s.A.x, s.A.y, s.B.x, s.B.y);
}

double PositiveSweep(const DrawingView& d, int32_t a, int32_t b) {
    const SharedEnd s = SharedEndpoint(d, a, b);   // all (0, 0) when there is none
    const double c = SegmentAngle(s.O.x, s.O.y, s.A.x, s.A.y);
    double e = SegmentAngle(s.O.x, s.O.y, s.B.x, s.B.y);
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
        if (g < h) g += kTwoPi;
        beta = (g + h) / 2;
    } else {
        if (h < g) h += kTwoPi;
        beta = (h + g) / 2;
    }
    return {std::sin(beta), std::cos(beta)};
}

Neighbour FindNeighbour(const DrawingView& d, int32_t line, LineEnd end, Sense sense) {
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
        if (replace) {
            best.line = i;
            m = g;
        }
    }
    if (best.line == 0) return {};
    const LineRecord& q = d.L[best.line];
    if (end == LineEnd::Start)
        best.kind = q.startPoint == p.startPoint ? kLinkStartStart : kLinkEndStart;
    else
        best.kind = q.startPoint == p.endPoint ? kLinkStartEnd : kLinkEndEnd;
    return best;
}
