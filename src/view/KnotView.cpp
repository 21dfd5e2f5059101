// KnotView.cpp: the knot view's layer: what to repaint after each update, and laying it under
// the graph.
#include "view/KnotView.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "model/Tables.h"
#include "render/Geometry.h"
#include "state/Settings.h"
#include "view/Canvas.h"
#include "view/View.h"

KnotViewState KnotView;

namespace {

// Past this many rectangles, one rectangle around them all is cheaper to find pieces for.
constexpr size_t kMostRectangles = 32;
// Rectangles closer than this are repainted as one.
constexpr int32_t kJoinDistance = 8;

bool Near(const PixelRect& a, const PixelRect& b) {
    return a.x0 <= b.x1 + kJoinDistance && b.x0 <= a.x1 + kJoinDistance &&
           a.y0 <= b.y1 + kJoinDistance && b.y0 <= a.y1 + kJoinDistance;
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
            std::max(a.y1, b.y1)};
}

PixelRect Clip(PixelRect r, int32_t width, int32_t height) {
    r.x0 = std::max(r.x0, 0);
    r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, width);
    r.y1 = std::min(r.y1, height);
    return r;
}

// The rectangles to repaint: the changed boxes on screen, near ones joined.
std::vector<PixelRect> DirtyRectangles(const std::vector<WorldBox>& boxes) {
    const KnotViewState& v = KnotView;
    const double margin = PaintMargin(v.style);
    std::vector<PixelRect> rects;
    for (const WorldBox& box : boxes) {
        const PixelRect r = Clip(ScreenRectOf(box, v.mapping, margin), v.width, v.height);
        if (!r.Empty()) rects.push_back(r);
    }
    if (rects.size() > kMostRectangles) {
        PixelRect all = rects.front();
        for (const PixelRect& r : rects) all = Union(all, r);
        return {all};
    }
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < rects.size() && !joined; ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                if (Near(rects[i], rects[j])) {
                    rects[i] = Union(rects[i], rects[j]);
                    rects.erase(rects.begin() + std::ptrdiff_t(j));
                    joined = true;
                    break;
                }
    }
    return rects;
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// The outline of the cord under the pointer.
constexpr Colour kLitOutlineColour = Rgb(255, 196, 0);

// The look of a piece of the cache (known by its address in the cache's slots).
KnotPieceLook LookOf(const StrandSegment& s) {
    const KnotViewState& v = KnotView;
    const std::vector<KnotPiece>& pieces = v.cache.Pieces();
    const KnotPiece* first = pieces.data();
    const size_t id = size_t(reinterpret_cast<const KnotPiece*>(
                                 reinterpret_cast<const char*>(&s) - offsetof(KnotPiece, segment)) -
                             first);
    const int32_t cord = id < v.pieceCord.size() ? v.pieceCord[id] : -1;
    KnotPieceLook look{v.style.outlineColour, v.style.coreColour};
    if (cord >= 0 && size_t(cord) < v.cords.colour.size() && v.cords.colour[size_t(cord)] != 0)
        look.core = Colour(v.cords.colour[size_t(cord)] & 0xffffff);
    if (cord >= 0 && cord == v.litCord) look.outline = kLitOutlineColour;
    return look;
}

// A rectangle of at least this many pixels, of a knot of at least this many pieces, is
// painted in two halves, one on a second thread (a window's worth is about 20 ms of painting
// at 100k lines; a thread costs a tenth of a millisecond, and a small knot paints in a few
// milliseconds on one, without waiting for a second processor that may be busy).
constexpr int64_t kSplitPaintPixels = 128 * 1024;
constexpr int32_t kSplitPaintPieces = 4096;

int64_t PaintedArea(const PixelRect& r) { return int64_t(r.x1 - r.x0) * (r.y1 - r.y0); }

bool Overlap(const PixelRect& a, const PixelRect& b);

// Clears each rectangle of the layer and paints there the pieces that reach it. The pixels
// depend only on the pieces that reach them (KnotPaint.h), not on the rectangle, so that a
// pixel of two rectangles is painted the same twice, and a large rectangle is painted as two
// halves of its rows on two threads, each writing only its own pixels: the same pixels as on
// one.
void RepaintLayer(std::vector<PixelRect> rects) {
    KnotViewState& v = KnotView;
    int64_t total = 0;
    for (const PixelRect& r : rects) total += PaintedArea(r);
    size_t split = rects.size();   // the rectangles from here on go to the second thread
    if (total >= kSplitPaintPixels && v.cache.PieceCount() >= kSplitPaintPieces &&
        std::thread::hardware_concurrency() >= 2) {
        // The largest one cut in two across its rows when it holds most of the work;
        // otherwise the rectangles shared by area, largest first.
        std::sort(rects.begin(), rects.end(),
                  [](const PixelRect& a, const PixelRect& b) { return PaintedArea(a) > PaintedArea(b); });
        if (2 * PaintedArea(rects[0]) > total && rects[0].y1 - rects[0].y0 >= 2) {
            PixelRect lowerHalf = rects[0];
            rects[0].y1 = lowerHalf.y0 = rects[0].y0 + (rects[0].y1 - rects[0].y0) / 2;
            rects.push_back(lowerHalf);
            split = rects.size() - 1;
        } else {
            std::vector<PixelRect> first, second;
            int64_t a = 0, b = 0;
            for (const PixelRect& r : rects) {
                if (a <= b) first.push_back(r), a += PaintedArea(r);
                else second.push_back(r), b += PaintedArea(r);
            }
            split = first.size();
            rects = std::move(first);
            rects.insert(rects.end(), second.begin(), second.end());
        }
        // The threads must not share a pixel: rectangles that overlap stay on one.
        for (size_t i = 0; i < split && split < rects.size(); ++i)
            for (size_t j = split; j < rects.size(); ++j)
                if (Overlap(rects[i], rects[j])) {
                    split = rects.size();
                    break;
                }
    }
    std::vector<std::vector<const StrandSegment*>> reaching(rects.size());
    const double margin = PaintMargin(v.style);
    const std::vector<KnotPiece>& pieces = v.cache.Pieces();
    // The rectangles' hull in drawing units, widened by the margin and two pixels more than
    // the rounding of ScreenRectOf needs: a piece whose box lies beside it reaches none of
    // them, and is passed over without converting its box (most of a large drawing).
    PixelRect hull = rects.empty() ? PixelRect{} : rects.front();
    for (const PixelRect& r : rects) hull = Union(hull, r);
    const double zoom = v.mapping.zoom, slack = margin + 2;
    const double hullMinX = (hull.x0 - slack - v.mapping.originX) / zoom;
    const double hullMaxX = (hull.x1 + slack - v.mapping.originX) / zoom;
    const double hullMinY = (hull.y0 - slack - v.mapping.originY) / zoom;
    const double hullMaxY = (hull.y1 + slack - v.mapping.originY) / zoom;
    const bool useHull = zoom > 0 && std::isfinite(hullMinX) && std::isfinite(hullMaxX) &&
                         std::isfinite(hullMinY) && std::isfinite(hullMaxY);
    for (size_t id = 1; id < pieces.size(); ++id) {
        const KnotPiece& piece = pieces[id];
        if (piece.offers == 0) continue;
        if (useHull && (piece.box.maxX < hullMinX || piece.box.minX > hullMaxX ||
                        piece.box.maxY < hullMinY || piece.box.minY > hullMaxY))
            continue;
        const PixelRect r = ScreenRectOf(piece.box, v.mapping, margin);
        if (r.Empty()) continue;
        for (size_t k = 0; k < rects.size(); ++k)
            if (Overlap(r, rects[k])) reaching[k].push_back(&piece.segment);
    }
    // Coloured cords and the cord under the pointer have looks of their own.
    bool anyColour = false;
    for (uint32_t c : v.cords.colour) anyColour = anyColour || c != 0;
    const bool looks = v.cordsKnown && (anyColour || v.litCord >= 0);
    std::vector<std::vector<KnotPieceLook>> look(rects.size());
    for (size_t k = 0; k < rects.size(); ++k) {
        if (looks)
            for (const StrandSegment* s : reaching[k]) look[k].push_back(LookOf(*s));
        v.last.pixelsPainted += PaintedArea(rects[k]);
        v.last.piecesPainted += int32_t(reaching[k].size());
    }
    // The painters read the pieces, the mapping and the style, which nothing writes meanwhile,
    // and write the pixels of their own rectangles.
    const KnotLayerPixels layer{v.layer.data(), v.width, v.height};
    const KnotMapping mapping = v.mapping;
    const KnotBandStyle style = v.style;
    auto paint = [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k)
            PaintKnotPieces(reaching[k], mapping, style, layer, rects[k], look[k]);
    };
    std::thread second;
    if (split < rects.size()) {
        try {
            second = std::thread(paint, split, rects.size());
        } catch (const std::system_error&) {
            split = rects.size();   // no thread to be had: all of it here
        }
    }
    paint(0, split);
    if (second.joinable()) second.join();
    v.last.painters = std::max(v.last.painters, split < rects.size() ? 2 : 1);
}

}  // namespace

namespace {

// An update made outside the redraw: the next redraw cannot repaint only what it changed.
void NoteKnotChange(const KnotUpdate& update) {
    KnotViewState& v = KnotView;
    KnotUpdate& p = v.pending;
    p.everything = p.everything || update.everything;
    p.coloursChanged = p.coloursChanged || update.coloursChanged;
    p.relinked += update.relinked;
    p.reoffered += update.reoffered;
    if (!p.everything) p.changed.insert(p.changed.end(), update.changed.begin(), update.changed.end());
    else p.changed.clear();
    if (update.everything || !update.changed.empty() || update.relinked > 0 ||
        update.coloursChanged) {
        v.cordsKnown = false;
        v.litCord = -1;
    }
}

// The cords of the cache's knot and the cord of each piece slot, unless known.
void FindKnotCords() {
    KnotViewState& v = KnotView;
    if (v.cordsKnown) return;
    const DrawingView view = v.cache.Drawing().View();
    v.cords = FindCords(view);
    v.pieceCord.assign(v.cache.Pieces().size(), -1);
    for (int32_t p = 1; p <= view.lineCount; ++p) {
        const std::array<int32_t, 4>& offered = v.cache.Offered(p);
        ForEachOfferedPiece(view, p, [&](int slot, int k) {
            const int32_t id = offered[size_t(k)];
            if (id > 0 && size_t(id) < v.pieceCord.size() && v.pieceCord[size_t(id)] < 0)
                v.pieceCord[size_t(id)] = v.cords.Of(p, slot);
        });
    }
    v.cordsKnown = true;
    ++v.cordsFound;
    if (v.litCord >= v.cords.count) v.litCord = -1;
}

}  // namespace

void UpdateKnotCords() {
    KnotViewState& v = KnotView;
    if (!v.on) return;
    KnotUpdate update;
    v.cache.Update(LiveTables(), update);
    NoteKnotChange(update);
    FindKnotCords();
}

int32_t KnotCordAt(double x, double y, double reach) {
    const KnotViewState& v = KnotView;
    if (!v.on || !v.cordsKnown) return -1;
    const std::vector<KnotPiece>& pieces = v.cache.Pieces();
    double best = reach;
    int32_t cord = -1;
    for (size_t id = 1; id < pieces.size() && id < v.pieceCord.size(); ++id) {
        const KnotPiece& piece = pieces[id];
        if (piece.offers == 0 || !piece.box.finite) continue;
        if (x < piece.box.minX - best || x > piece.box.maxX + best || y < piece.box.minY - best ||
            y > piece.box.maxY + best)
            continue;
        const double d = DistanceToPiece(piece.segment, x, y);
        if (d < best) {
            best = d;
            cord = v.pieceCord[id];
        }
    }
    return cord;
}

double KnotCordLength(int32_t cord) {
    const KnotViewState& v = KnotView;
    double length = 0;
    const std::vector<KnotPiece>& pieces = v.cache.Pieces();
    for (size_t id = 1; id < pieces.size() && id < v.pieceCord.size(); ++id)
        if (pieces[id].offers > 0 && v.pieceCord[id] == cord) length += PieceLength(pieces[id].segment);
    return length;
}

bool SetKnotViewPointer(bool inside, double x, double y, double reach) {
    KnotViewState& v = KnotView;
    if (!v.on) return false;
    int32_t cord = -1;
    if (inside) {
        UpdateKnotCords();
        cord = KnotCordAt(x, y, reach);
    }
    if (cord == v.litCord) return false;
    v.litCord = cord;
    v.litLength = cord >= 0 ? KnotCordLength(cord) : 0;
    return true;
}

double CordPickPixels() { return std::max(kCordPickPixels, KnotView.style.width / 2 + 3); }

void ResetKnotView() { KnotView = KnotViewState{}; }

void SetKnotViewShown(bool shown) {
    if (shown) {
        KnotView.on = true;
        return;
    }
    KnotView = KnotViewState{};   // hidden: nothing kept
}

KnotMapping MainWindowMapping() {
    return {CanvasBitmap.width / 2.0 + ViewTransform.offsetX,
            CanvasBitmap.height / 2.0 + ViewTransform.offsetY, ViewTransform.zoom};
}

void RepaintWholeKnotLayer() {
    KnotViewState& v = KnotView;
    v.last.wholeLayer = true;
    RepaintLayer({PixelRect{0, 0, v.width, v.height}});
    v.painted = true;
}

bool KnotViewBox(WorldBox& box) {
    KnotViewState& v = KnotView;
    if (!v.on) return false;
    KnotUpdate update;
    v.cache.Update(LiveTables(), update);
    NoteKnotChange(update);
    bool any = false;
    const std::vector<KnotPiece>& pieces = v.cache.Pieces();
    for (size_t id = 1; id < pieces.size(); ++id) {
        const WorldBox& b = pieces[id].box;
        if (pieces[id].offers == 0 || !b.finite) continue;
        if (!any) box = b;
        box.minX = std::min(box.minX, b.minX);
        box.minY = std::min(box.minY, b.minY);
        box.maxX = std::max(box.maxX, b.maxX);
        box.maxY = std::max(box.maxY, b.maxY);
        any = true;
    }
    return any;
}

void DrawKnotView() {
    KnotViewState& v = KnotView;
    if (!v.on || CanvasBitmap.width <= 0 || CanvasBitmap.height <= 0) return;
    v.last = KnotViewWork{};
    v.cache.Update(LiveTables(), v.last.update);
    KnotUpdate& u = v.last.update;
    if (u.everything || !u.changed.empty() || u.relinked > 0 || u.coloursChanged) {
        v.cordsKnown = false;
        v.litCord = -1;
    }
    // With what the updates since the last redraw changed (they found the cords again).
    if (v.pending.everything) u.everything = true;
    if (u.everything) u.changed.clear();
    else u.changed.insert(u.changed.begin(), v.pending.changed.begin(), v.pending.changed.end());
    u.relinked += v.pending.relinked;
    u.reoffered += v.pending.reoffered;
    u.coloursChanged = u.coloursChanged || v.pending.coloursChanged;
    v.pending = KnotUpdate{};
    FindKnotCords();
    // Colours or the lit cord changed: the pieces of the cords concerned are painted again,
    // all of them when the cords were numbered afresh while some are coloured.
    std::vector<WorldBox> relook;
    bool anyColour = false;
    for (uint32_t c : v.cords.colour) anyColour = anyColour || c != 0;
    const bool renumbered = v.cordsFound != v.paintedCords;
    const bool relight = v.litCord != v.paintedLit || (renumbered && v.paintedLit >= 0);
    bool anyPainted = false;
    for (uint32_t c : v.paintedColours) anyPainted = anyPainted || c != 0;
    if ((anyColour || anyPainted) && (v.cords.colour != v.paintedColours || renumbered))
        v.painted = false;
    else if (relight) relook = v.litBoxes;   // what was lit; what is lit now is added below
    v.litBoxes.clear();
    if (v.litCord >= 0) {
        const std::vector<KnotPiece>& pieces = v.cache.Pieces();
        for (size_t id = 1; id < pieces.size() && id < v.pieceCord.size(); ++id)
            if (pieces[id].offers > 0 && v.pieceCord[id] == v.litCord && pieces[id].box.finite)
                v.litBoxes.push_back(pieces[id].box);
    }
    if (relight) relook.insert(relook.end(), v.litBoxes.begin(), v.litBoxes.end());
    v.paintedColours = v.cords.colour;
    v.paintedLit = v.litCord;
    v.paintedCords = v.cordsFound;

    const KnotMapping mapping = MainWindowMapping();
    const KnotBandStyle style = KnotBandStyleAt(ViewTransform.zoom, ToolSettings.TDLGDC);
    const bool resized = v.width != CanvasBitmap.width || v.height != CanvasBitmap.height;
    if (resized) {
        v.width = CanvasBitmap.width;
        v.height = CanvasBitmap.height;
        v.layer.assign(size_t(v.width) * size_t(v.height) * 4, 0);
    }
    // A pan by whole pixels keeps what stays in the window: the layer moved, and only the
    // strips it uncovered painted, with what the edit changed.
    int32_t dx = 0, dy = 0;
    const bool kept = !resized && v.painted && !v.last.update.everything && style == v.style &&
                      WholePixelMove(v.mapping, mapping, dx, dy) && std::abs(dx) < v.width &&
                      std::abs(dy) < v.height;
    std::vector<PixelRect> strips;
    if (kept && (dx != 0 || dy != 0)) {
        MoveKnotLayer({v.layer.data(), v.width, v.height}, dx, dy);
        v.mapping = mapping;
        // The columns that came in, whole; the rows that came in, across the other columns.
        const int32_t keptX0 = std::max(0, dx), keptX1 = v.width + std::min(0, dx);
        if (dx != 0)
            strips.push_back(dx > 0 ? PixelRect{0, 0, dx, v.height}
                                    : PixelRect{keptX1, 0, v.width, v.height});
        if (dy != 0)
            strips.push_back(dy > 0 ? PixelRect{keptX0, 0, keptX1, dy}
                                    : PixelRect{keptX0, v.height + dy, keptX1, v.height});
    }
    if (!kept) {
        v.mapping = mapping;
        v.style = style;
        RepaintWholeKnotLayer();
    } else if (!strips.empty() || !v.last.update.changed.empty() || !relook.empty()) {
        std::vector<WorldBox> boxes = v.last.update.changed;
        boxes.insert(boxes.end(), relook.begin(), relook.end());
        std::vector<PixelRect> rects = DirtyRectangles(boxes);
        rects.insert(rects.end(), strips.begin(), strips.end());
        RepaintLayer(std::move(rects));
    }
    ComposeKnotLayer(v.layer.data(), CanvasBitmap.pixels.data(), v.width, v.height);
}
