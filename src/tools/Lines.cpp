// Lines.cpp: the line tool's two clicks and the cutting of lines at their crossings.
//
// CreatePendingLines → (EditBatch: point and line grids) FindOrAddLine → SplitAtIntersections
// (→ itself on every cut-off piece) → SegmentIntersection, FindOrAddPoint, MarkIntersection;
// then RemoveRepeatedLines, and FuseClosePoints (FADPP).
#include "tools/Lines.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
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
    const LineEnds before = TakeLineEnds();
    {
        EditBatch batch;   // closed before the fusion, which changes the tables its own way
        for (int32_t k = 1; k <= Tools.FirstPointCount; ++k) {
            const WorldPosition& first = Tools.FirstPoints[k];
            const WorldPosition& end = Tools.EndPoints[k];
            const int32_t f = FindOrAddLine(first.x, first.y, end.x, end.y);
            if (Tools.TableFull) break;
            if (f > 0 && IsOn(ToolSettings.IA)) {
                SplitAtIntersections(f);
                if (Tools.TableFull) break;
            }
        }
    }
    // A copy drawn over another copy (a symmetry through the line), or along a line that was
    // there, is now cut into the same pieces as that line: each piece is kept once.
    RemoveRepeatedLines(before);
    if (!Tools.TableFull && IsOn(ToolSettings.FADPP)) FuseClosePoints();
}

LineEnds TakeLineEnds() {
    LineEnds ends;
    ends.start.resize(size_t(Tables.lineCount) + 1);
    ends.end.resize(size_t(Tables.lineCount) + 1);
    for (int32_t i = 1; i <= Tables.lineCount; ++i) {
        ends.start[size_t(i)] = Tables.L[i].startPoint;
        ends.end[size_t(i)] = Tables.L[i].endPoint;
    }
    return ends;
}

void RemoveRepeatedLines(const LineEnds& before) {
    const int32_t linesBefore = int32_t(before.start.size()) - 1;
    auto changed = [&](int32_t i) {
        return i > linesBefore || Tables.L[i].startPoint != before.start[size_t(i)] ||
               Tables.L[i].endPoint != before.end[size_t(i)];
    };
    auto pairOf = [](int32_t i) {
        const uint32_t s = uint32_t(Tables.L[i].startPoint), e = uint32_t(Tables.L[i].endPoint);
        return (uint64_t(std::min(s, e)) << 32) | std::max(s, e);
    };
    // Only the pairs of the changed lines can repeat in a way that matters here. For each:
    // whether a line with it was met yet in the scan below, and whether a changed one was.
    struct Seen {
        bool any = false, changed = false;
    };
    std::unordered_map<uint64_t, Seen> pairs;
    for (int32_t i = 1; i <= Tables.lineCount; ++i) {
        if (changed(i)) pairs[pairOf(i)];
    }
    if (pairs.empty()) return;
    std::vector<int32_t> repeated;
    for (int32_t i = 1; i <= Tables.lineCount; ++i) {
        const auto found = pairs.find(pairOf(i));
        if (found == pairs.end()) continue;
        Seen& seen = found->second;
        const bool mine = changed(i);
        if (seen.any && (mine || seen.changed)) repeated.push_back(i);
        seen.any = true;
        seen.changed = seen.changed || mine;
    }
    // From the highest number down: the last line moving into a freed slot is never one to
    // remove.
    for (auto i = repeated.rbegin(); i != repeated.rend(); ++i) RemoveLineRecord(*i);
}

SegmentHit SegmentIntersection(double x1, double y1, double x2, double y2, double x3, double y3,
                               double x4, double y4) {
    const double d = (y4 - y3) * (x2 - x1) - (x4 - x3) * (y2 - y1);
    const double length1 = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    const double length2 = std::sqrt((x4 - x3) * (x4 - x3) + (y4 - y3) * (y4 - y3));
    if (std::fabs(d) > kParallelSine * length1 * length2) {
        const double ua = ((x4 - x3) * (y1 - y3) - (y4 - y3) * (x1 - x3)) / d;
        const double ub = ((x2 - x1) * (y1 - y3) - (y2 - y1) * (x1 - x3)) / d;
        if (ua >= 0 && ua <= 1 && ub >= 0 && ub <= 1) {
            return {true, x1 + ua * (x2 - x1), y1 + ua * (y2 - y1)};
        }
    }
    // Parallel, or crossing outside one of them: the end points that lie on the other
    // segment. Segments along each other share a stretch whose two ends are such points; both
    // are given, since each must cut the line it lies inside.
    constexpr double kOnSegment = 0.000001;
    const bool on[4] = {
        ProjectOnSegment(x3, y3, x4, y4, x1, y1).distance < kOnSegment,
        ProjectOnSegment(x3, y3, x4, y4, x2, y2).distance < kOnSegment,
        ProjectOnSegment(x1, y1, x2, y2, x3, y3).distance < kOnSegment,
        ProjectOnSegment(x1, y1, x2, y2, x4, y4).distance < kOnSegment,
    };
    const double ends[4][2] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
    SegmentHit hit;
    for (int k = 0; k < 4; ++k) {
        if (!on[k]) continue;
        const double x = ends[k][0], y = ends[k][1];
        if (!hit.hit) {
            hit.hit = true;
            hit.qx = x;
            hit.qy = y;
        } else if (!SameCoordinate(x, hit.qx) || !SameCoordinate(y, hit.qy)) {
            hit.alongEachOther = true;
            hit.rx = x;
            hit.ry = y;
            break;
        }
    }
    return hit;
}

void MarkIntersection(int32_t n) {
    const PointRecord& p = Tables.P[n];
    Plat().DrawPictureStretched(kMainWindow, Resources.RedPoint, Nearest(WorldToScreenX(p.x) - 2),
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

// A place where two lines meet, and the point there.
struct Meeting {
    double x = 0, y = 0;
    int32_t n = 0;
};

// Which meeting cuts the line from point s (at sx, sy) to point t: of those inside it, the
// nearest to its start, so that the piece left in the line's slot holds no other; -1 when
// none is inside. A point at the same place as an end counts as that end: a cut there would
// leave a piece of no length and a rest that starts at the same place again, to be cut again,
// until the line table is full.
int CutOf(const Meeting* at, int count, int32_t s, int32_t t, double sx, double sy) {
    int best = -1;
    double bestDistance = 0;
    for (int k = 0; k < count; ++k) {
        const int32_t n = at[k].n;
        if (n == s || n == t || SamePlace(n, s) || SamePlace(n, t)) continue;
        const double distance = (at[k].x - sx) * (at[k].x - sx) + (at[k].y - sy) * (at[k].y - sy);
        if (best < 0 || distance < bestDistance) {
            best = k;
            bestDistance = distance;
        }
    }
    return best;
}

// The nested calls hold their lists all at once: past this many entries in all, a call goes
// through every line instead, so that a deep nesting of long pieces stays within bounds.
constexpr size_t kNearBudget = 4 * size_t(kTableCapacity);
// `held`: the entries the calls under way hold, this one's added when it keeps its list.
SplitFrame BeginSplit(int32_t a, size_t& held) {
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
    if (listed && held + f.near.size() <= kNearBudget) {
        held += f.near.size();
        f.listedLines = Tables.lineCount;
    } else {
        f.near = {};   // every line in turn, as without a grid
        f.listedLines = 0;
    }
    if (Plat().IsVisible(kInfoWindow)) ShowInformation(ToolTexts::kIntersectionProgress + Trim(NumberText(a)));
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
    size_t nearHeld = 0;   // list entries held by the calls under way
    std::vector<SplitFrame> calls;
    calls.push_back(BeginSplit(a, nearHeld));
    while (!calls.empty() && !Tools.TableFull) {
        SplitFrame& f = calls.back();
        const int32_t i = NextLine(f);
        if (i == 0) {
            nearHeld -= f.near.size();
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
        // Where the two meet: the crossing, or both ends of the stretch they share (end points
        // of the two lines, so found among the points, never added).
        const int32_t pointsBefore = Tables.pointCount;
        Meeting at[2];
        int count = 0;
        at[count++] = {hit.qx, hit.qy, FindOrAddPoint(hit.qx, hit.qy)};
        if (at[0].n == 0) break;
        if (hit.alongEachOther) {
            at[count++] = {hit.rx, hit.ry, FindOrAddPoint(hit.rx, hit.ry)};
            if (at[1].n == 0) break;
        }

        if (const int k = CutOf(at, count, d, e, b1x, b1y); k >= 0) {
            // A meeting inside line i: it ends there and its rest becomes a new line, which
            // this scan meets later (it is appended), so a second meeting on the rest is cut
            // then.
            Tables.L[i].endPoint = at[k].n;
            LineChanged(i);
            FindOrAddLineOfKind(at[k].x, at[k].y, b2x, b2y, KindOfLine(Tables.L[i]));
            if (Tools.TableFull) {
                Tables.L[i].endPoint = e;
                if (Tables.pointCount > pointsBefore) PointTakenBack();
                break;
            }
        }
        const int k = CutOf(at, count, f.c, f.b, f.a1x, f.a1y);
        if (k < 0) continue;   // they meet only at ends of line a: nothing to cut on it

        const Meeting& m = at[k];
        MarkIntersection(m.n);
        Tables.L[f.a].endPoint = m.n;
        LineChanged(f.a);
        const int32_t rest = FindOrAddLineOfKind(m.x, m.y, f.a2x, f.a2y, KindOfLine(Tables.L[f.a]));
        if (Tools.TableFull) {
            Tables.L[f.a].endPoint = f.b;   // line a stays whole; line i is cut already
            break;
        }
        // Line a now ends at the meeting; its rest is cut at once, before the scan goes on.
        f.a2x = m.x;
        f.a2y = m.y;
        f.b = m.n;
        if (rest > 0) calls.push_back(BeginSplit(rest, nearHeld));
    }
}
