// Lines.cpp: the line tool's two clicks and the cutting of lines at their crossings.
//
// CreatePendingLines → (EditBatch: point and line grids) FindOrAddLine → SplitAtIntersections
// (→ itself on every cut-off piece) → SegmentIntersection, FindOrAddPoint, MarkIntersection;
// then FuseClosePoints (FADPP).
#include "tools/Lines.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/Numbers.h"
#include "model/Tables.h"
#include "platform/Platform.h"
#include "state/Resources.h"
#include "state/Settings.h"
#include "tools/Duplication.h"
#include "tools/Fusion.h"
#include "tools/Texts.h"
#include "tools/Tools.h"
#include "view/Information.h"
#include "view/View.h"

void StoreFirstPoints() {
    for (int32_t k = 1; k <= Tools.DuplicatedCount; ++k) {
        Tools.FirstPoints[k] = Tools.DuplicatedPositions[k];
    }
    Tools.FirstPointCount = Tools.DuplicatedCount;
}

void StoreEndPoints() {
    for (int32_t k = 1; k <= Tools.DuplicatedCount; ++k) {
        Tools.EndPoints[k] = Tools.DuplicatedPositions[k];
    }
    Tools.EndPointCount = Tools.DuplicatedCount;
}

void CreatePendingLines() {
    Tools.TableFull = false;
    if (Tools.FirstPointCount != Tools.EndPointCount) {
        Plat().MessageBox(ToolTexts::kLineCountsDiffer, "", MessageButtons::Ok);
        return;
    }
    {
        EditBatch batch;   // closed before the fusion, which changes the tables its own way
        for (int32_t k = 1; k <= Tools.FirstPointCount; ++k) {
            const WorldPosition& first = Tools.FirstPoints[k];
            const WorldPosition& end = Tools.EndPoints[k];
            const int32_t f = FindOrAddLine(first.x, first.y, end.x, end.y);
            if (Tools.TableFull) return;
            if (f > 0 && IsOn(ToolSettings.IA)) {
                SplitAtIntersections(f);
                if (Tools.TableFull) return;
            }
        }
    }
    if (IsOn(ToolSettings.FADPP)) FuseClosePoints();
}

SegmentHit SegmentIntersection(double x1, double y1, double x2, double y2, double x3, double y3,
                               double x4, double y4) {
    const double d = (y4 - y3) * (x2 - x1) - (x4 - x3) * (y2 - y1);
    // Nearly parallel segments (the raw cross product, not divided by the lengths) fall
    // through to the end-point tests.
    if (std::fabs(d) > 0.1) {
        const double ua = ((x4 - x3) * (y1 - y3) - (y4 - y3) * (x1 - x3)) / d;
        const double ub = ((x2 - x1) * (y1 - y3) - (y2 - y1) * (x1 - x3)) / d;
        if (ua >= 0 && ua <= 1 && ub >= 0 && ub <= 1) {
            return {true, x1 + ua * (x2 - x1), y1 + ua * (y2 - y1)};
        }
    }
    constexpr double kOnSegment = 0.000001;
    if (ProjectOnSegment(x3, y3, x4, y4, x1, y1).distance < kOnSegment) return {true, x1, y1};
    if (ProjectOnSegment(x3, y3, x4, y4, x2, y2).distance < kOnSegment) return {true, x2, y2};
    if (ProjectOnSegment(x1, y1, x2, y2, x3, y3).distance < kOnSegment) return {true, x3, y3};
    if (ProjectOnSegment(x1, y1, x2, y2, x4, y4).distance < kOnSegment) return {true, x4, y4};
    return {};
}

void MarkIntersection(int32_t n) {
    const PointRecord& p = Tables.P[n];
    Plat().DrawPictureStretched(1, Resources.RedPoint, Nearest(WorldToScreenX(p.x) - 2),
                                Nearest(WorldToScreenY(p.y) - 2), 4, 4);
}

namespace {

// One call of the cutting procedure on line a. The calls nest once per crossing found along
// a line, so they are kept on a list of our own rather than on the machine stack: a long line
// across thousands of others must not overflow it.
//
// A call looks at the other lines in increasing number, those appended meanwhile included,
// and only a line that meets its piece changes anything. So it looks only at the lines that
// the grid lists near the piece when the call begins (the piece only ever gets shorter), then
// at every line appended since.
struct SplitFrame {
    int32_t a = 0;        // the line being cut
    int32_t c = 0, b = 0;         // its start point and its present end point
    double a1x = 0, a1y = 0;      // their positions
    double a2x = 0, a2y = 0;
    int32_t i = 0;        // the other line examined last
    std::vector<int32_t> near;    // lines listed near the piece, increasing
    size_t nextNear = 0;
    int32_t listedLines = 0;      // the number of lines when `near` was made
};

// The nested calls hold their lists all at once: past this many entries in all, a call goes
// through every line instead, so that a deep nesting of long pieces stays within bounds.
constexpr size_t kNearBudget = 4 * size_t(kTableCapacity);
size_t gNearHeld = 0;   // entries held by the calls under way

SplitFrame BeginSplit(int32_t a) {
    SplitFrame f;
    f.a = a;
    f.c = Tables.L[a].startPoint;
    f.b = Tables.L[a].endPoint;
    f.a1x = Tables.P[f.c].x;
    f.a1y = Tables.P[f.c].y;
    f.a2x = Tables.P[f.b].x;
    f.a2y = Tables.P[f.b].y;
    const bool listed = LinesNear(std::min(f.a1x, f.a2x), std::min(f.a1y, f.a2y),
                                  std::max(f.a1x, f.a2x), std::max(f.a1y, f.a2y), f.near);
    if (listed && gNearHeld + f.near.size() <= kNearBudget) {
        gNearHeld += f.near.size();
        f.listedLines = Tables.lineCount;
    } else {
        f.near = {};   // every line in turn, as without a grid
        f.listedLines = 0;
    }
    if (Plat().IsVisible(4)) ShowInformation(ToolTexts::kIntersectionProgress + Trim(NumberText(a)));
    return f;
}

// The next line the call must look at after f.i, or 0 when it is done.
int32_t NextLine(SplitFrame& f) {
    while (f.nextNear < f.near.size()) {
        const int32_t i = f.near[f.nextNear++];
        if (i > f.i) return i;
    }
    const int32_t i = std::max(f.i, f.listedLines) + 1;
    return i <= Tables.lineCount ? i : 0;
}

}  // namespace

void SplitAtIntersections(int32_t a) {
    EditBatch batch;
    gNearHeld = 0;
    std::vector<SplitFrame> calls;
    calls.push_back(BeginSplit(a));
    while (!calls.empty() && !Tools.TableFull) {
        SplitFrame& f = calls.back();
        const int32_t i = NextLine(f);
        if (i == 0) {
            gNearHeld -= f.near.size();
            calls.pop_back();
            continue;
        }
        f.i = i;
        if (i == f.a) continue;
        const int32_t d = Tables.L[i].startPoint;
        const int32_t e = Tables.L[i].endPoint;
        const double b1x = Tables.P[d].x, b1y = Tables.P[d].y;
        const double b2x = Tables.P[e].x, b2y = Tables.P[e].y;

        const SegmentHit hit = SegmentIntersection(f.a1x, f.a1y, f.a2x, f.a2y, b1x, b1y, b2x, b2y);
        if (!hit.hit) continue;
        const int32_t pointsBefore = Tables.pointCount;
        const int32_t n = FindOrAddPoint(hit.qx, hit.qy);
        if (n == 0) break;

        if (n != d && n != e && !SamePlace(n, d) && !SamePlace(n, e)) {
            // The crossing is inside line i: it ends there and its rest becomes a new line.
            // (At another point of an end's place it is that end: a cut there would make a
            // piece of no length and a rest that the scan meets and cuts again, endlessly.)
            Tables.L[i].endPoint = n;
            LineChanged(i);
            FindOrAddLine(hit.qx, hit.qy, b2x, b2y);
            if (Tools.TableFull) {
                Tables.L[i].endPoint = e;
                if (Tables.pointCount > pointsBefore) PointTakenBack();
                break;
            }
        }
        // An end of line a: nothing to cut on it. Another point at the same place counts as
        // that end: cutting there would leave a piece of no length and a rest that starts at
        // the same place again, to be cut again, until the line table is full.
        if (n == f.c || n == f.b || SamePlace(n, f.c) || SamePlace(n, f.b)) continue;

        MarkIntersection(n);
        Tables.L[f.a].endPoint = n;
        LineChanged(f.a);
        const int32_t rest = FindOrAddLine(hit.qx, hit.qy, f.a2x, f.a2y);
        if (Tools.TableFull) {
            Tables.L[f.a].endPoint = f.b;   // line a stays whole; line i is cut at n already
            break;
        }
        // Line a now ends at the crossing; its rest is cut at once, before the scan goes on.
        f.a2x = hit.qx;
        f.a2y = hit.qy;
        f.b = n;
        if (rest > 0) calls.push_back(BeginSplit(rest));
    }
}
