// LiteralTools.h: the editing operations as plain scans over the tables, kept as the oracle of
// the indexed versions in the program. Each gives the tables, byte for byte, that the program's
// version must give. No event processing, progress text or redraw: they do not touch the tables.
#pragma once

#include <cstdint>

#include "tools/Lines.h"

namespace literal {

void NormaliseLines();                        // compares every pair of lines
bool IsTooCloseToPoint(double x, double y);
int32_t FindOrAddPoint(double x, double y);
int32_t FindOrAddLine(double x1, double y1, double x2, double y2);
void FuseClosePoints();
void FusePointsInZone(double xmin, double ymin, double xmax, double ymax, bool allInOne);
void SplitAtIntersections(int32_t a);
void RemoveRepeatedLines(const LineEnds& before);   // compares every pair of lines
void CreatePendingLines();
void CreatePointsAtDuplicatedPositions();

}  // namespace literal
