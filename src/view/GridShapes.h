// GridShapes.h: the geometry of the snapping grid in each of its shapes.
//
// The square grid has a point every G along both axes. The triangular grid has the points of
// equilateral triangles of side G, one side horizontal: rows h = G·√3/2 apart, each row shifted
// by G/2 from the one above, a point at the origin; its lines run in three directions (0°, 60°
// and 120°) through every point. The hexagonal grid is the honeycomb of hexagons of side G with
// two sides horizontal, one centred on the origin: the triangular grid's points less the
// hexagons' centres, its lines the hexagons' sides. The ready-made hexagonal lattice
// (model/Patterns.h) lies on it.
//
// Plain geometry, no state: snapping (tools/Snapping.h) asks for the nearest point and the
// nearest line, the main window's redraw for the segments to draw. Depends on nothing.
#pragma once

#include <cstdint>

enum class GridShape : int32_t { Square = 0, Triangular = 1, Hexagonal = 2 };
constexpr int kGridShapeCount = 3;

struct GridHit {
    double x = 0, y = 0;      // the point of the grid, or the foot on the grid line
    double distance = 0;      // from the asked position
};

// The grid point nearest to (x, y) (G > 0). Square: each index rounded with halves going up;
// the other shapes: the nearest by distance, the first found winning a tie.
GridHit NearestGridPoint(GridShape shape, double G, double x, double y);
// The foot of (x, y) on the nearest grid line: for the square grid only the nearer of its two
// lines through the nearest point, the horizontal one on a tie.
GridHit NearestGridLine(GridShape shape, double G, double x, double y);

// Calls draw(x1, y1, x2, y2) with world segments that together hold every grid line crossing
// the world rectangle, each clipped to it (square: not used, the redraw draws whole rows and
// columns). Returns false without drawing when more than `most` segments would be needed.
template <typename Draw>
bool ForEachGridSegment(GridShape shape, double G, double xmin, double ymin, double xmax,
                        double ymax, int64_t most, Draw draw);

#include "view/GridShapes.inl"
