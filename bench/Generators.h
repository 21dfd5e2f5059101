// Generators.h: large drawings for benchmarks and differential tests.
//
// A generated drawing is plain data (points, and lines between 1-based point numbers) that
// `LoadIntoTables` puts into the editor's tables. Depends on the tables only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

struct GeneratedDrawing {
    std::vector<std::pair<double, double>> points;   // point k + 1 is points[k]
    std::vector<std::pair<int32_t, int32_t>> lines;  // start and end point numbers
};

// A square lattice of side × side points, `spacing` apart, every point joined to its right and
// lower neighbours: 2 × side × (side − 1) lines.
GeneratedDrawing SquareLattice(int32_t side, double spacing = 20);
// The square lattice whose line count is closest to `lines` (at least 1 × 2 points).
GeneratedDrawing SquareLatticeOfAbout(int32_t lines, double spacing = 20);
// Replaces the drawing in `Tables` (records cleared, counts set). False, with the tables left
// empty, when the drawing does not fit the tables.
bool LoadIntoTables(const GeneratedDrawing& drawing);
