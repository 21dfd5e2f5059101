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
        const int32_t cx0 = Column(xmin), cx1 = Column(xmax);
        const int32_t cy0 = Row(ymin), cy1 = Row(ymax);
        for (int32_t cy = cy0; cy <= cy1; ++cy)
            for (int32_t cx = cx0; cx <= cx1; ++cx)
                for (int32_t k = head_[cy * columns_ + cx]; k != 0; k = next_[k]) visit(k);
    }

private:
    int32_t Column(double x) const;
    int32_t Row(double y) const;
    int32_t CellOf(double x, double y) const;
    void Link(int32_t k, int32_t cell);
    void Unlink(int32_t k);

    double x0_ = 0, y0_ = 0, cell_ = 1;
    int32_t columns_ = 1, rows_ = 1;
    int32_t oddCell_ = 1;            // the list of points without a finite position
    std::vector<int32_t> head_;      // first point of each cell, 0 none
    std::vector<int32_t> next_, prev_, cellOf_;   // by point number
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
