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

// Bounds inclusive.
bool InZone(int32_t k, double xmin, double ymin, double xmax, double ymax) {
    auto between = [](double v, double low, double high) { return low <= v && v <= high; };
    return between(Tables.P[k].x, xmin, xmax) && between(Tables.P[k].y, ymin, ymax);
}

double SquaredDistance(double ax, double ay, double bx, double by) {
    return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

// Strictly closer than SDF, compared squared.
bool CloserThanFusionThreshold(int32_t i, int32_t c) {
    const double threshold = ToolSettings.SDF;
    return SquaredDistance(Tables.P[i].x, Tables.P[i].y, Tables.P[c].x, Tables.P[c].y) <
           threshold * threshold;
}

// Point i moves to the midpoint of i and c and takes over c's lines; c goes.
void FusePair(int32_t i, int32_t c) {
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
    // A line runs from its upper end (the lesser y, then the lesser x) to the other.
    const bool firstIsUpper = !(y2 < y1 || (y2 == y1 && x2 < x1));
    const double fromX = firstIsUpper ? x1 : x2, fromY = firstIsUpper ? y1 : y2;
    const double toX = firstIsUpper ? x2 : x1, toY = firstIsUpper ? y2 : y1;
    if (fromX == toX && fromY == toY) return 0;
    // The last point of the table at each end.
    int32_t a = 0, b = 0;
    for (int32_t k = 1; k <= Tables.pointCount; ++k) {
        const PointRecord& p = Tables.P[k];
        if (SameCoordinate(p.x, fromX) && SameCoordinate(p.y, fromY)) a = k;
        if (SameCoordinate(p.x, toX) && SameCoordinate(p.y, toY)) b = k;
    }
    if (a > 0 && b > 0) {
        if (a == b) return 0;
        for (int32_t i = 1; i <= Tables.lineCount; ++i) {
            if (Tables.L[i].startPoint == a && Tables.L[i].endPoint == b) return i;
        }
    }
    // The ends that are not points yet are appended, and taken back when the tables are full.
    const int32_t pointsBefore = Tables.pointCount;
    if (a == 0) a = AppendPoint(fromX, fromY);
    if (a != 0 && b == 0) b = AppendPoint(toX, toY);
    if (a != 0 && b != 0 && a == b) return 0;
    const int32_t line = (a != 0 && b != 0) ? AppendLine(a, b) : 0;
    if (line != 0) return line;
    while (Tables.pointCount > pointsBefore) RemovePointRecord(Tables.pointCount);
    NoteTableFull();
    return 0;
}

void FuseClosePoints() {
    int32_t fusions = 0;
    for (;;) {
        const int32_t m = Tables.pointCount;
        const int32_t before = fusions;
        for (int32_t i = 1; i <= m - 1; ++i) {
            for (int32_t c = i + 1; c <= Tables.pointCount; ++c) {
                if (CloserThanFusionThreshold(i, c)) {
                    FusePair(i, c);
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
        // The zone's points, in table order; the first of them stays, at their centroid.
        std::vector<int32_t> zone;
        for (int32_t k = 1; k <= Tables.pointCount; ++k)
            if (InZone(k, xmin, ymin, xmax, ymax)) zone.push_back(k);
        if (zone.empty()) return;
        double sumX = 0, sumY = 0;
        for (const int32_t k : zone) sumX += Tables.P[k].x;
        for (const int32_t k : zone) sumY += Tables.P[k].y;
        const int32_t kept = zone.front();
        Tables.P[kept].x = sumX / double(zone.size());
        Tables.P[kept].y = sumY / double(zone.size());
        // The lowest-numbered other point of the zone goes into it, until none is left (a
        // removal moves the last point into the freed number, which may bring a zone point
        // down).
        auto lowestOther = [&]() -> int32_t {
            for (int32_t k = 1; k <= Tables.pointCount; ++k)
                if (k != kept && InZone(k, xmin, ymin, xmax, ymax)) return k;
            return 0;
        };
        for (int32_t k = lowestOther(); k != 0; k = lowestOther()) {
            ReplacePointInLines(k, kept);
            RemovePointRenumbering(k);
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
                        FusePair(j, c);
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

// The cutting procedure as the nested calls it describes, one call a line.
namespace {

// A place where line a meets another line, and the point there.
struct Crossing {
    double x = 0, y = 0;
    int32_t point = 0;
};

// Whether the crossing lies strictly inside the line from point s to point t: not at either
// end, nor at the place of either.
bool InsideLine(const Crossing& c, int32_t s, int32_t t) {
    return c.point != s && c.point != t && !SamePlace(c.point, s) && !SamePlace(c.point, t);
}

// Of the crossings inside the line from s (at sx, sy) to t, the nearest to s, the first on a
// tie; null when none is inside.
const Crossing* NearestInside(const std::vector<Crossing>& crossings, int32_t s, int32_t t,
                              double sx, double sy) {
    std::vector<const Crossing*> inside;
    for (const Crossing& c : crossings)
        if (InsideLine(c, s, t)) inside.push_back(&c);
    if (inside.empty()) return nullptr;
    auto squaredDistance = [&](const Crossing* c) {
        return (c->x - sx) * (c->x - sx) + (c->y - sy) * (c->y - sy);
    };
    return *std::min_element(inside.begin(), inside.end(), [&](const Crossing* p, const Crossing* q) {
        return squaredDistance(p) < squaredDistance(q);
    });
}

// Cuts line a where every line meets it, looking at each line in turn, those added meanwhile
// included. A crossing inside the other line cuts that one (its rest is appended, and met
// later in the scan); the crossing nearest the start of line a ends line a there, and its rest
// is cut at once by a call of its own before the scan goes on. Stops at a full table.
void CutLine(int32_t a) {
    const int32_t start = Tables.L[a].startPoint;
    int32_t end = Tables.L[a].endPoint;
    const double startX = Tables.P[start].x, startY = Tables.P[start].y;
    double endX = Tables.P[end].x, endY = Tables.P[end].y;
    for (int32_t i = 1; i <= Tables.lineCount && !Tools.TableFull; ++i) {
        if (i == a) continue;
        const int32_t otherStart = Tables.L[i].startPoint, otherEnd = Tables.L[i].endPoint;
        const double ox1 = Tables.P[otherStart].x, oy1 = Tables.P[otherStart].y;
        const double ox2 = Tables.P[otherEnd].x, oy2 = Tables.P[otherEnd].y;
        const SegmentHit hit = SegmentIntersection(startX, startY, endX, endY, ox1, oy1, ox2, oy2);
        if (!hit.hit) continue;
        const int32_t pointsBefore = Tables.pointCount;
        std::vector<Crossing> crossings{{hit.qx, hit.qy, literal::FindOrAddPoint(hit.qx, hit.qy)}};
        if (crossings[0].point == 0) return;
        if (hit.alongEachOther) {
            crossings.push_back({hit.rx, hit.ry, literal::FindOrAddPoint(hit.rx, hit.ry)});
            if (crossings[1].point == 0) return;
        }
        if (const Crossing* c = NearestInside(crossings, otherStart, otherEnd, ox1, oy1)) {
            Tables.L[i].endPoint = c->point;
            literal::FindOrAddLine(c->x, c->y, ox2, oy2);
            if (Tools.TableFull) {   // the other line stays whole
                Tables.L[i].endPoint = otherEnd;
                if (Tables.pointCount > pointsBefore) RemovePointRecord(Tables.pointCount);
                return;
            }
        }
        const Crossing* c = NearestInside(crossings, start, end, startX, startY);
        if (!c) continue;
        const Crossing cut = *c;
        Tables.L[a].endPoint = cut.point;
        const int32_t rest = literal::FindOrAddLine(cut.x, cut.y, endX, endY);
        if (Tools.TableFull) {   // line a stays whole
            Tables.L[a].endPoint = end;
            return;
        }
        end = cut.point;
        endX = cut.x;
        endY = cut.y;
        if (rest > 0) CutLine(rest);
    }
}

}  // namespace

void SplitAtIntersections(int32_t a) { CutLine(a); }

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

namespace {

// Where line i comes nearest to (x, y).
Projection NearestPlaceOnLine(int32_t i, double x, double y) {
    const PointRecord& from = Tables.P[Tables.L[i].startPoint];
    const PointRecord& to = Tables.P[Tables.L[i].endPoint];
    return ProjectOnSegment(from.x, from.y, to.x, to.y, x, y);
}

// Line i ends at the point found or added at (x, y) and a new line goes on from there to its
// old end. False, with the tables as they were, when they cannot hold both.
bool SplitLineAt(int32_t i, double x, double y) {
    const int32_t oldEnd = Tables.L[i].endPoint;
    const double endX = Tables.P[oldEnd].x, endY = Tables.P[oldEnd].y;
    const int32_t pointsBefore = Tables.pointCount;
    const int32_t n = literal::FindOrAddPoint(x, y);
    if (n == 0) return false;
    Tables.L[i].endPoint = n;
    literal::FindOrAddLine(x, y, endX, endY);
    if (!Tools.TableFull) return true;
    Tables.L[i].endPoint = oldEnd;
    if (Tables.pointCount > pointsBefore) RemovePointRecord(Tables.pointCount);
    return false;
}

}  // namespace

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
        // The first line at the least distance: a later one replaces it only when strictly
        // nearer.
        int32_t line = 1;
        Projection place = NearestPlaceOnLine(1, x, y);
        for (int32_t i = 2; i <= Tables.lineCount; ++i) {
            const Projection p = NearestPlaceOnLine(i, x, y);
            if (p.distance < place.distance) {
                line = i;
                place = p;
            }
        }
        if (!(place.distance < ToolSettings.DMDF)) continue;
        // A place within LMF of either end of the line does not cut it.
        bool byAnEnd = false;
        for (const int32_t end : {Tables.L[line].startPoint, Tables.L[line].endPoint})
            byAnEnd = byAnEnd || std::hypot(place.qx - Tables.P[end].x, place.qy - Tables.P[end].y) <
                                     ToolSettings.LMF;
        if (byAnEnd) continue;
        if (!SplitLineAt(line, place.qx, place.qy)) break;
    }
}

}  // namespace literal
