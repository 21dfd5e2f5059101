// Fusion.cpp: merging close points, and deleting points with the lines that use them.
//
// FuseClosePointsCommand → BeginUndoStep → FuseClosePoints → (passes: every 15 ms the
// progress; grid search, Merge ...; RedrawMainWindow) → RemoveSelfLines → NormaliseLines →
// OrderLineEndsByX → EndUndoStep.
#include "tools/Fusion.h"

#include <cmath>
#include <string>

#include "common/Numbers.h"
#include "model/Tables.h"
#include "platform/Platform.h"
#include "state/Settings.h"
#include "tools/Grid.h"
#include "tools/Texts.h"
#include "tools/Tools.h"
#include "view/Information.h"
#include "view/Redraw.h"
#include "view/View.h"

namespace {

void ReplacePointInLines(int32_t from, int32_t to) {
    for (int32_t i = 1; i <= Tables.lineCount; ++i) {
        LineRecord& line = Tables.L[i];
        if (line.startPoint == from) line.startPoint = to;
        if (line.endPoint == from) line.endPoint = to;
    }
}

// Point c leaves the table: the last point takes its number, in the lines too. The numbers
// the tools hold no longer name the points they named.
void RemovePointRenumbering(int32_t c) {
    const int32_t last = Tables.pointCount;
    if (c != last) ReplacePointInLines(last, c);
    RemovePointRecord(c);
    ForgetPointReferences();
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

// How often a fusion shows its progress in the information window.
constexpr double kProgressInterval = 0.015;   // seconds

// The running state of one fusion: when it last showed its progress, and its indexes (a point
// grid with cells as wide as the fusion threshold, the lines of each point), which follow
// every merge. A fusion runs to its end within the handler that started it: nothing else
// changes the drawing meanwhile.
class Fusion {
public:
    explicit Fusion(bool withGrid) {
        if (withGrid) grid_.Build(std::fabs(ToolSettings.SDF));
        lines_.Build();
    }

    // Before each step: shows how far the fusion has come, at the first step and then about
    // every kProgressInterval.
    void Step(int32_t step, int32_t fusions) {
        const double now = Plat().MonotonicSeconds();
        if (now - lastShown_ < kProgressInterval) return;
        lastShown_ = now;
        const int32_t n = Tables.pointCount;
        ShowInformation(ToolTexts::kFusionScan + FixedText(step * 100.0 / n, 2) + ToolTexts::kFusionCount +
                        Trim(NumberText(fusions)) + ToolTexts::kFusionPoints + NumberText(n));
    }

    // The lowest point number in i + 1 to `last` closer than `SDF` to point i (and inside the
    // zone when one is given); 0 when none.
    int32_t FirstCloseAfter(int32_t i, int32_t last, const double* zone) const {
        int32_t best = 0;
        const SearchBox box = BoxAround(Tables.P[i].x, Tables.P[i].y, ToolSettings.SDF);
        grid_.ForEachNear(box.xmin, box.ymin, box.xmax, box.ymax, [&](int32_t c) {
            if (c <= i || c > last || (best != 0 && c > best)) return;
            if (zone && !InZone(c, zone[0], zone[1], zone[2], zone[3])) return;
            if (CloserThanFusionThreshold(i, c)) best = c;
        });
        return best;
    }

    // Point i moves to the midpoint of i and c and takes over c's lines; c is removed.
    void Merge(int32_t i, int32_t c) {
        PointRecord& kept = Tables.P[i];
        kept.x = (kept.x + Tables.P[c].x) / 2;
        kept.y = (kept.y + Tables.P[c].y) / 2;
        grid_.Moved(i);
        lines_.Replace(c, i);
        Remove(c);
    }

    // Point c hands its lines to point `to`, then leaves the table (zone fusion into one).
    void MergeAllInto(int32_t c, int32_t to) {
        lines_.Replace(c, to);
        Remove(c);
    }

private:
    // Point c leaves the table: the last point takes its number, in the lines too.
    void Remove(int32_t c) {
        const int32_t last = Tables.pointCount;
        grid_.Remove(c);
        if (c != last) {
            lines_.Replace(last, c);
            grid_.Renumber(last, c);
        }
        RemovePointRecord(c);
        ForgetPointReferences();
    }

    PointGrid grid_;
    LinesByPoint lines_;
    double lastShown_ = -HUGE_VAL;
};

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

// Each pass looks at every point in table order and merges it with the first later point
// closer than `SDF` (one fusion per point per pass); passes go on until one merges nothing.
// The grid finds the candidates near each point; the lowest number among them is the one a
// scan of the table would meet first.
void FuseClosePoints() {
    int32_t fusions = 0;
    Fusion fusion(true);
    for (;;) {
        const int32_t m = Tables.pointCount;
        const int32_t before = fusions;
        for (int32_t i = 1; i <= m - 1; ++i) {
            fusion.Step(i, fusions);
            const int32_t c = fusion.FirstCloseAfter(i, Tables.pointCount, nullptr);
            if (c != 0) {
                fusion.Merge(i, c);
                ++fusions;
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
            Plat().MessageBox(ToolTexts::kNothingToFuse, "", MessageButtons::Ok);
            return;
        }
        Tables.P[t].x = sx / j;
        Tables.P[t].y = sy / j;
        // Every slot is examined, the last one included. Slots below t never hold a point of
        // the zone, so t itself is never the moved-in last point.
        Fusion fusion(false);
        int32_t k = 1;
        while (k <= Tables.pointCount) {
            if (k != t && InZone(k, xmin, ymin, xmax, ymax)) {
                fusion.MergeAllInto(k, t);   // the former last point is now in slot k
            } else {
                ++k;
            }
        }
        RemoveSelfLines();
        NormaliseLines();
        return;
    }

    int32_t fusions = 0;
    const double zone[4] = {xmin, ymin, xmax, ymax};
    Fusion fusion(true);
    for (;;) {
        const int32_t m = Tables.pointCount;
        const int32_t before = fusions;
        for (int32_t j = 1; j <= m - 1; ++j) {
            if (InZone(j, xmin, ymin, xmax, ymax)) {
                fusion.Step(j, fusions);
                const int32_t c = fusion.FirstCloseAfter(j, Tables.pointCount, zone);
                if (c != 0) {
                    fusion.Merge(j, c);
                    ++fusions;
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
    const ActionStep step = BeginUndoStep();   // no step when no points were close
    FuseClosePoints();
    EndUndoStep(step);
    RedrawMainWindow();
}
