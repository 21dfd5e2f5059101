// CordColours.cpp: the cord under a point coloured by hand.
//
// ColourCordAt → KnotOfTables (KnotDrawing, LinkLines, FindCords) → NearestHalfCord (the
// piece nearest the point, the half-cord that offers it) → the half-cords of its cord →
// TableLinesByEnds (the knot's lines are the tables' lines normalised: found again by the
// positions of their ends) → BeginUndoStep → SetCordColours … → EndUndoStep.
#include "tools/CordColours.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "common/Numbers.h"
#include "model/Tables.h"
#include "render/Cords.h"
#include "render/KnotCache.h"
#include "platform/Platform.h"
#include "tools/Texts.h"
#include "tools/Tools.h"

namespace {

struct TableKnot {
    RenderDrawing drawing;   // normalised, simplified and linked, with the tables' colours
    KnotCords cords;
};

TableKnot KnotOfTables() {
    TableKnot k;
    k.drawing = KnotDrawing(LiveTables());
    LinkLines(k.drawing);
    k.cords = FindCords(k.drawing.View());
    return k;
}

// The half-cord (4 × line + slot) whose piece passes nearest (x, y) within `reach`; -1 none.
int32_t NearestHalfCord(const TableKnot& k, double x, double y, double reach) {
    const DrawingView view = k.drawing.View();
    double best = reach;
    int32_t found = -1;
    for (int32_t p = 1; p <= view.lineCount; ++p) {
        StrandSegment pieces[4];
        const int n = LinePieces(view, p, pieces);
        ForEachOfferedPiece(view, p, [&](int slot, int index) {
            if (index >= n) return;
            const WorldBox box = PieceBox(pieces[index]);
            if (!box.finite || x < box.minX - best || x > box.maxX + best ||
                y < box.minY - best || y > box.maxY + best)
                return;
            const double d = DistanceToPiece(pieces[index], x, y);
            if (d < best) {
                best = d;
                found = 4 * p + slot;
            }
        });
    }
    return found;
}

// The exact bits of a position, one zero for both signs.
struct PositionKey {
    uint64_t x, y;
    bool operator==(const PositionKey&) const = default;
};
PositionKey KeyOf(const PointRecord& p) { return {EqualityBits(p.x), EqualityBits(p.y)}; }

struct EndsKey {
    PositionKey a, b;   // in the order of their bits: either way round gives the same key
    bool operator==(const EndsKey&) const = default;
};
struct EndsHash {
    size_t operator()(const EndsKey& k) const {
        return size_t(HashCombine(HashCombine(k.a.x, k.a.y), HashCombine(k.b.x, k.b.y)));
    }
};
EndsKey KeyOfEnds(const PointRecord& s, const PointRecord& e) {
    const PositionKey a = KeyOf(s), b = KeyOf(e);
    const bool swap = b.x < a.x || (b.x == a.x && b.y < a.y);
    return swap ? EndsKey{b, a} : EndsKey{a, b};
}

// The tables' lines by the positions of their ends (a repeated line is listed each time).
std::unordered_multimap<EndsKey, int32_t, EndsHash> TableLinesByEnds() {
    std::unordered_multimap<EndsKey, int32_t, EndsHash> lines;
    lines.reserve(size_t(Tables.lineCount));
    for (int32_t i = 1; i <= Tables.lineCount; ++i) {
        const LineRecord& l = Tables.L[i];
        if (l.startPoint < 1 || l.startPoint > Tables.pointCount || l.endPoint < 1 ||
            l.endPoint > Tables.pointCount)
            continue;
        lines.emplace(KeyOfEnds(Tables.P[l.startPoint], Tables.P[l.endPoint]), i);
    }
    return lines;
}

}  // namespace

bool CordColourAt(double x, double y, double reach, uint32_t& colour) {
    const TableKnot k = KnotOfTables();
    const int32_t half = NearestHalfCord(k, x, y, reach);
    if (half < 0) return false;
    colour = k.cords.colour[size_t(k.cords.ofHalf[size_t(half)])];
    return true;
}

bool ColourCordAt(double x, double y, double reach, uint32_t colour) {
    const TableKnot k = KnotOfTables();
    const int32_t half = NearestHalfCord(k, x, y, reach);
    if (half < 0) return false;
    const int32_t cord = k.cords.ofHalf[size_t(half)];
    const auto tableLines = TableLinesByEnds();

    const ActionStep step = BeginUndoStep();   // none when the cord had the colour already
    const DrawingView view = k.drawing.View();
    for (int32_t p = 1; p <= view.lineCount; ++p) {
        const LineRecord& line = view.L[p];
        bool ours = false;
        for (int slot = 0; slot < 4; ++slot) ours = ours || k.cords.Of(p, slot) == cord;
        if (!ours) continue;
        const PointRecord& start = view.P[line.startPoint];
        const auto [first, last] = tableLines.equal_range(KeyOfEnds(start, view.P[line.endPoint]));
        for (auto it = first; it != last; ++it) {
            LineRecord& record = Tables.L[it->second];
            // The table's line may run the other way: its ends' slots are the knot's exchanged.
            const bool sameWay =
                KeyOf(Tables.P[record.startPoint]) == KeyOf(start);
            LineCordColours colours = CordColoursOfLine(record);
            for (int slot = 0; slot < 4; ++slot) {
                if (k.cords.Of(p, slot) != cord) continue;
                colours.at[sameWay ? slot : slot ^ 2] = colour;
            }
            SetCordColours(record, colours);
        }
    }
    EndUndoStep(step);
    return true;
}

CordDialogOutcome ColourCordWithDialog(int owner, double x, double y, double reach,
                                       uint32_t shown, uint32_t& colour) {
    uint32_t now = 0;
    if (!CordColourAt(x, y, reach, now)) return CordDialogOutcome::NoCord;
    Colour chosen = Colour((now != 0 ? now : shown) & 0xffffff);
    switch (Plat().ColourDialog(owner, ToolTexts::kCordColourTitle, chosen,
                                ToolTexts::kCordDefaultColour)) {
        case ColourAnswer::Cancel: return CordDialogOutcome::Cancelled;
        case ColourAnswer::Chosen: colour = CordColour(chosen); break;
        case ColourAnswer::Default: colour = 0; break;
    }
    ColourCordAt(x, y, reach, colour);
    return CordDialogOutcome::Coloured;
}
