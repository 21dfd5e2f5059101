#include "support/LiteralTools.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "model/Tables.h"
#include "state/Settings.h"
#include "tools/Duplication.h"
#include "tools/Tools.h"
#include "view/View.h"

namespace literal {

namespace {

bool SamePointPair(const LineRecord& a, const LineRecord& b) {
    return (a.startPoint == b.startPoint && a.endPoint == b.endPoint) ||
           (a.startPoint == b.endPoint && a.endPoint == b.startPoint);
}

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

void MergeInto(int32_t i, int32_t c) {
    PointRecord& kept = Tables.P[i];
    kept.x = (kept.x + Tables.P[c].x) / 2;
    kept.y = (kept.y + Tables.P[c].y) / 2;
    ReplacePointInLines(c, i);
    RemovePointRenumbering(c);
}

}  // namespace

void NormaliseLines() {
    for (int32_t i = 1; i <= Tables.lineCount - 1; ++i) {
        OrderLineEnds(i);
        int32_t j = i + 1;
        while (j <= Tables.lineCount) {
            if (SamePointPair(Tables.L[j], Tables.L[i])) {
                RemoveLineRecord(j);
            } else {
                ++j;
            }
        }
    }
    if (Tables.lineCount > 0) OrderLineEnds(Tables.lineCount);
}

bool IsTooCloseToPoint(double x, double y) {
    if (Tools.CurrentTool != kToolCreatePoint || !ElsOn()) return false;
    const double limit = ToolSettings.DMEP * ToolSettings.DMEP;
    for (int32_t k = 1; k <= Tables.pointCount; ++k) {
        const double dx = Tables.P[k].x - x;
        const double dy = Tables.P[k].y - y;
        if (dx * dx + dy * dy < limit) return true;
    }
    return false;
}

int32_t FindOrAddPoint(double x, double y) {
    for (int32_t k = 1; k <= Tables.pointCount; ++k) {
        if (SameCoordinate(Tables.P[k].x, x) && SameCoordinate(Tables.P[k].y, y)) return k;
    }
    const int32_t n = AppendPoint(x, y);
    if (n == 0) NoteTableFull();
    return n;
}

int32_t FindOrAddLine(double x1, double y1, double x2, double y2) {
    if (y1 > y2 || (y1 == y2 && x1 > x2)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (x1 == x2 && y1 == y2) return 0;
    int32_t a = 0, b = 0;
    for (int32_t k = 1; k <= Tables.pointCount; ++k) {
        const PointRecord& p = Tables.P[k];
        if (SameCoordinate(p.x, x1) && SameCoordinate(p.y, y1)) a = k;
        if (SameCoordinate(p.x, x2) && SameCoordinate(p.y, y2)) b = k;
    }
    if (a > 0 && b > 0) {
        if (a == b) return 0;
        for (int32_t i = 1; i <= Tables.lineCount; ++i) {
            if (Tables.L[i].startPoint == a && Tables.L[i].endPoint == b) return i;
        }
    }
    const int32_t pointsBefore = Tables.pointCount;
    auto giveUp = [&]() {
        while (Tables.pointCount > pointsBefore) RemovePointRecord(Tables.pointCount);
        NoteTableFull();
        return 0;
    };
    if (a == 0 && (a = AppendPoint(x1, y1)) == 0) return giveUp();
    if (b == 0 && (b = AppendPoint(x2, y2)) == 0) return giveUp();
    if (a == b) return 0;
    const int32_t line = AppendLine(a, b);
    if (line == 0) return giveUp();
    return line;
}

void FuseClosePoints() {
    int32_t fusions = 0;
    for (;;) {
        const int32_t m = Tables.pointCount;
        const int32_t before = fusions;
        for (int32_t i = 1; i <= m - 1; ++i) {
            for (int32_t c = i + 1; c <= Tables.pointCount; ++c) {
                if (CloserThanFusionThreshold(i, c)) {
                    MergeInto(i, c);
                    ++fusions;
                    break;
                }
            }
            if (!(i < Tables.pointCount)) break;
        }
        if (fusions == before) break;
    }
    RemoveSelfLines();
    literal::NormaliseLines();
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
        if (j == 0) return;
        Tables.P[t].x = sx / j;
        Tables.P[t].y = sy / j;
        int32_t k = 1;
        while (k <= Tables.pointCount) {
            if (k != t && InZone(k, xmin, ymin, xmax, ymax)) {
                ReplacePointInLines(k, t);
                RemovePointRenumbering(k);
            } else {
                ++k;
            }
        }
        RemoveSelfLines();
        literal::NormaliseLines();
        return;
    }
    int32_t fusions = 0;
    for (;;) {
        const int32_t m = Tables.pointCount;
        const int32_t before = fusions;
        for (int32_t j = 1; j <= m - 1; ++j) {
            if (InZone(j, xmin, ymin, xmax, ymax)) {
                const int32_t count = Tables.pointCount;
                for (int32_t c = j + 1; c <= count; ++c) {
                    if (InZone(c, xmin, ymin, xmax, ymax) && CloserThanFusionThreshold(j, c)) {
                        MergeInto(j, c);
                        ++fusions;
                        break;
                    }
                }
            }
            if (!(j < Tables.pointCount)) break;
        }
        if (fusions == before) break;
    }
    RemoveSelfLines();
    literal::NormaliseLines();
}

// The cutting procedure with its nested calls on a list of their own.
namespace {

struct SplitFrame {
    int32_t a = 0, c = 0, b = 0;
    double a1x = 0, a1y = 0, a2x = 0, a2y = 0;
    int32_t i = 0;
};

struct Meeting {
    double x = 0, y = 0;
    int32_t n = 0;
};

// Of the meetings inside the line from s (at sx, sy) to t, the nearest to s; -1 when none.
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

SplitFrame BeginSplit(int32_t a) {
    SplitFrame f;
    f.a = a;
    f.c = Tables.L[a].startPoint;
    f.b = Tables.L[a].endPoint;
    f.a1x = Tables.P[f.c].x;
    f.a1y = Tables.P[f.c].y;
    f.a2x = Tables.P[f.b].x;
    f.a2y = Tables.P[f.b].y;
    return f;
}

}  // namespace

void SplitAtIntersections(int32_t a) {
    std::vector<SplitFrame> calls;
    calls.push_back(BeginSplit(a));
    while (!calls.empty() && !Tools.TableFull) {
        SplitFrame& f = calls.back();
        if (f.i > 0 && f.i >= Tables.lineCount) {
            calls.pop_back();
            continue;
        }
        const int32_t i = ++f.i;
        if (i == f.a) continue;
        const int32_t d = Tables.L[i].startPoint;
        const int32_t e = Tables.L[i].endPoint;
        const double b1x = Tables.P[d].x, b1y = Tables.P[d].y;
        const double b2x = Tables.P[e].x, b2y = Tables.P[e].y;
        const SegmentHit hit = SegmentIntersection(f.a1x, f.a1y, f.a2x, f.a2y, b1x, b1y, b2x, b2y);
        if (!hit.hit) continue;
        const int32_t pointsBefore = Tables.pointCount;
        Meeting at[2];
        int count = 0;
        at[count++] = {hit.qx, hit.qy, literal::FindOrAddPoint(hit.qx, hit.qy)};
        if (at[0].n == 0) break;
        if (hit.alongEachOther) {
            at[count++] = {hit.rx, hit.ry, literal::FindOrAddPoint(hit.rx, hit.ry)};
            if (at[1].n == 0) break;
        }
        if (const int k = CutOf(at, count, d, e, b1x, b1y); k >= 0) {
            Tables.L[i].endPoint = at[k].n;
            literal::FindOrAddLine(at[k].x, at[k].y, b2x, b2y);
            if (Tools.TableFull) {
                Tables.L[i].endPoint = e;
                if (Tables.pointCount > pointsBefore) RemovePointRecord(Tables.pointCount);
                break;
            }
        }
        const int k = CutOf(at, count, f.c, f.b, f.a1x, f.a1y);
        if (k < 0) continue;
        const Meeting& m = at[k];
        Tables.L[f.a].endPoint = m.n;
        const int32_t rest = literal::FindOrAddLine(m.x, m.y, f.a2x, f.a2y);
        if (Tools.TableFull) {
            Tables.L[f.a].endPoint = f.b;
            break;
        }
        f.a2x = m.x;
        f.a2y = m.y;
        f.b = m.n;
        if (rest > 0) calls.push_back(BeginSplit(rest));
    }
}

void RemoveRepeatedLines(const LineEnds& before) {
    const int32_t linesBefore = int32_t(before.start.size()) - 1;
    auto changed = [&](int32_t i) {
        return i > linesBefore || Tables.L[i].startPoint != before.start[size_t(i)] ||
               Tables.L[i].endPoint != before.end[size_t(i)];
    };
    std::vector<int32_t> repeated;
    for (int32_t j = 1; j <= Tables.lineCount; ++j) {
        for (int32_t k = 1; k < j; ++k) {
            if (SamePointPair(Tables.L[j], Tables.L[k]) && (changed(j) || changed(k))) {
                repeated.push_back(j);
                break;
            }
        }
    }
    for (auto j = repeated.rbegin(); j != repeated.rend(); ++j) RemoveLineRecord(*j);
}

void CreatePendingLines() {
    Tools.TableFull = false;
    if (Tools.FirstPointCount != Tools.EndPointCount) return;
    const LineEnds before = TakeLineEnds();
    for (int32_t k = 1; k <= Tools.FirstPointCount; ++k) {
        const WorldPosition& first = Tools.FirstPoints[k];
        const WorldPosition& end = Tools.EndPoints[k];
        const int32_t f = literal::FindOrAddLine(first.x, first.y, end.x, end.y);
        if (Tools.TableFull) break;
        if (f > 0 && IsOn(ToolSettings.IA)) {
            literal::SplitAtIntersections(f);
            if (Tools.TableFull) break;
        }
    }
    literal::RemoveRepeatedLines(before);
    if (!Tools.TableFull && IsOn(ToolSettings.FADPP)) literal::FuseClosePoints();
}

void CreatePointsAtDuplicatedPositions() {
    Tools.TableFull = false;
    for (int32_t k = 1; k <= Tools.DuplicatedCount && !Tools.TableFull; ++k) {
        const double x = Tools.DuplicatedPositions[k].x;
        const double y = Tools.DuplicatedPositions[k].y;
        if (literal::IsTooCloseToPoint(x, y)) continue;
        if (!IsOn(ToolSettings.PFL) || Tables.lineCount == 0) {
            literal::FindOrAddPoint(x, y);
            continue;
        }
        int32_t nearest = 0;
        Projection best;
        for (int32_t i = 1; i <= Tables.lineCount; ++i) {
            const PointRecord& a = Tables.P[Tables.L[i].startPoint];
            const PointRecord& b = Tables.P[Tables.L[i].endPoint];
            const Projection p = ProjectOnSegment(a.x, a.y, b.x, b.y, x, y);
            if (nearest == 0 || p.distance < best.distance) {
                nearest = i;
                best = p;
            }
        }
        if (!(best.distance < ToolSettings.DMDF)) continue;
        const int32_t startPoint = Tables.L[nearest].startPoint;
        const int32_t endPoint = Tables.L[nearest].endPoint;
        const PointRecord& a = Tables.P[startPoint];
        const PointRecord& b = Tables.P[endPoint];
        const double toA = std::hypot(best.qx - a.x, best.qy - a.y);
        const double toB = std::hypot(best.qx - b.x, best.qy - b.y);
        if (toA < ToolSettings.LMF || toB < ToolSettings.LMF) continue;
        const double bx = b.x, by = b.y;
        const int32_t pointsBefore = Tables.pointCount;
        const int32_t n = literal::FindOrAddPoint(best.qx, best.qy);
        if (n == 0) break;
        Tables.L[nearest].endPoint = n;
        literal::FindOrAddLine(best.qx, best.qy, bx, by);
        if (Tools.TableFull) {
            Tables.L[nearest].endPoint = endPoint;
            if (Tables.pointCount > pointsBefore) RemovePointRecord(Tables.pointCount);
        }
    }
}

}  // namespace literal
