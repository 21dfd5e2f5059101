// Marks.cpp: the marked points and what the editing commands do to them.
#include "tools/Marks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/Tables.h"
#include "view/View.h"

namespace {

// Pixels the zone reaches beyond the outermost marked points.
constexpr double kZoneMargin = 6;

bool ValidPoint(int32_t k) { return k >= 1 && k <= Tables.pointCount; }

}  // namespace

// --- The marks ----------------------------------------------------------------------------------

bool IsMarked(const PointRecord& p) { return (p.pointFlags & 1) != 0; }

int32_t MarkedPointCount() {
    int32_t n = 0;
    for (int32_t k = 1; k <= Tables.pointCount; ++k) n += IsMarked(Tables.P[k]) ? 1 : 0;
    return n;
}

void MarkPoint(int32_t k) {
    PointRecord& p = Tables.P[k];
    p.moveOriginX = p.x;
    p.moveOriginY = p.y;
    p.pointFlags |= 1;
}

void MarkAllPoints() {
    for (int32_t k = 1; k <= Tables.pointCount; ++k) {
        const PointRecord& p = Tables.P[k];
        // A point marked already keeps its origin: marking it again changes nothing.
        if (!IsMarked(p)) MarkPoint(k);
    }
}

void ClearMarks() {
    for (int32_t k = 1; k <= Tables.pointCount; ++k) Tables.P[k].pointFlags &= ~1;
}

void ZoneAroundMarks() {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool any = false;
    for (int32_t k = 1; k <= Tables.pointCount; ++k) {
        const PointRecord& p = Tables.P[k];
        if (!IsMarked(p) || !std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        const double sx = WorldToScreenX(p.x), sy = WorldToScreenY(p.y);
        if (!any) {
            x1 = x2 = sx;
            y1 = y2 = sy;
            any = true;
        }
        x1 = std::min(x1, sx);
        x2 = std::max(x2, sx);
        y1 = std::min(y1, sy);
        y2 = std::max(y2, sy);
    }
    if (!any) {
        Tools.SelectionZone = {};
        return;
    }
    Tools.SelectionZone = {x1 - kZoneMargin, y1 - kZoneMargin, x2 + kZoneMargin, y2 + kZoneMargin};
}

// --- Geometry of the marks ------------------------------------------------------------------

WorldPosition MarkedCentre() {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool any = false;
    for (int32_t k = 1; k <= Tables.pointCount; ++k) {
        const PointRecord& p = Tables.P[k];
        if (!IsMarked(p)) continue;
        if (!any) {
            x1 = x2 = p.x;
            y1 = y2 = p.y;
            any = true;
        }
        x1 = std::min(x1, p.x);
        x2 = std::max(x2, p.x);
        y1 = std::min(y1, p.y);
        y2 = std::max(y2, p.y);
    }
    // Half of each, then the sum: no overflow for coordinates near the largest doubles.
    return any ? WorldPosition{x1 / 2 + x2 / 2, y1 / 2 + y2 / 2} : WorldPosition{};
}

PlaneMap RotationMap(double degrees) {
    // Whole quarter turns are exact, so that turning a drawing on the grid keeps it there and
    // four quarter turns give back the very same bytes.
    double turns = std::fmod(degrees, 360.0);
    if (turns < 0) turns += 360.0;
    double c, s;
    if (turns == 0) c = 1, s = 0;
    else if (turns == 90) c = 0, s = 1;
    else if (turns == 180) c = -1, s = 0;
    else if (turns == 270) c = 0, s = -1;
    else {
        const double a = turns * 3.14159265358979323846 / 180.0;
        c = std::cos(a);
        s = std::sin(a);
    }
    // y grows downward: a turn that looks counter-clockwise on the screen.
    return {c, s, -s, c};
}

PlaneMap ScaleMap(double factor) { return {factor, 0, 0, factor}; }

PlaneMap FlipMap(bool horizontal) { return horizontal ? PlaneMap{-1, 0, 0, 1} : PlaneMap{1, 0, 0, -1}; }

namespace {

// One coordinate of the map, written so that the identity and the flips and quarter turns
// give exact results: a term whose factor is 0 is left out (0 × an infinite offset would be
// NaN), and a factor of ±1 takes the offset as it is.
double Term(double factor, double offset) {
    if (factor == 0) return 0;
    if (factor == 1) return offset;
    if (factor == -1) return -offset;
    return factor * offset;
}

}  // namespace

bool MapMarkedPoints(const PlaneMap& map, WorldPosition centre) {
    bool changed = false;
    for (int32_t k = 1; k <= Tables.pointCount; ++k) {
        PointRecord& p = Tables.P[k];
        if (!IsMarked(p)) continue;
        const double dx = p.x - centre.x, dy = p.y - centre.y;
        const double x = centre.x + (Term(map.xx, dx) + Term(map.xy, dy));
        const double y = centre.y + (Term(map.yx, dx) + Term(map.yy, dy));
        // A point at the centre stays there bit for bit (0.0 and -0.0 alike).
        const double nx = dx == 0 && dy == 0 ? p.x : x;
        const double ny = dx == 0 && dy == 0 ? p.y : y;
        changed = changed || nx != p.x || ny != p.y;
        p.x = nx;
        p.y = ny;
        p.moveOriginX = nx;
        p.moveOriginY = ny;
    }
    // A mirror image turns every corner the other way: the cords of a line carried whole keep
    // their colours on the sides they now run along.
    if (changed && map.xx * map.yy - map.xy * map.yx < 0)
        for (int32_t i = 1; i <= Tables.lineCount; ++i) {
            LineRecord& l = Tables.L[i];
            if (IsMarked(Tables.P[l.startPoint]) && IsMarked(Tables.P[l.endPoint]))
                MirrorCordColours(l);
        }
    return changed;
}

bool MoveMarkedPoints(double dx, double dy) {
    bool changed = false;
    for (int32_t k = 1; k <= Tables.pointCount; ++k) {
        PointRecord& p = Tables.P[k];
        if (!IsMarked(p)) continue;
        const double x = p.x + dx, y = p.y + dy;
        changed = changed || x != p.x || y != p.y;
        p.x = p.moveOriginX = x;
        p.y = p.moveOriginY = y;
    }
    return changed;
}

// --- Taking out and deleting ----------------------------------------------------------------

DrawingRecords MarkedPart() {
    DrawingRecords part;
    std::vector<int32_t> number(size_t(Tables.pointCount) + 1, 0);   // old → new, 0 unmarked
    part.P.resize(1);
    part.L.resize(1);
    ClearBytes(part.P.data(), sizeof(PointRecord));
    ClearBytes(part.L.data(), sizeof(LineRecord));
    for (int32_t k = 1; k <= Tables.pointCount; ++k) {
        if (!IsMarked(Tables.P[k])) continue;
        part.P.push_back(Tables.P[k]);
        part.P.back().pointFlags &= ~1;
        number[size_t(k)] = ++part.pointCount;
    }
    for (int32_t i = 1; i <= Tables.lineCount; ++i) {
        const LineRecord& line = Tables.L[i];
        if (!ValidPoint(line.startPoint) || !ValidPoint(line.endPoint)) continue;
        const int32_t s = number[size_t(line.startPoint)], e = number[size_t(line.endPoint)];
        if (s == 0 || e == 0) continue;
        part.L.push_back(line);
        part.L.back().startPoint = s;
        part.L.back().endPoint = e;
        ++part.lineCount;
    }
    return part;
}

bool DeleteMarkedPoints() {
    const int32_t nP = Tables.pointCount, nL = Tables.lineCount;
    std::vector<int32_t> number(size_t(nP) + 1, 0);   // old → new, 0 deleted
    int32_t kept = 0;
    for (int32_t k = 1; k <= nP; ++k) {
        if (IsMarked(Tables.P[k])) continue;
        number[size_t(k)] = ++kept;
        if (kept != k) CopyBytes(&Tables.P[kept], &Tables.P[k], sizeof(PointRecord));
    }
    if (kept == nP) return false;
    int32_t keptLines = 0;
    for (int32_t i = 1; i <= nL; ++i) {
        LineRecord& line = Tables.L[i];
        // A line naming no point of the table (a damaged drawing) is kept as it is.
        const int32_t s = ValidPoint(line.startPoint) ? number[size_t(line.startPoint)] : line.startPoint;
        const int32_t e = ValidPoint(line.endPoint) ? number[size_t(line.endPoint)] : line.endPoint;
        if (s == 0 || e == 0) continue;
        ++keptLines;
        if (keptLines != i) CopyBytes(&Tables.L[keptLines], &line, sizeof(LineRecord));
        Tables.L[keptLines].startPoint = s;
        Tables.L[keptLines].endPoint = e;
    }
    ClearBytes(&Tables.P[kept + 1], sizeof(PointRecord) * size_t(nP - kept));
    if (keptLines < nL) ClearBytes(&Tables.L[keptLines + 1], sizeof(LineRecord) * size_t(nL - keptLines));
    Tables.pointCount = kept;
    Tables.lineCount = keptLines;
    ForgetPointReferences();
    return true;
}
