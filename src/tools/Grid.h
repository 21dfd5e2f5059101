// Grid.h: a uniform grid over the points of `P`, to find the points near a position without
// looking at every point.
//
// Built for one operation from the table as it stands, then kept up to date by that operation
// as it moves, removes and renumbers points; never kept across events (the tables change from
// many places: undo, loading, the other tools). Answers are candidate sets: every point inside
// the asked rectangle is among them, possibly with others, and the caller applies its own exact
// test. Points with a coordinate that is not finite are candidates of every question.
// Depends on the tables.
#pragma once

#include <cstdint>
#include <vector>

#include "model/Tables.h"

// The cells of a grid: `columns` × `rows` squares of side `cell` from (x0, y0). Positions
// outside fall in the border cells, so that a rectangle's cells hold every position inside it.
struct GridFrame {
    double x0 = 0, y0 = 0, cell = 1;
    int32_t columns = 1, rows = 1;
    // Fits about `cells` cells (at most kMaxCells) over the rectangle, none narrower than
    // `minCell` when that is finite and positive.
    void Fit(double xmin, double ymin, double xmax, double ymax, double cells, double minCell);
    int32_t Column(double x) const;
    int32_t Row(double y) const;
    int32_t Count() const { return columns * rows; }
};

class PointGrid {
public:
    // Indexes points 1 to Tables.pointCount with cells at least `minCell` wide (when finite and
    // positive), coarser where the drawing would otherwise need too many cells.
    void Build(double minCell);
    // Point k (at its present position) joins the grid / leaves it.
    void Insert(int32_t k);
    void Remove(int32_t k);
    // Point k changed position.
    void Moved(int32_t k);
    // The point numbered `from` now has number `to` (slot `to` is not in the grid).
    void Renumber(int32_t from, int32_t to);

    // Calls visit(k) for every point in the cells meeting the rectangle; no order.
    template <typename Visit>
    void ForEachNear(double xmin, double ymin, double xmax, double ymax, Visit visit) const {
        if (head_.empty()) return;
        for (int32_t k = head_[oddCell_]; k != 0; k = next_[k]) visit(k);
        if (!(xmin <= xmax) || !(ymin <= ymax)) {   // NaN bounds: every point
            for (int32_t cell = 0; cell < oddCell_; ++cell)
                for (int32_t k = head_[cell]; k != 0; k = next_[k]) visit(k);
            return;
        }
        const int32_t cx0 = frame_.Column(xmin), cx1 = frame_.Column(xmax);
        const int32_t cy0 = frame_.Row(ymin), cy1 = frame_.Row(ymax);
        for (int32_t cy = cy0; cy <= cy1; ++cy)
            for (int32_t cx = cx0; cx <= cx1; ++cx)
                for (int32_t k = head_[cy * frame_.columns + cx]; k != 0; k = next_[k]) visit(k);
    }

private:
    int32_t CellOf(double x, double y) const;
    void Link(int32_t k, int32_t cell);
    void Unlink(int32_t k);

    GridFrame frame_;
    int32_t oddCell_ = 1;            // the list of points without a finite position
    std::vector<int32_t> head_;      // first point of each cell, 0 none
    std::vector<int32_t> next_, prev_, cellOf_;   // by point number
};

// A grid over the lines of `L`: each line is listed in every cell that its bounding box,
// widened by `pad`, meets; a line over too many cells is listed once as a candidate of every
// question instead. Lines are only ever added: a line whose ends change is added again for its
// new box, so that every line is found from wherever it lies now.
class LineGrid {
public:
    void Build(double pad);    // lines 1 to Tables.lineCount, cells fitted to the points
    void Insert(int32_t i);    // line i as it lies now
    // The lines listed in the cells meeting the rectangle (widened by the pad), in increasing
    // number, each once, into `out`.
    void Candidates(double xmin, double ymin, double xmax, double ymax,
                    std::vector<int32_t>& out) const;

private:
    GridFrame frame_;
    double pad_ = 0;
    void CellRange(int32_t i, int32_t& cx0, int32_t& cy0, int32_t& cx1, int32_t& cy1) const;
    template <typename Take>
    void TakeCell(int32_t cell, Take take) const;

    // The lines listed at the start, cell by cell (cell c: items_[offset_[c] .. offset_[c+1])),
    // and those listed later, by cell. The last cell holds the lines of every question.
    std::vector<int32_t> offset_, items_;
    std::vector<std::vector<int32_t>> added_;
    bool built_ = false;
    mutable std::vector<uint32_t> seen_;        // by line number: the question that saw it
    mutable uint32_t question_ = 0;
};

// The lines that use each point, for operations that rename points in lines: lists by point
// number, in no particular order, possibly naming a line twice. Built for one operation.
struct LinesByPoint {
    std::vector<std::vector<int32_t>> of;
    void Build();
    // Every end naming `from` names `to` instead.
    void Replace(int32_t from, int32_t to);
};

// A rectangle a little larger than the square of half-side r around (x, y): every point whose
// exact distance test against r can succeed lies in it, whatever the rounding.
struct SearchBox {
    double xmin, ymin, xmax, ymax;
};
SearchBox BoxAround(double x, double y, double r);
