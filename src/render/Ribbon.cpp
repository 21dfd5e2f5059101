// Ribbon.cpp: the ribbon look as plain data: the strands of the segment table, the runs of band
// between the crossings they pass under, trimmed by the gap, as cubic curves in pixels.
#include "render/Ribbon.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

// ---------------------------------------------------------------------------------------------
// Index
//
//   Colours as text     ColourText, ParseColourText
//   Widths              AutomaticBandWidth, AutomaticOutlineWidth, RibbonGap
//   Distinct pieces     the pieces without the copies a rounding let into the table
//   Crossings           the ends of the pieces grouped by crossing, joined in pairs
//   Strands             TraceStrands
//   Curves              PieceCubics, the arc length of a run, trimming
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

// The bits of a double as equality sees them: 0.0 for both zeros.
uint64_t Bits(double v) {
    if (v == 0) v = 0.0;
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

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
    return Mix(Mix(Mix(Bits(e.x), Bits(e.y)), Bits(e.a)), e.over != 0);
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
        keyed.push_back({Mix(std::min(e0, e1), std::max(e0, e1)), i});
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
    std::vector<double> overAngle;   // for an under end: the direction of the strand passing
                                     // over it at its crossing; NaN when none does
};

bool Opposite(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), kTwoPi);
    return std::fabs(d - kPi) <= kOppositeAngles;
}

Crossings JoinAtCrossings(const StrandTable& strands, const std::vector<bool>& repeated) {
    const size_t ends = 2 * (size_t(std::max(0, strands.count)) + 1);
    Crossings c;
    c.partner.assign(ends, kNone);
    c.overAngle.assign(ends, std::nan(""));
    struct Key {
        uint64_t x, y;
        int over;
        int32_t end;
        bool operator<(const Key& o) const {
            if (x != o.x) return x < o.x;
            if (y != o.y) return y < o.y;
            if (over != o.over) return over < o.over;
            return end < o.end;
        }
    };
    std::vector<Key> keys;
    keys.reserve(ends);
    for (int32_t i = 1; i <= strands.count; ++i) {
        if (repeated[size_t(i)]) continue;
        for (int e = 0; e < 2; ++e) {
            const End end = EndOf(strands.pieces[i], e);
            keys.push_back({Bits(end.x), Bits(end.y), end.over != 0 ? 1 : 0, 2 * i + e});
        }
    }
    std::sort(keys.begin(), keys.end());
    auto angleOf = [&](int32_t end) { return EndOf(strands.pieces[end / 2], end % 2).a; };
    for (size_t from = 0; from < keys.size();) {
        // One crossing point: its under ends, then its over ends.
        size_t to = from + 1;
        while (to < keys.size() && keys[to].x == keys[from].x && keys[to].y == keys[from].y) ++to;
        double over = std::nan("");
        for (size_t k = from; k < to; ++k)
            if (keys[k].over) {
                over = angleOf(keys[k].end);
                break;
            }
        for (size_t k = from; k < to; ++k) {
            const int32_t u = keys[k].end;
            if (!keys[k].over) c.overAngle[size_t(u)] = over;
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

namespace {

PicturePoint CubicAt(const PicturePoint* c, double t) {
    const double u = 1 - t;
    const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    return {b0 * c[0].x + b1 * c[1].x + b2 * c[2].x + b3 * c[3].x,
            b0 * c[0].y + b1 * c[1].y + b2 * c[2].y + b3 * c[3].y};
}

// Cuts cubic c at t: `left` and `right` receive the two parts (4 points each).
void SplitCubic(const PicturePoint* c, double t, PicturePoint* left, PicturePoint* right) {
    const PicturePoint ab = Lerp(c[0], c[1], t), bc = Lerp(c[1], c[2], t), cd = Lerp(c[2], c[3], t);
    const PicturePoint abc = Lerp(ab, bc, t), bcd = Lerp(bc, cd, t), m = Lerp(abc, bcd, t);
    const PicturePoint l[4] = {c[0], ab, abc, m}, r[4] = {m, bcd, cd, c[3]};
    std::copy(l, l + 4, left);
    std::copy(r, r + 4, right);
}

// The lengths along a cubic at t = k / kLengthSteps, k = 0..kLengthSteps.
void CubicLengths(const PicturePoint* c, double lengths[kLengthSteps + 1]) {
    lengths[0] = 0;
    PicturePoint previous = c[0];
    for (int k = 1; k <= kLengthSteps; ++k) {
        const PicturePoint p = CubicAt(c, double(k) / kLengthSteps);
        lengths[k] = lengths[k - 1] + Distance(previous.x, previous.y, p.x, p.y);
        previous = p;
    }
}

double CubicLength(const PicturePoint* c) {
    double lengths[kLengthSteps + 1];
    CubicLengths(c, lengths);
    return lengths[kLengthSteps];
}

// The parameter at which a cubic has run `length` from its start.
double ParameterAt(const PicturePoint* c, double length) {
    double lengths[kLengthSteps + 1];
    CubicLengths(c, lengths);
    for (int k = 1; k <= kLengthSteps; ++k)
        if (lengths[k] >= length) {
            const double span = lengths[k] - lengths[k - 1];
            const double share = span > 0 ? (length - lengths[k - 1]) / span : 0;
            return (k - 1 + share) / kLengthSteps;
        }
    return 1;
}

// A run of cubics (1 + 3n points) without `fromStart` of its length at the start and `fromEnd`
// at the end.
void TrimRun(std::vector<PicturePoint>& run, double fromStart, double fromEnd) {
    auto cubics = [&] { return (run.size() - 1) / 3; };
    if (fromStart > 0) {
        while (cubics() > 1) {
            const double length = CubicLength(&run[0]);
            if (length > fromStart) break;
            fromStart -= length;
            run.erase(run.begin(), run.begin() + 3);
        }
        PicturePoint left[4], right[4];
        SplitCubic(&run[0], ParameterAt(&run[0], fromStart), left, right);
        std::copy(right, right + 4, run.begin());
    }
    if (fromEnd > 0) {
        while (cubics() > 1) {
            const double length = CubicLength(&run[run.size() - 4]);
            if (length > fromEnd) break;
            fromEnd -= length;
            run.resize(run.size() - 3);
        }
        PicturePoint* last = &run[run.size() - 4];
        const double length = CubicLength(last);
        PicturePoint left[4], right[4];
        SplitCubic(last, ParameterAt(last, std::max(0.0, length - fromEnd)), left, right);
        std::copy(left, left + 4, last);
    }
}

double RunLength(const std::vector<PicturePoint>& run) {
    double length = 0;
    for (size_t i = 0; i + 3 < run.size(); i += 3) length += CubicLength(&run[i]);
    return length;
}

// How far along an under strand its band stops from the crossing, for the crossing angle
// between the two strands: its cut end, with its outline, clears the other band's outline by
// the gap. `halfBand` is half the band with one outline.
double TrimAtCrossing(double underAngle, double overAngle, double halfBand, double gap) {
    if (std::isnan(overAngle)) return 0;
    double between = std::fmod(std::fabs(underAngle - overAngle), kPi);
    between = std::min(between, kPi - between);
    const double sine = std::sin(between), cosine = std::cos(between);
    if (!(sine > 1e-6)) return std::numeric_limits<double>::infinity();
    return (halfBand * (1 + cosine) + gap) / sine;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The picture
// ---------------------------------------------------------------------------------------------

namespace {

// One run of band: steps from..to (inclusive, indices into the strand's steps, wrapping for a
// closed strand) and whether each end is cut under a crossing.
struct Run {
    size_t from = 0, count = 0;
    bool closed = false;
};

// Whether the join after step k of a strand lies under a crossing.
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

// Whether a run's points may show in the picture: the curves stay inside the box of their
// control points.
bool MayShow(const std::vector<PicturePoint>& run, double reach, const RenderFrame& frame) {
    double minX = run[0].x, maxX = minX, minY = run[0].y, maxY = minY;
    for (const PicturePoint& p : run) {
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

RibbonPicture BuildRibbon(const StrandTable& strands, const RenderFrame& frame,
                          const RibbonStyle& style) {
    RibbonPicture picture;
    picture.width = frame.width;
    picture.height = frame.height;
    picture.bandWidth =
        style.bandWidth > 0 ? style.bandWidth : AutomaticBandWidth(strands, frame);
    picture.outlineWidth = style.outlineWidth >= 0 ? style.outlineWidth
                                                   : AutomaticOutlineWidth(picture.bandWidth);
    picture.outline = style.outline;
    picture.background = style.background;
    picture.transparent = style.transparent;
    const double halfBand = picture.bandWidth / 2 + picture.outlineWidth;
    const double gap = RibbonGap(picture.bandWidth, picture.outlineWidth);

    const std::vector<bool> repeated = RepeatedPieces(strands);
    const Crossings crossings = JoinAtCrossings(strands, repeated);
    const std::vector<KnotStrand> knot = Trace(strands, repeated, crossings);

    std::vector<PicturePoint> run;
    for (size_t s = 0; s < knot.size(); ++s) {
        const KnotStrand& strand = knot[s];
        const Colour colour =
            style.strandColours ? kStrandPalette[s % kStrandPaletteSize] : style.band;
        for (const Run& r : RunsOf(strands, strand)) {
            run.clear();
            for (size_t i = 0; i < r.count; ++i) {
                const StrandStep& step = strand.steps[(r.from + i) % strand.steps.size()];
                PicturePoint points[7];
                const int cubics = PieceCubics(strands.pieces[step.piece], frame, points);
                if (step.reversed) std::reverse(points, points + 1 + 3 * cubics);
                run.insert(run.end(), points + (run.empty() ? 0 : 1), points + 1 + 3 * cubics);
            }
            if (!r.closed) {
                // The ends under a crossing stop short of the band that passes over.
                const StrandStep& first = strand.steps[r.from];
                const StrandStep& last = strand.steps[(r.from + r.count - 1) % strand.steps.size()];
                const int32_t startEnd = 2 * first.piece + (first.reversed ? 1 : 0);
                const int32_t endEnd = 2 * last.piece + (last.reversed ? 0 : 1);
                auto trimAt = [&](int32_t end) {
                    const End e = EndOf(strands.pieces[end / 2], end % 2);
                    return e.over != 0 ? 0.0
                                       : TrimAtCrossing(e.a, crossings.overAngle[size_t(end)],
                                                        halfBand, gap);
                };
                const double longest = RunLength(run) * kLongestTrimShare;
                TrimRun(run, std::min(trimAt(startEnd), longest), std::min(trimAt(endEnd), longest));
            }
            if (!MayShow(run, halfBand, frame)) continue;
            RibbonPath path;
            path.first = uint32_t(picture.points.size());
            path.cubics = uint32_t((run.size() - 1) / 3);
            path.band = colour;
            path.closed = r.closed;
            picture.points.insert(picture.points.end(), run.begin(), run.end());
            picture.paths.push_back(path);
        }
    }
    return picture;
}
