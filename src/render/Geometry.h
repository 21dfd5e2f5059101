// Geometry.h: angles and the geometric functions shared by the renderer and the tools.
//
// Angle θ is the direction (sin θ, cos θ): 0 points along +y (down on the screen), π/2 along
// +x. Depends on nothing but the tables (for the functions of line numbers).
#pragma once

#include <cstdint>

// Direction of the segment from (x1, y1) to (x2, y2), in [0, 2π); 0 for a zero segment.
double SegmentAngle(double x1, double y1, double x2, double y2);
// Signed turn in [-π, π] from direction O→A to direction O→B.
double TurnAngle(double ox, double oy, double ax, double ay, double bx, double by);
