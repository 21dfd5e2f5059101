// Segments.cpp: the segment phase (the pieces of strand of every line, without the copies
// the neighbours offer) and the curve of a piece.
#include "render/Knotwork.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/Memory.h"
#include "common/Numbers.h"
#include "render/Cords.h"

// ---------------------------------------------------------------------------------------------
// The table of pieces
// ---------------------------------------------------------------------------------------------

namespace {

uint64_t Scramble(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

uint64_t EndHash(double x, double y, double a, int32_t over) {
    const uint64_t at = HashCombine(EqualityBits(x), EqualityBits(y));
    return Scramble(HashCombine(HashCombine(at, EqualityBits(a)), uint64_t(uint32_t(over))));
}

}  // namespace

bool SamePiece(const StrandSegment& r, const StrandSegment& n) {
    if (!(r.cx == n.cx && r.cy == n.cy && r.frac == n.frac)) return false;
    const bool forward = r.x0 == n.x0 && r.y0 == n.y0 && r.a0 == n.a0 && r.over0 == n.over0 &&
                         r.x1 == n.x1 && r.y1 == n.y1 && r.a1 == n.a1 && r.over1 == n.over1;
    const bool reverse = r.x0 == n.x1 && r.y0 == n.y1 && r.a0 == n.a1 && r.over0 == n.over1 &&
                         r.x1 == n.x0 && r.y1 == n.y0 && r.a1 == n.a0 && r.over1 == n.over0;
    return forward || reverse;
}

uint64_t SegmentIndex::Hash(const StrandSegment& n) {
    // The two ends in either order give the same value, so a reversed copy lands with its
    // original.
    const uint64_t e0 = EndHash(n.x0, n.y0, n.a0, n.over0);
    const uint64_t e1 = EndHash(n.x1, n.y1, n.a1, n.over1);
    const uint64_t corner =
        HashCombine(HashCombine(EqualityBits(n.cx), EqualityBits(n.cy)), EqualityBits(n.frac));
    return Scramble(HashCombine(HashCombine(corner, std::min(e0, e1)), std::max(e0, e1)));
}

void SegmentIndex::Reset(size_t expected) {
    size_t size = 16;
    while (size < 2 * expected) size *= 2;
    slots_.clear();
    slots_.reserve(size);
    BackPages(slots_.data(), size * sizeof(int32_t));
    slots_.assign(size, 0);
    used_ = 0;
}

int32_t SegmentIndex::FindCopy(const std::vector<StrandSegment>& table,
                               const StrandSegment& n) const {
    if (slots_.empty()) return 0;
    const size_t mask = slots_.size() - 1;
    for (size_t i = Hash(n) & mask; slots_[i] != 0; i = (i + 1) & mask)
        if (SamePiece(table[size_t(slots_[i])], n)) return slots_[i];
    return 0;
}

void SegmentIndex::Insert(const std::vector<StrandSegment>& table, int32_t number) {
    if (2 * (used_ + 1) > slots_.size()) Grow(table);
    const size_t mask = slots_.size() - 1;
    size_t i = Hash(table[size_t(number)]) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = number;
    ++used_;
}

void SegmentIndex::Grow(const std::vector<StrandSegment>& table) {
    const std::vector<int32_t> old = std::move(slots_);
    Reset(std::max<size_t>(old.size(), 8));
    for (int32_t number : old)
        if (number != 0) Insert(table, number);
}

bool AddSegment(std::vector<StrandSegment>& table, int32_t& count, SegmentIndex& index,
                const StrandSegment& n) {
    if (index.FindCopy(table, n) != 0) return false;
    if (size_t(count) + 1 < table.size()) table[size_t(count) + 1] = n;
    else table.push_back(n);
    ++count;
    index.Insert(table, count);
    return true;
}

namespace {

// The four links of a line, in the order they are offered. One body reads this table for the
// twelve cases (four links × kinds: same-end, other-end, none).
struct LinkSide {
    bool atStart;    // the start side of the line: its angles get + π
    bool positive;   // the positive search: leaves on the first strand (under), arrives on the
                     // neighbour's second strand (over)
};
constexpr LinkSide kLinkSides[4] = {
    {true, true},     // kindStartPos
    {true, false},    // kindStartNeg
    {false, true},    // kindEndPos
    {false, false},   // kindEndNeg
};

struct LinkFields {
    int32_t neighbour, kind;
    double cornerX, cornerY;
};

LinkFields FieldsOf(const LineRecord& r, int side) {
    switch (side) {
        case 0: return {r.linkStartPos, r.kindStartPos, r.cornerStartPosX, r.cornerStartPosY};
        case 1: return {r.linkStartNeg, r.kindStartNeg, r.cornerStartNegX, r.cornerStartNegY};
        case 2: return {r.linkEndPos, r.kindEndPos, r.cornerEndPosX, r.cornerEndPosY};
        default: return {r.linkEndNeg, r.kindEndNeg, r.cornerEndNegX, r.cornerEndNegY};
    }
}

}  // namespace

HalfCord HalfCordOf(const LineRecord& r, bool atStart, bool positive) {
    const double turnBack = atStart ? kPi : 0;
    HalfCord h;
    switch (KindOfLine(r)) {
        case LineKind::Wall: {
            // The positive cord at the start runs along the same side as the negative one at
            // the end.
            const bool first = atStart == positive;
            h.x = first ? r.crossing1X : r.crossing2X;
            h.y = first ? r.crossing1Y : r.crossing2Y;
            h.a = (first ? r.tangent1 : r.tangent2) + turnBack;
            h.over = 1;
            return h;
        }
        case LineKind::Passage:
            // Both cords of an end turn back through one point, in opposite directions.
            h.x = atStart ? r.crossing1X : r.crossing2X;
            h.y = atStart ? r.crossing1Y : r.crossing2Y;
            h.a = (atStart ? r.tangent1 : r.tangent2) + (positive ? 0 : kPi);
            h.over = 1;
            return h;
        case LineKind::ReversedCrossing:
        case LineKind::Crossing:
            break;
    }
    // The first strand (the positive links) passes under, the second over.
    h.x = r.crossing1X;
    h.y = r.crossing1Y;
    h.a = (positive ? r.tangent1 : r.tangent2) + turnBack;
    h.over = positive ? 0 : 1;
    if (KindOfLine(r) == LineKind::ReversedCrossing) h.over = 1 - h.over;
    return h;
}

int LinePieces(const DrawingView& d, int32_t p, StrandSegment out[4]) {
    int pieces = 0;
    const LineRecord& r = d.L[p];
    for (int side = 0; side < 4; ++side) {
        const LinkSide how = kLinkSides[side];
        const LinkFields link = FieldsOf(r, side);
        const HalfCord own = HalfCordOf(r, how.atStart, how.positive);
        StrandSegment n;
        n.x0 = own.x;
        n.y0 = own.y;
        n.a0 = own.a;
        n.over0 = own.over;
        const int32_t q = link.neighbour;
        HalfCord other;
        // A kind without a usable neighbour number (a damaged record) is taken as a free end.
        if (link.kind == kLinkNone || q < 1 || q > d.lineCount) {
            if (!how.positive) continue;   // a free end has one cap, offered by the positive link
            // The cap joins the end's two half-cords round the cap point.
            n.cx = how.atStart ? r.capStartX : r.capEndX;
            n.cy = how.atStart ? r.capStartY : r.capEndY;
            other = HalfCordOf(r, how.atStart, false);
            n.frac = 1;
        } else {
            // The neighbour's half-cord in the same corner: at the shared point, on the other
            // sense (the corner swept positively from p is swept negatively from q).
            const bool neighbourStarts = link.kind == kLinkStartStart || link.kind == kLinkStartEnd;
            const double s = PositiveSweep(d, p, q);
            n.cx = link.cornerX;
            n.cy = link.cornerY;
            other = HalfCordOf(d.L[q], neighbourStarts, !how.positive);
            n.frac = how.positive ? s / kTwoPi : (kTwoPi - s) / kTwoPi;
        }
        n.x1 = other.x;
        n.y1 = other.y;
        n.a1 = other.a;
        n.over1 = other.over;
        out[pieces++] = n;
    }
    return pieces;
}

void AddLineSegments(const DrawingView& d, int32_t p, std::vector<StrandSegment>& table,
                     int32_t& count, SegmentIndex& index) {
    StrandSegment pieces[4];
    const int n = LinePieces(d, p, pieces);
    for (int k = 0; k < n; ++k) AddSegment(table, count, index, pieces[k]);
}

bool BuildSegments(const RenderDrawing& drawing, const RenderControl& control,
                   std::vector<StrandSegment>& table, int32_t& count,
                   std::vector<int32_t>* firstOffer) {
    const DrawingView view = drawing.View();
    count = 0;
    // Room for every piece, but only the pieces stored are touched (and take memory).
    const size_t room = size_t(std::max(0, drawing.lineCount)) * kSegmentsPerLine + 1;
    table.assign(1, StrandSegment{});
    table.reserve(room);
    // Every line that has neighbours gives two pieces or more: those are backed at once.
    BackPages(table.data(), std::min(room, size_t(std::max(0, drawing.lineCount)) * 2 + 1) *
                                sizeof(StrandSegment));
    SegmentIndex index;
    index.Reset(room / 2);
    const int32_t step = control.progressStep > 0 ? control.progressStep
                                                  : ProgressStep(drawing.lineCount);
    if (firstOffer) firstOffer->assign(1, -1);
    for (int32_t p = 1; p <= drawing.lineCount; ++p) {
        if (p % step == 0 && control.progress)
            control.progress(RenderPhase::Curves, p * 100.0 / drawing.lineCount);
        if (!KeepGoing(control)) return false;
        if (!firstOffer) {
            AddLineSegments(view, p, table, count, index);
            continue;
        }
        StrandSegment pieces[4];
        const int n = LinePieces(view, p, pieces);
        ForEachOfferedPiece(view, p, [&](int slot, int k) {
            if (k < n && AddSegment(table, count, index, pieces[k])) firstOffer->push_back(4 * p + slot);
        });
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The curve of a piece
// ---------------------------------------------------------------------------------------------

namespace {

// An angle's sine and cosine, taken once for the three points set along it.
struct Heading {
    double sin, cos;
};
Heading HeadingOf(double angle) { return {std::sin(angle), std::cos(angle)}; }
Vec2 Along(Vec2 p, double length, Heading h) {
    return {p.x + length * h.sin, p.y + length * h.cos};
}
double Distance(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Pieces whose on-screen length passes this are sampled as if they had it: beyond it the
// fractions k / N of neighbouring steps are no longer told apart by a double. (The painter
// visits only the steps that can reach the picture, so a long piece costs what its part in
// the picture costs.)
constexpr double kLongestSampledLength = 1125899906842624.0;   // 2^50 pixels

}  // namespace

double BlendWeight(double frac) {
    if (frac < 0.5) return 0;
    if (frac > 0.7) return 1;
    return (frac - 0.5) / 0.2;
}

CurvePrep PrepareSegmentCurve(double x0, double y0, double a0, double cx, double cy, double x1,
                              double y1, double a1, double frac) {
    CurvePrep c;
    c.P0 = {x0, y0};
    c.P1 = {x1, y1};
    c.C = {cx, cy};
    c.f = BlendWeight(frac);

    const Heading h0 = HeadingOf(a0), h1 = HeadingOf(a1);
    const double d = Distance(c.P0, c.P1);
    c.Q0 = Along(c.P0, d / 3, h0);
    c.Q1 = Along(c.P1, d / 3, h1);

    c.thetaC = SegmentAngle((x0 + x1) / 2, (y0 + y1) / 2, cx, cy);

    if (x0 == x1 && y0 == y1) {
        c.sigma = -1;
    } else {
        const double alpha = SegmentAngle(cx, cy, x0, y0);
        double beta = SegmentAngle(cx, cy, x1, y1);
        if (beta < alpha) beta += kTwoPi;
        c.sigma = beta - alpha <= kPi ? 1 : -1;
    }

    const double dA = Distance(c.C, c.P0);
    const Vec2 aheadA = Along(c.P0, dA, h0);
    const double gammaA = SegmentAngle(x0, y0, cx, cy);
    // TurnAngle(P0, aheadA, C), whose second direction is gammaA.
    const double tauA = TurnBetween(SegmentAngle(x0, y0, aheadA.x, aheadA.y), gammaA);
    const double thetaA = gammaA + kPi + tauA;
    c.QA0 = Along(c.P0, dA / 3, h0);
    c.QA1 = Along(c.C, dA / 3, HeadingOf(thetaA));

    const double dB = Distance(c.C, c.P1);
    const Vec2 aheadB = Along(c.P1, dB, h1);
    const double gammaB = SegmentAngle(x1, y1, cx, cy);
    const double tauB = TurnBetween(SegmentAngle(x1, y1, aheadB.x, aheadB.y), gammaB);
    const double thetaB = gammaB + kPi + tauB;
    c.QB1 = Along(c.P1, dB / 3, h1);
    c.QB0 = Along(c.C, dB / 3, HeadingOf(thetaB));

    double length = Distance(c.P0, c.Q0) + Distance(c.Q0, c.Q1) + Distance(c.Q1, c.P1) +
                    Distance(c.P0, c.QA0) + Distance(c.QA0, c.QA1) + Distance(c.QA1, c.C) +
                    Distance(c.C, c.QB0) + Distance(c.QB0, c.QB1) + Distance(c.QB1, c.P1);
    // A length that is not finite comes of control points that are not (or of differences
    // that overflow): every centre of such a piece is NaN or infinite and paints nothing, so
    // its few steps need no more.
    if (!std::isfinite(length)) length = 0;
    length = std::min(length, kLongestSampledLength);
    const int64_t n = 1 + int64_t(std::nearbyint(length));   // halves to even, as Nearest
    c.N = 2 * n;
    c.H = n;
    return c;
}

