// Grid.cpp: the uniform point grid and the lists of lines by point.
#include "tools/Grid.h"

#include <algorithm>
#include <cmath>

namespace {

// Cells per point at most: a finer grid only costs memory and time to clear.
constexpr double kCellsPerPoint = 2.0;
constexpr double kMaxCells = 4.0 * kTableCapacity;

}  // namespace

void PointGrid::Build(double minCell) {
    const int32_t n = Tables.pointCount;
    double xmin = HUGE_VAL, ymin = HUGE_VAL, xmax = -HUGE_VAL, ymax = -HUGE_VAL;
    for (int32_t k = 1; k <= n; ++k) {
        const double x = Tables.P[k].x, y = Tables.P[k].y;
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    }
    if (!(xmin <= xmax)) xmin = xmax = ymin = ymax = 0;
    // Halves, so that a span near the largest double does not overflow.
    const double width = xmax / 2 - xmin / 2, height = ymax / 2 - ymin / 2;
    const double cells = std::min(kMaxCells, std::max(1.0, kCellsPerPoint * n));
    double cell = std::max(width, height) * 2;
    if (width > 0 && height > 0) cell = 2 * std::sqrt(width * height / cells);
    else if (cell > 0) cell /= cells;
    if (std::isfinite(minCell) && minCell > cell) cell = minCell;
    if (!(cell > 0) || !std::isfinite(cell)) cell = 1;
    // Too many cells for a long thin drawing: coarser until they fit.
    auto span = [&](double half) { return std::floor(half * 2 / cell) + 1; };
    while (span(width) * span(height) > kMaxCells) cell *= 2;
    x0_ = xmin;
    y0_ = ymin;
    cell_ = cell;
    columns_ = int32_t(span(width));
    rows_ = int32_t(span(height));
    oddCell_ = columns_ * rows_;
    head_.assign(size_t(oddCell_) + 1, 0);
    const size_t slots = size_t(kTableCapacity) + 1;
    next_.assign(slots, 0);
    prev_.assign(slots, 0);
    cellOf_.assign(slots, -1);
    for (int32_t k = n; k >= 1; --k) Insert(k);
}

int32_t PointGrid::Column(double x) const {
    const double c = std::floor((x - x0_) / cell_);
    return c <= 0 ? 0 : c >= columns_ - 1 ? columns_ - 1 : int32_t(c);
}

int32_t PointGrid::Row(double y) const {
    const double r = std::floor((y - y0_) / cell_);
    return r <= 0 ? 0 : r >= rows_ - 1 ? rows_ - 1 : int32_t(r);
}

int32_t PointGrid::CellOf(double x, double y) const {
    if (!std::isfinite(x) || !std::isfinite(y)) return oddCell_;
    return Row(y) * columns_ + Column(x);
}

void PointGrid::Link(int32_t k, int32_t cell) {
    const int32_t first = head_[cell];
    next_[k] = first;
    prev_[k] = 0;
    if (first != 0) prev_[first] = k;
    head_[cell] = k;
    cellOf_[k] = cell;
}

void PointGrid::Unlink(int32_t k) {
    if (cellOf_.empty()) return;
    const int32_t cell = cellOf_[k];
    if (cell < 0) return;
    if (prev_[k] != 0) next_[prev_[k]] = next_[k];
    else head_[cell] = next_[k];
    if (next_[k] != 0) prev_[next_[k]] = prev_[k];
    next_[k] = prev_[k] = 0;
    cellOf_[k] = -1;
}

void PointGrid::Insert(int32_t k) {
    if (head_.empty()) return;
    Link(k, CellOf(Tables.P[k].x, Tables.P[k].y));
}

void PointGrid::Remove(int32_t k) { Unlink(k); }

void PointGrid::Moved(int32_t k) {
    if (head_.empty()) return;
    const int32_t cell = CellOf(Tables.P[k].x, Tables.P[k].y);
    if (cell == cellOf_[k]) return;
    Unlink(k);
    Link(k, cell);
}

void PointGrid::Renumber(int32_t from, int32_t to) {
    if (head_.empty()) return;
    const int32_t cell = cellOf_[from];
    if (cell < 0) return;
    Unlink(from);
    Link(to, cell);
}

void LinesByPoint::Build() {
    of.assign(size_t(Tables.pointCount) + 1, {});
    for (int32_t i = 1; i <= Tables.lineCount; ++i) {
        const LineRecord& line = Tables.L[i];
        for (const int32_t p : {line.startPoint, line.endPoint}) {
            if (p >= 1 && p <= Tables.pointCount) of[size_t(p)].push_back(i);
        }
    }
}

void LinesByPoint::Replace(int32_t from, int32_t to) {
    if (from == to) return;
    std::vector<int32_t>& lines = of[size_t(from)];
    for (const int32_t i : lines) {
        LineRecord& line = Tables.L[i];
        if (line.startPoint == from) line.startPoint = to;
        if (line.endPoint == from) line.endPoint = to;
    }
    std::vector<int32_t>& target = of[size_t(to)];
    if (target.empty()) target.swap(lines);
    else target.insert(target.end(), lines.begin(), lines.end());
    lines.clear();
}

SearchBox BoxAround(double x, double y, double r) {
    r = std::fabs(r);
    // A relative allowance for the rounding of the caller's differences and products.
    const double slack = r * 1e-9 + (std::fabs(x) + std::fabs(y)) * 1e-12 + 1e-300;
    const double h = r + slack;
    return {x - h, y - h, x + h, y + h};
}
