// Lines.h: the line tool's two clicks, and the cutting of lines where they cross.
//
// The first click stores the duplicated positions as first points, the second as end
// points; one line joins first point k to end point k. With `IA` on, each new line is cut at
// its crossings and so are the lines it crosses; the lines near each piece come from the grid
// of the edit batch (tools/Duplication.h). Depends on the tables, the settings, the
// duplication (FindOrAddPoint/Line), the fusion and the view (markers, progress text).
#pragma once

#include <cstdint>
#include <vector>

struct SegmentHit {
    bool hit = false;
    double qx = 0;         // the crossing, or the first end point found on the other segment
    double qy = 0;
    bool alongEachOther = false;   // parallel segments sharing a stretch: (rx, ry) is its
    double rx = 0;                 // other end (an end point of one of them, not at (qx, qy))
    double ry = 0;
};

// Segments count as parallel when the sine of the angle between them is at most this: the
// cross product is measured against the product of the two lengths, so that short pieces
// cross as long ones do. Far above the rounding of the cross product, far below any angle
// drawn on purpose.
constexpr double kParallelSine = 1e-9;

void StoreFirstPoints();
void StoreEndPoints();
// One line per pair of first and end points; intersections and fusion as the settings say.
// Then the lines made or cut that join the same two points as another line are removed:
// a stretch is held by one line.
void CreatePendingLines();
// Cuts line a at every crossing with the other lines, and those lines too. Where a runs along
// another line, both are cut at every end point of either that lies on the other.
void SplitAtIntersections(int32_t a);
// Crossing of segment P1-P2 with segment P3-P4; for parallel segments (or a crossing outside
// them) the end points of either that lie on the other, up to two places.
SegmentHit SegmentIntersection(double x1, double y1, double x2, double y2, double x3, double y3,
                               double x4, double y4);
// The ends of every line as they are, to tell afterwards which lines an edit made or cut.
struct LineEnds {
    std::vector<int32_t> start, end;   // by line number, slot 0 unused
};
LineEnds TakeLineEnds();
// Removes each line that joins the same two points as a line with a lower number, either way
// round, when one of the two is new or has other ends than in `before`. Repeats already in the
// drawing before are left alone.
void RemoveRepeatedLines(const LineEnds& before);
// The red marker on the main window at point n (removed by the next redraw).
void MarkIntersection(int32_t n);
