// Snapping.cpp: pulling the cursor onto the nearest feature ("calage"), and the status text.
//
// The targets are tried in a fixed order and the first one within `PC` decides: for the line
// tool a graph point, then a first point; then a graph line, a grid point, a grid line.
#include "tools/Snapping.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/Numbers.h"
#include "model/Tables.h"
#include "state/Settings.h"
#include "tools/Duplication.h"
#include "tools/Texts.h"
#include "tools/Tools.h"
#include "view/GridShapes.h"

SnapState Snap;

// The snap types as the status text names them and the cursor mark shows them.
const SnapTypeLook kSnapTypeLooks[kSnapTypeCount] = {
    {0, ToolTexts::kSnapNothing, Rgb(100, 100, 100)},
    {PDJ, ToolTexts::kSnapGraphPoint, Rgb(100, 255, 100)},
    {LDG, ToolTexts::kSnapGraphLine, Rgb(100, 100, 255)},
    {PDLG, ToolTexts::kSnapGridPoint, Rgb(255, 255, 100)},
    {LDLG, ToolTexts::kSnapGridLine, Rgb(255, 100, 255)},
    {PD1, ToolTexts::kSnapFirstPoints, Rgb(255, 0, 200)},
};

namespace {

struct Nearest2 {
    int32_t index = 0;   // 0: no candidate
    double d2 = 0;       // its squared distance
};

// Nearest of a 1-based list of positions by squared distance; the lowest index wins a tie.
template <typename PositionAt>
Nearest2 NearestOf(int32_t count, double x, double y, PositionAt at) {
    Nearest2 best;
    for (int32_t k = 1; k <= count; ++k) {
        const auto [px, py] = at(k);
        const double d2 = (px - x) * (px - x) + (py - y) * (py - y);
        if (best.index == 0 || d2 < best.d2) best = {k, d2};
    }
    return best;
}

}  // namespace

SnapResult SnapCursor(double x, double y) {
    const int32_t targets = ToolSettings.SnapTargets;
    const double pc = ToolSettings.PC;

    if (Tools.CurrentTool == kToolCreateLine) {
        if ((targets & PDJ) && Tables.pointCount > 0) {
            const Nearest2 n = NearestOf(Tables.pointCount, x, y, [](int32_t k) {
                return std::pair{Tables.P[k].x, Tables.P[k].y};
            });
            if (n.d2 <= pc * pc) return {Tables.P[n.index].x, Tables.P[n.index].y, PDJ};
        }
        if ((targets & PD1) && Tools.FirstPointCount > 0) {
            const int32_t count = std::min(Tools.FirstPointCount, kMaxDuplicatedPositions);
            const Nearest2 n = NearestOf(count, x, y, [](int32_t k) {
                return std::pair{Tools.FirstPoints[k].x, Tools.FirstPoints[k].y};
            });
            if (n.d2 <= pc * pc) return {Tools.FirstPoints[n.index].x, Tools.FirstPoints[n.index].y, PD1};
        }
    }

    if ((targets & LDG) && Tables.lineCount > 0) {
        int32_t bestLine = 0;
        Projection best;
        for (int32_t i = 1; i <= Tables.lineCount; ++i) {
            const PointRecord& a = Tables.P[Tables.L[i].startPoint];
            const PointRecord& b = Tables.P[Tables.L[i].endPoint];
            const Projection p = ProjectOnSegment(a.x, a.y, b.x, b.y, x, y);
            if (bestLine == 0 || p.distance < best.distance) {
                bestLine = i;
                best = p;
            }
        }
        if (best.distance <= pc) return {best.qx, best.qy, LDG};
    }

    // A grid of no size has no points and no lines to snap to.
    const double g = ToolSettings.TDLGDC;
    if (g > 0) {
        const int32_t f = ToolSettings.FDLG;
        const GridShape shape = f >= 0 && f < kGridShapeCount ? GridShape(f) : GridShape::Square;
        if (targets & PDLG) {
            const GridHit hit = NearestGridPoint(shape, g, x, y);
            if (hit.distance <= pc) return {hit.x, hit.y, PDLG};
        }
        if (targets & LDLG) {
            const GridHit hit = NearestGridLine(shape, g, x, y);
            if (hit.distance <= pc) return {hit.x, hit.y, LDLG};
        }
    }
    return {x, y, 0};
}

static const SnapTypeLook* LookOf(int32_t type) {
    for (const SnapTypeLook& look : kSnapTypeLooks) {
        if (look.type == type) return &look;
    }
    return nullptr;
}

std::string SnapTypeText(int32_t type) {
    // With every target switched off since a snap to a first point, that point is named alone.
    if (type == PD1 && ToolSettings.SnapTargets == 0) return ToolTexts::kTheFirstPoint;
    const SnapTypeLook* look = LookOf(type);
    return look ? look->text : ToolTexts::kUnknownSnap;
}

Colour SnapTypeColour(int32_t type) {
    const SnapTypeLook* look = LookOf(type);
    return look ? look->colour : Rgb(255, 255, 255);
}

std::string BuildStatusText() {
    const std::string position = ToolTexts::kPosition + Trim(FixedText(Tools.CursorPosition.x, 3)) + "," +
                                 Trim(FixedText(Tools.CursorPosition.y, 3));
    if (Snap.LastSnapType != 0) return ToolTexts::kSnappedOn + SnapTypeText(Snap.LastSnapType) + position;
    return ToolTexts::kFreeCursor + position;
}
