// Bands.cpp: painting the pieces of strand into a picture as bands with a white core and a
// blue rim. Over and under come from the painting order: a first pass paints the halves of
// pieces that lie under at their crossing, a second pass the halves that lie over.
//
// Index:
//   The painter              the per-sample rules, one sample at a time (PaintUnplanned)
//   Sections planned once    the samples of sections of one length settled once (SectionPlan),
//                            located four at a time (LocatePlanned), painted by the plan
//                            (PaintDirect, PaintPlanned)
//   Steps and passes         the steps of a piece (PaintSteps), both passes (PaintPasses)
//   Two painters             the second painter's stripe and its thread, each painter's rows
//                            handed to a caller that shows the growing picture
//
// Call flow: PaintBands → PaintPasses → PaintPiece → PaintReachingSteps (the runs of steps that
// can reach the canvas, ReachingRuns) → PaintSteps → PaintDirect (direct curves)
// or PaintPlanned / PaintUnplanned (the others).
#include "render/Knotwork.h"

#include "common/Memory.h"
#include "render/NormalAngles.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

#include "common/Numbers.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

uint32_t PixelValue(Colour c) {   // bytes blue, green, red, 0 in memory order
    return uint32_t(ColourBlue(c)) | (uint32_t(ColourGreen(c)) << 8) |
           (uint32_t(ColourRed(c)) << 16);
}

// Which part of a piece each pass paints, by (over0, over1).
struct PassPart {
    bool paint;
    double tFrom, tTo;
};
PassPart UnderPass(int32_t over0, int32_t over1) {
    if (!over0 && !over1) return {true, 0, 1};
    if (!over0 && over1) return {true, 0, 0.5};
    if (over0 && !over1) return {true, 0.5, 1};
    return {false, 0, 0};
}
PassPart OverPass(int32_t over0, int32_t over1) {
    if (over0 && over1) return {true, 0, 1};
    if (!over0 && over1) return {true, 0.5, 1};
    if (over0 && !over1) return {true, 0, 0.5};
    return {false, 0, 0};
}

}  // namespace

Colour BlendColour(Colour c1, Colour c2, double t) {
    auto mix = [t](int a, int b) { return Nearest(a + (b - a) * t) & 255; };
    return Rgb(mix(ColourRed(c1), ColourRed(c2)), mix(ColourGreen(c1), ColourGreen(c2)),
               mix(ColourBlue(c1), ColourBlue(c2)));
}

namespace {

// ---------------------------------------------------------------------------------------------
// The painter
//
// It gives every pixel the value the per-sample rules give it, sample by sample in the same
// order, but it takes the square root of a sample's distance only where that distance sets a
// colour or a weight. The squared distance alone tells, with a margin far wider than the
// rounding of both, the samples that are sure to be core, sure to be rim, or sure to paint
// nothing; every other sample takes the exact path with the distance itself.
// ---------------------------------------------------------------------------------------------

// Squared thresholds with a margin: d² below Below(c) means distance < c, d² above Above(c)
// means distance > c, whatever the rounding of d² and of the distance. Thresholds too small
// or too large for their squares to be exact enough disable their test.
constexpr double kMargin = 1e-12;
double Below(double c) { return c > 1e-100 && c < 1e100 ? c * c * (1 - kMargin) : -1; }
double Above(double c) {
    return c > 1e-100 && c < 1e100 ? c * c * (1 + kMargin) : std::numeric_limits<double>::infinity();
}

// What one DrawSegment call paints with, fixed for all its samples.
struct BandStyle {
    double width = 0;     // w
    double core = 0;      // R
    double half = 0;      // w / 2
    double reach = 0;     // w / 2 + 3
    int32_t samples = 0;  // S
    Colour rim = 0, coreColour = 0;
    uint32_t rimPixel = 0, corePixel = 0;
    double coreSure = -1;          // d² below: core colour, plotted
    double rimFrom = 0, rimTo = 0; // d² between: rim colour, plotted
    double far = 0;                // d² above: nothing
};

BandStyle MakeStyle(double width, double rimFraction, Colour rimColour, Colour coreColour) {
    BandStyle b;
    b.width = std::max(width, 1.0);
    b.samples = Nearest((b.width + 1) * 4);
    b.core = b.width / 2 - rimFraction * b.width;
    b.half = b.width / 2;
    b.reach = b.width / 2 + 3;
    b.rim = rimColour;
    b.coreColour = coreColour;
    b.rimPixel = PixelValue(rimColour);
    b.corePixel = PixelValue(coreColour);
    b.coreSure = Below(std::min(b.core - 1, b.half));
    b.rimFrom = Above(b.core);
    b.rimTo = Below(b.half);
    b.far = Above(b.half + 1);
    return b;
}

// Where a painter may write: the rows rowFrom..rowTo − 1 of a bitmap.
struct Canvas {
    uint8_t* bits = nullptr;
    size_t bytes = 0;
    int32_t width = 0, height = 0;
    int32_t rowFrom = 0, rowTo = 0;
};

inline uint8_t* CanvasPixel(const Canvas& c, double rx, double ry) {
    // rx, ry are whole numbers (or NaN); the tests in double stand for the rounding to int32
    // with clamping, which would only ever clamp to a pixel outside the bitmap.
    if (!(rx >= 0 && rx < c.width && ry >= c.rowFrom && ry < c.rowTo)) return nullptr;
    const int32_t x = int32_t(rx), y = int32_t(ry);
    const size_t offset = 4 * (size_t(x) + size_t(c.height - 1 - y) * size_t(c.width));
    if (offset + 4 > c.bytes) return nullptr;
    return c.bits + offset;
}

// A pixel value's bytes in memory order are its own on a little-endian machine (as drawing
// files require too): one store writes the pixel.
static_assert(std::endian::native == std::endian::little);
inline void Put(uint8_t* px, uint32_t value) { std::memcpy(px, &value, 4); }

// v to the nearest whole number, halves to even, as Nearest and nearbyint give it: adding
// 1.5 × 2^52 leaves no bits for a fraction. Whole numbers come back as doubles.
inline double RoundHalfEven(double v) {
    constexpr double kShift = 6755399441055744.0;
    if (std::fabs(v) < 2251799813685248.0) return (v + kShift) - kShift;
    return std::nearbyint(v);
}

// Mixes `value` into a pixel by `weight`: each channel becomes old + (new − old) × weight, to
// the nearest whole number, halves to even. Every caller's weight, a distance beyond the
// band's edge, lies in [0, 1): the channel stays between its old and new values, far inside
// the range where RoundHalfEven is Nearest.
inline void Mix(uint8_t* px, uint32_t value, double weight) {
    for (int i = 0; i < 3; ++i) {
        const int fresh = int((value >> (8 * i)) & 255);
        px[i] = uint8_t(std::clamp(int(RoundHalfEven(px[i] + (fresh - px[i]) * weight)), 0, 255));
    }
}


// The distance of a sample is the one std::hypot gives. Taken as √d² instead, it is off by a
// few ulps at most: below kSpread, relative. So √d² settles a sample unless the distance lies
// that close to one of the four zone limits, or the colour or the weight it gives lies that
// close to a rounding tie of a byte; then the exact distance is taken.
constexpr double kSpread = 1e-14;    // both roundings (of √d² and of hypot) are below 2.3e-16
constexpr double kTieMargin = 1e-9;  // how far from a tie a byte's value must be to be sure

// The byte `v` (0..255 up to rounding) rounds to, or −1 when it lies too near a tie.
inline int SureByte(double v) {
    const double r = RoundHalfEven(v);
    if (std::fabs(std::fabs(v - r) - 0.5) < kTieMargin) return -1;
    return int(r);
}

// A sample of the blend zone (distance about core − 1 to core) or of the fringe (about half
// to half + 1) painted from √d²; false when that cannot settle it.
inline bool PaintBlendFromRoot(uint8_t* px, const BandStyle& b, double d2) {
    if (!(d2 > 1e-200 && d2 < 1e200)) return false;
    const double delta = std::sqrt(d2);
    const double m = delta * kSpread;
    if (std::fabs(delta - b.core) <= m || std::fabs(delta - (b.core - 1)) <= m ||
        std::fabs(delta - b.half) <= m || std::fabs(delta - (b.half + 1)) <= m)
        return false;
    uint32_t value;
    if (delta > b.core) {
        value = b.rimPixel;
    } else if (delta > b.core - 1) {
        // BlendColour(rim, core, core − δ), byte by byte.
        const double t = b.core - delta;
        value = 0;
        for (int i = 0; i < 3; ++i) {
            const int x = int((b.rimPixel >> (8 * i)) & 255), y = int((b.corePixel >> (8 * i)) & 255);
            const int byte = SureByte(x + (y - x) * t);
            if (byte < 0) return false;
            value |= uint32_t(byte & 255) << (8 * i);
        }
    } else {
        value = b.corePixel;
    }
    if (delta < b.half) {
        Put(px, value);
        return true;
    }
    if (!(delta < b.half + 1)) return true;
    const double weight = delta - b.half;
    int mixed[3];
    for (int i = 0; i < 3; ++i) {
        const int fresh = int((value >> (8 * i)) & 255);
        mixed[i] = SureByte(px[i] + (fresh - px[i]) * weight);
        if (mixed[i] < 0) return false;
    }
    for (int i = 0; i < 3; ++i) px[i] = uint8_t(std::clamp(mixed[i], 0, 255));
    return true;
}

// One sample whose colour or weight depends on its distance.
inline void PaintExact(uint8_t* px, const BandStyle& b, double ex, double ey, double d2) {
    if (PaintBlendFromRoot(px, b, d2)) return;
    const double delta = std::hypot(ex, ey);
    Colour colour;
    if (delta > b.core) colour = b.rim;
    else if (delta > b.core - 1) colour = BlendColour(b.rim, b.coreColour, b.core - delta);
    else colour = b.coreColour;
    if (delta < b.half) Put(px, PixelValue(colour));
    else if (delta < b.half + 1) Mix(px, PixelValue(colour), delta - b.half);
}

// The samples of one section one by one, by their squared distance.
inline void PaintUnplanned(const BandStyle& b, const Canvas& canvas, Vec2 point, Vec2 a,
                           double spanX, double spanY) {
    const int32_t samples = b.samples;
    for (int32_t s = 0; s <= samples; ++s) {
        const double qx = a.x + s * spanX / samples, qy = a.y + s * spanY / samples;
        const double ex = qx - point.x, ey = qy - point.y;
        const double d2 = ex * ex + ey * ey;
        if (d2 > b.far) continue;
        uint8_t* px = CanvasPixel(canvas, RoundHalfEven(qx), RoundHalfEven(qy));
        if (!px) continue;
        if (d2 < b.coreSure) Put(px, b.corePixel);
        else if (d2 > b.rimFrom && d2 < b.rimTo) Put(px, b.rimPixel);
        else PaintExact(px, b, ex, ey, d2);
    }
}

// Whether the samples of a piece can reach the canvas: the curve stays inside the box of its
// control points, and a cross-section reaches no farther than the longer of the normal and
// the corner offset.
bool PieceMayReach(const CurvePrep& c, const BandStyle& b, const Canvas& canvas) {
    const Vec2 points[] = {c.P0, c.Q0, c.Q1, c.P1, c.QA0, c.QA1, c.C, c.QB0, c.QB1};
    double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const Vec2& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return true;   // let the samples tell
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const double r = std::max(b.reach, b.half) + 2;
    return !(maxX + r < 0 || minX - r > canvas.width || maxY + r < canvas.rowFrom ||
             minY - r > canvas.rowTo);
}

// The same test before the curve is prepared, from the three points alone. Every control
// point lies within a third of the longest of |P1 − P0|, |C − P0| and |C − P1| from P0, P1 or
// C, and those are at most √2 times the larger side of the three points' box: widened by that
// side, the box holds the control points' box. A piece this test turns away is one that
// PieceMayReach turns away, without the cost of its preparation.
bool PointsMayReach(double x0, double y0, double cx, double cy, double x1, double y1,
                    const BandStyle& b, const Canvas& canvas) {
    const double minX = std::min({x0, cx, x1}), maxX = std::max({x0, cx, x1});
    const double minY = std::min({y0, cy, y1}), maxY = std::max({y0, cy, y1});
    const double side = std::max(maxX - minX, maxY - minY);
    if (!std::isfinite(side)) return true;   // NaN or infinite: the preparation decides
    const double r = side + std::max(b.reach, b.half) + 2;
    return !(maxX + r < 0 || minX - r > canvas.width || maxY + r < canvas.rowFrom ||
             minY - r > canvas.rowTo);
}

// ---------------------------------------------------------------------------------------------
// Sections planned once
//
// Sample s of a cross-section lies at (2s/S − 1) h from the step's point, so its distance is
// |h| × |2s/S − 1| up to the rounding of the sample's coordinates. On a direct curve (blend
// weight 0) h is the normal, whose length is the reach up to an ulp or two at every step: the
// zone, the colour and the mixing weight of every sample are then the same at every step,
// and the painter settles them once for all sections of that length (a plan) instead of
// sample by sample. Only where a pixel is mixed does its old value come in; the move of each
// channel, round((new − old) × weight), is read from a table made for the plan's weight.
//
// Why the plan gives the same pixels. With the step's point within 2^16 of the origin and
// |h| ≤ 2^10, every coordinate lies below 2^17: the computed a, b, span, sample and offset
// (ex, ey) each round by at most an ulp of 2^17 (2.9e-11), so a sample's distance as the
// painter takes it, hypot(ex, ey), is within 1e-10 of |h| × |2s/S − 1|. The plan holds for
// |h| within kPlanHold (1e-9) of the length it was made for: every distance then lies within
// 1.2e-9 of the planned one. A plan is made only when each planned distance lies at least
// kPlanZoneMargin (1e-8) from every zone limit, each blended colour byte at least
// kPlanTieMargin (1e-5) from a rounding tie, and a mixing move is taken from the table only
// where (new − old) × weight lies that far from a tie: 1.2e-9 moves a byte's value by 3e-7 at
// most, so no decision can change. The moves near a tie (weights such as 0.25 make them
// exact ties for a quarter of the values) are painted with the exact distance, as the rules
// say.
// ---------------------------------------------------------------------------------------------

constexpr double kPlanHold = 1e-9;
constexpr double kPlanZoneMargin = 1e-8;
constexpr double kPlanTieMargin = 1e-5;
constexpr double kPlanLargestPoint = 65536;   // |step point| for which the bound holds
constexpr double kPlanLargestReach = 1024;    // |h| likewise
constexpr int16_t kNearTie = INT16_MIN;
constexpr size_t kMostPlannedSamples = 64;    // samples of a section (bands up to 14.8 px)

// How far a channel moves when a pixel is mixed with the plan's weight w: round(D × w) for
// D = new − old (−255..255), or kNearTie.
struct MixTable {
    int16_t move[511];
};

struct PlannedSample {
    int32_t s = 0;
    double along = 0;                // s / S
    uint32_t pixel = 0;              // the sample's colour
    const MixTable* mix = nullptr;   // null: plotted; otherwise mixed with the table's weight
    int32_t plotAfter = -1;          // a mixed sample: the first plotted sample after it, if any
};

class SectionPlan {
public:
    // Whether the plan was made for sections of about this squared length (usable or not).
    bool Covers(double lengthSq) const { return lengthSq >= coverFrom_ && lengthSq <= coverTo_; }
    bool usable() const { return usable_; }
    // Makes the plan for sections of length √lengthSq: usable unless one of its samples lies
    // too near a limit or a tie. A plan that is not usable is remembered as well, so that
    // sections of that length are not planned again.
    void Make(const BandStyle& b, double lengthSq);
    const std::vector<PlannedSample>& samples() const { return samples_; }
    // Each sample's s / S, in the samples' order, then copies of the last up to a multiple of
    // four, so that they can be taken four at a time.
    const double* alongs() const { return alongs_.data(); }

private:
    bool Plan(const BandStyle& b, double length);
    double coverFrom_ = 1, coverTo_ = 0;   // empty
    bool usable_ = false;
    std::vector<PlannedSample> samples_;
    std::vector<double> alongs_;
    std::vector<MixTable> tables_;
};

// Whether `v` lies at least kPlanTieMargin from a rounding tie; its nearest whole number.
bool FarFromTie(double v, int& nearest) {
    const double r = RoundHalfEven(v);
    nearest = int(r);
    return std::fabs(std::fabs(v - r) - 0.5) >= kPlanTieMargin;
}

void SectionPlan::Make(const BandStyle& b, double lengthSq) {
    const double length = std::sqrt(lengthSq);
    usable_ = Plan(b, length);
    if (!usable_) samples_.clear();
    // NaN or an infinite length covers nothing.
    coverFrom_ = (length - kPlanHold) * (length - kPlanHold);
    coverTo_ = (length + kPlanHold) * (length + kPlanHold);
    if (!(length > kPlanHold && length < kPlanLargestReach)) coverFrom_ = 1, coverTo_ = 0;
}

bool SectionPlan::Plan(const BandStyle& b, double length) {
    if (!(length > kPlanHold && length <= kPlanLargestReach)) return false;
    if (size_t(b.samples) + 1 > kMostPlannedSamples) return false;
    const double limits[] = {b.core - 1, b.core, b.half, b.half + 1};
    size_t mixes = 0;
    std::vector<PlannedSample> planned;
    std::vector<double> weights;
    for (int32_t s = 0; s <= b.samples; ++s) {
        const double delta = length * std::fabs(2.0 * s - b.samples) / b.samples;
        for (double limit : limits)
            if (std::fabs(delta - limit) < kPlanZoneMargin) return false;
        if (delta >= b.half + 1) continue;
        PlannedSample sample;
        sample.s = s;
        sample.along = double(s) / b.samples;
        if (delta > b.core) {
            sample.pixel = b.rimPixel;
        } else if (delta > b.core - 1) {
            const double t = b.core - delta;
            for (int i = 0; i < 3; ++i) {
                const int x = int((b.rimPixel >> (8 * i)) & 255);
                const int y = int((b.corePixel >> (8 * i)) & 255);
                int byte;
                if (!FarFromTie(x + (y - x) * t, byte)) return false;
                sample.pixel |= uint32_t(byte & 255) << (8 * i);
            }
        } else {
            sample.pixel = b.corePixel;
        }
        if (delta >= b.half) {
            ++mixes;
            weights.push_back(delta - b.half);
        }
        planned.push_back(sample);
    }
    // The tables, one per mixed sample, made only now that the plan is sure to be used.
    tables_.resize(mixes);
    size_t table = 0;
    for (PlannedSample& sample : planned) {
        const double delta = length * std::fabs(2.0 * sample.s - b.samples) / b.samples;
        if (delta < b.half) continue;
        MixTable& mix = tables_[table];
        const double weight = weights[table++];
        for (int d = -255; d <= 255; ++d) {
            int move;
            mix.move[d + 255] = FarFromTie(d * weight, move) ? int16_t(move) : kNearTie;
        }
        sample.mix = &mix;
    }
    int32_t nextPlot = -1;
    for (size_t i = planned.size(); i-- > 0;) {
        if (planned[i].mix) planned[i].plotAfter = nextPlot;
        else nextPlot = int32_t(i);
    }
    samples_ = std::move(planned);
    alongs_.clear();
    for (const PlannedSample& sample : samples_) alongs_.push_back(sample.along);
    while (alongs_.size() % 4 != 0) alongs_.push_back(alongs_.empty() ? 0 : alongs_.back());
    return true;
}

// The canvas as the planned samples address it: its bounds and its rows by address, for
// canvases whose every pixel has its bytes (the others go sample by sample).
struct Grid {
    uint32_t columns = 0;   // the canvas's width
    int32_t firstRow = 0;   // its rows firstRow .. firstRow + rows − 1
    uint32_t rows = 0;
    uint8_t* rowZero = nullptr;   // where pixel (0, 0) would be: the bitmap is bottom-up
    ptrdiff_t rowBytes = 0;
    bool whole = false;
};

Grid MakeGrid(const Canvas& c) {
    Grid g;
    g.whole = c.bits && c.width > 0 && c.height > 0 && c.rowFrom >= 0 && c.rowTo <= c.height &&
              c.bytes / 4 / size_t(c.width) >= size_t(c.height);
    if (!g.whole) return g;
    g.columns = uint32_t(c.width);
    g.firstRow = c.rowFrom;
    g.rows = uint32_t(std::max(0, c.rowTo - c.rowFrom));
    g.rowBytes = 4 * ptrdiff_t(c.width);
    g.rowZero = c.bits + ptrdiff_t(c.height - 1) * g.rowBytes;
    return g;
}

// Where the planned samples of a section fall: each sample's pixel as an offset from pixel
// (0, 0) (valid for samples inside the canvas), the samples that lie outside the canvas (bit i
// for sample i) and those that lie near a pixel's border (see PaintDirect), whose pixel is
// taken again from the exact point.
struct PlannedPixels {
    alignas(16) int32_t offsets[kMostPlannedSamples];
    uint64_t outside = 0, nearBorder = 0;
};

// Set by the tests through PaintWithBaselineInstructions.
std::atomic<bool> baselineOnly{false};

// The points a + along × span of `count` samples (a multiple of four), rounded halves to even
// (the default rounding mode), the offsets of their pixels in a canvas of `g`, and which lie
// farther than `nearest` from the centre of their pixel on either axis. Any rounding of the
// points would do here: the margin is far wider than the rounding, and a point near a border
// is taken again exactly. The offsets fit in 32 bits: a canvas has at most 2^28 pixels.
#if defined(__SSE2__)
void LocatePlannedSse2(const double* alongs, size_t count, Vec2 a, Vec2 span, double nearest,
                       const Grid& g, PlannedPixels& out) {
    const __m128d ax = _mm_set1_pd(a.x), ay = _mm_set1_pd(a.y);
    const __m128d sx = _mm_set1_pd(span.x), sy = _mm_set1_pd(span.y);
    const __m128d limit = _mm_set1_pd(nearest);
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
    uint64_t outsideBits = 0, nearBits = 0;   // written to `out` at the end: it may alias
    for (size_t i = 0; i < count; i += 2) {
        const __m128d along = _mm_loadu_pd(alongs + i);
        const __m128d qx = _mm_add_pd(ax, _mm_mul_pd(along, sx));
        const __m128d qy = _mm_add_pd(ay, _mm_mul_pd(along, sy));
        const __m128i rx = _mm_cvtpd_epi32(qx), ry = _mm_cvtpd_epi32(qy);
        const __m128d offX = _mm_and_pd(_mm_sub_pd(qx, _mm_cvtepi32_pd(rx)), magnitude);
        const __m128d offY = _mm_and_pd(_mm_sub_pd(qy, _mm_cvtepi32_pd(ry)), magnitude);
        const int near = _mm_movemask_pd(
            _mm_or_pd(_mm_cmpgt_pd(offX, limit), _mm_cmpgt_pd(offY, limit)));
        int outside = 0;
        for (int k = 0; k < 2; ++k) {
            const int32_t x = _mm_cvtsi128_si32(k ? _mm_shuffle_epi32(rx, 1) : rx);
            const int32_t y = _mm_cvtsi128_si32(k ? _mm_shuffle_epi32(ry, 1) : ry);
            out.offsets[i + size_t(k)] = int32_t(4 * x - int64_t(y) * g.rowBytes);
            if (!(uint32_t(x) < g.columns && uint32_t(y - g.firstRow) < g.rows)) outside |= 1 << k;
        }
        outsideBits |= uint64_t(outside) << i;
        nearBits |= uint64_t(near) << i;
    }
    out.outside = outsideBits;
    out.nearBorder = nearBits;
}

__attribute__((target("avx"))) void LocatePlannedAvx(const double* alongs, size_t count, Vec2 a,
                                                      Vec2 span, double nearest, const Grid& g,
                                                      PlannedPixels& out) {
    const __m256d ax = _mm256_set1_pd(a.x), ay = _mm256_set1_pd(a.y);
    const __m256d sx = _mm256_set1_pd(span.x), sy = _mm256_set1_pd(span.y);
    const __m256d limit = _mm256_set1_pd(nearest);
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
    // x < columns and y − firstRow < rows as unsigned comparisons, by signed ones on values
    // moved by 2^31.
    const __m128i bias = _mm_set1_epi32(INT32_MIN);
    const __m128i columns = _mm_set1_epi32(int32_t(g.columns ^ 0x80000000u));
    const __m128i rows = _mm_set1_epi32(int32_t(g.rows ^ 0x80000000u));
    const __m128i firstRow = _mm_set1_epi32(g.firstRow);
    const __m128i rowBytes = _mm_set1_epi32(int32_t(g.rowBytes));
    uint64_t outside = 0, nearBorder = 0;   // written to `out` at the end: it may alias
    for (size_t i = 0; i < count; i += 4) {
        const __m256d along = _mm256_loadu_pd(alongs + i);
        const __m256d qx = _mm256_add_pd(ax, _mm256_mul_pd(along, sx));
        const __m256d qy = _mm256_add_pd(ay, _mm256_mul_pd(along, sy));
        const __m128i rx = _mm256_cvtpd_epi32(qx), ry = _mm256_cvtpd_epi32(qy);
        const __m256d offX = _mm256_and_pd(_mm256_sub_pd(qx, _mm256_cvtepi32_pd(rx)), magnitude);
        const __m256d offY = _mm256_and_pd(_mm256_sub_pd(qy, _mm256_cvtepi32_pd(ry)), magnitude);
        const int near = _mm256_movemask_pd(_mm256_or_pd(_mm256_cmp_pd(offX, limit, _CMP_GT_OQ),
                                                         _mm256_cmp_pd(offY, limit, _CMP_GT_OQ)));
        const __m128i inX = _mm_cmplt_epi32(_mm_xor_si128(rx, bias), columns);
        const __m128i inY = _mm_cmplt_epi32(_mm_xor_si128(_mm_sub_epi32(ry, firstRow), bias), rows);
        const int inside = _mm_movemask_ps(_mm_castsi128_ps(_mm_and_si128(inX, inY)));
        const __m128i offsets = _mm_sub_epi32(_mm_slli_epi32(rx, 2), _mm_mullo_epi32(ry, rowBytes));
        _mm_store_si128(reinterpret_cast<__m128i*>(out.offsets + i), offsets);
        outside |= uint64_t(~inside & 15) << i;
        nearBorder |= uint64_t(near) << i;
    }
    out.outside = outside;
    out.nearBorder = nearBorder;
}

using LocatePlanned = void (*)(const double*, size_t, Vec2, Vec2, double, const Grid&,
                               PlannedPixels&);
LocatePlanned ChooseLocatePlanned() {
    static const bool avx = [] {
        __builtin_cpu_init();
        return bool(__builtin_cpu_supports("avx"));
    }();
    return avx && !baselineOnly.load(std::memory_order_relaxed) ? LocatePlannedAvx
                                                                : LocatePlannedSse2;
}
#else
void LocatePlannedPortable(const double* alongs, size_t count, Vec2 a, Vec2 span, double nearest,
                           const Grid& g, PlannedPixels& out) {
    uint64_t outsideBits = 0, nearBits = 0;
    for (size_t i = 0; i < count; ++i) {
        const double qx = a.x + alongs[i] * span.x, qy = a.y + alongs[i] * span.y;
        const double rx = RoundHalfEven(qx), ry = RoundHalfEven(qy);
        const int32_t x = int32_t(rx), y = int32_t(ry);
        out.offsets[i] = int32_t(4 * x - int64_t(y) * g.rowBytes);
        const bool outside = !(uint32_t(x) < g.columns && uint32_t(y - g.firstRow) < g.rows);
        const bool near = !(std::fabs(qx - rx) <= nearest && std::fabs(qy - ry) <= nearest);
        outsideBits |= uint64_t(outside) << i;
        nearBits |= uint64_t(near) << i;
    }
    out.outside = outsideBits;
    out.nearBorder = nearBits;
}
using LocatePlanned = void (*)(const double*, size_t, Vec2, Vec2, double, const Grid&,
                               PlannedPixels&);
LocatePlanned ChooseLocatePlanned() { return LocatePlannedPortable; }
#endif

// A direct piece as the first pass prepared it (PaintPiece).
struct KeptDirect {
    Vec2 P0, Q0, Q1, P1;
    double sigma;
    int64_t N;
    int32_t piece;
};
constexpr size_t kMostKeptBytes = size_t(2) << 20;   // for each painter

// What one painter keeps from section to section: the band's style, its canvas and its plan.
struct Painter {
    Painter(const BandStyle& b, const Canvas& c) : style(b), grid(MakeGrid(c)) {}
    const BandStyle& style;
    const Grid grid;
    SectionPlan plan;
    PlannedPixels pixels;   // of the section being painted
    const LocatePlanned locatePlanned = ChooseLocatePlanned();
    // Direct pieces of the first pass, by piece number; up to kMostKeptBytes, written in
    // order: large pages (a lattice of 10k lines keeps about 1 MB).
    std::vector<KeptDirect, LargePagesAllocator<KeptDirect>> kept;
    size_t nextKept = 0;            // the second pass's place in `kept`
    NormalAngles normalAngles;      // of the sections taken as the rules make them
};

inline uint8_t* GridPixel(const Grid& g, int32_t x, int32_t y) {
    return uint32_t(x) < g.columns && uint32_t(y - g.firstRow) < g.rows
               ? g.rowZero - ptrdiff_t(y) * g.rowBytes + 4 * ptrdiff_t(x)
               : nullptr;
}

// Paints a planned sample on its pixel; false when it is a mix whose move lies near a tie for
// one of the channels: the caller mixes it with the exact distance.
inline bool PaintByPlan(uint8_t* px, const PlannedSample& planned) {
    if (!planned.mix) {
        Put(px, planned.pixel);
        return true;
    }
    const int16_t* move = planned.mix->move + 255;
    const int mb = move[int(planned.pixel & 255) - px[0]];
    const int mg = move[int((planned.pixel >> 8) & 255) - px[1]];
    const int mr = move[int((planned.pixel >> 16) & 255) - px[2]];
    if (mb == kNearTie || mg == kNearTie || mr == kNearTie) return false;
    px[0] = uint8_t(px[0] + mb);
    px[1] = uint8_t(px[1] + mg);
    px[2] = uint8_t(px[2] + mr);
    return true;
}

// The section of a direct step as the rules make it: h is the normal, from the angle of the
// tangent (its sine and cosine from NormalAngles).
struct ExactSection {
    Vec2 a;
    double spanX = 0, spanY = 0;
};
ExactSection DirectSection(Vec2 point, NormalAngles::SineCosine phi, double sigma, double reach) {
    const Vec2 h = {sigma * phi.sin * reach, sigma * phi.cos * reach};
    const Vec2 a = {point.x - h.x, point.y - h.y}, b = {point.x + h.x, point.y + h.y};
    return {a, b.x - a.x, b.y - a.y};
}

// The points of a direct section as the rules place them, for the few samples that need
// them: the section is made at the first such sample only.
class ExactPoints {
public:
    ExactPoints(const CurveStep& step, double sigma, const BandStyle& b, NormalAngles& angles)
        : step_(step), sigma_(sigma), b_(b), angles_(angles) {}
    // A sample near a pixel's border: its pixel from its exact point, then painted.
    __attribute__((noinline)) void PaintNearBorder(const Grid& g, const PlannedSample& planned) {
        const Vec2 q = At(planned.s);
        uint8_t* px = GridPixel(g, int32_t(RoundHalfEven(q.x)), int32_t(RoundHalfEven(q.y)));
        if (px && !PaintByPlan(px, planned)) MixAt(px, planned, q);
    }
    // A mix whose move lies near a tie: with the exact distance.
    __attribute__((noinline)) void MixNearTie(uint8_t* px, const PlannedSample& planned) {
        MixAt(px, planned, At(planned.s));
    }

private:
    Vec2 At(int32_t s) {
        if (!made_)
            section_ = DirectSection(step_.point, angles_.Of(step_.tangent), sigma_, b_.reach);
        made_ = true;
        return {section_.a.x + s * section_.spanX / b_.samples,
                section_.a.y + s * section_.spanY / b_.samples};
    }
    void MixAt(uint8_t* px, const PlannedSample& planned, Vec2 q) {
        Mix(px, planned.pixel, std::hypot(q.x - step_.point.x, q.y - step_.point.y) - b_.half);
    }
    const CurveStep& step_;
    double sigma_;
    const BandStyle& b_;
    NormalAngles& angles_;
    ExactSection section_;
    bool made_ = false;
};

// A section of a direct curve by the plan, its normal taken without its angle.
//
// The normal the rules give is σ × reach × (sin φ, cos φ) with φ the angle of the tangent
// plus a quarter turn, that is σ × reach × (ty, −tx) / |t|, which is what this takes, up to
// the rounding of the angle. That rounding matters only near a horizontal tangent, where the
// arcsine that gives the angle magnifies the last bits of its argument: an argument off by
// 5e-16 near 1 puts the angle off by √(2 × 5e-16), 3.2e-8, at most, the normal by that
// times the reach, and so the samples (and the length is unchanged). A sample whose
// point lies farther than kDirectPixelMargin × reach from a pixel's border falls on the same
// pixel either way; its zone, colour and mixing move come from the plan, which holds for
// every direction. The section as the rules make it (the angle, its sine and cosine) is
// computed only when a sample lies nearer a border than that, or when a mixing move lies near
// a tie and needs the exact distance.
constexpr double kDirectPixelMargin = 1e-6;

// False when the plan cannot serve the section: the caller paints it by the rules.
bool PaintDirect(Painter& painter, const CurveStep& step, double sigma) {
    const double tx = step.tangent.x, ty = step.tangent.y;
    const BandStyle& b = painter.style;
    const Grid& g = painter.grid;
    const double t2 = tx * tx + ty * ty;
    if (!(t2 > 1e-200 && t2 < 1e200)) return false;
    const double scale = sigma * b.reach / std::sqrt(t2);
    const double hx = ty * scale, hy = -tx * scale;
    SectionPlan& plan = painter.plan;
    const double lengthSq = hx * hx + hy * hy;
    if (!plan.Covers(lengthSq)) plan.Make(b, lengthSq);
    if (!plan.usable() || !plan.Covers(lengthSq)) return false;

    const std::vector<PlannedSample>& samples = plan.samples();
    const size_t rounded = (samples.size() + 3) / 4 * 4;
    PlannedPixels& where = painter.pixels;
    painter.locatePlanned(plan.alongs(), rounded, {step.point.x - hx, step.point.y - hy},
                          {2 * hx, 2 * hy}, 0.5 - (kDirectPixelMargin * b.reach + 1e-9), g,
                          where);

    // Locals: the pixel writes below could alias the painter's own fields.
    uint8_t* const rowZero = g.rowZero;
    const int32_t* const offsets = where.offsets;
    const uint64_t special = where.outside | where.nearBorder, nearBorder = where.nearBorder;
    const PlannedSample* const first = samples.data();
    const size_t count = samples.size();
    ExactPoints exact{step, sigma, b, painter.normalAngles};
    for (size_t i = 0; i < count; ++i) {
        const PlannedSample& planned = first[i];
        if ((special >> i) & 1) {
            if ((nearBorder >> i) & 1) exact.PaintNearBorder(g, planned);
            continue;
        }
        // A mix on the pixel of the next plotted sample of the section is not painted: that
        // plot gives the pixel all four bytes, whatever the mix (and any sample between)
        // left there, and nothing reads the pixel meanwhile. (Only the next plot is looked
        // at: the samples lie in order on a line, and a pixel is convex.)
        const int32_t plot = planned.plotAfter;
        if (plot >= 0 && !((special >> plot) & 1) && offsets[plot] == offsets[i]) continue;
        uint8_t* px = rowZero + offsets[i];
        if (!PaintByPlan(px, planned)) exact.MixNearTie(px, planned);
    }
    return true;
}

// The samples of a section by the plan, from the section as the rules make it.
inline void PaintPlanned(const Painter& painter, Vec2 point, Vec2 a, double spanX,
                         double spanY) {
    const BandStyle& b = painter.style;
    for (const PlannedSample& planned : painter.plan.samples()) {
        const double qx = a.x + planned.s * spanX / b.samples;
        const double qy = a.y + planned.s * spanY / b.samples;
        uint8_t* px =
            GridPixel(painter.grid, int32_t(RoundHalfEven(qx)), int32_t(RoundHalfEven(qy)));
        if (px && !PaintByPlan(px, planned))
            Mix(px, planned.pixel, std::hypot(qx - point.x, qy - point.y) - b.half);
    }
}

// ---------------------------------------------------------------------------------------------
// Steps and passes
// ---------------------------------------------------------------------------------------------

// Step k of a direct curve (blend weight 0): the point and the tangent of the direct cubic.
// The general step gives G + 0 × (K − G) and 1 × TG + 0 × TK, the same numbers (up to the
// sign of a zero, which no rule reads) when the curve through the corner is finite, as it is
// for a piece whose control points are all finite and below kDirectLargest.
constexpr double kDirectLargest = 1e150;
inline CurveStep DirectStep(const CurvePrep& c, int64_t k) {
    CurveStep step;
    CurveCubic(c.P0, c.Q0, c.Q1, c.P1, double(k) / c.N, step.point, step.tangent);
    return step;
}

bool CornerCurveBounded(const CurvePrep& c) {
    for (const Vec2& p : {c.P0, c.Q0, c.Q1, c.P1, c.QA0, c.QA1, c.C, c.QB0, c.QB1})
        if (!(std::fabs(p.x) < kDirectLargest && std::fabs(p.y) < kDirectLargest)) return false;
    return true;
}

// Whether a prepared piece is painted as a direct curve (DirectStep).
bool PaintedDirect(const CurvePrep& c) { return c.f == 0 && CornerCurveBounded(c); }

// Paints steps kFrom..kTo of a prepared piece; `direct`: PaintedDirect(c). `keepGoing` is the
// stop test after each step.
template <class GoOn>
bool PaintSteps(const CurvePrep& c, bool direct, int64_t kFrom, int64_t kTo, Painter& painter,
                const Canvas& canvas, GoOn&& keepGoing) {
    const BandStyle& b = painter.style;
    const double half = b.half, reach = b.reach;
    const Vec2 toCorner =
        direct ? Vec2{} : Vec2{std::sin(c.thetaC) * half, std::cos(c.thetaC) * half};
    // A section lies within max(reach, half) of its step's point (h blends the normal and the
    // corner offset): one whose point is farther than that from the canvas paints nothing.
    const double around = std::max(reach, half) + 2;
    // A direct curve's next step is taken before the current one is painted: its arithmetic,
    // a chain of dependent operations, then overlaps the painting.
    CurveStep next = direct && kFrom <= kTo ? DirectStep(c, kFrom) : CurveStep{};
    for (int64_t k = kFrom; k <= kTo; ++k) {
        const CurveStep step = direct ? next : SegmentCurve(c, k);
        if (direct && k < kTo) next = DirectStep(c, k + 1);
        const Vec2 pt = step.point;
        if (pt.x + around < -1 || pt.x - around > canvas.width ||
            pt.y + around < canvas.rowFrom - 1 || pt.y - around > canvas.rowTo) {
            if (!keepGoing()) return false;
            continue;
        }
        const bool bounded = painter.grid.whole && std::fabs(pt.x) < kPlanLargestPoint &&
                             std::fabs(pt.y) < kPlanLargestPoint;
        if (direct && bounded && PaintDirect(painter, step, c.sigma)) {
            if (!keepGoing()) return false;
            continue;
        }
        const NormalAngles::SineCosine phi = painter.normalAngles.Of(step.tangent);
        const Vec2 normal = {c.sigma * phi.sin * reach, c.sigma * phi.cos * reach};
        // Near the middle of a curve through the corner the cross-section turns towards the
        // corner, so that the point of a loop is drawn full instead of pinched.
        const Vec2 h = direct ? normal
                              : Vec2{(1 - c.f) * normal.x +
                                         c.f * (normal.x + (toCorner.x - normal.x) * step.mu),
                                     (1 - c.f) * normal.y +
                                         c.f * (normal.y + (toCorner.y - normal.y) * step.mu)};
        const Vec2 a = {pt.x - h.x, pt.y - h.y};
        const Vec2 bEnd = {pt.x + h.x, pt.y + h.y};
        // The samples lie between a and b: a cross-section wholly beside the canvas is skipped
        // (comparisons with NaN are false, so a NaN section goes through the samples).
        const bool beside = std::max(a.y, bEnd.y) < canvas.rowFrom - 1 ||
                            std::min(a.y, bEnd.y) > canvas.rowTo ||
                            std::max(a.x, bEnd.x) < -1 || std::min(a.x, bEnd.x) > canvas.width;
        if (!beside) {
            const double spanX = bEnd.x - a.x, spanY = bEnd.y - a.y;
            const double lengthSq = h.x * h.x + h.y * h.y;
            // Curves through a corner change their sections' length at every step: they use
            // a plan that happens to hold, and never make one.
            if (bounded && painter.plan.usable() && painter.plan.Covers(lengthSq))
                PaintPlanned(painter, pt, a, spanX, spanY);
            else
                PaintUnplanned(b, canvas, pt, a, spanX, spanY);
        }
        if (!keepGoing()) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The steps that can reach the canvas
//
// A piece zoomed far beyond the picture has millions of steps, nearly all of them off the
// canvas; its step count follows its whole length so that the part on the canvas is sampled
// as densely as any other band. Only the runs of steps whose centres come within a
// cross-section's reach of the canvas are painted: a run of steps of one cubic lies within
// the hull of the control points of that stretch of the cubic, and the blend of the direct
// curve with the curve through the corner within the hull of both.
// ---------------------------------------------------------------------------------------------

struct Box {
    double minX, maxX, minY, maxY;
};

// The box of the control points of the stretch [t0, t1] of the cubic p (its blossoms).
void AddCubicStretch(const Vec2 (&p)[4], double t0, double t1, Box& box) {
    auto blossom = [&](double u1, double u2, double u3) {
        const Vec2 e0 = CurveLerp(p[0], p[1], u1), e1 = CurveLerp(p[1], p[2], u1),
                   e2 = CurveLerp(p[2], p[3], u1);
        return CurveLerp(CurveLerp(e0, e1, u2), CurveLerp(e1, e2, u2), u3);
    };
    for (const Vec2 q : {blossom(t0, t0, t0), blossom(t0, t0, t1), blossom(t0, t1, t1),
                         blossom(t1, t1, t1)}) {
        box.minX = std::min(box.minX, q.x);
        box.maxX = std::max(box.maxX, q.x);
        box.minY = std::min(box.minY, q.y);
        box.maxY = std::max(box.maxY, q.y);
    }
}

class ReachingRuns {
public:
    ReachingRuns(const CurvePrep& c, const BandStyle& b, const Canvas& canvas)
        : c_(c), canvas_(canvas), direct_{c.P0, c.Q0, c.Q1, c.P1},
          first_{c.P0, c.QA0, c.QA1, c.C}, second_{c.C, c.QB0, c.QB1, c.P1} {
        double largest = 0;
        for (const Vec2& p : {c.P0, c.Q0, c.Q1, c.P1, c.QA0, c.QA1, c.C, c.QB0, c.QB1}) {
            finite_ = finite_ && std::isfinite(p.x) && std::isfinite(p.y);
            largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
        }
        // A cross-section's reach and its rounding to pixels, and far more than the rounding
        // of the steps' and the blossoms' arithmetic (a few units of the last place of the
        // largest coordinate).
        margin_ = std::max(b.reach, b.half) + 2 + largest * 1e-12;
    }

    // Hands the runs of kFrom..kTo that may reach the canvas to paint(k0, k1), in increasing
    // order, adjacent runs joined; false as soon as paint says stop.
    template <class Paint>
    bool Visit(int64_t kFrom, int64_t kTo, Paint&& paint) {
        if (kFrom > kTo) return true;
        bool goOn = true;
        if (!finite_) goOn = Emit(kFrom, kTo, paint);   // let the samples tell
        else goOn = Split(kFrom, kTo, paint);
        return goOn && Flush(paint);
    }

private:
    static constexpr int64_t kShortestRun = 16;   // steps not worth splitting further

    enum class Reach { None, Part, All };

    Reach Reaches(int64_t k0, int64_t k1) const {
        Box box{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
        const double n = double(c_.N), h = double(c_.H);
        if (c_.f < 1) AddCubicStretch(direct_, double(k0) / n, double(k1) / n, box);
        if (c_.f > 0) {
            if (k1 < c_.H) AddCubicStretch(first_, double(k0) / h, double(k1) / h, box);
            else AddCubicStretch(second_, double(k0 - c_.H) / h, double(k1 - c_.H) / h, box);
        }
        const double r = margin_;
        if (box.maxX + r < 0 || box.minX - r > canvas_.width || box.maxY + r < canvas_.rowFrom ||
            box.minY - r > canvas_.rowTo)
            return Reach::None;
        if (box.minX - r >= 0 && box.maxX + r <= canvas_.width && box.minY - r >= canvas_.rowFrom &&
            box.maxY + r <= canvas_.rowTo)
            return Reach::All;
        return Reach::Part;
    }

    template <class Paint>
    bool Split(int64_t k0, int64_t k1, Paint& paint) {
        // The curve through the corner changes cubics at step H.
        if (c_.f > 0 && k0 < c_.H && k1 >= c_.H)
            return Split(k0, c_.H - 1, paint) && Split(c_.H, k1, paint);
        const Reach reach = Reaches(k0, k1);
        if (reach == Reach::None) return true;
        if (reach == Reach::All || k1 - k0 < kShortestRun) return Emit(k0, k1, paint);
        const int64_t middle = k0 + (k1 - k0) / 2;
        return Split(k0, middle, paint) && Split(middle + 1, k1, paint);
    }

    template <class Paint>
    bool Emit(int64_t k0, int64_t k1, Paint& paint) {
        if (pending_ && k0 == to_ + 1) {
            to_ = k1;
            return true;
        }
        const bool goOn = Flush(paint);
        pending_ = true;
        from_ = k0;
        to_ = k1;
        return goOn;
    }

    template <class Paint>
    bool Flush(Paint& paint) {
        if (!pending_) return true;
        pending_ = false;
        return paint(from_, to_);
    }

    const CurvePrep& c_;
    const Canvas& canvas_;
    const Vec2 direct_[4], first_[4], second_[4];
    bool finite_ = true;
    double margin_ = 0;
    bool pending_ = false;
    int64_t from_ = 0, to_ = 0;
};

// The steps tFrom..tTo of a piece, as the fractions of its step count name them.
void StepRange(const CurvePrep& c, double tFrom, double tTo, int64_t& kFrom, int64_t& kTo) {
    // Halves to even, as Nearest; the step count stays far within an int64.
    kFrom = int64_t(std::nearbyint(tFrom * double(c.N)));
    kTo = int64_t(std::nearbyint(tTo * double(c.N)));
}

// Paints the steps tFrom..tTo of a prepared piece that can reach the canvas; `direct`:
// PaintedDirect(c). A piece of a few steps is handed over whole: the painter passes over the
// steps beside the canvas at least as fast as the runs would be found.
constexpr int64_t kFewSteps = 256;
template <class GoOn>
bool PaintReachingSteps(const CurvePrep& c, bool direct, double tFrom, double tTo,
                        Painter& painter, const Canvas& canvas, GoOn&& keepGoing) {
    int64_t kFrom, kTo;
    StepRange(c, tFrom, tTo, kFrom, kTo);
    if (kTo - kFrom < kFewSteps)
        return PaintSteps(c, direct, kFrom, kTo, painter, canvas, keepGoing);
    ReachingRuns runs(c, painter.style, canvas);
    return runs.Visit(kFrom, kTo, [&](int64_t k0, int64_t k1) {
        return PaintSteps(c, direct, k0, k1, painter, canvas, keepGoing);
    });
}

// Piece `piece` (points in pixels) in pass `pass`. A direct piece that the first pass
// prepared is kept, within kMostKeptBytes, for the second pass, which finds it again in the
// same order of pieces: preparing a curve costs as much as a dozen of its sections.
template <class GoOn>
bool PaintPiece(int32_t piece, int pass, double x0, double y0, double a0, double cx, double cy,
                double x1, double y1, double a1, double frac, double tFrom, double tTo,
                Painter& painter, const Canvas& canvas, GoOn&& keepGoing) {
    auto& kept = painter.kept;
    if (pass == 1) {
        size_t& next = painter.nextKept;
        while (next < kept.size() && kept[next].piece < piece) ++next;
        if (next < kept.size() && kept[next].piece == piece) {
            const KeptDirect& k = kept[next++];
            CurvePrep c;
            c.P0 = k.P0;
            c.Q0 = k.Q0;
            c.Q1 = k.Q1;
            c.P1 = k.P1;
            c.N = k.N;
            c.H = k.N / 2;
            c.f = 0;
            c.sigma = k.sigma;
            return PaintReachingSteps(c, true, tFrom, tTo, painter, canvas, keepGoing);
        }
    }
    if (!PointsMayReach(x0, y0, cx, cy, x1, y1, painter.style, canvas)) return true;
    const CurvePrep c = PrepareSegmentCurve(x0, y0, a0, cx, cy, x1, y1, a1, frac);
    if (!PieceMayReach(c, painter.style, canvas)) return true;
    const bool direct = PaintedDirect(c);
    if (pass == 0 && direct && kept.size() < kMostKeptBytes / sizeof(KeptDirect))
        kept.push_back({c.P0, c.Q0, c.Q1, c.P1, c.sigma, c.N, piece});
    return PaintReachingSteps(c, direct, tFrom, tTo, painter, canvas, keepGoing);
}

Canvas WholeCanvas(const RenderTarget& target) {
    Canvas c;
    c.bits = target.pixels;
    c.bytes = target.bytes;
    c.width = target.frame.width;
    c.height = target.frame.height;
    c.rowFrom = 0;
    c.rowTo = target.frame.height;
    return c;
}

// One painting of the whole table, as one painter sees it: the table, the mapping and the
// canvas are taken when the painting starts and stay valid until it ends.
struct Drawing {
    const StrandSegment* table = nullptr;
    int32_t count = 0;
    int32_t progressStep = 100;
    double originX = 0, originY = 0, scale = 0;   // FramePixel
    BandStyle style;
};

Drawing TakeDrawing(const StrandTable& strands, const RenderFrame& frame,
                    const RenderControl& control) {
    Drawing d;
    d.table = strands.pieces;
    d.count = strands.count;
    d.progressStep = control.progressStep > 0 ? control.progressStep : ProgressStep(strands.lines);
    d.originX = frame.width / 2.0 + frame.offsetX;
    d.originY = frame.height / 2.0 + frame.offsetY;
    d.scale = frame.scale;
    d.style = MakeStyle(kBandWidth, kRimFraction, kRimColour, kCoreColour);
    return d;
}

// Both passes over the table into one canvas. `reports`: the control whose progress this
// painter reports (none for the second painter).
template <class GoOn>
bool PaintPasses(const Drawing& d, const Canvas& canvas, const RenderControl* reports,
                 GoOn&& keepGoing) {
    const bool progress = reports && reports->progress;
    Painter painter(d.style, canvas);
    painter.kept.reserve(
        std::min(size_t(std::max(0, d.count)), kMostKeptBytes / sizeof(KeptDirect)));
    for (int pass = 0; pass < 2; ++pass) {
        for (int32_t i = 1; i <= d.count; ++i) {
            if (progress && i % d.progressStep == 0)
                reports->progress(RenderPhase::Drawing, i * 50.0 / d.count + 50 * pass);
            if (!keepGoing()) return false;
            const StrandSegment& g = d.table[i];
            const PassPart part = pass == 0 ? UnderPass(g.over0, g.over1) : OverPass(g.over0, g.over1);
            if (!part.paint) continue;
            const double x0 = d.originX + g.x0 * d.scale, y0 = d.originY + g.y0 * d.scale;
            const double cx = d.originX + g.cx * d.scale, cy = d.originY + g.cy * d.scale;
            const double x1 = d.originX + g.x1 * d.scale, y1 = d.originY + g.y1 * d.scale;
            if (!PaintPiece(i, pass, x0, y0, g.a0, cx, cy, x1, y1, g.a1, g.frac, part.tFrom,
                            part.tTo, painter, canvas, keepGoing))
                return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Two painters
//
// The second painter takes the lower stripe of the bitmap on a thread of its own. The stop
// check stays on the calling thread; its "no" reaches the second painter through a flag that
// it reads at every step. Each painter owns the rows of its stripe: it alone writes them, and
// it hands them to a caller that shows the growing picture between two of its own steps.
// ---------------------------------------------------------------------------------------------

// Answers the requests for the growing picture with the rows of one painter.
class RowsHandOver {
public:
    RowsHandOver(const RenderControl& control, const Canvas& canvas)
        : wanted_(control.paintedRows ? control.pictureWanted : nullptr),
          rows_(control.paintedRows),
          rowFrom_(canvas.rowFrom),
          rowTo_(canvas.rowTo) {}
    // At a step boundary of the painter that owns the rows.
    void Serve() {
        if (!wanted_) return;
        const uint64_t wanted = wanted_->load(std::memory_order_acquire);
        if (wanted == served_) return;
        served_ = wanted;
        rows_(rowFrom_, rowTo_);
    }
    // When the painter is through: its rows as they stay, whether asked for or not (the other
    // painter may go on for a while, and the picture shown meanwhile must have them).
    void Final() {
        if (wanted_) rows_(rowFrom_, rowTo_);
    }

private:
    const std::atomic<uint64_t>* wanted_;
    const std::function<void(int32_t, int32_t)>& rows_;
    int32_t rowFrom_, rowTo_;
    uint64_t served_ = 0;
};

// Smaller pictures are not worth a thread.
constexpr size_t kSmallestSplitPicture = 256 * 256;
// How often the calling thread asks the stop check while it waits for the second painter.
constexpr double kWaitingCheckInterval = 0.005;   // seconds

bool PaintOnOneThread(const Drawing& d, const RenderTarget& target, const RenderControl& control) {
    const Canvas canvas = WholeCanvas(target);
    RowsHandOver rows(control, canvas);
    return PaintPasses(d, canvas, &control, [&] {
        rows.Serve();
        return KeepGoing(control);
    });
}

bool PaintInStripes(const Drawing& d, const RenderTarget& target, const RenderControl& control) {
    Canvas upper = WholeCanvas(target);
    Canvas lower = upper;
    upper.rowTo = lower.rowFrom = upper.height / 2;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable finishedChanged;
    bool finished = false;
    std::thread thread;
    try {
        thread = std::thread([&] {
            RowsHandOver rows(control, lower);
            if (PaintPasses(d, lower, nullptr, [&] {
                    rows.Serve();
                    return !stop.load(std::memory_order_relaxed);
                }))
                rows.Final();
            std::lock_guard<std::mutex> lock(mutex);
            finished = true;
            finishedChanged.notify_all();
        });
    } catch (const std::system_error&) {
        return PaintOnOneThread(d, target, control);
    }
    // Whatever leaves this function (a stop check that throws too), the second painter is
    // stopped and joined first: it must not outlive the table and the picture.
    struct Joiner {
        std::atomic<bool>& stop;
        std::thread& thread;
        ~Joiner() {
            stop.store(true);
            thread.join();
        }
    } joiner{stop, thread};
    RowsHandOver rows(control, upper);
    auto check = [&] {
        rows.Serve();
        return KeepGoing(control);
    };
    bool done = PaintPasses(d, upper, &control, check);
    // The second painter may still paint; the stop check keeps being asked meanwhile, and the
    // requests for the picture keep being answered for the upper rows.
    while (done) {
        std::unique_lock<std::mutex> lock(mutex);
        if (finishedChanged.wait_for(lock, std::chrono::duration<double>(kWaitingCheckInterval),
                                     [&] { return finished; }))
            break;
        lock.unlock();
        done = check();
    }
    return done;
}

}  // namespace

bool PaintSegment(const RenderTarget& target, double x0, double y0, double a0, double cx,
                  double cy, double x1, double y1, double a1, double frac, double width,
                  double tFrom, double tTo, double rimFraction, Colour rimColour,
                  Colour coreColour, const RenderControl& control) {
    const BandStyle style = MakeStyle(width, rimFraction, rimColour, coreColour);
    const CurvePrep c = PrepareSegmentCurve(x0, y0, a0, cx, cy, x1, y1, a1, frac);
    const Canvas canvas = WholeCanvas(target);
    Painter painter(style, canvas);
    return PaintReachingSteps(c, PaintedDirect(c), tFrom, tTo, painter, canvas,
                              [&] { return KeepGoing(control); });
}

bool PaintBands(const StrandTable& strands, const RenderTarget& target,
                const RenderControl& control, int threads) {
    const Drawing d = TakeDrawing(strands, target.frame, control);
    if (threads <= 0) {
        const size_t pixels = size_t(std::max(0, target.frame.width)) *
                              size_t(std::max(0, target.frame.height));
        const bool split =
            pixels >= kSmallestSplitPicture && std::thread::hardware_concurrency() >= 2;
        threads = split ? 2 : 1;
    }
    if (threads >= 2 && target.frame.height >= 2) return PaintInStripes(d, target, control);
    return PaintOnOneThread(d, target, control);
}

void PaintWithBaselineInstructions(bool baseline) {
    baselineOnly.store(baseline, std::memory_order_relaxed);
}
