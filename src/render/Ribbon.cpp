// Ribbon.cpp: the ribbon look as plain data: the strands of the segment table, the runs of band
// between the crossings they pass under, and the outline of each, cut by the gap.
#include "render/Ribbon.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>

#include "common/Numbers.h"
#include <limits>
#include <utility>

// ---------------------------------------------------------------------------------------------
// Index
//
//   Colours as text     ColourText, ParseColourText
//   Tip shapes          TipShapeName, ParseTipShape
//   Widths              AutomaticBandWidth, AutomaticOutlineWidth, RibbonGap
//   Distinct pieces     the pieces without the copies a rounding let into the table
//   Crossings           the ends of the pieces grouped by crossing, joined in pairs
//   Strands             TraceStrands
//   Curves              PieceCubics
//   Band outlines       round tips, sampling, sides, loops, cuts under the crossings, thinning
//   The picture         BuildRibbon
// ---------------------------------------------------------------------------------------------

namespace {

// The automatic widths, chosen by eye on lattices, rosettes, triangles and kaleidoscopes: the
// band fills somewhat less than half of the room between neighbouring strands, the outline is
// a fine ink line, and the gap lets the band that passes over stand clear.
constexpr double kBandShare = 0.26;       // of the median distance between a piece's crossings
constexpr double kOutlineShare = 0.14;    // of the band width
constexpr double kGapShare = 0.12;        // of the band width, added to the outline
// A run keeps at least this share of its length between its two trimmed ends.
constexpr double kLongestTrimShare = 0.45;
// Two doubles computed by different lines for the same corner agree to this, relative.
constexpr double kSameCorner = 1e-9;
// Two ends that continue each other at a crossing point in opposite directions, to this.
constexpr double kOppositeAngles = 1e-6;
// Chords a cubic's length is measured with.
constexpr int kLengthSteps = 16;
// How far the sides of a band lie from a sample to the next, in pixels, and how far a thinned
// outline may stray from them.
constexpr double kFinestStep = 0.5, kCoarsestStep = 3;
constexpr double kThinning = 0.12;

double Distance(double ax, double ay, double bx, double by) { return std::hypot(bx - ax, by - ay); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Colours as text
// ---------------------------------------------------------------------------------------------

std::string ColourText(Colour colour) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text = "#";
    for (int channel : {ColourRed(colour), ColourGreen(colour), ColourBlue(colour)}) {
        text += kDigits[channel >> 4];
        text += kDigits[channel & 15];
    }
    return text;
}

bool ParseColourText(const std::string& text, Colour& colour) {
    if (text.size() != 7 || text[0] != '#') return false;
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        int value = 0;
        for (char c : text.substr(size_t(1 + 2 * i), 2)) {
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) return false;
            value = value * 16 + digit;
        }
        channels[i] = value;
    }
    colour = Rgb(channels[0], channels[1], channels[2]);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Tip shapes
// ---------------------------------------------------------------------------------------------

const char* TipShapeName(TipShape tips) { return tips == TipShape::Round ? "round" : "pointed"; }

bool ParseTipShape(const std::string& text, TipShape& tips) {
    if (text == "pointed") tips = TipShape::Pointed;
    else if (text == "round") tips = TipShape::Round;
    else return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Widths
// ---------------------------------------------------------------------------------------------

double AutomaticBandWidth(const StrandTable& strands, const RenderFrame& frame) {
    // The reference length of a piece: the distance between its crossings, or for a loop that
    // comes back to its own crossing (a cap) half the way to its far point.
    std::vector<double> lengths;
    lengths.reserve(size_t(std::max(0, strands.count)));
    for (int32_t i = 1; i <= strands.count; ++i) {
        const StrandSegment& g = strands.pieces[i];
        const double chord = Distance(g.x0, g.y0, g.x1, g.y1);
        const double reach = Distance(g.x0, g.y0, g.cx, g.cy) / 2;
        const double length = std::max(chord, reach) * frame.scale;
        if (std::isfinite(length) && length > 0) lengths.push_back(length);
    }
    if (lengths.empty()) return 1;
    auto middle = lengths.begin() + long(lengths.size() / 2);
    std::nth_element(lengths.begin(), middle, lengths.end());
    return std::max(1.0, *middle * kBandShare);
}

double AutomaticOutlineWidth(double bandWidth) {
    return std::max(1.0, bandWidth * kOutlineShare);
}

double RibbonGap(double bandWidth, double outlineWidth) {
    return std::max(1.0, outlineWidth + bandWidth * kGapShare);
}

// ---------------------------------------------------------------------------------------------
// Distinct pieces
// ---------------------------------------------------------------------------------------------

namespace {

struct End {
    double x, y, a;
    int32_t over;
};

End EndOf(const StrandSegment& g, int end) {
    return end == 0 ? End{g.x0, g.y0, g.a0, g.over0} : End{g.x1, g.y1, g.a1, g.over1};
}

bool SameEnd(const End& a, const End& b) {
    return a.x == b.x && a.y == b.y && a.a == b.a && (a.over != 0) == (b.over != 0);
}

uint64_t EndHash(const End& e) {
    const uint64_t at = HashCombine(EqualityBits(e.x), EqualityBits(e.y));
    return HashCombine(HashCombine(at, EqualityBits(e.a)), e.over != 0);
}

bool Near(double a, double b) { return std::fabs(a - b) <= kSameCorner * (1 + std::fabs(a)); }

// The same piece offered by the lines at both of its ends: the same ends to the bit, forward
// or reversed, and a corner and a size that agree to rounding (each line computes its own).
bool RepeatedPiece(const StrandSegment& a, const StrandSegment& b) {
    const End a0 = EndOf(a, 0), a1 = EndOf(a, 1), b0 = EndOf(b, 0), b1 = EndOf(b, 1);
    const bool ends = (SameEnd(a0, b0) && SameEnd(a1, b1)) || (SameEnd(a0, b1) && SameEnd(a1, b0));
    return ends && Near(a.cx, b.cx) && Near(a.cy, b.cy) && Near(a.frac, b.frac);
}

// Whether each piece of the table repeats an earlier one (index 0 unused).
std::vector<bool> RepeatedPieces(const StrandTable& strands) {
    std::vector<bool> repeated(size_t(std::max(0, strands.count)) + 1, false);
    std::vector<std::pair<uint64_t, int32_t>> keyed;
    keyed.reserve(size_t(std::max(0, strands.count)));
    for (int32_t i = 1; i <= strands.count; ++i) {
        const StrandSegment& g = strands.pieces[i];
        const uint64_t e0 = EndHash(EndOf(g, 0)), e1 = EndHash(EndOf(g, 1));
        keyed.push_back({HashCombine(std::min(e0, e1), std::max(e0, e1)), i});
    }
    std::sort(keyed.begin(), keyed.end());
    for (size_t from = 0; from < keyed.size();) {
        size_t to = from + 1;
        while (to < keyed.size() && keyed[to].first == keyed[from].first) ++to;
        for (size_t j = from + 1; j < to; ++j)
            for (size_t k = from; k < j; ++k)
                if (!repeated[size_t(keyed[k].second)] &&
                    RepeatedPiece(strands.pieces[keyed[k].second], strands.pieces[keyed[j].second])) {
                    repeated[size_t(keyed[j].second)] = true;
                    break;
                }
        from = to;
    }
    return repeated;
}

// ---------------------------------------------------------------------------------------------
// Crossings
//
// End e of piece i is number 2i + e. Ends at the same point with the same over flag belong to
// one strand passing one crossing; two of them that leave in opposite directions continue each
// other.
// ---------------------------------------------------------------------------------------------

constexpr int32_t kNone = -1;

struct Crossings {
    std::vector<int32_t> partner;    // the end that continues each end, or kNone
    std::vector<int32_t> overEnd;    // for an under end: an end of the strand passing over it
                                     // at its crossing, or kNone
};

bool Opposite(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), kTwoPi);
    return std::fabs(d - kPi) <= kOppositeAngles;
}

// An end of a piece by its place and over flag, in the order that groups the ends of one
// crossing point: its under ends, then its over ends, each by number.
struct PieceEndKey {
    uint64_t x, y;
    int over;
    int32_t end;
    bool operator<(const PieceEndKey& o) const {
        if (x != o.x) return x < o.x;
        if (y != o.y) return y < o.y;
        if (over != o.over) return over < o.over;
        return end < o.end;
    }
};

// The ends of every piece of the table, sorted (repeated pieces too: JoinSortedEnds skips them,
// so that this can be made while they are found).
std::vector<PieceEndKey> SortedEnds(const StrandTable& strands) {
    std::vector<PieceEndKey> keys;
    keys.reserve(2 * size_t(std::max(0, strands.count)));
    for (int32_t i = 1; i <= strands.count; ++i)
        for (int e = 0; e < 2; ++e) {
            const End end = EndOf(strands.pieces[i], e);
            keys.push_back({EqualityBits(end.x), EqualityBits(end.y), end.over != 0 ? 1 : 0, 2 * i + e});
        }
    std::sort(keys.begin(), keys.end());
    return keys;
}

Crossings JoinSortedEnds(const StrandTable& strands, std::vector<PieceEndKey> keys,
                         const std::vector<bool>& repeated) {
    const size_t ends = 2 * (size_t(std::max(0, strands.count)) + 1);
    Crossings c;
    c.partner.assign(ends, kNone);
    c.overEnd.assign(ends, kNone);
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [&](const PieceEndKey& k) { return repeated[size_t(k.end / 2)]; }),
               keys.end());
    auto angleOf = [&](int32_t end) { return EndOf(strands.pieces[end / 2], end % 2).a; };
    for (size_t from = 0; from < keys.size();) {
        // One crossing point: its under ends, then its over ends.
        size_t to = from + 1;
        while (to < keys.size() && keys[to].x == keys[from].x && keys[to].y == keys[from].y) ++to;
        int32_t over = kNone;
        for (size_t k = from; k < to; ++k)
            if (keys[k].over) {
                over = keys[k].end;
                break;
            }
        for (size_t k = from; k < to; ++k) {
            const int32_t u = keys[k].end;
            if (!keys[k].over) c.overEnd[size_t(u)] = over;
            if (c.partner[size_t(u)] != kNone) continue;
            // The closest to opposite among the ends left of the same strand.
            int32_t best = kNone;
            double bestError = kOppositeAngles;
            for (size_t j = k + 1; j < to && keys[j].over == keys[k].over; ++j) {
                const int32_t v = keys[j].end;
                if (c.partner[size_t(v)] != kNone || !Opposite(angleOf(u), angleOf(v))) continue;
                const double error =
                    std::fabs(std::fmod(std::fabs(angleOf(u) - angleOf(v)), kTwoPi) - kPi);
                if (best == kNone || error < bestError) {
                    best = v;
                    bestError = error;
                }
            }
            if (best != kNone) {
                c.partner[size_t(u)] = best;
                c.partner[size_t(best)] = u;
            }
        }
        from = to;
    }
    return c;
}

Crossings JoinAtCrossings(const StrandTable& strands, const std::vector<bool>& repeated) {
    return JoinSortedEnds(strands, SortedEnds(strands), repeated);
}

std::vector<KnotStrand> Trace(const StrandTable& strands, const std::vector<bool>& repeated,
                              const Crossings& crossings) {
    std::vector<KnotStrand> out;
    std::vector<bool> taken(repeated);
    for (int32_t first = 1; first <= strands.count; ++first) {
        if (taken[size_t(first)]) continue;
        taken[size_t(first)] = true;
        KnotStrand strand;
        strand.steps.push_back({first, false});
        // Forwards from the end of the first piece, until the strand comes back to the first
        // piece's start or stops at an end that nothing continues.
        int32_t leaving = 2 * first + 1;
        for (;;) {
            const int32_t next = crossings.partner[size_t(leaving)];
            if (next == kNone) break;
            if (next == 2 * first) {
                strand.closed = true;
                break;
            }
            const int32_t piece = next / 2;
            if (taken[size_t(piece)]) break;   // cannot happen with pairs; stops a bad loop
            taken[size_t(piece)] = true;
            strand.steps.push_back({piece, next % 2 == 1});
            leaving = next ^ 1;
        }
        if (!strand.closed) {
            // Backwards from the start of the first piece: the strand is open at both ends.
            std::vector<StrandStep> before;
            int32_t arriving = 2 * first;
            for (;;) {
                const int32_t previous = crossings.partner[size_t(arriving)];
                if (previous == kNone) break;
                const int32_t piece = previous / 2;
                if (taken[size_t(piece)]) break;
                taken[size_t(piece)] = true;
                before.push_back({piece, previous % 2 == 0});
                arriving = previous ^ 1;
            }
            std::reverse(before.begin(), before.end());
            strand.steps.insert(strand.steps.begin(), before.begin(), before.end());
        }
        out.push_back(std::move(strand));
    }
    return out;
}

}  // namespace

std::vector<KnotStrand> TraceStrands(const StrandTable& strands) {
    const std::vector<bool> repeated = RepeatedPieces(strands);
    return Trace(strands, repeated, JoinAtCrossings(strands, repeated));
}

// ---------------------------------------------------------------------------------------------
// Curves
// ---------------------------------------------------------------------------------------------

namespace {

PicturePoint P(Vec2 v) { return {v.x, v.y}; }
PicturePoint Lerp(PicturePoint a, PicturePoint b, double t) {
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

}  // namespace

int PieceCubics(const StrandSegment& g, const RenderFrame& frame, PicturePoint out[7]) {
    const Vec2 p0 = FramePixel(frame, g.x0, g.y0), c = FramePixel(frame, g.cx, g.cy);
    const Vec2 p1 = FramePixel(frame, g.x1, g.y1);
    const CurvePrep prep = PrepareSegmentCurve(p0.x, p0.y, g.a0, c.x, c.y, p1.x, p1.y, g.a1, g.frac);
    const PicturePoint direct[4] = {P(prep.P0), P(prep.Q0), P(prep.Q1), P(prep.P1)};
    if (prep.f == 0) {
        std::copy(direct, direct + 4, out);
        return 1;
    }
    // On each half, steps 0..H and H..N, the direct cubic cut at its middle and the cubic
    // through the corner share their parameter, so the painter's blend of the two by f is the
    // cubic of the blended control points.
    const PicturePoint a = Lerp(direct[0], direct[1], 0.5), b = Lerp(direct[1], direct[2], 0.5);
    const PicturePoint e = Lerp(direct[2], direct[3], 0.5);
    const PicturePoint ab = Lerp(a, b, 0.5), be = Lerp(b, e, 0.5), middle = Lerp(ab, be, 0.5);
    const PicturePoint halves[7] = {direct[0], a, ab, middle, be, e, direct[3]};
    const PicturePoint corner[7] = {P(prep.P0), P(prep.QA0), P(prep.QA1), P(prep.C),
                                    P(prep.QB0), P(prep.QB1), P(prep.P1)};
    for (int i = 0; i < 7; ++i) out[i] = Lerp(halves[i], corner[i], prep.f);
    return 2;
}

// ---------------------------------------------------------------------------------------------
// Band outlines
//
// A run of band becomes the closed outline of its band: the centre line sampled finely, each
// side moved out by half the band and half the outline stroke, an arc round the outside of
// each point where the centre line turns sharply (the point of a loop), the loops that the
// inside of a tight turn makes cut away, and each end that lies under a crossing cut where both
// sides leave the zone of the band passing over, widened by the gap: the cut follows that
// band's edge, as a hand-drawn knot's does. The sides are then thinned to the points that
// matter (Douglas–Peucker).
// ---------------------------------------------------------------------------------------------

namespace {

// Pixels of a picture: no care for overflow is needed, and std::hypot's would cost a sixth of
// the whole.
double Dist(PicturePoint a, PicturePoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

double CubicLength(const PicturePoint* c) {
    double length = 0;
    PicturePoint previous = c[0];
    for (int k = 1; k <= kLengthSteps; ++k) {
        const PicturePoint p = CubicAt(c, double(k) / kLengthSteps);
        length += Dist(previous, p);
        previous = p;
    }
    return length;
}

// The cubic's point after `length` pixels from its start, as a parameter (along the chords
// CubicLength measures with).
double ParameterAt(const PicturePoint* c, double length) {
    double along = 0;
    PicturePoint previous = c[0];
    for (int k = 1; k <= kLengthSteps; ++k) {
        const PicturePoint p = CubicAt(c, double(k) / kLengthSteps);
        const double chord = Dist(previous, p);
        if (along + chord >= length && chord > 0)
            return (k - 1 + (length - along) / chord) / kLengthSteps;
        along += chord;
        previous = p;
    }
    return 1;
}

// Cuts a cubic in two at parameter t (de Casteljau).
void SplitCubic(const PicturePoint* c, double t, PicturePoint before[4], PicturePoint after[4]) {
    const PicturePoint a = Lerp(c[0], c[1], t), b = Lerp(c[1], c[2], t), e = Lerp(c[2], c[3], t);
    const PicturePoint ab = Lerp(a, b, t), be = Lerp(b, e, t), m = Lerp(ab, be, t);
    before[0] = c[0], before[1] = a, before[2] = ab, before[3] = m;
    after[0] = m, after[1] = be, after[2] = e, after[3] = c[3];
}

// The unit direction of a cubic at its start (at its end when `atEnd`), looking past control
// points that sit on the end; (0, 0) for a cubic that is a point.
PicturePoint EndDirection(const PicturePoint* c, bool atEnd) {
    for (int k = 1; k <= 3; ++k) {
        const PicturePoint d = atEnd ? PicturePoint{c[3].x - c[3 - k].x, c[3].y - c[3 - k].y}
                                     : PicturePoint{c[k].x - c[0].x, c[k].y - c[0].y};
        const double size = std::sqrt(d.x * d.x + d.y * d.y);
        if (size > 1e-9) return {d.x / size, d.y / size};
    }
    return {0, 0};
}

}  // namespace

void RoundCorners(std::vector<PicturePoint>& run, double width) {
    if (run.size() < 7 || !(width > 0) || !std::isfinite(width)) return;
    // Joints that turn less than this are left as they are (about a degree).
    constexpr double kLeastTurn = 0.02;
    // A cubic keeps at least this share of its length on each side of a turn.
    constexpr double kLongestCut = 0.45;
    std::vector<PicturePoint> out;
    out.reserve(run.size() + 6);
    out.push_back(run[0]);
    PicturePoint current[4] = {run[0], run[1], run[2], run[3]};
    for (size_t i = 3; i + 3 < run.size(); i += 3) {
        PicturePoint next[4] = {run[i], run[i + 1], run[i + 2], run[i + 3]};
        const PicturePoint in = EndDirection(current, true), leave = EndDirection(next, false);
        const double turn = std::atan2(std::fabs(in.x * leave.y - in.y * leave.x),
                                       in.x * leave.x + in.y * leave.y);
        const bool flat = (in.x == 0 && in.y == 0) || (leave.x == 0 && leave.y == 0);
        if (!flat && turn > kLeastTurn) {
            // Cut both legs where they lie `width` apart (a leg's length at most), then join
            // them by a cubic that leaves and arrives along them and passes the corner point
            // at its middle: the strand goes round the corner instead of into it.
            const double opening = std::max(kPi - turn, 1e-3);
            const double lengthIn = CubicLength(current), lengthOut = CubicLength(next);
            const double reach = std::min({width / 2 / std::sin(opening / 2), 4 * width,
                                           kLongestCut * lengthIn, kLongestCut * lengthOut});
            if (reach > 1e-6 && std::isfinite(reach)) {
                PicturePoint kept[4], dropped[4];
                SplitCubic(current, ParameterAt(current, lengthIn - reach), kept, dropped);
                const PicturePoint a = kept[3], ua = EndDirection(dropped, false);
                SplitCubic(next, ParameterAt(next, reach), dropped, next);
                const PicturePoint b = next[0], ub = EndDirection(next, false);
                const PicturePoint corner = run[i];
                const PicturePoint middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
                const PicturePoint v{ua.x - ub.x, ua.y - ub.y};
                const double v2 = v.x * v.x + v.y * v.y, chord = Dist(a, b);
                // The handle length that puts the joining cubic's middle nearest the corner.
                double handle = v2 > 1e-12 ? 8.0 / 3.0 *
                                                 ((corner.x - middle.x) * v.x + (corner.y - middle.y) * v.y) / v2
                                           : chord / 3;
                handle = std::clamp(handle, 0.1 * reach, 3 * reach);
                out.insert(out.end(), kept + 1, kept + 4);
                out.push_back({a.x + handle * ua.x, a.y + handle * ua.y});
                out.push_back({b.x - handle * ub.x, b.y - handle * ub.y});
                out.push_back(b);
                std::copy(next, next + 4, current);
                continue;
            }
        }
        out.insert(out.end(), current + 1, current + 4);
        std::copy(next, next + 4, current);
    }
    out.insert(out.end(), current + 1, current + 4);
    run.swap(out);
}

double RoundTipWidth(double bandWidth, double outlineWidth) { return 3 * (bandWidth + outlineWidth); }

namespace {

// A point of the centre line and the unit normal (−dy, dx) of its direction (dx, dy): the side
// called left lies along the normal, the right one against it.
struct Sample {
    PicturePoint point, normal;
};

// The centre line of a run (1 + 3n points) about every `step` pixels, into `out`. Where two
// cubics meet at an angle, their common point comes twice, with each one's normal.
void SampleCentre(const std::vector<PicturePoint>& run, double step, std::vector<Sample>& out) {
    out.clear();
    for (size_t i = 0; i + 3 < run.size(); i += 3) {
        const PicturePoint* c = &run[i];
        const double length = CubicLength(c);
        const int n = std::isfinite(length) ? std::clamp(int(std::ceil(length / step)), 2, 4096) : 2;
        for (int k = 0; k <= n; ++k) {
            const double t = double(k) / n;
            PicturePoint d = CubicDirection(c, t);
            double size = std::sqrt(d.x * d.x + d.y * d.y);
            if (!(size > 1e-9 * (1 + length))) {
                // A control point on the end: the direction of the curve nearby.
                const PicturePoint a = CubicAt(c, std::max(0.0, t - 1e-3));
                const PicturePoint b = CubicAt(c, std::min(1.0, t + 1e-3));
                d = {b.x - a.x, b.y - a.y};
                size = std::sqrt(d.x * d.x + d.y * d.y);
            }
            Sample s{CubicAt(c, t), {0, 1}};
            if (size > 0) s.normal = {-d.y / size, d.x / size};
            else if (!out.empty()) s.normal = out.back().normal;
            // The start of a cubic repeats the end of the one before: kept only with a new normal.
            if (k == 0 && !out.empty() && Dist(out.back().normal, s.normal) < 1e-3) continue;
            out.push_back(s);
        }
    }
}

// One side of the band: the samples moved by `offset` along their normals (negative: the right
// side), with an arc round each point where the normal turns. `turnsBack` tells whether any
// part of the side runs against the centre line (inside a turn tighter than the offset, or
// inside a sharp corner): only then can it make loops. Into `side`.
void SideOf(const std::vector<Sample>& centre, double offset, bool& turnsBack,
            std::vector<PicturePoint>& side) {
    constexpr double kArcStep = kPi / 12;
    side.clear();
    side.reserve(centre.size() + 8);
    turnsBack = false;
    auto add = [&](PicturePoint p, const Sample& s) {
        // The centre line's direction here is the normal turned back a quarter turn.
        if (!side.empty() && (p.x - side.back().x) * s.normal.y - (p.y - side.back().y) * s.normal.x < 0)
            turnsBack = true;
        side.push_back(p);
    };
    for (size_t i = 0; i < centre.size(); ++i) {
        const Sample& s = centre[i];
        if (i > 0 && centre[i - 1].point.x == s.point.x && centre[i - 1].point.y == s.point.y) {
            const double from = std::atan2(centre[i - 1].normal.y, centre[i - 1].normal.x);
            const double sweep = std::remainder(std::atan2(s.normal.y, s.normal.x) - from, kTwoPi);
            const int steps = int(std::ceil(std::fabs(sweep) / kArcStep));
            for (int k = 1; k < steps; ++k) {
                const double a = from + sweep * k / steps;
                add({s.point.x + offset * std::cos(a), s.point.y + offset * std::sin(a)}, s);
            }
        }
        add({s.point.x + offset * s.normal.x, s.point.y + offset * s.normal.y}, s);
    }
}

double Cross(PicturePoint o, PicturePoint a, PicturePoint b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Where segments ab and cd cross each other strictly, if they do.
bool Crossing(PicturePoint a, PicturePoint b, PicturePoint c, PicturePoint d, PicturePoint& at) {
    const double d1 = Cross(c, d, a), d2 = Cross(c, d, b);
    const double d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    if (!((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0))) return false;
    if (!((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return false;
    at = Lerp(a, b, d1 / (d1 - d2));
    return true;
}

// Cuts out the loops a side makes where the band turns tighter than its half width (inside a
// sharp turn the moved line runs back over itself): where a segment crosses a later one no
// farther on along the side than `reach`, the side goes from the one to the other through the
// crossing. A loop of the strand itself is far longer, and stays. `along` and `kept` are room
// for the work.
void RemoveLoops(std::vector<PicturePoint>& side, double reach, std::vector<double>& along,
                 std::vector<PicturePoint>& kept) {
    if (side.size() < 4) return;
    along.assign(side.size(), 0);
    for (size_t i = 1; i < side.size(); ++i) along[i] = along[i - 1] + Dist(side[i - 1], side[i]);
    kept.clear();
    kept.reserve(side.size());
    kept.push_back(side[0]);
    PicturePoint from = side[0];   // the start of the current segment, which ends at side[i + 1]
    for (size_t i = 0; i + 1 < side.size();) {
        size_t last = 0;
        PicturePoint at, found;
        for (size_t j = i + 2; j + 1 < side.size() && along[j] - along[i + 1] <= reach; ++j)
            if (Crossing(from, side[i + 1], side[j], side[j + 1], at)) {
                last = j;
                found = at;
            }
        if (last == 0) {
            kept.push_back(side[i + 1]);
            from = side[i + 1];
            ++i;
        } else {
            kept.push_back(found);
            from = found;
            i = last;
        }
    }
    side.swap(kept);
}

// The square of the distance from p to segment ab.
double PointSegment2(PicturePoint p, PicturePoint a, PicturePoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
    const double ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
    return ex * ex + ey * ey;
}

double PointSegment(PicturePoint p, PicturePoint a, PicturePoint b) {
    return std::sqrt(PointSegment2(p, a, b));
}

// Whether p lies at least `distance` away from every segment of a polyline.
bool Clear(PicturePoint p, const std::vector<PicturePoint>& line, double distance) {
    const double d2 = distance * distance;
    for (size_t i = 0; i + 1 < line.size(); ++i)
        if (PointSegment2(p, line[i], line[i + 1]) < d2) return false;
    return true;
}

// The cubics of every piece of a table in pixels (PieceCubics), made once: a piece's curve is
// wanted for its own run and again for the runs that pass under it.
struct PieceCurves {
    std::vector<PicturePoint> points;   // 7 a piece, from piece 1
    std::vector<uint8_t> cubics;        // 1 or 2 a piece
    explicit PieceCurves(const StrandTable& strands)
        : points(7 * (size_t(std::max(0, strands.count)) + 1)),
          cubics(size_t(std::max(0, strands.count)) + 1, 0) {}
    // Makes the curves of pieces from..to − 1 (each range by one thread only).
    void Make(const StrandTable& strands, const RenderFrame& frame, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            cubics[i] = uint8_t(PieceCubics(strands.pieces[i], frame, &points[7 * i]));
    }
    const PicturePoint* Of(int32_t piece) const { return &points[7 * size_t(piece)]; }
};

// The centre line of the strand passing over a crossing, near it: the curve of each of its two
// pieces next to the crossing, as a polyline through the crossing, into `line`.
void OverLine(const PieceCurves& curves, const Crossings& crossings, int32_t overEnd,
              std::vector<PicturePoint>& line) {
    constexpr int kSteps = 12;
    line.clear();
    line.reserve(2 * kSteps + 1);
    for (int32_t end : {overEnd, crossings.partner[size_t(overEnd)]}) {
        if (end == kNone) continue;
        const PicturePoint* points = curves.Of(end / 2);
        const int cubics = curves.cubics[size_t(end / 2)];
        PicturePoint near[4];
        if (end % 2 == 0) std::copy(points, points + 4, near);
        else std::reverse_copy(points + 3 * (cubics - 1), points + 3 * cubics + 1, near);
        PicturePoint half[kSteps + 1];
        for (int k = 0; k <= kSteps; ++k) half[k] = CubicAt(near, double(k) / kSteps);
        if (line.empty()) line.assign(std::rbegin(half), std::rend(half));
        else line.insert(line.end(), half + 1, half + kSteps + 1);
    }
}

// Cuts the start of a side where it first gets `clearance` away from the line passing over, at
// most `longest` along it.
void CutStart(std::vector<PicturePoint>& side, const std::vector<PicturePoint>& over,
              double clearance, double longest) {
    if (side.size() < 2 || over.size() < 2) return;
    auto clear = [&](PicturePoint p) { return Clear(p, over, clearance); };
    double along = 0;
    size_t i = 0;
    while (i + 1 < side.size() && !clear(side[i]) && along + Dist(side[i], side[i + 1]) <= longest) {
        along += Dist(side[i], side[i + 1]);
        ++i;
    }
    if (i == 0) return;
    PicturePoint cut = side[i];
    if (clear(side[i])) {
        // Between the last point inside and the first outside: where the side leaves the zone.
        double lo = 0, hi = 1;
        for (int k = 0; k < 16; ++k) {
            const double mid = (lo + hi) / 2;
            (clear(Lerp(side[i - 1], side[i], mid)) ? hi : lo) = mid;
        }
        cut = Lerp(side[i - 1], side[i], hi);
        --i;
    }
    side.erase(side.begin(), side.begin() + long(i));
    side[0] = cut;
}

// Room for thinning, kept from one polyline to the next.
struct ThinRoom {
    std::vector<uint8_t> keep;
    std::vector<std::pair<size_t, size_t>> spans;
};

// Keeps the points of a polyline without which it would move more than `tolerance`.
void Thin(std::vector<PicturePoint>& line, double tolerance, ThinRoom& room) {
    if (line.size() < 3) return;
    std::vector<uint8_t>& keep = room.keep;
    keep.assign(line.size(), 0);
    keep.front() = keep.back() = 1;
    std::vector<std::pair<size_t, size_t>>& spans = room.spans;
    spans.assign(1, {0, line.size() - 1});
    while (!spans.empty()) {
        const auto [a, b] = spans.back();
        spans.pop_back();
        double farthest = -1;
        size_t at = a;
        for (size_t k = a + 1; k < b; ++k) {
            const double d = PointSegment(line[k], line[a], line[b]);
            if (d > farthest) {
                farthest = d;
                at = k;
            }
        }
        if (farthest > tolerance) {
            keep[at] = 1;
            spans.push_back({a, at});
            spans.push_back({at, b});
        }
    }
    size_t n = 0;
    for (size_t k = 0; k < line.size(); ++k)
        if (keep[k]) line[n++] = line[k];
    line.resize(n);
}

// The cut across a band from `from` to `to` (both `clearance` from the line passing over), into
// `edge`: the straight line between them pushed out to `clearance` wherever it comes nearer,
// thinned, its ends `from` and `to`. Empty without a line passing over: the end is flat.
void CutEdge(PicturePoint from, PicturePoint to, const std::vector<PicturePoint>& over,
             double clearance, std::vector<PicturePoint>& edge, ThinRoom& room) {
    edge.clear();
    if (over.size() < 2) return;
    const int steps = std::clamp(int(std::ceil(Dist(from, to) / 2)), 2, 32);
    edge.push_back(from);
    for (int k = 1; k < steps; ++k) {
        PicturePoint p = Lerp(from, to, double(k) / steps);
        // The nearest point of the line, and out from it.
        double best = std::numeric_limits<double>::infinity();
        PicturePoint nearest = p;
        for (size_t i = 0; i + 1 < over.size(); ++i) {
            const PicturePoint a = over[i], b = over[i + 1];
            const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
            const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
            const PicturePoint q{a.x + t * dx, a.y + t * dy};
            const double d = Dist(p, q);
            if (d < best) {
                best = d;
                nearest = q;
            }
        }
        if (best < clearance && best > 0)
            p = Lerp(nearest, p, clearance / best);
        edge.push_back(p);
    }
    edge.push_back(to);
    Thin(edge, kThinning, room);
}

double SideLength(const std::vector<PicturePoint>& side) {
    double length = 0;
    for (size_t i = 1; i < side.size(); ++i) length += Dist(side[i - 1], side[i]);
    return length;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The picture
// ---------------------------------------------------------------------------------------------

namespace {

// One run of band: `count` steps from steps[from] (wrapping round a closed strand), and whether
// it closes on itself without passing under anything.
struct Run {
    size_t from = 0, count = 0;
    bool closed = false;
};

// Whether the join after a step of a strand lies under a crossing.
bool UnderJoin(const StrandTable& strands, const StrandStep& step) {
    const StrandSegment& g = strands.pieces[step.piece];
    return (step.reversed ? g.over0 : g.over1) == 0;
}

std::vector<Run> RunsOf(const StrandTable& strands, const KnotStrand& strand) {
    std::vector<Run> runs;
    const size_t n = strand.steps.size();
    if (n == 0) return runs;
    if (!strand.closed) {
        size_t from = 0;
        for (size_t k = 0; k < n; ++k)
            if (k + 1 == n || UnderJoin(strands, strand.steps[k])) {
                runs.push_back({from, k + 1 - from, false});
                from = k + 1;
            }
        return runs;
    }
    size_t firstCut = n;
    for (size_t k = 0; k < n; ++k)
        if (UnderJoin(strands, strand.steps[k])) {
            firstCut = k;
            break;
        }
    if (firstCut == n) {
        runs.push_back({0, n, true});   // a loop that never passes under
        return runs;
    }
    size_t from = (firstCut + 1) % n, count = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t k = (firstCut + 1 + i) % n;
        ++count;
        if (UnderJoin(strands, strand.steps[k])) {
            runs.push_back({from, count, false});
            from = (k + 1) % n;
            count = 0;
        }
    }
    return runs;
}

// Whether an outline may show in the picture, its stroke `reach` wide.
bool MayShow(const PicturePoint* points, size_t count, double reach, const RenderFrame& frame) {
    if (count == 0) return false;
    double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (size_t i = 0; i < count; ++i) {
        const PicturePoint& p = points[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return !(maxX + reach < 0 || minX - reach > frame.width || maxY + reach < 0 ||
             minY - reach > frame.height);
}

}  // namespace

namespace {

// A run of band to outline, with its strand and its colour.
struct RunToOutline {
    uint32_t strand = 0;
    Colour colour = 0;
    Run run;
};

// What the outlines of a stretch of runs add to the picture: their points, and their paths with
// `first` counted in these points.
struct RibbonPart {
    std::vector<PicturePoint> points;
    std::vector<RibbonPath> paths;
};

// What every run's outline needs, read by both threads, and the widths drawn from the style.
struct OutlineWork {
    const StrandTable& strands;
    const RenderFrame& frame;
    const RibbonStyle& style;
    const Crossings& crossings;
    const PieceCurves& curves;
    const std::vector<KnotStrand>& knot;
    double w, o;
    double offset, clearance, step, reach;
};

// Room for the outline of a run, kept from one run to the next by each thread.
struct OutlineRoom {
    std::vector<PicturePoint> run;          // the centre line's cubics
    std::vector<Sample> centre;
    std::vector<PicturePoint> left, right;
    std::vector<PicturePoint> overLines[2];   // at the start and at the end, when cut
    std::vector<PicturePoint> startEdge, endEdge;
    std::vector<double> along;
    std::vector<PicturePoint> kept;
    ThinRoom thin;
};

// The closed outline of one run, added to `part` unless it lies wholly beside the picture.
void OutlineRun(const OutlineWork& k, const RunToOutline& todo, OutlineRoom& room,
                RibbonPart& part) {
    const StrandTable& strands = k.strands;
    const KnotStrand& strand = k.knot[todo.strand];
    const Run& r = todo.run;
    const double w = k.w, o = k.o, offset = k.offset;
    std::vector<PicturePoint>& run = room.run;
    run.clear();
    for (size_t i = 0; i < r.count; ++i) {
        const StrandStep& step = strand.steps[(r.from + i) % strand.steps.size()];
        PicturePoint points[7];
        const int cubics = k.curves.cubics[size_t(step.piece)];
        std::copy(k.curves.Of(step.piece), k.curves.Of(step.piece) + 7, points);
        if (step.reversed) std::reverse(points, points + 1 + 3 * cubics);
        run.insert(run.end(), points + (run.empty() ? 0 : 1), points + 1 + 3 * cubics);
    }
    if (k.style.tips == TipShape::Round) RoundCorners(run, RoundTipWidth(w, o));
    // A run whose curves lie wholly beside the picture is not worth its outline.
    if (!MayShow(run.data(), run.size(), offset + o, k.frame)) return;
    std::vector<PicturePoint>* overLines = room.overLines;
    overLines[0].clear();
    overLines[1].clear();
    SampleCentre(run, k.step, room.centre);
    bool leftTurnsBack, rightTurnsBack;
    std::vector<PicturePoint>& left = room.left;
    std::vector<PicturePoint>& right = room.right;
    SideOf(room.centre, offset, leftTurnsBack, left);
    SideOf(room.centre, -offset, rightTurnsBack, right);
    if (leftTurnsBack) RemoveLoops(left, k.reach, room.along, room.kept);
    if (rightTurnsBack) RemoveLoops(right, k.reach, room.along, room.kept);
    if (!r.closed) {
        // The ends under a crossing stop along the edge of the band that passes over.
        const StrandStep& first = strand.steps[r.from];
        const StrandStep& last = strand.steps[(r.from + r.count - 1) % strand.steps.size()];
        const int32_t ends[2] = {2 * first.piece + (first.reversed ? 1 : 0),
                                 2 * last.piece + (last.reversed ? 0 : 1)};
        const double longest[2] = {SideLength(left) * kLongestTrimShare,
                                   SideLength(right) * kLongestTrimShare};
        for (int e = 0; e < 2; ++e) {
            const int32_t end = ends[e];
            const int32_t over = k.crossings.overEnd[size_t(end)];
            if (EndOf(strands.pieces[end / 2], end % 2).over != 0 || over == kNone) continue;
            OverLine(k.curves, k.crossings, over, overLines[e]);
            for (int side = 0; side < 2; ++side) {
                std::vector<PicturePoint>& points = side == 0 ? left : right;
                if (e == 1) std::reverse(points.begin(), points.end());
                CutStart(points, overLines[e], k.clearance, longest[side]);
                if (e == 1) std::reverse(points.begin(), points.end());
            }
        }
    }
    Thin(left, kThinning, room.thin);
    Thin(right, kThinning, room.thin);
    // The cut ends, from side to side along the band above (a straight line across would come
    // nearer to it where it curves); a flat end when not cut. Their points between the sides
    // go into the outline.
    std::vector<PicturePoint>& startEdge = room.startEdge;
    std::vector<PicturePoint>& endEdge = room.endEdge;
    startEdge.clear();
    endEdge.clear();
    if (!r.closed) {
        CutEdge(right.front(), left.front(), overLines[0], k.clearance, startEdge, room.thin);
        CutEdge(left.back(), right.back(), overLines[1], k.clearance, endEdge, room.thin);
    }
    auto between = [](const std::vector<PicturePoint>& edge) {
        return edge.size() < 2 ? std::make_pair(edge.end(), edge.end())
                               : std::make_pair(edge.begin() + 1, edge.end() - 1);
    };
    std::vector<PicturePoint>& out = part.points;
    RibbonPath path;
    path.first = uint32_t(out.size());
    path.band = todo.colour;
    if (r.closed) {
        // A ring: its two sides, the inner one the other way round.
        left.pop_back();
        right.pop_back();
        out.insert(out.end(), left.begin(), left.end());
        out.insert(out.end(), right.rbegin(), right.rend());
        path.count = uint32_t(left.size());
        path.holeCount = uint32_t(right.size());
    } else {
        // Starting in the middle of a side rather than at a corner: a stroke that is not closed
        // at its start (as an SVG reader may leave it) meets itself where the side runs
        // straight.
        const size_t middle = left.size() / 2;
        const auto endBetween = between(endEdge), startBetween = between(startEdge);
        out.insert(out.end(), left.begin() + long(middle), left.end());
        out.insert(out.end(), endBetween.first, endBetween.second);
        out.insert(out.end(), right.rbegin(), right.rend());
        out.insert(out.end(), startBetween.first, startBetween.second);
        out.insert(out.end(), left.begin(), left.begin() + long(middle));
        path.count = uint32_t(out.size() - path.first);
    }
    const size_t total = path.count + path.holeCount;
    if (!MayShow(&out[path.first], total, o, k.frame)) {
        out.resize(path.first);
        return;
    }
    part.paths.push_back(path);
}

// Runs outlined between two stop checks (and the share of the work a thread takes at a time).
constexpr size_t kRunsBetweenChecks = 256;
// Runs from which a second thread pays for itself (starting it costs about as much as a few
// runs; below this, a picture takes a few milliseconds anyway).
constexpr size_t kRunsForTwoThreads = 1024;

}  // namespace

RibbonPicture BuildRibbon(const StrandTable& strands, const RenderFrame& frame,
                          const RibbonStyle& style) {
    RibbonPicture picture;
    BuildRibbon(strands, frame, style, RenderControl{}, picture);
    return picture;
}

bool BuildRibbon(const StrandTable& strands, const RenderFrame& frame, const RibbonStyle& style,
                 const RenderControl& control, RibbonPicture& picture, int threads) {
    picture = RibbonPicture{};
    picture.width = frame.width;
    picture.height = frame.height;
    picture.bandWidth =
        style.bandWidth > 0 ? style.bandWidth : AutomaticBandWidth(strands, frame);
    picture.outlineWidth = style.outlineWidth >= 0 ? style.outlineWidth
                                                   : AutomaticOutlineWidth(picture.bandWidth);
    picture.outline = style.outline;
    picture.background = style.background;
    picture.transparent = style.transparent;
    const double w = picture.bandWidth, o = picture.outlineWidth;
    // The outline's stroke is centred on the path: the path runs half a stroke outside the band.
    const double offset = w / 2 + o / 2;
    // A cut side keeps its stroke's outer edge the gap away from the outer edge of the band
    // passing over.
    const double clearance = (w / 2 + o) + RibbonGap(w, o) + o / 2;
    const double step = std::clamp(offset / 2, kFinestStep, kCoarsestStep);
    const double reach = 8 * offset + 4 * step;

    const size_t pieces = size_t(std::max(0, strands.count));
    const bool two = threads >= 2 || (threads == 0 && pieces / 2 >= kRunsForTwoThreads &&
                                      std::thread::hardware_concurrency() >= 2);
    // The second thread never asks the stop check: it looks at `stop`, which the calling thread
    // sets when the check says no, and the calling thread waits for it before returning.
    std::atomic<bool> stop{false};
    std::thread helper;
    auto finish = [&](bool going) {
        if (!going) stop.store(true, std::memory_order_relaxed);
        if (helper.joinable()) helper.join();
        return going;
    };
    // Has the second thread do `work`; false when there is none (the caller does it then).
    auto handOver = [&](const auto& work) {
        if (!two) return false;
        try {
            helper = std::thread(work);
            return true;
        } catch (const std::system_error&) {
            return false;
        }
    };

    // The curves of the pieces are made in blocks, each by whichever thread takes it first.
    PieceCurves curves(strands);
    constexpr size_t kPiecesInBlock = 4096;
    const size_t blocks = pieces / kPiecesInBlock + 1;   // piece 0 unused
    std::atomic<size_t> nextBlock{0};
    // Makes blocks until none is left, the build is stopped, or `until` turns true.
    auto makeCurves = [&](const std::atomic<bool>* until) {
        while (!stop.load(std::memory_order_relaxed) &&
               !(until != nullptr && until->load(std::memory_order_acquire))) {
            const size_t block = nextBlock.fetch_add(1);
            if (block >= blocks) return;
            curves.Make(strands, frame, std::max<size_t>(1, block * kPiecesInBlock),
                        std::min(pieces + 1, (block + 1) * kPiecesInBlock));
        }
    };
    // With a second thread: the ends of the pieces sorted there, then curves, while the calling
    // thread finds the repeated pieces, makes curves until the ends are sorted, joins them,
    // follows the strands and makes the curves left. The stop check between the steps that see
    // every piece. The sorting goes to the first thread free for it: a second thread that has
    // not started by then (a busy machine) leaves it to the calling thread.
    std::vector<PieceEndKey> keys;
    std::atomic<bool> sortTaken{false}, keysSorted{false};
    auto sortEnds = [&] {
        if (sortTaken.exchange(true)) return false;
        keys = SortedEnds(strands);
        keysSorted.store(true, std::memory_order_release);
        keysSorted.notify_one();
        return true;
    };
    const bool keysThere = handOver([&] {
        sortEnds();
        makeCurves(nullptr);
    });
    const std::vector<bool> repeated = RepeatedPieces(strands);
    if (!KeepGoing(control)) return finish(false);
    if (keysThere) makeCurves(&keysSorted);
    if (!sortEnds()) keysSorted.wait(false, std::memory_order_acquire);
    const Crossings crossings = JoinSortedEnds(strands, std::move(keys), repeated);
    if (!KeepGoing(control)) return finish(false);
    const std::vector<KnotStrand> knot = Trace(strands, repeated, crossings);
    if (!KeepGoing(control)) return finish(false);
    std::vector<RunToOutline> runs;
    runs.reserve(pieces / 2 + 1);
    for (size_t s = 0; s < knot.size(); ++s) {
        const KnotStrand& strand = knot[s];
        // A cord the user coloured keeps its colour; the others take the style's.
        const uint32_t own = strands.colours != nullptr && !strand.steps.empty()
                                 ? strands.colours[strand.steps.front().piece]
                                 : 0;
        const Colour colour = own != 0 ? Colour(own & 0xffffff)
                              : style.strandColours ? kStrandPalette[s % kStrandPaletteSize]
                                                    : style.band;
        for (const Run& r : RunsOf(strands, strand)) runs.push_back({uint32_t(s), colour, r});
    }
    makeCurves(nullptr);
    if (helper.joinable()) helper.join();

    // The runs in stretches of kRunsBetweenChecks, each thread taking the next stretch left
    // when it is done with one; each stretch's outlines kept apart, then joined in order: the
    // picture is the same whatever thread outlined what.
    const OutlineWork work{strands, frame, style, crossings, curves, knot,
                           w,       o,     offset, clearance, step, reach};
    const size_t stretches = (runs.size() + kRunsBetweenChecks - 1) / kRunsBetweenChecks;
    std::vector<RibbonPart> parts(stretches);
    std::vector<std::atomic<bool>> outlined(stretches);   // parts[i] is complete
    std::atomic<size_t> next{0}, runsDone{0};
    auto outline = [&](size_t stretch, OutlineRoom& room) {
        const size_t from = stretch * kRunsBetweenChecks;
        const size_t to = std::min(runs.size(), from + kRunsBetweenChecks);
        for (size_t i = from; i < to; ++i) OutlineRun(work, runs[i], room, parts[stretch]);
        runsDone.fetch_add(to - from, std::memory_order_relaxed);
        outlined[stretch].store(true, std::memory_order_release);
    };
    // The calling thread joins the stretches to the picture in order as soon as they are
    // complete, between its own stretches, and frees each one: its memory serves the stretches
    // still to come, and the picture's points are the only large table of outlines.
    picture.paths.reserve(runs.size());   // at most a path a run
    size_t joined = 0;
    auto joinOutlined = [&] {
        for (; joined < stretches && outlined[joined].load(std::memory_order_acquire); ++joined) {
            RibbonPart& part = parts[joined];
            if (joined == 0) {
                // Room for the points as many as the first stretch's suggest, and a half more:
                // room that is never written costs no memory.
                const size_t guess = part.points.size() * stretches;
                picture.points.reserve(guess + guess / 2 + 1024);
            }
            const uint32_t first = uint32_t(picture.points.size());
            picture.points.insert(picture.points.end(), part.points.begin(), part.points.end());
            for (RibbonPath path : part.paths) {
                path.first += first;
                picture.paths.push_back(path);
            }
            part = RibbonPart();
        }
    };
    if (stretches > 1)
        handOver([&] {
            OutlineRoom room;
            while (!stop.load(std::memory_order_relaxed)) {
                const size_t stretch = next.fetch_add(1);
                if (stretch >= stretches) break;
                outline(stretch, room);
            }
        });
    const size_t progressStep = size_t(control.progressStep > 0 ? control.progressStep
                                                                 : ProgressStep(strands.lines));
    const size_t runsToDo = pieces / 2 + 1;   // about
    size_t reported = 0;
    OutlineRoom room;
    for (;;) {
        const size_t stretch = next.fetch_add(1);
        if (stretch >= stretches) break;
        // Asked between two stretches, as often as every few hundred runs on one thread.
        if (stretch > 0 && !KeepGoing(control)) return finish(false);
        const size_t done = runsDone.load(std::memory_order_relaxed);
        if (control.progress && done / progressStep > reported / progressStep) {
            control.progress(RenderPhase::Drawing,
                             std::min(100.0, 100.0 * double(done) / double(runsToDo)));
            reported = done;
        }
        outline(stretch, room);
        joinOutlined();
    }
    finish(true);
    joinOutlined();
    return true;
}
