// Cords.cpp: the half-cords of a linked drawing joined into cords (a union-find over them),
// and the colour each cord takes.
#include "render/Cords.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

struct Joins {
    std::vector<int32_t> parent;
    explicit Joins(size_t n) : parent(n) {
        for (size_t i = 0; i < n; ++i) parent[i] = int32_t(i);
    }
    int32_t Root(int32_t a) {
        while (parent[size_t(a)] != a) {
            parent[size_t(a)] = parent[size_t(parent[size_t(a)])];
            a = parent[size_t(a)];
        }
        return a;
    }
    void Join(int32_t a, int32_t b) {
        a = Root(a);
        b = Root(b);
        if (a != b) parent[size_t(std::max(a, b))] = std::min(a, b);
    }
};

// The half-cord that a line's kind joins to `slot` inside the line.
int InLinePartner(LineKind kind, int slot) {
    switch (kind) {
        case LineKind::Wall: return 3 - slot;        // start positive with end negative
        case LineKind::Passage: return slot ^ 1;     // the two sides of one end
        case LineKind::Crossing:
        case LineKind::ReversedCrossing: break;
    }
    return slot ^ 2;                                 // the same side, the other end
}

}  // namespace

bool PieceOtherEnd(const DrawingView& d, int32_t p, int slot, int32_t& line, int& otherSlot) {
    const bool positive = (slot & 1) == 0, atStart = slot < 2;
    if (FreeEnd(d, p, slot)) {
        // A free end's cap joins its two half-cords; the positive one offers it.
        line = p;
        otherSlot = HalfCordSlot(atStart, !positive);
        return positive;
    }
    const LineRecord& r = d.L[p];
    const int32_t kinds[4] = {r.kindStartPos, r.kindStartNeg, r.kindEndPos, r.kindEndNeg};
    const int32_t links[4] = {r.linkStartPos, r.linkStartNeg, r.linkEndPos, r.linkEndNeg};
    const bool neighbourStarts = kinds[slot] == kLinkStartStart || kinds[slot] == kLinkStartEnd;
    line = links[slot];
    // The corner swept positively from p is swept negatively from its neighbour.
    otherSlot = HalfCordSlot(neighbourStarts, !positive);
    return true;
}

KnotCords FindCords(const DrawingView& d) {
    KnotCords cords;
    const int32_t lines = std::max(0, d.lineCount);
    const size_t halves = 4 * (size_t(lines) + 1);
    Joins joins(halves);
    std::vector<int32_t> other(halves, -1);   // the far end of the piece each half-cord starts
    bool anyColour = false;
    for (int32_t p = 1; p <= lines; ++p) {
        const LineKind kind = KindOfLine(d.L[p]);
        for (int slot = 0; slot < 4; ++slot) {
            joins.Join(4 * p + slot, 4 * p + InLinePartner(kind, slot));
            int32_t q;
            int qSlot;
            if (PieceOtherEnd(d, p, slot, q, qSlot)) {
                other[size_t(4 * p + slot)] = 4 * q + qSlot;
                joins.Join(4 * p + slot, 4 * q + qSlot);
            } else {
                other[size_t(4 * p + slot)] = 4 * q + qSlot;   // the cap, offered by the other
            }
        }
        anyColour = anyColour || CordColoursOfLine(d.L[p]).Any();
    }

    // Cords numbered in the order of their first half-cord.
    cords.ofHalf.assign(halves, -1);
    std::vector<int32_t> number(halves, -1);
    for (int32_t h = 4; h < int32_t(halves); ++h) {
        const int32_t root = joins.Root(h);
        if (number[size_t(root)] < 0) number[size_t(root)] = cords.count++;
        cords.ofHalf[size_t(h)] = number[size_t(root)];
    }
    // Closed: every half-cord is the far end of the piece its own far end starts.
    std::vector<char> open(size_t(cords.count), 0);
    for (int32_t h = 4; h < int32_t(halves); ++h) {
        const int32_t o = other[size_t(h)];
        if (o < 4 || o >= int32_t(halves) || other[size_t(o)] != h) open[size_t(cords.ofHalf[size_t(h)])] = 1;
    }
    cords.closed = int32_t(std::count(open.begin(), open.end(), 0));

    cords.colour.assign(size_t(cords.count), 0);
    if (!anyColour) return cords;
    // Each coloured half-cord weighs half the piece it starts (a free end's two half-cords
    // share their cap).
    std::unordered_map<uint64_t, double> weight;   // cord << 32 | colour → length
    for (int32_t p = 1; p <= lines; ++p) {
        const LineCordColours colours = CordColoursOfLine(d.L[p]);
        if (!colours.Any()) continue;
        StrandSegment pieces[4];
        const int n = LinePieces(d, p, pieces);
        double lengthOf[4] = {0, 0, 0, 0};
        ForEachOfferedPiece(d, p, [&](int slot, int index) {
            if (index < n) lengthOf[slot] = PieceLength(pieces[index]) / 2;
        });
        for (int slot = 0; slot < 4; ++slot) {
            if ((slot & 1) != 0 && FreeEnd(d, p, slot)) lengthOf[slot] = lengthOf[slot - 1];
            if (colours.at[slot] == 0) continue;
            const uint64_t key = uint64_t(uint32_t(cords.Of(p, slot))) << 32 | colours.at[slot];
            weight[key] += std::isfinite(lengthOf[slot]) ? lengthOf[slot] : 0;
        }
    }
    std::vector<double> best(size_t(cords.count), -1);
    for (const auto& [key, length] : weight) {
        const size_t cord = size_t(key >> 32);
        const uint32_t colour = uint32_t(key);
        // Equal lengths: the larger value, so that the choice does not hang on the map's order.
        if (length > best[cord] || (length == best[cord] && colour > cords.colour[cord])) {
            best[cord] = length;
            cords.colour[cord] = colour;
        }
    }
    return cords;
}

double PieceLength(const StrandSegment& s) {
    CurvePrep c = PrepareSegmentCurve(s.x0, s.y0, s.a0, s.cx, s.cy, s.x1, s.y1, s.a1, s.frac);
    // The steps a painter would take depend on the size in pixels; a fixed number is enough
    // for a length.
    c.N = 64;
    c.H = 32;
    double length = 0;
    Vec2 previous = SegmentCurve(c, 0).point;
    for (int64_t k = 1; k <= c.N; ++k) {
        const Vec2 p = SegmentCurve(c, k).point;
        length += std::hypot(p.x - previous.x, p.y - previous.y);
        previous = p;
    }
    return length;
}

std::vector<int32_t> CordsOfPieces(const DrawingView& d, const KnotCords& cords,
                                   const std::vector<StrandSegment>& table, int32_t count) {
    std::vector<int32_t> cordOf(size_t(std::max(0, count)) + 1, -1);
    SegmentIndex index;
    index.Reset(size_t(std::max(0, count)));
    for (int32_t i = 1; i <= count; ++i) index.Insert(table, i);
    for (int32_t p = 1; p <= d.lineCount; ++p) {
        StrandSegment pieces[4];
        const int n = LinePieces(d, p, pieces);
        ForEachOfferedPiece(d, p, [&](int slot, int k) {
            if (k >= n) return;
            const int32_t found = index.FindCopy(table, pieces[k]);
            if (found > 0 && cordOf[size_t(found)] < 0) cordOf[size_t(found)] = cords.Of(p, slot);
        });
    }
    return cordOf;
}

std::vector<uint32_t> PieceColours(const KnotCords& cords, const std::vector<int32_t>& cordOf) {
    std::vector<uint32_t> colours(cordOf.size(), 0);
    for (size_t i = 0; i < cordOf.size(); ++i)
        if (cordOf[i] >= 0 && size_t(cordOf[i]) < cords.colour.size())
            colours[i] = cords.colour[size_t(cordOf[i])];
    return colours;
}

std::vector<uint32_t> ColoursOfPieces(const DrawingView& d, const std::vector<StrandSegment>& table,
                                      int32_t count) {
    bool any = false;
    for (int32_t p = 1; p <= d.lineCount && !any; ++p) any = CordColoursOfLine(d.L[p]).Any();
    if (!any) return {};
    const KnotCords cords = FindCords(d);
    return PieceColours(cords, CordsOfPieces(d, cords, table, count));
}

PieceCords CordsOfRender(const DrawingView& d, const std::vector<StrandSegment>& table,
                         int32_t count, const std::vector<int32_t>* firstOffer) {
    PieceCords out;
    out.cords = FindCords(d);
    if (firstOffer && firstOffer->size() == size_t(std::max(0, count)) + 1) {
        out.cordOf.assign(firstOffer->size(), -1);
        for (size_t i = 1; i < firstOffer->size(); ++i) {
            const int32_t half = (*firstOffer)[i];
            if (half >= 0 && size_t(half) < out.cords.ofHalf.size()) out.cordOf[i] = out.cords.ofHalf[size_t(half)];
        }
    } else {
        out.cordOf = CordsOfPieces(d, out.cords, table, count);
    }
    bool any = false;
    for (uint32_t c : out.cords.colour) any = any || c != 0;
    if (any) out.colours = PieceColours(out.cords, out.cordOf);
    return out;
}

double DistanceToPiece(const StrandSegment& s, double x, double y) {
    CurvePrep c = PrepareSegmentCurve(s.x0, s.y0, s.a0, s.cx, s.cy, s.x1, s.y1, s.a1, s.frac);
    c.N = 48;
    c.H = 24;
    double best = INFINITY;
    Vec2 a = SegmentCurve(c, 0).point;
    for (int64_t k = 1; k <= c.N; ++k) {
        const Vec2 b = SegmentCurve(c, k).point;
        const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
        const double t =
            length2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(x - a.x - t * dx, y - a.y - t * dy));
        a = b;
    }
    return best;
}

