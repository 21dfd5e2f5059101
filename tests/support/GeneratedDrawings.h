// GeneratedDrawings.h: seeded, deterministic drawings for the differential tests and the bench.
//
// Each generator replaces the drawing in `Tables` (records 1 to the old counts cleared first).
// The same seed gives the same bytes on every run and every machine: the random numbers come
// from a fixed mixing function, not from the standard distributions.
#pragma once

#include <cstdint>

// A small deterministic random source.
class DrawingRandom {
public:
    explicit DrawingRandom(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    double Uniform(double lo, double hi);   // in [lo, hi)
    int32_t Below(int32_t n);              // in [0, n), 0 when n <= 0
    bool Chance(double p) { return Uniform(0, 1) < p; }

private:
    uint64_t state_;
};

// A square lattice of cols × rows points `spacing` apart from (0, 0), joined to their right and
// lower neighbours: rows × (cols - 1) + cols × (rows - 1) lines.
void MakeLattice(int32_t cols, int32_t rows, double spacing);
// The nearly square lattice with about `lines` lines (never more than the tables hold).
void MakeLatticeOfLines(int32_t lines, double spacing);

// What a messy drawing holds besides its lattice of jittered points and random edges.
struct MessOptions {
    int32_t cols = 12, rows = 10;   // the jittered lattice
    double spacing = 20;
    double jitter = 4;              // each point moves up to this far from its lattice place
    double edgeChance = 0.7;        // each lattice edge and diagonal is drawn with this chance
    int32_t duplicateLines = 10;    // copies of existing lines, either way round
    int32_t selfLines = 4;          // lines from a point to itself
    int32_t coincidentPoints = 6;   // extra points exactly on existing ones (some at -0.0)
    int32_t clusters = 5;           // groups of 2 to 4 points within `clusterRadius`
    double clusterRadius = 6;
};
// A jittered lattice with random edges and diagonals, then the mess of `options`; lines are
// shuffled into a random order and some are stored the other way round.
void MakeMessyDrawing(uint64_t seed, const MessOptions& options = {});

// Gives `fraction` of the points a partner closer than `distance` (a new point that takes
// over some of the lines of its partner, so that both are used). Stops when a table is full.
void AddClosePairs(uint64_t seed, double fraction, double distance);
