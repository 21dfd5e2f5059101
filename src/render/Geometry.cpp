// Placeholder until the renderer's geometry is built.
#include "render/Geometry.h"

double SegmentAngle(double, double, double, double) { return 0; }
double TurnAngle(double, double, double, double, double, double) { return 0; }
