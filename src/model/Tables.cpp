#include "model/Tables.h"

#include <cassert>

DrawingTables Tables;

void AllocateTables() {
    Tables.P.assign(size_t(kTableCapacity) + 1, PointRecord{});
    Tables.L.assign(size_t(kTableCapacity) + 1, LineRecord{});
    Tables.pointCount = 0;
    Tables.lineCount = 0;
}

void CopyBytes(void* destination, const void* source, size_t n) {
    std::memmove(destination, source, n);
}

void ClearBytes(void* address, size_t n) { std::memset(address, 0, n); }

void RemovePointRecord(int32_t i) {
    const int32_t last = Tables.pointCount;
    assert(i >= 1 && i <= last && "RemovePointRecord: no such point");
    if (i != last) CopyBytes(&Tables.P[i], &Tables.P[last], sizeof(PointRecord));
    ClearBytes(&Tables.P[last], sizeof(PointRecord));
    Tables.pointCount = last - 1;
}

void RemoveLineRecord(int32_t i) {
    const int32_t last = Tables.lineCount;
    assert(i >= 1 && i <= last && "RemoveLineRecord: no such line");
    if (i != last) CopyBytes(&Tables.L[i], &Tables.L[last], sizeof(LineRecord));
    ClearBytes(&Tables.L[last], sizeof(LineRecord));
    Tables.lineCount = last - 1;
}

bool LineEndsInOrder(int32_t i) {
    const PointRecord& s = Tables.P[Tables.L[i].startPoint];
    const PointRecord& e = Tables.P[Tables.L[i].endPoint];
    const double sy = s.y, ey = e.y;
    return sy < ey || (sy == ey && s.x <= e.x);
}

void OrderLineEnds(int32_t i) {
    if (LineEndsInOrder(i)) return;
    LineRecord& line = Tables.L[i];
    const int32_t start = line.startPoint;
    line.startPoint = line.endPoint;
    line.endPoint = start;
}

static bool SamePointPair(const LineRecord& a, const LineRecord& b) {
    return (a.startPoint == b.startPoint && a.endPoint == b.endPoint) ||
           (a.startPoint == b.endPoint && a.endPoint == b.startPoint);
}

void NormaliseLines() {
    for (int32_t i = 1; i <= Tables.lineCount - 1; ++i) {
        OrderLineEnds(i);
        int32_t j = i + 1;
        while (j <= Tables.lineCount) {
            if (SamePointPair(Tables.L[j], Tables.L[i])) {
                RemoveLineRecord(j);   // the last line moved into slot j: look at it again
            } else {
                ++j;
            }
        }
    }
    if (Tables.lineCount > 0) OrderLineEnds(Tables.lineCount);
}

void RemoveSelfLines() {
    int32_t i = 1;
    while (i <= Tables.lineCount) {
        if (Tables.L[i].startPoint == Tables.L[i].endPoint) {
            RemoveLineRecord(i);
        } else {
            ++i;
        }
    }
}

void OrderLineEndsByX() {
    for (int32_t i = 1; i <= Tables.lineCount; ++i) {
        LineRecord& line = Tables.L[i];
        if (Tables.P[line.startPoint].x > Tables.P[line.endPoint].x) {
            const int32_t start = line.startPoint;
            line.startPoint = line.endPoint;
            line.endPoint = start;
        }
    }
}

int32_t AppendPoint(double x, double y) {
    if (Tables.pointCount >= kTableCapacity) return 0;
    const int32_t n = ++Tables.pointCount;
    ClearBytes(&Tables.P[n], sizeof(PointRecord));
    Tables.P[n].x = x;
    Tables.P[n].y = y;
    return n;
}

int32_t AppendLine(int32_t startPoint, int32_t endPoint) {
    if (Tables.lineCount >= kTableCapacity) return 0;
    const int32_t n = ++Tables.lineCount;
    ClearBytes(&Tables.L[n], sizeof(LineRecord));
    Tables.L[n].startPoint = startPoint;
    Tables.L[n].endPoint = endPoint;
    return n;
}
