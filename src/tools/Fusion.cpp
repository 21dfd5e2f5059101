// Fusion.cpp: merging close points, and deleting points with the lines that use them.
//
// FuseClosePointsCommand → PushSnapshot → FuseClosePoints → (passes: ProcessEvents, progress,
// MergeInto ...; RedrawMainWindow) → RemoveSelfLines → NormaliseLines → OrderLineEndsByX.
#include "tools/Fusion.h"

#include <string>

#include "common/Numbers.h"
#include "model/Tables.h"
#include "model/Undo.h"
#include "platform/Platform.h"
#include "shell/Settings.h"
#include "tools/Texts.h"
#include "tools/Tools.h"
#include "view/Information.h"
#include "view/Redraw.h"
#include "view/View.h"

namespace {

// Point c leaves the table: the last point takes its number, in the lines too.
void RemovePointRenumbering(int32_t c) {
    const int32_t last = Tables.pointCount;
    if (c != last) {
        for (int32_t i = 1; i <= Tables.lineCount; ++i) {
            LineRecord& line = Tables.L[i];
            if (line.startPoint == last) line.startPoint = c;
            if (line.endPoint == last) line.endPoint = c;
        }
    }
    RemovePointRecord(c);
}

void ReplacePointInLines(int32_t from, int32_t to) {
    for (int32_t i = 1; i <= Tables.lineCount; ++i) {
        LineRecord& line = Tables.L[i];
        if (line.startPoint == from) line.startPoint = to;
        if (line.endPoint == from) line.endPoint = to;
    }
}

bool InZone(int32_t k, double xmin, double ymin, double xmax, double ymax) {
    const PointRecord& p = Tables.P[k];
    return p.x >= xmin && p.x <= xmax && p.y >= ymin && p.y <= ymax;
}

bool CloserThanFusionThreshold(int32_t i, int32_t c) {
    const double dx = Tables.P[i].x - Tables.P[c].x;
    const double dy = Tables.P[i].y - Tables.P[c].y;
    return dx * dx + dy * dy < ToolSettings.SDF * ToolSettings.SDF;
}

// What a fusion expects the drawing to be between its steps. The events processed there may
// delete points, load a file, start a new drawing or undo: the fusion must then stop rather
// than go on with numbers that no longer mean what they meant.
struct DrawingWatch {
    int32_t points = 0;
    int32_t lines = 0;
    int32_t snapshots = 0;
    bool operator==(const DrawingWatch&) const = default;
};

DrawingWatch Watch() {
    return {Tables.pointCount, Tables.lineCount, UndoHistory.snapshotCount};
}

// Lets the windows breathe, then shows how far the fusion has come. False when the drawing
// changed under the fusion meanwhile.
bool FusionStep(const DrawingWatch& expected, int32_t step, int32_t fusions) {
    Plat().ProcessEvents();
    if (!(Watch() == expected)) return false;
    const int32_t n = Tables.pointCount;
    ShowInformation(kTextFusionScan + FixedText(step * 100.0 / n, 2) + kTextFusionCount +
                    Trim(NumberText(fusions)) + kTextFusionPoints + NumberText(n));
    return true;
}

}  // namespace

void DeletePoint(int32_t a) {
    if (a < 1 || a > Tables.pointCount) return;
    // Every line is examined, the last one included: none may keep naming a removed point.
    int32_t i = 1;
    while (i <= Tables.lineCount) {
        if (Tables.L[i].startPoint == a || Tables.L[i].endPoint == a) {
            RemoveLineRecord(i);   // the former last line is now in slot i: look at it again
        } else {
            ++i;
        }
    }
    RemovePointRenumbering(a);
}

void DeletePointsNear(double mouseX, double mouseY) {
    const double x = ScreenToWorldX(mouseX);
    const double y = ScreenToWorldY(mouseY);
    for (;;) {
        const int32_t k = NearestPointWithin(x, y, ToolSettings.DS);
        if (k == 0) break;
        DeletePoint(k);
    }
}

void MergeInto(int32_t i, int32_t c) {
    PointRecord& kept = Tables.P[i];
    kept.x = (kept.x + Tables.P[c].x) / 2;
    kept.y = (kept.y + Tables.P[c].y) / 2;
    ReplacePointInLines(c, i);
    RemovePointRenumbering(c);
}

void FuseClosePoints() {
    int32_t fusions = 0;
    DrawingWatch expected = Watch();
    for (;;) {
        const int32_t m = Tables.pointCount;
        const int32_t before = fusions;
        for (int32_t i = 1; i <= m - 1; ++i) {
            if (!FusionStep(expected, i, fusions)) return;
            for (int32_t c = i + 1; c <= Tables.pointCount; ++c) {
                if (CloserThanFusionThreshold(i, c)) {
                    MergeInto(i, c);
                    ++fusions;
                    expected = Watch();
                    break;   // one fusion per point per pass
                }
            }
            if (!(i < Tables.pointCount)) break;
        }
        RedrawMainWindow();
        if (fusions == before) break;
    }
    RemoveSelfLines();
    NormaliseLines();
    OrderLineEndsByX();
}

void FusePointsInZone(double xmin, double ymin, double xmax, double ymax, bool allInOne) {
    if (allInOne) {
        int32_t t = 0, j = 0;
        double sx = 0, sy = 0;
        for (int32_t k = 1; k <= Tables.pointCount; ++k) {
            if (!InZone(k, xmin, ymin, xmax, ymax)) continue;
            if (t == 0) t = k;
            ++j;
            sx += Tables.P[k].x;
            sy += Tables.P[k].y;
        }
        if (j == 0) {
            Plat().MessageBox(kTextNothingToFuse, "", MessageButtons::Ok);
            return;
        }
        Tables.P[t].x = sx / j;
        Tables.P[t].y = sy / j;
        // Every slot is examined, the last one included. Slots below t never hold a point of
        // the zone, so t itself is never the moved-in last point.
        int32_t k = 1;
        while (k <= Tables.pointCount) {
            if (k != t && InZone(k, xmin, ymin, xmax, ymax)) {
                ReplacePointInLines(k, t);
                RemovePointRenumbering(k);   // the former last point is now in slot k
            } else {
                ++k;
            }
        }
        RemoveSelfLines();
        NormaliseLines();
        return;
    }

    int32_t fusions = 0;
    DrawingWatch expected = Watch();
    for (;;) {
        const int32_t m = Tables.pointCount;
        const int32_t before = fusions;
        for (int32_t j = 1; j <= m - 1; ++j) {
            if (InZone(j, xmin, ymin, xmax, ymax)) {
                if (!FusionStep(expected, j, fusions)) return;
                const int32_t count = Tables.pointCount;
                for (int32_t c = j + 1; c <= count; ++c) {
                    if (InZone(c, xmin, ymin, xmax, ymax) && CloserThanFusionThreshold(j, c)) {
                        MergeInto(j, c);
                        ++fusions;
                        expected = Watch();
                        break;
                    }
                }
            }
            if (!(j < Tables.pointCount)) break;
        }
        RedrawMainWindow();
        if (fusions == before) break;
    }
    RemoveSelfLines();
    NormaliseLines();
}

void FuseClosePointsCommand() {
    PushSnapshot();
    FuseClosePoints();
    RedrawMainWindow();
}
