// Lines.h: the line tool's two clicks, and the cutting of lines where they cross.
//
// The first click stores the duplicated positions as first points, the second as end
// points; one line joins first point k to end point k. With `IA` on, each new line is cut at
// its crossings and so are the lines it crosses; the lines near each piece come from the grid
// of the edit batch (tools/Duplication.h). Depends on the tables, the settings, the
// duplication (FindOrAddPoint/Line), the fusion and the view (markers, progress text).
#pragma once

#include <cstdint>

struct SegmentHit {
    bool hit = false;
    double qx = 0;
    double qy = 0;
};

void StoreFirstPoints();
void StoreEndPoints();
// One line per pair of first and end points; intersections and fusion as the settings say.
void CreatePendingLines();
// Cuts line a at every crossing with the other lines, and those lines too.
void SplitAtIntersections(int32_t a);
// Crossing of segment P1-P2 with segment P3-P4, with the end-point fallbacks.
SegmentHit SegmentIntersection(double x1, double y1, double x2, double y2, double x3, double y3,
                               double x4, double y4);
// The red marker on the main window at point n (removed by the next redraw).
void MarkIntersection(int32_t n);
