// Bands.cpp: painting the pieces of strand into a picture as bands with a white core and a
// blue rim. Over and under come from the painting order: a first pass paints the halves of
// pieces that lie under at their crossing, a second pass the halves that lie over.
#include "render/Knotwork.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

#include "common/Numbers.h"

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

inline void Put(uint8_t* px, uint32_t value) {
    px[0] = uint8_t(value);
    px[1] = uint8_t(value >> 8);
    px[2] = uint8_t(value >> 16);
    px[3] = 0;
}

inline void Mix(uint8_t* px, uint32_t value, double weight) {
    for (int i = 0; i < 3; ++i) {
        const int fresh = int((value >> (8 * i)) & 255);
        px[i] = uint8_t(std::clamp(Nearest(px[i] + (fresh - px[i]) * weight), 0, 255));
    }
}

// v to the nearest whole number, halves to even, as Nearest and nearbyint give it: adding
// 1.5 × 2^52 leaves no bits for a fraction. Whole numbers come back as doubles.
inline double RoundHalfEven(double v) {
    constexpr double kShift = 6755399441055744.0;
    if (std::fabs(v) < 2251799813685248.0) return (v + kShift) - kShift;
    return std::nearbyint(v);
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

// Paints steps kFrom..kTo of a prepared piece; `keepGoing` is the stop test after each step.
template <class GoOn>
bool PaintSteps(const CurvePrep& c, int64_t kFrom, int64_t kTo, const BandStyle& b,
                const Canvas& canvas, GoOn&& keepGoing) {
    const double half = b.half, reach = b.reach;
    const int32_t samples = b.samples;
    const Vec2 toCorner = {std::sin(c.thetaC) * half, std::cos(c.thetaC) * half};
    for (int64_t k = kFrom; k <= kTo; ++k) {
        const CurveStep step = SegmentCurve(c, k);
        const double phi = SegmentAngle(0, 0, step.tangent.x, step.tangent.y) + kHalfPi;
        const Vec2 normal = {c.sigma * std::sin(phi) * reach, c.sigma * std::cos(phi) * reach};
        // Near the middle of a curve through the corner the cross-section turns towards the
        // corner, so that the point of a loop is drawn full instead of pinched.
        const Vec2 h = {(1 - c.f) * normal.x + c.f * (normal.x + (toCorner.x - normal.x) * step.mu),
                        (1 - c.f) * normal.y + c.f * (normal.y + (toCorner.y - normal.y) * step.mu)};
        const Vec2 a = {step.point.x - h.x, step.point.y - h.y};
        const Vec2 bEnd = {step.point.x + h.x, step.point.y + h.y};
        // The samples lie between a and b: a cross-section wholly beside the canvas is skipped
        // (comparisons with NaN are false, so a NaN section goes through the samples).
        const bool beside = std::max(a.y, bEnd.y) < canvas.rowFrom - 1 ||
                            std::min(a.y, bEnd.y) > canvas.rowTo ||
                            std::max(a.x, bEnd.x) < -1 || std::min(a.x, bEnd.x) > canvas.width;
        if (!beside) {
            const double spanX = bEnd.x - a.x, spanY = bEnd.y - a.y;
            for (int32_t s = 0; s <= samples; ++s) {
                const double qx = a.x + s * spanX / samples, qy = a.y + s * spanY / samples;
                const double ex = qx - step.point.x, ey = qy - step.point.y;
                const double d2 = ex * ex + ey * ey;
                if (d2 > b.far) continue;
                uint8_t* px = CanvasPixel(canvas, RoundHalfEven(qx), RoundHalfEven(qy));
                if (!px) continue;
                if (d2 < b.coreSure) Put(px, b.corePixel);
                else if (d2 > b.rimFrom && d2 < b.rimTo) Put(px, b.rimPixel);
                else PaintExact(px, b, ex, ey, d2);
            }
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

// Paints the steps tFrom..tTo of a prepared piece that can reach the canvas.
template <class GoOn>
bool PaintReachingSteps(const CurvePrep& c, double tFrom, double tTo, const BandStyle& b,
                        const Canvas& canvas, GoOn&& keepGoing) {
    int64_t kFrom, kTo;
    StepRange(c, tFrom, tTo, kFrom, kTo);
    ReachingRuns runs(c, b, canvas);
    return runs.Visit(kFrom, kTo, [&](int64_t k0, int64_t k1) {
        return PaintSteps(c, k0, k1, b, canvas, keepGoing);
    });
}

template <class GoOn>
bool PaintPiece(double x0, double y0, double a0, double cx, double cy, double x1, double y1,
                double a1, double frac, double tFrom, double tTo, const BandStyle& b,
                const Canvas& canvas, GoOn&& keepGoing) {
    const CurvePrep c = PrepareSegmentCurve(x0, y0, a0, cx, cy, x1, y1, a1, frac);
    if (!PieceMayReach(c, b, canvas)) return true;
    return PaintReachingSteps(c, tFrom, tTo, b, canvas, keepGoing);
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
// canvas are taken when the painting starts and stay valid while it may go on (a caller that
// replaces them from its stop check says stop).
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
            if (!PaintPiece(x0, y0, g.a0, cx, cy, x1, y1, g.a1, g.frac, part.tFrom, part.tTo,
                            d.style, canvas, keepGoing))
                return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Two painters
//
// The second painter takes the lower stripe of the bitmap on a thread of its own. The stop
// check stays on the calling thread; when it does more than look (the editor's processes
// events) it first holds the second painter at a step boundary: the handlers that run then
// may read the bitmap, or start a render that replaces it, without racing the painter.
// ---------------------------------------------------------------------------------------------

class StripePainter {
public:
    // Painter side: at every step; false when told to stop.
    bool Checkpoint() {
        if (request_.load(std::memory_order_acquire) == kRun) return true;
        std::unique_lock<std::mutex> lock(mutex_);
        parked_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return request_.load() != kHold; });
        parked_ = false;
        // Only a stop stops: the caller may already hold the painter again (Hold does not
        // take the lock to ask), which the next step's checkpoint sees.
        return request_.load() != kStop;
    }
    void Finish() {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
        changed_.notify_all();
    }
    // Caller side.
    void Hold() {   // returns once the painter waits or has finished
        request_.store(kHold);
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return parked_ || finished_; });
    }
    void Release(bool goOn) {
        std::lock_guard<std::mutex> lock(mutex_);
        request_.store(goOn ? kRun : kStop);
        changed_.notify_all();
    }
    bool WaitFinished(double seconds) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                                 [this] { return finished_; });
    }

private:
    enum { kRun, kHold, kStop };
    std::atomic<int> request_{kRun};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool parked_ = false;
    bool finished_ = false;
};

// The pause the stop check gets while a second painter runs: holding it makes the second
// painter wait at its next step boundary until the stop check has returned.
class StripePause : public RenderPause {
public:
    explicit StripePause(StripePainter& painter) : painter_(painter) {}
    void HoldPainters() override {
        if (held_) return;
        painter_.Hold();
        held_ = true;
    }
    bool held() const { return held_; }

private:
    StripePainter& painter_;
    bool held_ = false;
};

// Smaller pictures are not worth a thread.
constexpr size_t kSmallestSplitPicture = 256 * 256;
// How often the calling thread asks the stop check while it waits for the second painter.
constexpr double kWaitingCheckInterval = 0.005;   // seconds

bool PaintOnOneThread(const Drawing& d, const RenderTarget& target, const RenderControl& control) {
    RenderPause onePainter;
    return PaintPasses(d, WholeCanvas(target), &control,
                       [&] { return KeepGoing(control, onePainter); });
}

bool PaintInStripes(const Drawing& d, const RenderTarget& target, const RenderControl& control) {
    Canvas upper = WholeCanvas(target);
    Canvas lower = upper;
    upper.rowTo = lower.rowFrom = upper.height / 2;
    StripePainter painter;
    std::thread thread;
    try {
        thread = std::thread([&] {
            PaintPasses(d, lower, nullptr, [&] { return painter.Checkpoint(); });
            painter.Finish();
        });
    } catch (const std::system_error&) {
        return PaintOnOneThread(d, target, control);
    }
    // Whatever leaves this function (a stop check that throws too), the second painter is
    // stopped and joined first: it must not outlive the table and the picture.
    struct Joiner {
        StripePainter& painter;
        std::thread& thread;
        ~Joiner() {
            if (!thread.joinable()) return;
            painter.Release(false);
            thread.join();
        }
    } joiner{painter, thread};
    // The stop check; a second painter it held goes on or stops with its answer.
    auto check = [&] {
        StripePause pause(painter);
        const bool goOn = KeepGoing(control, pause);
        if (pause.held()) painter.Release(goOn);
        return goOn;
    };
    bool done = PaintPasses(d, upper, &control, check);
    while (done && !painter.WaitFinished(kWaitingCheckInterval)) done = check();
    if (!done) painter.Release(false);
    thread.join();
    return done;
}

}  // namespace

bool PaintSegment(const RenderTarget& target, double x0, double y0, double a0, double cx,
                  double cy, double x1, double y1, double a1, double frac, double width,
                  double tFrom, double tTo, double rimFraction, Colour rimColour,
                  Colour coreColour, const RenderControl& control) {
    const BandStyle style = MakeStyle(width, rimFraction, rimColour, coreColour);
    const CurvePrep c = PrepareSegmentCurve(x0, y0, a0, cx, cy, x1, y1, a1, frac);
    RenderPause onePainter;
    return PaintReachingSteps(c, tFrom, tTo, style, WholeCanvas(target),
                              [&] { return KeepGoing(control, onePainter); });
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
