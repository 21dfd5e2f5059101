// KnotPaint.cpp: the bands of the knot view.
//
// PaintKnotPieces → CentreLine per piece (its curve sampled in pixels, split where its under
// half meets its over half) → Stroke into four coverage buffers: the outline and the core of
// every whole piece (the lower sheet), then the outline and the core of the over halves (the
// upper sheet) → the four laid in that order over the cleared rectangle.
//
// A coverage buffer keeps, per pixel, the largest coverage any stroke gave it, so that the
// strokes of one sheet join without seams whatever their order, and the pixel depends only on
// which strokes reach it.
//
// The pieces are placed relative to a whole pixel of the mapping's origin (PixelAnchor): the
// arithmetic sees only the origin's part below a pixel and the zoom, so that a mapping moved
// by whole pixels paints every pixel, bit for bit, as the first one painted the pixel that far
// away. A pan keeps the layer's pixels, moved (ShiftKnotLayer), and paints only what came in.
#include "view/KnotPaint.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr double kBandShareOfGrid = 0.2;     // band width, as a share of the grid's spacing
constexpr double kThinnestBand = 3;          // pixels
constexpr double kWidestBand = 48;
constexpr double kOutlineShare = 0.18;       // of the band width, each side
constexpr double kSampleSpacing = 2.0;       // pixels between the samples of a centre line
constexpr double kUpperReach = 3;            // band widths of a piece drawn again over the
                                             // lower sheet from its upper crossing
constexpr int32_t kMostSamples = 1 << 14;    // curve steps visited per piece at most
const Colour kBandOutlineColour = Rgb(18, 24, 44);
const Colour kBandCoreColour = Rgb(92, 118, 184);

double Distance(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Origins beyond this many pixels keep their whole part in the arithmetic (no window reaches
// that far; the anchor must fit a pixel number).
constexpr double kFarthestAnchor = 1 << 30;

// The whole pixel the painter measures from, and what remains of the origin below it.
struct PixelAnchor {
    int32_t x = 0, y = 0;   // whole pixels
    KnotMapping local;      // the mapping seen from there: origin in [0, 1) when anchored
};

PixelAnchor AnchorOf(const KnotMapping& m) {
    PixelAnchor a;
    a.local = m;
    const double wx = std::floor(m.originX), wy = std::floor(m.originY);
    if (std::fabs(wx) < kFarthestAnchor && std::fabs(wy) < kFarthestAnchor) {
        a.x = int32_t(wx);
        a.y = int32_t(wy);
        a.local.originX = m.originX - wx;
        a.local.originY = m.originY - wy;
    }
    return a;
}

// The centre line of a piece in layer pixels, its samples about kSampleSpacing apart; `middle`
// is the index of the sample where the under half (from the start when over0 is 0) meets the
// over half.
void CentreLine(const StrandSegment& s, const KnotMapping& m, std::vector<Vec2>& line,
                size_t& middle) {
    auto px = [&](double x) { return m.originX + x * m.zoom; };
    auto py = [&](double y) { return m.originY + y * m.zoom; };
    const CurvePrep c = PrepareSegmentCurve(px(s.x0), py(s.y0), s.a0, px(s.cx), py(s.cy),
                                            px(s.x1), py(s.y1), s.a1, s.frac);
    const int32_t stride = std::max<int32_t>(1, c.N / kMostSamples);
    line.clear();
    auto keep = [&](int32_t k, bool always) {
        const Vec2 p = SegmentCurve(c, k).point, q = line.back();
        const double dx = p.x - q.x, dy = p.y - q.y;
        if (always || dx * dx + dy * dy >= kSampleSpacing * kSampleSpacing) line.push_back(p);
    };
    line.push_back(SegmentCurve(c, 0).point);
    for (int32_t k = stride; k < c.H; k += stride) keep(k, false);
    keep(c.H, true);
    middle = line.size() - 1;
    for (int32_t k = c.H + stride; k < c.N; k += stride) keep(k, false);
    keep(c.N, true);
}

// Per-pixel coverage of the rectangle being painted, 0..255.
struct Coverage {
    PixelRect rect;
    int32_t width = 0;
    std::vector<uint8_t> outline, core;
    // With looks of their own: the stroke that gave each pixel its coverage (the first of
    // equal ones), whose look the pixel takes.
    bool owned = false;
    int32_t stroke = 0;
    std::vector<int32_t> outlineOwner, coreOwner;
    void Reset(PixelRect r, bool withOwners) {
        rect = r;
        width = r.x1 - r.x0;
        const size_t n = size_t(width) * size_t(r.y1 - r.y0);
        outline.assign(n, 0);
        core.assign(n, 0);
        owned = withOwners;
        if (owned) {
            outlineOwner.assign(n, 0);
            coreOwner.assign(n, 0);
        }
    }
};

uint8_t CoverageByte(double c) { return uint8_t(std::min(1.0, c) * 255 + 0.5); }

// A band of radius `radius` (its core `coreRadius`) along the polyline, round at its ends and
// bends; with `buttEnd`, cut square at its last point: nothing beyond the line through it
// across the band, whichever of the last segments would reach there.
void Stroke(Coverage& cov, const Vec2* pts, size_t n, double radius, double coreRadius,
            bool buttEnd) {
    const double reach = radius + 0.5, reach2 = reach * reach, coreReach = coreRadius + 0.5;
    const PixelRect& r = cov.rect;
    const size_t segments = n > 1 ? n - 1 : 1;
    // The cut: through the last point, square to the direction the line arrives in there
    // (taken over a few pixels, the samples being close); it concerns the segments whose
    // round ends could pass it, those within the band's reach of the last point.
    Vec2 cutAt{}, cutDirection{};
    size_t firstCut = segments;
    if (buttEnd && n > 1) {
        cutAt = pts[n - 1];
        size_t back = n - 2;
        while (back > 0 && Distance(pts[back], cutAt) < 3) --back;
        const double length = Distance(pts[back], cutAt);
        if (length > 0) {
            cutDirection = {(cutAt.x - pts[back].x) / length, (cutAt.y - pts[back].y) / length};
            double along = 0;
            firstCut = segments - 1;
            while (firstCut > 0 && along <= reach + 1) {
                along += Distance(pts[firstCut - 1], pts[firstCut]);
                --firstCut;
            }
        }
    }
    for (size_t j = 0; j < segments; ++j) {
        const Vec2 a = pts[j], b = pts[n > 1 ? j + 1 : j];
        const double lowX = std::min(a.x, b.x) - reach, highX = std::max(a.x, b.x) + reach;
        const double lowY = std::min(a.y, b.y) - reach, highY = std::max(a.y, b.y) + reach;
        // Compared as doubles first: a NaN or a far point never reaches an integer.
        if (!(highX >= r.x0 && lowX < r.x1 && highY >= r.y0 && lowY < r.y1)) continue;
        const int32_t x0 = std::max<int32_t>(r.x0, int32_t(std::ceil(std::max(lowX, double(r.x0)))));
        const int32_t x1 = std::min<int32_t>(r.x1 - 1, int32_t(std::floor(std::min(highX, double(r.x1)))));
        const int32_t y0 = std::max<int32_t>(r.y0, int32_t(std::ceil(std::max(lowY, double(r.y0)))));
        const int32_t y1 = std::min<int32_t>(r.y1 - 1, int32_t(std::floor(std::min(highY, double(r.y1)))));
        const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
        const double inverse = length2 > 0 ? 1 / length2 : 0;
        const bool cut = j >= firstCut;
        for (int32_t y = y0; y <= y1; ++y) {
            const size_t row = size_t(y - r.y0) * size_t(cov.width);
            const double qy = y - a.y;
            for (int32_t x = x0; x <= x1; ++x) {
                if (cut && (x - cutAt.x) * cutDirection.x + (y - cutAt.y) * cutDirection.y > 0)
                    continue;
                const double qx = x - a.x;
                const double t = std::clamp((qx * dx + qy * dy) * inverse, 0.0, 1.0);
                const double ex = qx - t * dx, ey = qy - t * dy, d2 = ex * ex + ey * ey;
                if (!(d2 < reach2)) continue;
                const double d = std::sqrt(d2);
                const size_t at = row + size_t(x - r.x0);
                const uint8_t outlineCover = CoverageByte(reach - d);
                if (outlineCover > cov.outline[at]) {
                    cov.outline[at] = outlineCover;
                    if (cov.owned) cov.outlineOwner[at] = cov.stroke;
                }
                if (d < coreReach) {
                    const uint8_t coreCover = CoverageByte(coreReach - d);
                    if (coreCover > cov.core[at]) {
                        cov.core[at] = coreCover;
                        if (cov.owned) cov.coreOwner[at] = cov.stroke;
                    }
                }
            }
        }
    }
}

// A colour laid with coverage `a` (0..255) over a premultiplied pixel.
inline void Over(uint8_t* px, const uint8_t colour[3], int a) {
    if (a == 0) return;
    const int rest = 255 - a;
    for (int k = 0; k < 3; ++k) px[k] = uint8_t((colour[k] * a + px[k] * rest + 127) / 255);
    px[3] = uint8_t((255 * a + px[3] * rest + 127) / 255);
}

}  // namespace

KnotBandStyle KnotBandStyleAt(double zoom, double gridSpacing) {
    KnotBandStyle style;
    const double width = kBandShareOfGrid * gridSpacing * zoom;
    style.width = std::isfinite(width) ? std::clamp(width, kThinnestBand, kWidestBand) : kThinnestBand;
    style.outline = std::max(1.0, kOutlineShare * style.width);
    style.outlineColour = kBandOutlineColour;
    style.coreColour = kBandCoreColour;
    return style;
}

PixelRect ScreenRectOf(const WorldBox& box, const KnotMapping& m, double margin) {
    if (!box.finite) return {};
    const double x0 = m.originX + box.minX * m.zoom - margin;
    const double x1 = m.originX + box.maxX * m.zoom + margin;
    const double y0 = m.originY + box.minY * m.zoom - margin;
    const double y1 = m.originY + box.maxY * m.zoom + margin;
    // Far beyond any window: kept out before converting.
    constexpr double kFar = 1 << 30;
    if (!(x1 >= -kFar && x0 <= kFar && y1 >= -kFar && y0 <= kFar)) return {};
    PixelRect r;
    r.x0 = int32_t(std::floor(std::max(x0, -kFar)));
    r.x1 = int32_t(std::ceil(std::min(x1, kFar))) + 1;
    r.y0 = int32_t(std::floor(std::max(y0, -kFar)));
    r.y1 = int32_t(std::ceil(std::min(y1, kFar))) + 1;
    return r;
}

void PaintKnotPieces(const std::vector<const StrandSegment*>& pieces, const KnotMapping& m,
                     const KnotBandStyle& style, const KnotLayerPixels& layer, PixelRect rect,
                     const std::vector<KnotPieceLook>& looks) {
    rect.x0 = std::max(rect.x0, 0);
    rect.y0 = std::max(rect.y0, 0);
    rect.x1 = std::min(rect.x1, layer.width);
    rect.y1 = std::min(rect.y1, layer.height);
    if (rect.Empty()) return;
    auto pixel = [&](int32_t x, int32_t y) {
        return layer.pixels + (size_t(layer.height - 1 - y) * size_t(layer.width) + size_t(x)) * 4;
    };
    for (int32_t y = rect.y0; y < rect.y1; ++y)
        std::memset(pixel(rect.x0, y), 0, size_t(rect.x1 - rect.x0) * 4);
    // Measured from the anchor: the coverage of `rect` is that of `local` (the same size).
    const PixelAnchor anchor = AnchorOf(m);
    const PixelRect local{rect.x0 - anchor.x, rect.y0 - anchor.y, rect.x1 - anchor.x,
                          rect.y1 - anchor.y};

    // The lower sheet: every piece whole; the upper sheet: the half of each piece that lies
    // over the other strand at its crossing, from the crossing as far as it takes to pass the
    // other band (no farther than the middle of the piece), cut square there. Going no
    // farther keeps the fold of a pointed corner free of an outline.
    const bool owned = looks.size() == pieces.size() && !pieces.empty();
    Coverage lower, upper;
    lower.Reset(local, owned);
    upper.Reset(local, owned);
    const double radius = style.width / 2, coreRadius = radius - style.outline;
    std::vector<Vec2> line, half;
    for (size_t index = 0; index < pieces.size(); ++index) {
        const StrandSegment* s = pieces[index];
        lower.stroke = upper.stroke = int32_t(index);
        size_t middle = 0;
        CentreLine(*s, anchor.local, line, middle);
        Stroke(lower, line.data(), line.size(), radius, coreRadius, false);
        // From each end where it lies over, back to the middle (a piece of a crossing has one
        // such end; one that meets a reversed crossing or a break of the line may have two,
        // or none).
        for (int end = 0; end < 2; ++end) {
            if ((end == 0 ? s->over0 : s->over1) == 0) continue;
            if (end == 1) half.assign(line.rbegin(), line.rend() - std::ptrdiff_t(middle));
            else half.assign(line.begin(), line.begin() + std::ptrdiff_t(middle) + 1);
            double along = 0;
            for (size_t k = 1; k < half.size(); ++k) {
                along += Distance(half[k - 1], half[k]);
                if (along >= kUpperReach * style.width) {
                    half.resize(k + 1);
                    break;
                }
            }
            Stroke(upper, half.data(), half.size(), radius, coreRadius, true);
        }
    }

    auto bytesOf = [](Colour c, uint8_t out[3]) {
        out[0] = uint8_t(ColourBlue(c));
        out[1] = uint8_t(ColourGreen(c));
        out[2] = uint8_t(ColourRed(c));
    };
    uint8_t outline[3], core[3];
    bytesOf(style.outlineColour, outline);
    bytesOf(style.coreColour, core);
    // Each piece's own look, as bytes, when the pieces have looks.
    std::vector<std::array<uint8_t, 6>> own;
    if (owned) {
        own.resize(looks.size());
        for (size_t k = 0; k < looks.size(); ++k) {
            bytesOf(looks[k].outline, own[k].data());
            bytesOf(looks[k].core, own[k].data() + 3);
        }
    }
    for (int32_t y = rect.y0; y < rect.y1; ++y) {
        uint8_t* px = pixel(rect.x0, y);
        const size_t row = size_t(y - rect.y0) * size_t(lower.width);
        for (int32_t x = rect.x0; x < rect.x1; ++x, px += 4) {
            const size_t at = row + size_t(x - rect.x0);
            // A core never reaches past its outline: no outline, nothing at all.
            if ((lower.outline[at] | upper.outline[at]) == 0) continue;
            if (owned) {
                Over(px, own[size_t(lower.outlineOwner[at])].data(), lower.outline[at]);
                Over(px, own[size_t(lower.coreOwner[at])].data() + 3, lower.core[at]);
                Over(px, own[size_t(upper.outlineOwner[at])].data(), upper.outline[at]);
                Over(px, own[size_t(upper.coreOwner[at])].data() + 3, upper.core[at]);
                continue;
            }
            Over(px, outline, lower.outline[at]);
            Over(px, core, lower.core[at]);
            Over(px, outline, upper.outline[at]);
            Over(px, core, upper.core[at]);
        }
    }
}

bool WholePixelMove(const KnotMapping& from, const KnotMapping& to, int32_t& dx, int32_t& dy) {
    if (!(from.zoom == to.zoom)) return false;
    const PixelAnchor a = AnchorOf(from), b = AnchorOf(to);
    // The same arithmetic on both sides: the same local mapping, to the bit.
    if (std::memcmp(&a.local, &b.local, sizeof a.local) != 0) return false;
    const int64_t mx = int64_t(b.x) - a.x, my = int64_t(b.y) - a.y;
    if (mx < INT32_MIN || mx > INT32_MAX || my < INT32_MIN || my > INT32_MAX) return false;
    dx = int32_t(mx);
    dy = int32_t(my);
    return true;
}

void MoveKnotLayer(const KnotLayerPixels& layer, int32_t dx, int32_t dy) {
    const int32_t w = layer.width, h = layer.height;
    if (w <= 0 || h <= 0 || (dx == 0 && dy == 0)) return;
    if (dx <= -w || dx >= w || dy <= -h || dy >= h) return;   // nothing of it stays
    const size_t rowBytes = size_t(w) * 4, kept = size_t(w - std::abs(dx)) * 4;
    // Row y (from the top) is stored at h - 1 - y; it takes the row y - dy, its pixels x - dx.
    auto row = [&](int32_t y) { return layer.pixels + size_t(h - 1 - y) * rowBytes; };
    auto moveRow = [&](int32_t y) {
        const uint8_t* from = row(y - dy) + size_t(std::max(0, -dx)) * 4;
        uint8_t* to = row(y) + size_t(std::max(0, dx)) * 4;
        std::memmove(to, from, kept);
    };
    // Rows taken from below are read before they are written, and the other way round.
    if (dy > 0)
        for (int32_t y = h - 1; y >= dy; --y) moveRow(y);
    else
        for (int32_t y = 0; y < h + dy; ++y) moveRow(y);
}

void ComposeKnotLayer(const uint8_t* layer, uint8_t* canvas, int32_t width, int32_t height) {
    const size_t n = size_t(std::max(0, width)) * size_t(std::max(0, height));
    for (size_t i = 0; i < n; ++i, layer += 4, canvas += 4) {
        const int a = layer[3];
        if (a == 0) continue;
        const int rest = 255 - a;
        for (int k = 0; k < 3; ++k)
            canvas[k] = uint8_t(std::min(255, layer[k] + (canvas[k] * rest + 127) / 255));
    }
}
