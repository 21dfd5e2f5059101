// Links.cpp: the link phase. For every line, the neighbour each strand turns to at each end,
// the corner points, the caps, the corner weights and the strand tangents at the crossing.
#include "render/Knotwork.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <system_error>
#include <thread>

namespace {

// A wall's cord keeps at least this share of its usual distance from the line, whatever the
// corners beside it.
constexpr double kThinnestBreak = 0.25;

// What one search at one end found, with what the corner needs.
struct EndLink {
    Neighbour n;
    double turn = 0;
    Vec2 corner;   // the end point itself when there is no neighbour
};

EndLink LinkAt(const DrawingView& d, int32_t p, Neighbour found, Sense sense, Vec2 at,
               double length) {
    EndLink link;
    link.n = found;
    link.corner = at;
    if (link.n.line == 0) return link;
    link.turn = LineTurn(d, p, link.n.line);
    const Vec2 bisector = CornerBisector(d, p, link.n.line, sense);
    const double reach = (length + LineLength(d, link.n.line)) / 4;
    link.corner = {at.x + reach * bisector.x, at.y + reach * bisector.y};
    return link;
}

// Where a strand that turns round `corner` (at the shared point `at`) meets the neighbour:
// its crossing, or for a wall or a passage about where PlaceBreakCords puts the cord of that
// corner (the usual distance, without the limit its own corners may set), so that the strand
// heads for it and does not swerve.
Vec2 CordTarget(const DrawingView& d, int32_t neighbour, Vec2 corner, Vec2 at) {
    const Vec2 m = LineMidpoint(d, neighbour);
    const LineKind kind = KindOfLine(d.L[neighbour]);
    if (kind != LineKind::Wall && kind != LineKind::Passage) return m;
    const double length = LineLength(d, neighbour);
    if (!(length > 0)) return m;
    const double offset = kBreakOffset * length;
    const Vec2 s = LineStart(d, neighbour), e = LineEndPoint(d, neighbour);
    const Vec2 u = {(e.x - s.x) / length, (e.y - s.y) / length};
    if (kind == LineKind::Passage) {
        const double towards = (at.x - m.x) * u.x + (at.y - m.y) * u.y < 0 ? -1 : 1;
        return {m.x + towards * offset * u.x, m.y + towards * offset * u.y};
    }
    const Vec2 side = {u.y, -u.x};
    const double towards = (corner.x - m.x) * side.x + (corner.y - m.y) * side.y < 0 ? -1 : 1;
    return {m.x + towards * offset * side.x, m.y + towards * offset * side.y};
}

// The point that shapes a strand's tangent: between the corner point and the neighbour's
// crossing, nearer the crossing for a narrow corner.
Vec2 Shaping(const DrawingView& d, Vec2 corner, int32_t neighbour, double weight, Vec2 at) {
    const Vec2 m = CordTarget(d, neighbour, corner, at);
    return {corner.x + (m.x - corner.x) * weight, corner.y + (m.y - corner.y) * weight};
}

}  // namespace

void LinkLine(const DrawingView& d, const LineAdjacency& adjacency, int32_t p, LineRecord& r) {
    const Neighbour found[4] = {
        FindNeighbour(d, adjacency, p, LineEnd::Start, Sense::Positive),
        FindNeighbour(d, adjacency, p, LineEnd::Start, Sense::Negative),
        FindNeighbour(d, adjacency, p, LineEnd::End, Sense::Positive),
        FindNeighbour(d, adjacency, p, LineEnd::End, Sense::Negative),
    };
    LinkLine(d, p, found, r);
}

void LinkLine(const DrawingView& d, int32_t p, const Neighbour found[4], LineRecord& r) {
    const Vec2 s = LineStart(d, p), e = LineEndPoint(d, p);
    const Vec2 m = {(s.x + e.x) / 2, (s.y + e.y) / 2};
    const double length = LineLength(d, p);

    const EndLink sp = LinkAt(d, p, found[0], Sense::Positive, s, length);
    const EndLink sn = LinkAt(d, p, found[1], Sense::Negative, s, length);
    const EndLink ep = LinkAt(d, p, found[2], Sense::Positive, e, length);
    const EndLink en = LinkAt(d, p, found[3], Sense::Negative, e, length);

    r.cornerStartPosX = sp.corner.x;
    r.cornerStartPosY = sp.corner.y;
    r.cornerStartNegX = sn.corner.x;
    r.cornerStartNegY = sn.corner.y;
    r.cornerEndPosX = ep.corner.x;
    r.cornerEndPosY = ep.corner.y;
    r.cornerEndNegX = en.corner.x;
    r.cornerEndNegY = en.corner.y;

    int32_t flags = 0;
    if (sp.n.line && sp.turn <= 0) flags |= 1;
    if (sn.n.line && sn.turn >= 0) flags |= 2;
    if (ep.n.line && ep.turn <= 0) flags |= 4;
    if (en.n.line && en.turn >= 0) flags |= 8;
    r.turnFlags = flags;

    const Vec2 capStart = {s.x + (s.x - e.x) / 2, s.y + (s.y - e.y) / 2};
    const Vec2 capEnd = {e.x + (e.x - s.x) / 2, e.y + (e.y - s.y) / 2};
    r.capStartX = capStart.x;
    r.capStartY = capStart.y;
    r.capEndX = capEnd.x;
    r.capEndY = capEnd.y;

    Vec2 d1 = capStart, d2 = capStart, d3 = capEnd, d4 = capEnd;
    r.weightStartPos = r.weightStartNeg = 1;
    if (sp.n.line > 0 && sn.n.line > 0) {
        r.weightStartPos = CornerWeight(PositiveSweep(d, p, sp.n.line) / kTwoPi);
        d1 = Shaping(d, sp.corner, sp.n.line, r.weightStartPos, s);
        r.weightStartNeg = CornerWeight((kTwoPi - PositiveSweep(d, p, sn.n.line)) / kTwoPi);
        d2 = Shaping(d, sn.corner, sn.n.line, r.weightStartNeg, s);
    }
    r.weightEndPos = r.weightEndNeg = 1;
    if (ep.n.line > 0 && en.n.line > 0) {
        r.weightEndPos = CornerWeight(PositiveSweep(d, p, ep.n.line) / kTwoPi);
        d3 = Shaping(d, ep.corner, ep.n.line, r.weightEndPos, e);
        r.weightEndNeg = CornerWeight((kTwoPi - PositiveSweep(d, p, en.n.line)) / kTwoPi);
        d4 = Shaping(d, en.corner, en.n.line, r.weightEndNeg, e);
    }

    r.crossing1X = r.crossing2X = m.x;
    r.crossing1Y = r.crossing2Y = m.y;
    const double direction = LineDirection(d, p);
    r.tangent1 = direction - kQuarterPi;
    r.tangent2 = direction + kQuarterPi;
    r.kindStartPos = r.kindStartNeg = r.kindEndPos = r.kindEndNeg = kLinkNone;
    if (sp.n.line > 0 || ep.n.line > 0) {
        r.tangent1 = CrossingTangent(d1, m, d3);
        r.tangent2 = CrossingTangent(d2, m, d4);
        r.linkStartPos = sp.n.line;
        r.linkStartNeg = sn.n.line;
        r.linkEndPos = ep.n.line;
        r.linkEndNeg = en.n.line;
        r.kindStartPos = sp.n.kind;
        r.kindStartNeg = sn.n.kind;
        r.kindEndPos = ep.n.kind;
        r.kindEndNeg = en.n.kind;
    }
    PlaceBreakCords(d, p, r);
}

void PlaceBreakCords(const DrawingView& d, int32_t p, LineRecord& r) {
    const LineKind kind = KindOfLine(r);
    if (kind != LineKind::Wall && kind != LineKind::Passage) return;
    const Vec2 s = LineStart(d, p), e = LineEndPoint(d, p);
    const double length = LineLength(d, p);
    if (!(length > 0)) return;
    const Vec2 m = {(s.x + e.x) / 2, (s.y + e.y) / 2};
    const Vec2 u = {(e.x - s.x) / length, (e.y - s.y) / length};   // start to end
    const Vec2 side = {u.y, -u.x};   // towards the corners of the start's positive search
    const double offset = kBreakOffset * length;
    const double direction = LineDirection(d, p);
    if (kind == LineKind::Wall) {
        // One cord on each side, parallel to the line through its middle, no farther from it
        // than the corner points it turns round on that side (a narrow polygon keeps its
        // inner cord inside).
        auto reach = [&](std::initializer_list<std::pair<int32_t, Vec2>> corners) {
            double g = offset;
            for (const auto& [linked, c] : corners)
                if (linked != kLinkNone)
                    g = std::min(g, std::fabs((c.x - s.x) * side.x + (c.y - s.y) * side.y));
            return std::max(g, kThinnestBreak * offset);
        };
        const double g1 = reach({{r.kindStartPos, {r.cornerStartPosX, r.cornerStartPosY}},
                                 {r.kindEndNeg, {r.cornerEndNegX, r.cornerEndNegY}}});
        const double g2 = reach({{r.kindStartNeg, {r.cornerStartNegX, r.cornerStartNegY}},
                                 {r.kindEndPos, {r.cornerEndPosX, r.cornerEndPosY}}});
        r.crossing1X = m.x + g1 * side.x;
        r.crossing1Y = m.y + g1 * side.y;
        r.crossing2X = m.x - g2 * side.x;
        r.crossing2Y = m.y - g2 * side.y;
        r.tangent1 = r.tangent2 = direction;
    } else {
        // One cord at each end's side of the middle, across the line.
        r.crossing1X = m.x - offset * u.x;
        r.crossing1Y = m.y - offset * u.y;
        r.crossing2X = m.x + offset * u.x;
        r.crossing2Y = m.y + offset * u.y;
        r.tangent1 = direction + kHalfPi;
        r.tangent2 = direction - kHalfPi;
    }
}

namespace {

// Drawings from this many lines up are linked by two threads when nothing watches the phase.
constexpr int32_t kSmallestSplitLinking = 4096;

// Links lines first..last on the calling thread and the lines after them on a second one.
// Each line's fields are written by one thread only, and the searches read nothing but the
// lines' end point numbers, their kinds and the points, which no thread writes.
bool LinkOnTwoThreads(RenderDrawing& drawing, const LineAdjacency& adjacency) {
    const DrawingView view = drawing.View();
    const int32_t half = drawing.lineCount / 2;
    auto link = [&](int32_t from, int32_t to) {
        for (int32_t p = from; p <= to; ++p) LinkLine(view, adjacency, p, drawing.L[size_t(p)]);
    };
    std::thread second;
    try {
        second = std::thread(link, half + 1, drawing.lineCount);
    } catch (const std::system_error&) {
        return false;
    }
    link(1, half);
    second.join();
    return true;
}

}  // namespace

int32_t LinkLines(RenderDrawing& drawing, const RenderControl& control) {
    const DrawingView view = drawing.View();
    // The link fields written below are not point numbers: the index stays true.
    const LineAdjacency adjacency(view);
    if (!control.keepGoing && !control.progress && drawing.lineCount >= kSmallestSplitLinking &&
        std::thread::hardware_concurrency() >= 2 && LinkOnTwoThreads(drawing, adjacency))
        return drawing.lineCount;
    const int32_t step = control.progressStep > 0 ? control.progressStep
                                                  : ProgressStep(drawing.lineCount);
    for (int32_t p = 1; p <= drawing.lineCount; ++p) {
        if (!KeepGoing(control)) return p - 1;
        if (p % step == 0 && control.progress)
            control.progress(RenderPhase::Links, p * 100.0 / drawing.lineCount);
        // The searches read only the end point numbers of the other lines, so the fields of
        // line p can be written into the drawing while it is scanned.
        LinkLine(view, adjacency, p, drawing.L[size_t(p)]);
    }
    return std::max(0, drawing.lineCount);
}
