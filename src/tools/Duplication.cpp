// Duplication.cpp: symmetric copies of a position, point creation with splitting, and the
// find-or-add operations that the point and line tools share.
#include "tools/Duplication.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <unordered_map>
#include <vector>

#include "model/Tables.h"
#include "state/Settings.h"
#include "tools/Grid.h"
#include "tools/Tools.h"

// Direction of the segment from the centre to (x, y): the angle in [0, 2π) whose sine is the
// x step and whose cosine the y step; 0 for a zero segment. Kept here until the renderer's
// SegmentAngle is in, which computes the same thing.
static double DuplicationAngle(double cx, double cy, double x, double y) {
    const double dx = x - cx;
    const double dy = y - cy;
    if (dx == 0 && dy == 0) return 0;
    double angle = std::atan2(dx, dy);
    if (angle < 0) angle += 2 * std::numbers::pi;
    if (angle >= 2 * std::numbers::pi) angle = 0;
    return angle;
}

// A mirrored coordinate, written as the centre minus the offset so that a position on the
// mirror maps onto itself bit for bit.
static double Mirror(double c, double v) { return c - (v - c); }

void ComputeDuplicatedPositions(double x, double y) {
    const double cx = Tools.DuplicationCentre.x;
    const double cy = Tools.DuplicationCentre.y;
    WorldPosition* out = Tools.DuplicatedPositions;
    int32_t count = 1;
    out[1] = {x, y};
    switch (ToolSettings.DuplicationMode) {
        case D_H:
            out[2] = {Mirror(cx, x), y};
            count = 2;
            break;
        case D_V:
            out[2] = {x, Mirror(cy, y)};
            count = 2;
            break;
        case D_HV:
            out[2] = {Mirror(cx, x), Mirror(cy, y)};
            out[3] = {Mirror(cx, x), y};
            out[4] = {x, Mirror(cy, y)};
            count = 4;
            break;
        case D_DIAGO:
            out[2] = {Mirror(cx, x), Mirror(cy, y)};
            count = 2;
            break;
        case D_KALEIDOSCOPE: {
            // The panel keeps KN in 3..50; the list could not hold more than its capacity.
            count = std::clamp(ToolSettings.KN, 1, kMaxDuplicatedPositions);
            const double step = 2 * std::numbers::pi / count;
            const double r = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
            const double theta0 = DuplicationAngle(cx, cy, x, y);
            for (int32_t k = 1; k <= count; ++k) {
                const double theta = theta0 + (k - 1) * step;
                out[k] = {cx + r * std::sin(theta), cy + r * std::cos(theta)};
            }
            break;
        }
        default: break;   // D_NONE and the unused values: the position alone
    }
    Tools.DuplicatedCount = count;
}

bool IsTooCloseToPoint(double x, double y) {
    if (Tools.CurrentTool != kToolCreatePoint || !ElsOn()) return false;
    const double limit = ToolSettings.DMEP * ToolSettings.DMEP;
    auto tooClose = [&](int32_t k) {
        const double dx = Tables.P[k].x - x;
        const double dy = Tables.P[k].y - y;
        return dx * dx + dy * dy < limit;
    };
    if (const PointGrid* grid = BatchPoints()) {
        bool found = false;
        const SearchBox box = BoxAround(x, y, ToolSettings.DMEP);
        grid->ForEachNear(box.xmin, box.ymin, box.xmax, box.ymax, [&](int32_t k) {
            if (!found && k <= Tables.pointCount && tooClose(k)) found = true;
        });
        return found;
    }
    for (int32_t k = 1; k <= Tables.pointCount; ++k) {
        if (tooClose(k)) return true;
    }
    return false;
}

Projection ProjectOnSegment(double ax, double ay, double bx, double by, double px, double py) {
    const double dx = bx - ax;
    const double dy = by - ay;
    const double m = std::sqrt(dx * dx + dy * dy);
    Projection p;
    if (m == 0) {
        p.qx = (ax + bx) / 2;
        p.qy = (ay + by) / 2;
    } else {
        double t = (dx * (px - ax) + dy * (py - ay)) / (m * m);
        if (t > 1) t = 1;
        if (t < 0) t = 0;
        p.qx = ax + dx * t;
        p.qy = ay + dy * t;
    }
    p.distance = std::sqrt((p.qx - px) * (p.qx - px) + (p.qy - py) * (p.qy - py));
    return p;
}

bool SameCoordinate(double a, double b) { return std::fabs(a - b) < kSameCoordinate; }

bool SamePlace(int32_t j, int32_t k) {
    return SameCoordinate(Tables.P[j].x, Tables.P[k].x) && SameCoordinate(Tables.P[j].y, Tables.P[k].y);
}

// --- Batches of find-or-add ------------------------------------------------------------------

namespace {

// Lines are listed in the grid with this margin: a cut moves a line's end onto a point found
// within SameCoordinate's reach of the crossing, a little off the line as it was.
constexpr double kLinePad = 1e-3;

}  // namespace

struct BatchIndex {
    PointGrid points;                              // cells at least SameCoordinate's reach
    LineGrid lines;
    // Lines by start point (which a batch never changes): those of the start in one array
    // (point p: byStart[startOffset[p] .. startOffset[p + 1])), and those appended since.
    std::vector<int32_t> startOffset, byStart;
    std::unordered_map<int32_t, std::vector<int32_t>> addedByStart;

    void Open() {
        points.Build(2 * kSameCoordinate);
        lines.Build(kLinePad);
        const int32_t n = Tables.pointCount;
        startOffset.assign(size_t(n) + 2, 0);
        auto startOf = [n](int32_t i) {
            const int32_t p = Tables.L[i].startPoint;
            return p >= 1 && p <= n ? p : 0;   // 0: a line naming no point of the table
        };
        for (int32_t i = 1; i <= Tables.lineCount; ++i) ++startOffset[size_t(startOf(i)) + 1];
        for (size_t p = 1; p < startOffset.size(); ++p) startOffset[p] += startOffset[p - 1];
        byStart.resize(size_t(Tables.lineCount));
        std::vector<int32_t> fill(startOffset.begin(), startOffset.end() - 1);
        for (int32_t i = 1; i <= Tables.lineCount; ++i) byStart[size_t(fill[size_t(startOf(i))]++)] = i;
    }
    // Calls visit(i) for every line that starts, or started, at point a.
    template <typename Visit>
    void ForEachStartingAt(int32_t a, Visit visit) const {
        if (a >= 1 && size_t(a) + 1 < startOffset.size()) {
            for (int32_t k = startOffset[size_t(a)]; k < startOffset[size_t(a) + 1]; ++k) {
                visit(byStart[size_t(k)]);
            }
        }
        const auto added = addedByStart.find(a);
        if (added != addedByStart.end()) {
            for (const int32_t i : added->second) visit(i);
        }
    }
    void PointAdded(int32_t k) { points.Insert(k); }
    void PointRemoved(int32_t k) { points.Remove(k); }
    void LineAdded(int32_t i) {
        lines.Insert(i);
        addedByStart[Tables.L[i].startPoint].push_back(i);
    }
};

EditBatchState EditBatchIndex;

namespace {

// From this many copies on, the point tool opens a batch for them.
constexpr int32_t kBatchFromCopies = 8;

// The points at (x, y) in SameCoordinate's sense: the lowest number (first) or the highest
// (last), as a scan of the table upwards meets them; 0 when none.
int32_t PointAt(double x, double y, bool last) {
    if (!EditBatchIndex.open) {
        int32_t found = 0;
        for (int32_t k = 1; k <= Tables.pointCount; ++k) {
            if (SameCoordinate(Tables.P[k].x, x) && SameCoordinate(Tables.P[k].y, y)) {
                found = k;
                if (!last) break;
            }
        }
        return found;
    }
    int32_t found = 0;
    const SearchBox box = BoxAround(x, y, kSameCoordinate);
    EditBatchIndex.open->points.ForEachNear(box.xmin, box.ymin, box.xmax, box.ymax, [&](int32_t k) {
        if (k > Tables.pointCount || (found != 0 && (last ? k < found : k > found))) return;
        if (SameCoordinate(Tables.P[k].x, x) && SameCoordinate(Tables.P[k].y, y)) found = k;
    });
    return found;
}

// The first line stored from a to b (that orientation only); 0 when none.
int32_t LineFromTo(int32_t a, int32_t b) {
    if (!EditBatchIndex.open) {
        for (int32_t i = 1; i <= Tables.lineCount; ++i) {
            if (Tables.L[i].startPoint == a && Tables.L[i].endPoint == b) return i;
        }
        return 0;
    }
    int32_t found = 0;
    EditBatchIndex.open->ForEachStartingAt(a, [&](int32_t i) {
        if (i > Tables.lineCount || (found != 0 && i > found)) return;
        if (Tables.L[i].startPoint == a && Tables.L[i].endPoint == b) found = i;
    });
    return found;
}

int32_t AppendPointIndexed(double x, double y) {
    const int32_t n = AppendPoint(x, y);
    if (n != 0 && EditBatchIndex.open) EditBatchIndex.open->PointAdded(n);
    return n;
}

void RemoveLastPointIndexed() {
    if (EditBatchIndex.open) EditBatchIndex.open->PointRemoved(Tables.pointCount);
    RemovePointRecord(Tables.pointCount);
}

}  // namespace

const PointGrid* BatchPoints() { return EditBatchIndex.open ? &EditBatchIndex.open->points : nullptr; }

EditBatch::EditBatch() {
    if (EditBatchIndex.open) return;
    EditBatchIndex.open = new BatchIndex;
    EditBatchIndex.open->Open();
    owner_ = true;
}

EditBatch::~EditBatch() {
    if (!owner_) return;
    delete EditBatchIndex.open;
    EditBatchIndex.open = nullptr;
}

void LineChanged(int32_t i) {
    if (EditBatchIndex.open) EditBatchIndex.open->lines.Insert(i);
}

void PointTakenBack() { RemoveLastPointIndexed(); }

bool LinesNear(double xmin, double ymin, double xmax, double ymax, std::vector<int32_t>& out) {
    if (!EditBatchIndex.open) return false;
    EditBatchIndex.open->lines.Candidates(xmin, ymin, xmax, ymax, out);
    return true;
}

int32_t FindOrAddPoint(double x, double y) {
    const int32_t k = PointAt(x, y, false);
    if (k != 0) return k;
    const int32_t n = AppendPointIndexed(x, y);
    if (n == 0) NoteTableFull();
    return n;
}

int32_t FindOrAddLine(double x1, double y1, double x2, double y2) {
    return FindOrAddLineOfKind(x1, y1, x2, y2, LineKind::Crossing);
}

int32_t FindOrAddLineOfKind(double x1, double y1, double x2, double y2, LineKind kindOfNew) {
    if (y1 > y2 || (y1 == y2 && x1 > x2)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (x1 == x2 && y1 == y2) return 0;

    // The last point at each end, as a scan of the whole table leaves them.
    int32_t a = PointAt(x1, y1, true);
    int32_t b = PointAt(x2, y2, true);
    if (a > 0 && b > 0) {
        if (a == b) return 0;
        // Same orientation only: a line stored from b to a is another line.
        if (const int32_t i = LineFromTo(a, b)) return i;
    }

    // Points appended here are taken back if the line cannot be made, so that a full table
    // leaves no stray end behind.
    const int32_t pointsBefore = Tables.pointCount;
    auto giveUp = [&]() {
        while (Tables.pointCount > pointsBefore) RemoveLastPointIndexed();
        NoteTableFull();
        return 0;
    };
    if (a == 0 && (a = AppendPointIndexed(x1, y1)) == 0) return giveUp();
    if (b == 0 && (b = AppendPointIndexed(x2, y2)) == 0) return giveUp();
    if (a == b) return 0;
    const int32_t line = AppendLine(a, b);
    if (line == 0) return giveUp();
    SetLineKind(Tables.L[line], kindOfNew);
    if (EditBatchIndex.open) EditBatchIndex.open->LineAdded(line);
    return line;
}

void CreatePointsAtDuplicatedPositions() {
    Tools.TableFull = false;
    // Many copies at once: the grids cost less than a scan of the tables for each copy.
    std::optional<EditBatch> batch;
    if (Tools.DuplicatedCount >= kBatchFromCopies) batch.emplace();
    std::vector<int32_t> nearLines;
    for (int32_t k = 1; k <= Tools.DuplicatedCount && !Tools.TableFull; ++k) {
        const double x = Tools.DuplicatedPositions[k].x;
        const double y = Tools.DuplicatedPositions[k].y;
        if (IsTooCloseToPoint(x, y)) continue;
        if (!IsOn(ToolSettings.PFL) || Tables.lineCount == 0) {
            FindOrAddPoint(x, y);
            continue;
        }

        // The nearest line, the first on a tie; only a line nearer than DMDF is used.
        int32_t nearest = 0;
        Projection best;
        auto consider = [&](int32_t i) {
            const PointRecord& a = Tables.P[Tables.L[i].startPoint];
            const PointRecord& b = Tables.P[Tables.L[i].endPoint];
            const Projection p = ProjectOnSegment(a.x, a.y, b.x, b.y, x, y);
            if (nearest == 0 || p.distance < best.distance) {
                nearest = i;
                best = p;
            }
        };
        // With the batch's grid, the lines listed near the position, after line 1 (which a
        // scan would take first: a distance that is not a number there keeps every other out).
        const SearchBox box = BoxAround(x, y, ToolSettings.DMDF);
        if (LinesNear(box.xmin, box.ymin, box.xmax, box.ymax, nearLines)) {
            consider(1);
            for (const int32_t i : nearLines) {
                if (i != 1 && i <= Tables.lineCount) consider(i);
            }
        } else {
            for (int32_t i = 1; i <= Tables.lineCount; ++i) consider(i);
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
        const int32_t n = FindOrAddPoint(best.qx, best.qy);
        if (n == 0) break;
        Tables.L[nearest].endPoint = n;
        LineChanged(nearest);
        // The second piece is of the kind of the line it was cut from.
        FindOrAddLineOfKind(best.qx, best.qy, bx, by, KindOfLine(Tables.L[nearest]));
        if (Tools.TableFull) {
            // The second piece could not be made: the line goes back to what it was.
            Tables.L[nearest].endPoint = endPoint;
            if (Tables.pointCount > pointsBefore) PointTakenBack();
        }
    }
}
