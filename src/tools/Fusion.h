// Fusion.h: merging close points, and deleting points with the lines that use them.
//
// The fusions run to their end within the handler that starts them (25 ms at 100k lines) and
// show their progress in the information window every 15 ms or so. A point grid finds the
// close points and lists of lines by point rename the lines' ends, with the results of the
// plain scans. Depends on the tables, the settings, the platform and the view.
#pragma once

#include <cstdint>

// Removes point a and every line that uses it; the last point takes number a.
void DeletePoint(int32_t a);
// Deletes every point closer than `DS` to the mouse (window pixels), nearest first.
void DeletePointsNear(double mouseX, double mouseY);
// Pairwise fusion of the points closer than `SDF`, over the whole drawing.
void FuseClosePoints();
// The same restricted to a world rectangle (bounds inclusive), or, with allInOne, every point
// of the rectangle into one at their centroid.
void FusePointsInZone(double xmin, double ymin, double xmax, double ymax, bool allInOne);
