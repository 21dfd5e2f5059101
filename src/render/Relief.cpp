// Relief.cpp: the knot in relief (Relief.h): centre lines of the strands, the heights set by
// their crossings, and the closed band of each cord.
//
// ---------------------------------------------------------------------------------------------
// Index
//   Parameters        ReliefHeightStep, CheckReliefParameters
//   Crossings         which ends of pieces lie on a real crossing
//   Centre lines      the cubics of a strand sampled by turn and by length
//   Heights           levels at the crossings, flat across them, smooth between
//   Solids            a rectangular section at every sample, joined into a closed band
//   The model         BuildRelief
// ---------------------------------------------------------------------------------------------
#include "render/Relief.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Numbers.h"
#include "render/Ribbon.h"

namespace {

// The centre line is sampled so that its direction turns by at most this from one sample to
// the next, and the samples lie at most kLongestStep band widths apart.
constexpr double kLargestTurn = kPi / 10;
constexpr double kLongestStep = 1.5;
// A step of the parameter is halved at most this many times to keep within the largest turn.
constexpr int kDeepestHalving = 6;
// Cubics that meet at less than this angle meet smoothly.
constexpr double kLeastFanTurn = 1e-3;
// A crossing holds its level along the other band's width seen at the crossing's slant, and a
// margin, at most kLongestFlatShare of the way to the next crossing.
constexpr double kFlatMargin = 0.3;   // band widths
constexpr double kSnapWidths = 0.6;   // how much farther a flat part may go to end on a sample
constexpr double kLeastSlant = 0.25;  // the flat part of a crossing at a more acute angle stops
                                      // at two band widths each side
constexpr double kLongestFlatShare = 0.35;
// The cords sink this share of their thickness into the base plate, so that the slicer makes
// one piece of them.
constexpr double kSinkShare = 0.1;
// The largest knot side in millimetres and the smallest; beyond, the numbers lose their sense.
constexpr double kLargestMm = 10000, kSmallestMm = 1;
// Samples between two stop checks.
constexpr size_t kSamplesBetweenChecks = 8192;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Parameters
// ---------------------------------------------------------------------------------------------

double ReliefHeightStep(const ReliefParameters& p) {
    return p.heightMm > 0 ? p.heightMm : p.thicknessMm + p.clearanceMm;
}

std::string CheckReliefParameters(const ReliefParameters& p) {
    auto in = [](double v, double least, double most) {
        return std::isfinite(v) && v >= least && v <= most;
    };
    if (!in(p.sizeMm, kSmallestMm, kLargestMm)) return "La taille doit aller de 1 à 10000 mm.";
    if (!in(p.bandWidthMm, 0, p.sizeMm / 2)) return "La largeur du ruban doit aller de 0 (automatique) à la moitié de la taille.";
    if (!in(p.thicknessMm, 0.01, 1000) || p.thicknessMm <= 0) return "L'épaisseur doit aller de 0,01 à 1000 mm.";
    if (!in(p.clearanceMm, 0, 1000)) return "Le jeu doit aller de 0 à 1000 mm.";
    if (!in(p.heightMm, 0, 2000)) return "La hauteur doit aller de 0 (automatique) à 2000 mm.";
    if (p.heightMm > 0 && p.heightMm < p.thicknessMm + p.clearanceMm)
        return "La hauteur d'un croisement doit valoir au moins l'épaisseur plus le jeu.";
    if (!in(p.baseMm, 0, 1000) || !in(p.baseMarginMm, 0, 1000)) return "Le socle doit aller de 0 à 1000 mm.";
    return "";
}

namespace {

// ---------------------------------------------------------------------------------------------
// Crossings
//
// End e of piece i is number 2i + e. A real crossing is a point where ends passing over and
// ends passing under meet; a wall's or a passage's ends, and a cap's, are all "over" and meet
// only their own cord.
// ---------------------------------------------------------------------------------------------

struct EndKey {
    uint64_t x, y;
    int32_t end;
    int over;
    bool operator<(const EndKey& o) const {
        if (x != o.x) return x < o.x;
        if (y != o.y) return y < o.y;
        return end < o.end;
    }
};

// The direction in which the curve of piece g leaves its end e (drawing units).
PicturePoint LeavingDirection(const StrandSegment& g, int e) {
    PicturePoint c[7];
    const int cubics = PieceCubics(g, RenderFrame{0, 0, 1, 0, 0}, c);
    const PicturePoint from = e ? c[3 * cubics] : c[0];
    PicturePoint next = e ? c[3 * cubics - 1] : c[1];
    if (next.x == from.x && next.y == from.y) next = e ? c[3 * cubics - 2] : c[2];
    return {next.x - from.x, next.y - from.y};
}

struct RealCrossingTable {
    std::vector<int32_t> number;   // by end: 1 + the number of its crossing, or 0 when none
    std::vector<double> slant;     // by crossing number: the sine of the angle the two bands make
};

RealCrossingTable RealCrossings(const StrandTable& strands, int32_t& count) {
    const size_t ends = 2 * (size_t(std::max(0, strands.count)) + 1);
    RealCrossingTable table;
    table.number.assign(ends, 0);
    table.slant.push_back(1);
    std::vector<EndKey> keys;
    keys.reserve(ends);
    for (int32_t i = 1; i <= strands.count; ++i) {
        const StrandSegment& g = strands.pieces[i];
        keys.push_back({EqualityBits(g.x0), EqualityBits(g.y0), 2 * i, g.over0 != 0});
        keys.push_back({EqualityBits(g.x1), EqualityBits(g.y1), 2 * i + 1, g.over1 != 0});
    }
    std::sort(keys.begin(), keys.end());
    count = 0;
    for (size_t from = 0; from < keys.size();) {
        size_t to = from + 1;
        while (to < keys.size() && keys[to].x == keys[from].x && keys[to].y == keys[from].y) ++to;
        int32_t over = 0, under = 0;
        for (size_t k = from; k < to; ++k) (keys[k].over ? over : under) = keys[k].end;
        if (over && under) {
            ++count;
            for (size_t k = from; k < to; ++k) table.number[size_t(keys[k].end)] = count;
            const PicturePoint a = LeavingDirection(strands.pieces[over / 2], over % 2);
            const PicturePoint b = LeavingDirection(strands.pieces[under / 2], under % 2);
            const double sizes = std::hypot(a.x, a.y) * std::hypot(b.x, b.y);
            const double slant = sizes > 0 ? std::fabs(a.x * b.y - a.y * b.x) / sizes : 1;
            table.slant.push_back(std::isfinite(slant) ? slant : 1);
        }
        from = to;
    }
    return table;
}

// ---------------------------------------------------------------------------------------------
// Centre lines
// ---------------------------------------------------------------------------------------------

struct CentreSample {
    double x = 0, y = 0;     // drawing units
    double dx = 1, dy = 0;   // unit direction along the strand
    double s = 0;            // distance along the strand from its first sample
};

// Where the strand meets a real crossing: at sample `at`, over or under.
struct CrossingEvent {
    size_t at = 0;
    bool over = false;
    double slant = 1;   // the sine of the angle between the two bands there
};

double Angle(PicturePoint a, PicturePoint b) {
    return std::fabs(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y));
}

// How many steps a cubic needs: its control polygon's turn and length bound the curve's.
int StepsOf(const PicturePoint* c, double longestStep) {
    const PicturePoint legs[3] = {{c[1].x - c[0].x, c[1].y - c[0].y},
                                  {c[2].x - c[1].x, c[2].y - c[1].y},
                                  {c[3].x - c[2].x, c[3].y - c[2].y}};
    double turn = 0, length = 0;
    for (int i = 0; i < 3; ++i) {
        length += std::hypot(legs[i].x, legs[i].y);
        if (i > 0 && (legs[i].x != 0 || legs[i].y != 0) && (legs[i - 1].x != 0 || legs[i - 1].y != 0))
            turn += Angle(legs[i - 1], legs[i]);
    }
    if (!std::isfinite(turn + length)) return 1;
    const double byTurn = std::ceil(turn / kLargestTurn), byLength = std::ceil(length / longestStep);
    return int(std::clamp(std::max(byTurn, byLength), 1.0, 256.0));
}

// The strand's centre line and its crossings. `closed` strands end where they began: the last
// sample is not repeated. A `tipWidth` above 0 rounds the corners of the pieces as the ribbon's
// round tips do (RoundCorners); the corners lie within pieces, where their two cubics meet,
// so each piece is rounded on its own.
void CentreLine(const StrandTable& strands, const KnotStrand& strand,
                const RealCrossingTable& crossings, double longestStep, double tipWidth,
                std::vector<CentreSample>& samples, std::vector<CrossingEvent>& events) {
    samples.clear();
    events.clear();
    const RenderFrame unit{0, 0, 1, 0, 0};
    auto add = [&](PicturePoint p, PicturePoint d) {
        const double size = std::hypot(d.x, d.y);
        if (!samples.empty()) {
            CentreSample& last = samples.back();
            if (last.x == p.x && last.y == p.y) return;
        }
        CentreSample s;
        s.x = p.x;
        s.y = p.y;
        if (size > 0 && std::isfinite(size)) {
            s.dx = d.x / size;
            s.dy = d.y / size;
        } else if (!samples.empty()) {
            s.dx = samples.back().dx;
            s.dy = samples.back().dy;
        }
        if (!samples.empty())
            s.s = samples.back().s + std::hypot(p.x - samples.back().x, p.y - samples.back().y);
        samples.push_back(s);
    };
    auto tangentAt = [](const PicturePoint* c, double t) {
        PicturePoint d = CubicDirection(c, t);
        if (d.x == 0 && d.y == 0) {
            // A control point on the end: the direction of the curve nearby.
            const PicturePoint a = CubicAt(c, std::max(0.0, t - 1e-4));
            const PicturePoint b = CubicAt(c, std::min(1.0, t + 1e-4));
            d = {b.x - a.x, b.y - a.y};
        }
        return d;
    };
    std::vector<PicturePoint> curve;   // the piece's cubics, 1 + 3 × cubics points
    for (const StrandStep& step : strand.steps) {
        const StrandSegment& g = strands.pieces[step.piece];
        PicturePoint piece[7];
        const int pieceCubics = PieceCubics(g, unit, piece);
        if (step.reversed) std::reverse(piece, piece + 1 + 3 * pieceCubics);
        curve.assign(piece, piece + 1 + 3 * pieceCubics);
        if (tipWidth > 0) RoundCorners(curve, tipWidth);
        const PicturePoint* points = curve.data();
        const int cubics = int((curve.size() - 1) / 3);
        const int32_t startEnd = 2 * step.piece + (step.reversed ? 1 : 0);
        if (const int32_t number = crossings.number[size_t(startEnd)]) {
            add(points[0], tangentAt(points, 0));
            const int over = step.reversed ? g.over1 : g.over0;
            events.push_back({samples.size() - 1, over != 0, crossings.slant[size_t(number)]});
        }
        for (int k = 0; k < cubics; ++k) {
            const PicturePoint* c = points + 3 * k;
            if (k > 0 && !samples.empty()) {
                // The two cubics of a corner may meet at an angle: the band turns there on the
                // spot, its sections fanning round the corner point so that its outer side
                // follows the arc the ribbon draws there.
                const PicturePoint in = tangentAt(c - 3, 1), out = tangentAt(c, 0);
                const double turn = std::atan2(in.x * out.y - in.y * out.x, in.x * out.x + in.y * out.y);
                // Cubics that meet smoothly (a rounded tip's) make no fan: a section turned
                // by nothing would repeat the one before.
                const int fan =
                    std::fabs(turn) > kLeastFanTurn ? int(std::ceil(std::fabs(turn) / kLargestTurn)) : 0;
                const CentreSample corner = samples.back();
                const double a0 = std::atan2(in.y, in.x);
                for (int q = 1; q <= fan && std::isfinite(turn); ++q) {
                    CentreSample s = corner;
                    const double a = a0 + turn * q / fan;
                    s.dx = std::cos(a);
                    s.dy = std::sin(a);
                    samples.push_back(s);
                }
            }
            // Even steps of the parameter, each halved while the curve turns more than the
            // largest turn along it: a rounded tip turns most of its way in its middle.
            const int n = StepsOf(c, longestStep);
            auto between = [&](auto& self, double t0, PicturePoint d0, double t1, PicturePoint d1,
                               int depth) -> void {
                if (depth >= kDeepestHalving || !(Angle(d0, d1) > kLargestTurn)) return;
                const double t = (t0 + t1) / 2;
                const PicturePoint d = tangentAt(c, t);
                self(self, t0, d0, t, d, depth + 1);
                add(CubicAt(c, t), d);
                self(self, t, d, t1, d1, depth + 1);
            };
            PicturePoint before = tangentAt(c, 0);
            add(c[0], before);
            for (int i = 1; i <= n; ++i) {
                const double t0 = double(i - 1) / n, t = double(i) / n;
                const PicturePoint d = tangentAt(c, t);
                between(between, t0, before, t, d, 0);
                add(CubicAt(c, t), d);
                before = d;
            }
        }
    }
    if (strand.closed && samples.size() > 1) {
        const CentreSample& first = samples.front();
        const CentreSample& last = samples.back();
        if (first.x == last.x && first.y == last.y) samples.pop_back();
    }
    // The far end of an open strand may lie on a crossing too.
    if (!strand.closed && !strand.steps.empty() && !samples.empty()) {
        const StrandStep& last = strand.steps.back();
        const int32_t end = 2 * last.piece + (last.reversed ? 0 : 1);
        const StrandSegment& g = strands.pieces[last.piece];
        if (const int32_t number = crossings.number[size_t(end)])
            events.push_back({samples.size() - 1, (last.reversed ? g.over0 : g.over1) != 0,
                              crossings.slant[size_t(number)]});
    }
    // Two events at one sample (a piece shorter than nothing) keep the first.
    events.erase(std::unique(events.begin(), events.end(),
                             [](const CrossingEvent& a, const CrossingEvent& b) { return a.at == b.at; }),
                 events.end());
}

// ---------------------------------------------------------------------------------------------
// Heights
// ---------------------------------------------------------------------------------------------

double Smooth(double t) { return t * t * (3 - 2 * t); }

// The middle height of each sample, from the strand's crossings. `total` is the length of a
// closed strand round to its start (0 for an open one).
// Adds samples where the strand is at distances `at` (sorted, within the strand) unless one
// lies there already, between its neighbours on a curve that follows their directions.
void AddSamplesAt(std::vector<CentreSample>& samples, std::vector<double> at, bool closed, double total) {
    if (at.empty() || samples.size() < 2) return;
    std::vector<CentreSample> out;
    out.reserve(samples.size() + at.size());
    size_t next = 0;
    auto insertUpTo = [&](const CentreSample& a, const CentreSample& b, double sb) {
        // Distances strictly between a and b (sb: b's distance, past the end for a closed
        // strand's last gap).
        while (next < at.size() && at[next] <= a.s) ++next;
        while (next < at.size() && at[next] < sb) {
            const double t = (at[next] - a.s) / (sb - a.s);
            if (t > 1e-9 && t < 1 - 1e-9) {
                // On the cubic that leaves a and reaches b in their directions (Hermite): the
                // curve between two samples, near enough, rather than their chord.
                CentreSample s = a;
                const double length = sb - a.s;
                const double t2 = t * t, t3 = t2 * t;
                const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = 3 * t2 - 2 * t3, h11 = t3 - t2;
                s.x = h00 * a.x + h10 * length * a.dx + h01 * b.x + h11 * length * b.dx;
                s.y = h00 * a.y + h10 * length * a.dy + h01 * b.y + h11 * length * b.dy;
                const double g00 = 6 * t2 - 6 * t, g10 = 3 * t2 - 4 * t + 1, g01 = 6 * t - 6 * t2, g11 = 3 * t2 - 2 * t;
                const double dx = (g00 * a.x + g01 * b.x) / length + g10 * a.dx + g11 * b.dx;
                const double dy = (g00 * a.y + g01 * b.y) / length + g10 * a.dy + g11 * b.dy;
                const double size = std::hypot(dx, dy);
                if (size > 1e-9) {
                    s.dx = dx / size;
                    s.dy = dy / size;
                }
                s.s = at[next];
                out.push_back(s);
            }
            ++next;
        }
    };
    for (size_t j = 0; j + 1 < samples.size(); ++j) {
        out.push_back(samples[j]);
        if (samples[j + 1].s > samples[j].s) insertUpTo(samples[j], samples[j + 1], samples[j + 1].s);
    }
    out.push_back(samples.back());
    if (closed) insertUpTo(samples.back(), samples.front(), total);
    samples.swap(out);
}

void Heights(std::vector<CentreSample>& samples, const std::vector<CrossingEvent>& events,
             bool closed, double total, double width, double low, double high,
             std::vector<double>& z) {
    z.assign(samples.size(), low);
    if (events.empty() || samples.empty()) return;
    // The levels to reach, in order along the strand: each crossing, and a low point half-way
    // between two crossings that both pass over (the cord comes down to the bed between them).
    struct Key {
        double s;
        double level;
        double flatBefore, flatAfter;
    };
    std::vector<Key> keys;
    const size_t n = events.size();
    for (size_t i = 0; i < n; ++i) {
        const CrossingEvent& e = events[i];
        // Flat across the other band: half its width over the sine of the crossing's angle,
        // and a margin for the bands' curving away from their tangents.
        const double across = width * (0.5 / std::max(e.slant, kLeastSlant) + kFlatMargin);
        keys.push_back({samples[e.at].s, e.over ? high : low, across, across});
        const bool last = i + 1 == n;
        if (last && !closed) break;
        const CrossingEvent& next = events[last ? 0 : i + 1];
        if (e.over && next.over) {
            double sNext = samples[next.at].s + (last ? total : 0);
            keys.push_back({(samples[e.at].s + sNext) / 2, low, 0, 0});
        }
    }
    // Flat parts no longer than a share of the way to the neighbouring keys.
    const size_t m = keys.size();
    for (size_t i = 0; i < m; ++i) {
        const bool hasNext = closed || i + 1 < m, hasPrevious = closed || i > 0;
        if (hasNext) {
            const Key& next = keys[(i + 1) % m];
            double gap = next.s - keys[i].s;
            if (i + 1 == m) gap += total;
            if (m == 1) gap = total;
            keys[i].flatAfter = std::min(keys[i].flatAfter, kLongestFlatShare * gap);
        }
        if (hasPrevious) {
            const Key& previous = keys[(i + m - 1) % m];
            double gap = keys[i].s - previous.s;
            if (i == 0) gap += total;
            if (m == 1) gap = total;
            keys[i].flatBefore = std::min(keys[i].flatBefore, kLongestFlatShare * gap);
        }
    }
    // A sample at each end of a flat part, so that the band stays flat up to there rather than
    // sloping towards the next sample. Where a sample lies a little beyond the end, the flat
    // part grows to it instead, as long as it keeps to its share of the way to the next key and
    // ends before that key's flat part begins: a third fewer triangles on a lattice.
    const double snapReach = kSnapWidths * width;
    const double length = closed ? total : samples.back().s;
    auto wrap = [&](double at) { return closed ? (at < 0 ? at + total : at >= total ? at - total : at) : at; };
    auto sampleAtOrAfter = [&](double at) -> double {   // its distance, or infinity
        const auto it = std::lower_bound(samples.begin(), samples.end(), at,
                                         [](const CentreSample& c, double v) { return c.s < v; });
        if (it != samples.end()) return it->s - at;
        return closed ? total - at + samples.front().s : INFINITY;
    };
    auto sampleAtOrBefore = [&](double at) -> double {
        const auto it = std::upper_bound(samples.begin(), samples.end(), at,
                                         [](double v, const CentreSample& c) { return v < c.s; });
        if (it != samples.begin()) return at - std::prev(it)->s;
        return closed ? at + total - samples.back().s : INFINITY;
    };
    std::vector<double> ends;
    for (size_t i = 0; i < m; ++i) {
        Key& key = keys[i];
        const bool hasNext = closed || i + 1 < m, hasPrevious = closed || i > 0;
        if (key.flatAfter > 0) {
            double room = INFINITY;   // to where the next key's flat part begins
            if (hasNext) {
                const Key& next = keys[(i + 1) % m];
                const double gap = next.s - key.s + (i + 1 == m ? total : 0);
                room = std::min(gap - next.flatBefore, kLongestFlatShare * gap);
            }
            const double extra = sampleAtOrAfter(wrap(key.s + key.flatAfter));
            if (extra <= snapReach && key.flatAfter + extra < room) key.flatAfter += extra;
            else if (key.s + key.flatAfter <= (closed ? key.s + total : length)) ends.push_back(wrap(key.s + key.flatAfter));
        }
        if (key.flatBefore > 0) {
            double room = INFINITY;
            if (hasPrevious) {
                const Key& previous = keys[(i + m - 1) % m];
                const double gap = key.s - previous.s + (i == 0 ? total : 0);
                room = std::min(gap - previous.flatAfter, kLongestFlatShare * gap);
            }
            const double extra = sampleAtOrBefore(wrap(key.s - key.flatBefore));
            if (extra <= snapReach && key.flatBefore + extra < room) key.flatBefore += extra;
            else if (key.s - key.flatBefore >= (closed ? key.s - total : 0)) ends.push_back(wrap(key.s - key.flatBefore));
        }
    }
    std::sort(ends.begin(), ends.end());
    AddSamplesAt(samples, std::move(ends), closed, total);
    z.assign(samples.size(), low);
    // The height at distance s along the strand.
    size_t k = 0;   // the last key at or before s (keys are in order of s)
    for (size_t j = 0; j < samples.size(); ++j) {
        const double s = samples[j].s;
        while (k + 1 < m && keys[k + 1].s <= s) ++k;
        const bool beforeFirst = s < keys[0].s;
        const Key* a;
        const Key* b;
        double sa, sb;
        if (beforeFirst) {
            if (!closed) {
                z[j] = keys[0].level;
                continue;
            }
            a = &keys[m - 1];
            b = &keys[0];
            sa = a->s - total;
            sb = b->s;
        } else if (k + 1 < m) {
            a = &keys[k];
            b = &keys[k + 1];
            sa = a->s;
            sb = b->s;
        } else {
            if (!closed) {
                z[j] = keys[m - 1].level;
                continue;
            }
            a = &keys[m - 1];
            b = &keys[0];
            sa = a->s;
            sb = b->s + total;
        }
        const double from = sa + a->flatAfter, to = sb - b->flatBefore;
        if (s <= from) z[j] = a->level;
        else if (s >= to) z[j] = b->level;
        else z[j] = a->level + (b->level - a->level) * Smooth((s - from) / (to - from));
    }
}

// ---------------------------------------------------------------------------------------------
// Solids
//
// Each sample gets a rectangular section, four corners in the order left bottom, left top,
// right top, right bottom (left: to the left of the direction of travel seen from above). Two
// neighbouring sections are joined by four quads; an open strand gets a flat end at each end.
// ---------------------------------------------------------------------------------------------

struct Mapping {
    double k = 1, cx = 0, cy = 0;
    float X(double x) const { return float((x - cx) * k); }
    float Y(double y) const { return float((cy - y) * k); }
};

void AddTriangle(ModelSolid& solid, uint32_t a, uint32_t b, uint32_t c) {
    solid.triangles.push_back(a);
    solid.triangles.push_back(b);
    solid.triangles.push_back(c);
}

void BandSolid(const std::vector<CentreSample>& samples, const std::vector<double>& z,
               bool closed, const Mapping& map, double halfWidth, double halfThickness,
               ModelSolid& solid) {
    const size_t n = samples.size();
    solid.positions.reserve(12 * n);
    solid.triangles.reserve(3 * 8 * n + 12);
    for (size_t j = 0; j < n; ++j) {
        const CentreSample& s = samples[j];
        // Seen from above with y up, the left of the direction (dx, −dy) is (dy, dx).
        const float x = map.X(s.x), y = map.Y(s.y);
        const float nx = float(s.dy * halfWidth), ny = float(s.dx * halfWidth);
        const float bottom = float(z[j] - halfThickness), top = float(z[j] + halfThickness);
        const float corners[12] = {x + nx, y + ny, bottom, x + nx, y + ny, top,
                                   x - nx, y - ny, top,    x - nx, y - ny, bottom};
        solid.positions.insert(solid.positions.end(), corners, corners + 12);
    }
    const size_t joins = closed ? n : n - 1;
    for (size_t j = 0; j < joins; ++j) {
        const uint32_t here = uint32_t(4 * j), next = uint32_t(4 * ((j + 1) % n));
        for (uint32_t c = 0; c < 4; ++c) {
            const uint32_t a0 = here + c, b0 = here + (c + 1) % 4;
            const uint32_t a1 = next + c, b1 = next + (c + 1) % 4;
            AddTriangle(solid, a0, b0, b1);
            AddTriangle(solid, a0, b1, a1);
        }
    }
    if (!closed) {
        const uint32_t last = uint32_t(4 * (n - 1));
        AddTriangle(solid, 0, 3, 2);
        AddTriangle(solid, 0, 2, 1);
        AddTriangle(solid, last, last + 2, last + 3);
        AddTriangle(solid, last, last + 1, last + 2);
    }
}

// A box from (x0, y0, z0) to (x1, y1, z1), outward.
void BoxSolid(float x0, float y0, float z0, float x1, float y1, float z1, ModelSolid& solid) {
    const float corners[8][3] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                                 {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    for (const auto& c : corners) solid.positions.insert(solid.positions.end(), c, c + 3);
    const uint32_t faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                  {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& f : faces) {
        AddTriangle(solid, f[0], f[1], f[2]);
        AddTriangle(solid, f[0], f[2], f[3]);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The model
// ---------------------------------------------------------------------------------------------

ReliefOutcome BuildRelief(const StrandTable& strands, const ReliefParameters& p,
                          ReliefModel& relief, const RenderControl& control) {
    relief = ReliefModel{};
    if (!CheckReliefParameters(p).empty()) return ReliefOutcome::Refused;
    if (strands.count <= 0) return ReliefOutcome::Empty;
    if (!KeepGoing(control)) return ReliefOutcome::Stopped;

    // The ribbon's automatic band, measured at a scale where its floor of one pixel is nothing:
    // the box of the pieces' ends and corners sets that scale.
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int32_t i = 1; i <= strands.count; ++i) {
        const StrandSegment& g = strands.pieces[i];
        for (const double x : {g.x0, g.x1, g.cx}) minX = std::min(minX, x), maxX = std::max(maxX, x);
        for (const double y : {g.y0, g.y1, g.cy}) minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    const double roughSide = std::max(maxX - minX, maxY - minY);
    if (!(roughSide > 0) || !std::isfinite(roughSide)) return ReliefOutcome::Refused;
    const RenderFrame fine{0, 0, 1000 / roughSide, 0, 0};
    const double autoWidth = AutomaticBandWidth(strands, fine) / fine.scale;   // drawing units

    // The centre lines of every strand first: their box, widened by the band, is the knot's.
    const std::vector<KnotStrand> knot = TraceStrands(strands);
    const RealCrossingTable crossing = RealCrossings(strands, relief.crossings);
    if (!KeepGoing(control)) return ReliefOutcome::Stopped;
    struct StrandLine {
        std::vector<CentreSample> samples;
        std::vector<CrossingEvent> events;
        bool closed = false;
    };
    std::vector<StrandLine> lines(knot.size());
    const double longestStep = kLongestStep * autoWidth;
    size_t sampled = 0, checked = 0;
    // Every strand's centre line, and their box; false when stopped.
    auto sampleLines = [&](double tipWidth) {
        sampled = checked = 0;
        minX = minY = INFINITY;
        maxX = maxY = -INFINITY;
        for (size_t i = 0; i < knot.size(); ++i) {
            StrandLine& line = lines[i];
            CentreLine(strands, knot[i], crossing, longestStep, tipWidth, line.samples, line.events);
            line.closed = knot[i].closed && line.samples.size() > 2;
            for (const CentreSample& s : line.samples) {
                minX = std::min(minX, s.x);
                maxX = std::max(maxX, s.x);
                minY = std::min(minY, s.y);
                maxY = std::max(maxY, s.y);
            }
            sampled += line.samples.size();
            if (sampled - checked >= kSamplesBetweenChecks) {
                checked = sampled;
                if (!KeepGoing(control)) return false;
            }
        }
        return true;
    };
    // The scale (mm per drawing unit) and the band in drawing units that the lines' box gives;
    // false when they make no sense.
    double k = 0, widthUnits = 0;
    auto scaleOfBox = [&] {
        const double side = std::max(maxX - minX, maxY - minY);
        if (!(side > 0) || !std::isfinite(side)) return false;
        if (p.bandWidthMm > 0) {
            if (p.sizeMm <= p.bandWidthMm) return false;
            k = (p.sizeMm - p.bandWidthMm) / side;
            widthUnits = p.bandWidthMm / k;
        } else {
            k = p.sizeMm / (side + autoWidth);
            widthUnits = autoWidth;
        }
        return k > 0 && std::isfinite(k) && widthUnits > 0;
    };
    // Round tips take their width from the band's. A band given in millimetres is that much of
    // the knot's size, which the rounding changes: the pointed knot's box sets it, near enough
    // (rounding pulls in only the outermost tips, by a share of a band).
    double tipWidth = 0;
    if (p.tips == TipShape::Round) {
        if (p.bandWidthMm > 0) {
            if (!sampleLines(0)) return ReliefOutcome::Stopped;
            if (!scaleOfBox()) return ReliefOutcome::Refused;
            tipWidth = RoundTipWidth(widthUnits, 0);
        } else {
            tipWidth = RoundTipWidth(autoWidth, 0);
        }
    }
    if (!sampleLines(tipWidth)) return ReliefOutcome::Stopped;
    if (!scaleOfBox()) return ReliefOutcome::Refused;
    const Mapping map{k, (minX + maxX) / 2, (minY + maxY) / 2};
    relief.mmPerUnit = k;
    relief.centreX = map.cx;
    relief.centreY = map.cy;
    relief.bandWidthMm = widthUnits * k;

    const double halfThickness = p.thicknessMm / 2;
    const double bed = p.baseMm > 0 ? -kSinkShare * p.thicknessMm : 0;
    relief.lowZ = bed + halfThickness;
    relief.highZ = relief.lowZ + ReliefHeightStep(p);

    std::vector<double> z;
    float boxMin[2] = {INFINITY, INFINITY}, boxMax[2] = {-INFINITY, -INFINITY};
    sampled = checked = 0;
    for (size_t i = 0; i < knot.size(); ++i) {
        StrandLine& line = lines[i];
        std::vector<CentreSample>& samples = line.samples;
        const bool closed = line.closed;
        if (samples.size() < 2) continue;
        const double total = closed ? samples.back().s + std::hypot(samples.front().x - samples.back().x,
                                                                    samples.front().y - samples.back().y)
                                    : 0;
        Heights(samples, line.events, closed, total, widthUnits, relief.lowZ, relief.highZ, z);
        ModelSolid solid;
        solid.name = "cordon " + std::to_string(relief.cords + 1);
        solid.colour = p.strandColours ? kStrandPalette[i % kStrandPaletteSize] : p.colour;
        BandSolid(samples, z, closed, map, widthUnits * k / 2, halfThickness, solid);
        for (size_t v = 0; v < solid.positions.size(); v += 3)
            for (int a = 0; a < 2; ++a) {
                boxMin[a] = std::min(boxMin[a], solid.positions[v + size_t(a)]);
                boxMax[a] = std::max(boxMax[a], solid.positions[v + size_t(a)]);
            }
        relief.model.solids.push_back(std::move(solid));
        ++relief.cords;
        sampled += samples.size();
        line = StrandLine{};   // its memory back before the next
        if (sampled - checked >= kSamplesBetweenChecks || i + 1 == knot.size()) {
            checked = sampled;
            if (!KeepGoing(control)) return ReliefOutcome::Stopped;
            if (control.progress)
                control.progress(RenderPhase::Drawing, 100.0 * double(i + 1) / double(knot.size()));
        }
    }
    if (relief.cords == 0) return ReliefOutcome::Empty;
    if (p.baseMm > 0) {
        ModelSolid base;
        base.name = "socle";
        base.colour = Rgb(128, 128, 128);
        const float margin = float(p.baseMarginMm);
        BoxSolid(boxMin[0] - margin, boxMin[1] - margin, float(-p.baseMm), boxMax[0] + margin,
                 boxMax[1] + margin, 0, base);
        relief.model.solids.push_back(std::move(base));
    }
    return ReliefOutcome::Built;
}
