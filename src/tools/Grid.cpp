// Grid.cpp: the uniform grids over points and lines, and the lists of lines by point.
#include "tools/Grid.h"

#include <algorithm>
#include <cmath>

namespace {

// Cells per point at most: a finer grid only costs memory and time to clear.
constexpr double kCellsPerPoint = 2.0;
// Ceiling on columns times rows. Fit lowers its target to this, then coarsens the cells until the
// real count obeys it as well.
constexpr double kMaxCells = 4.0 * kTableCapacity;
// A line listed in more cells than this is a candidate of every question instead.
constexpr double kMaxCellsPerLine = 64;

// The bounds of the finite positions of points 1 to the count; all 0 when there are none.
void PointBounds(double& xmin, double& ymin, double& xmax, double& ymax) {
    // The bounds start inverted, so the first finite point sets all four. If no point is finite
    // they stay inverted, which the test after the loop detects.
    xmin = ymin = HUGE_VAL;
    xmax = ymax = -HUGE_VAL;
    for (int32_t k = 1; k <= Tables.pointCount; ++k) {
        const double x = Tables.P[k].x, y = Tables.P[k].y;
        // One infinite coordinate would stretch the frame beyond use. PointGrid files such points
        // in its odd cell instead.
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    }
    if (!(xmin <= xmax)) xmin = xmax = ymin = ymax = 0;
}

}  // namespace

// --- Cells ----------------------------------------------------------------------------------

void GridFrame::Fit(double xmin, double ymin, double xmax, double ymax, double cells,
                    double minCell) {
    // The lower limit of 1 covers an empty table, whose target would be 0 and is a divisor below.
    cells = std::min(kMaxCells, std::max(1.0, cells));
    // Halves, so that a span near the largest double does not overflow.
    const double width = xmax / 2 - xmin / 2, height = ymax / 2 - ymin / 2;
    double side = std::max(width, height) * 2;
    if (width > 0 && height > 0) {
        // width and height are half spans, hence the factor 2. A drawing of 100 by 40 with a
        // target of 10 gives 2 * sqrt(50 * 20 / 10) = 20. The extra cell that span adds on each
        // axis then makes it 6 columns by 3 rows.
        side = 2 * std::sqrt(width * height / cells);
    } else if (side > 0) {
        // All the points lie on one horizontal or vertical line, so the area is 0 and the length
        // alone is divided.
        side /= cells;
    }
    if (std::isfinite(minCell) && minCell > side) side = minCell;
    // Reached when every point coincides, or when the product of the spans overflowed or vanished.
    // The loop below still enlarges this side if it gives too many cells.
    if (!(side > 0) || !std::isfinite(side)) side = 1;
    // Too many cells for a long thin drawing: coarser until they fit.
    auto span = [&](double half) { return std::floor(half * 2 / side) + 1; };
    while (span(width) * span(height) > kMaxCells) side *= 2;
    x0 = xmin;
    y0 = ymin;
    cell = side;
    columns = int32_t(span(width));
    rows = int32_t(span(height));
}

// Positions outside the frame go to the border columns. A point added or moved beyond the original
// bounds is therefore still found, because a search box is clamped the same way. The limits are
// compared as doubles, before a huge value could reach the integer conversion. x must not be NaN,
// which passes both comparisons.
int32_t GridFrame::Column(double x) const {
    const double c = std::floor((x - x0) / cell);
    return c <= 0 ? 0 : c >= columns - 1 ? columns - 1 : int32_t(c);
}

int32_t GridFrame::Row(double y) const {
    const double r = std::floor((y - y0) / cell);
    return r <= 0 ? 0 : r >= rows - 1 ? rows - 1 : int32_t(r);
}

// --- Points ---------------------------------------------------------------------------------

void PointGrid::Build(double minCell) {
    const int32_t n = Tables.pointCount;
    double xmin, ymin, xmax, ymax;
    PointBounds(xmin, ymin, xmax, ymax);
    frame_.Fit(xmin, ymin, xmax, ymax, kCellsPerPoint * n, minCell);
    // One cell past the regular ones, for points whose position is not finite.
    oddCell_ = frame_.Count();
    head_.assign(size_t(oddCell_) + 1, 0);
    const size_t slots = size_t(n) + 1;
    next_.assign(slots, 0);
    prev_.assign(slots, 0);
    cellOf_.assign(slots, -1);
    // Link puts each point at the head of its list, so going downwards leaves the lists in
    // increasing order. Later insertions break that order, so callers wanting the lowest number
    // must compare.
    for (int32_t k = n; k >= 1; --k) Insert(k);
}

int32_t PointGrid::CellOf(double x, double y) const {
    if (!std::isfinite(x) || !std::isfinite(y)) return oddCell_;
    return frame_.Row(y) * frame_.columns + frame_.Column(x);
}

// Point k must not be in a list already: its old links would be overwritten while its neighbours
// still led to it.
void PointGrid::Link(int32_t k, int32_t cell) {
    if (size_t(k) >= next_.size()) {   // a point appended since the grid was built
        const size_t slots = std::max(size_t(k) + 1, next_.size() * 2);
        next_.resize(slots, 0);
        prev_.resize(slots, 0);
        cellOf_.resize(slots, -1);
    }
    // 0 ends a list, which works because points are numbered from 1.
    const int32_t first = head_[cell];
    next_[k] = first;
    prev_[k] = 0;
    if (first != 0) prev_[first] = k;
    head_[cell] = k;
    cellOf_[k] = cell;
}

// Does nothing for a point that is not listed. With the list 3, 7, 9, taking out 7 sets next_[3]
// to 9 and prev_[9] to 3.
void PointGrid::Unlink(int32_t k) {
    if (size_t(k) >= cellOf_.size()) return;
    const int32_t cell = cellOf_[k];
    if (cell < 0) return;
    if (prev_[k] != 0) {
        next_[prev_[k]] = next_[k];
    } else {
        head_[cell] = next_[k];
    }
    if (next_[k] != 0) prev_[next_[k]] = prev_[k];
    next_[k] = prev_[k] = 0;
    cellOf_[k] = -1;
}

void PointGrid::Insert(int32_t k) {
    if (head_.empty()) return;
    Link(k, CellOf(Tables.P[k].x, Tables.P[k].y));
}

// The cell comes from cellOf_, not from the table, so the point's coordinates may already have
// changed.
void PointGrid::Remove(int32_t k) { Unlink(k); }

// Call this after the new position is in the table; cellOf_ still knows the old cell. A move
// within one cell changes nothing.
void PointGrid::Moved(int32_t k) {
    if (head_.empty()) return;
    const int32_t cell = CellOf(Tables.P[k].x, Tables.P[k].y);
    if (size_t(k) < cellOf_.size() && cell == cellOf_[k]) return;
    Unlink(k);
    Link(k, cell);
}

// Number `to` must have been removed first, as Fusion::Remove does, since Link overwrites its
// links. The cell is carried over without reading the table, so the record need not have moved
// yet.
void PointGrid::Renumber(int32_t from, int32_t to) {
    if (head_.empty() || size_t(from) >= cellOf_.size()) return;
    const int32_t cell = cellOf_[from];
    if (cell < 0) return;
    Unlink(from);
    Link(to, cell);
}

// --- Lines ----------------------------------------------------------------------------------

// The cells of line i as it lies now; all -1 for the cell of every question.
void LineGrid::CellRange(int32_t i, int32_t& cx0, int32_t& cy0, int32_t& cx1,
                         int32_t& cy1) const {
    cx0 = cy0 = cx1 = cy1 = -1;
    const PointRecord& a = Tables.P[Tables.L[i].startPoint];
    const PointRecord& b = Tables.P[Tables.L[i].endPoint];
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) {
        return;
    }
    // The pad makes the line appear in neighbouring cells too, so it is still found after an end
    // shifts by no more than the pad.
    const double xmin = std::min(a.x, b.x) - pad_, xmax = std::max(a.x, b.x) + pad_;
    const double ymin = std::min(a.y, b.y) - pad_, ymax = std::max(a.y, b.y) + pad_;
    if (!std::isfinite(xmin) || !std::isfinite(xmax) || !std::isfinite(ymin) ||
        !std::isfinite(ymax)) {
        return;
    }
    const int32_t x0 = frame_.Column(xmin), x1 = frame_.Column(xmax);
    const int32_t y0 = frame_.Row(ymin), y1 = frame_.Row(ymax);
    // This counts the cells of the bounding rectangle, not those the line crosses: 8 by 8 is still
    // listed, while a diagonal over 9 by 9 counts 81 and goes to the shared cell.
    if (double(x1 - x0 + 1) * double(y1 - y0 + 1) > kMaxCellsPerLine) return;
    cx0 = x0, cy0 = y0, cx1 = x1, cy1 = y1;
}

void LineGrid::Build(double pad) {
    double xmin, ymin, xmax, ymax;
    PointBounds(xmin, ymin, xmax, ymax);
    frame_.Fit(xmin, ymin, xmax, ymax, Tables.lineCount, 0);
    // CellRange reads both the frame and the pad, so they are set before any line is counted.
    pad_ = pad;
    const int32_t every = frame_.Count();   // the cell of every question
    // Counted first, then filled: one array for all the cells.
    offset_.assign(size_t(every) + 2, 0);
    auto forCells = [&](int32_t i, auto f) {
        int32_t cx0, cy0, cx1, cy1;
        CellRange(i, cx0, cy0, cx1, cy1);
        if (cx0 < 0) {
            f(every);
            return;
        }
        for (int32_t cy = cy0; cy <= cy1; ++cy) {
            for (int32_t cx = cx0; cx <= cx1; ++cx) f(cy * frame_.columns + cx);
        }
    };
    for (int32_t i = 1; i <= Tables.lineCount; ++i) {
        forCells(i, [&](int32_t cell) { ++offset_[size_t(cell) + 1]; });
    }
    // Counts were stored one slot up, so the running sum turns them into starts. Cells holding 2,
    // 0 and 3 lines give 0, 2, 0, 3, then 0, 2, 2, 5: the third cell owns items 2 to 4.
    for (size_t c = 1; c < offset_.size(); ++c) offset_[c] += offset_[c - 1];
    items_.resize(size_t(offset_.back()));
    std::vector<int32_t> fill(offset_.begin(), offset_.end() - 1);
    for (int32_t i = 1; i <= Tables.lineCount; ++i) {
        forCells(i, [&](int32_t cell) { items_[size_t(fill[size_t(cell)]++)] = i; });
    }
    // The packed array has no room for later lines, so each cell, the shared one included, gets a
    // list for them.
    added_.assign(size_t(every) + 1, {});
    seen_.assign(size_t(Tables.lineCount) + 1, 0);
    question_ = 0;
    built_ = true;
}

// Also used for a line whose ends changed. Its earlier entries stay, so a question may return it
// where it no longer lies; callers must test the real geometry.
void LineGrid::Insert(int32_t i) {
    if (!built_) return;
    // Candidates indexes seen_ by line number without a check, so it must grow before the line is
    // listed.
    if (size_t(i) >= seen_.size()) seen_.resize(std::max(size_t(i) + 1, seen_.size() * 2), 0);
    int32_t cx0, cy0, cx1, cy1;
    CellRange(i, cx0, cy0, cx1, cy1);
    if (cx0 < 0) {
        added_.back().push_back(i);
        return;
    }
    for (int32_t cy = cy0; cy <= cy1; ++cy) {
        for (int32_t cx = cx0; cx <= cx1; ++cx) {
            added_[size_t(cy * frame_.columns + cx)].push_back(i);
        }
    }
}

template <typename Take>
void LineGrid::TakeCell(int32_t cell, Take take) const {
    for (int32_t k = offset_[size_t(cell)]; k < offset_[size_t(cell) + 1]; ++k) take(items_[size_t(k)]);
    for (const int32_t i : added_[size_t(cell)]) take(i);
}

// Gives a superset of the lines near the rectangle, each once. Although const, it updates the
// stamps, so calls on the same grid must not overlap.
void LineGrid::Candidates(double xmin, double ymin, double xmax, double ymax,
                          std::vector<int32_t>& out) const {
    out.clear();
    if (!built_) return;
    if (++question_ == 0) {   // the stamps wrapped: start them afresh
        std::fill(seen_.begin(), seen_.end(), 0);
        question_ = 1;
    }
    auto take = [&](int32_t i) {
        // A line listed in several cells, or again by Insert, is taken at its first meeting only.
        if (seen_[size_t(i)] == question_) return;
        seen_[size_t(i)] = question_;
        out.push_back(i);
    };
    const int32_t every = frame_.Count();
    TakeCell(every, take);
    xmin -= pad_;
    ymin -= pad_;
    xmax += pad_;
    ymax += pad_;
    // Column and Row cannot convert NaN, so the frame is not consulted here.
    if (!(xmin <= xmax) || !(ymin <= ymax)) {   // NaN bounds: every line
        for (int32_t cell = 0; cell < every; ++cell) TakeCell(cell, take);
    } else {
        const int32_t cx0 = frame_.Column(xmin), cx1 = frame_.Column(xmax);
        const int32_t cy0 = frame_.Row(ymin), cy1 = frame_.Row(ymax);
        for (int32_t cy = cy0; cy <= cy1; ++cy) {
            for (int32_t cx = cx0; cx <= cx1; ++cx) TakeCell(cy * frame_.columns + cx, take);
        }
    }
    // Increasing order lets a caller that keeps the first of equal distances choose the same line
    // as a table scan.
    std::sort(out.begin(), out.end());
}

// --- Lines by point -------------------------------------------------------------------------

void LinesByPoint::Build() {
    // The lists hold line numbers, so no line may be renumbered while they are in use.
    of.assign(size_t(Tables.pointCount) + 1, {});
    for (int32_t i = 1; i <= Tables.lineCount; ++i) {
        const LineRecord& line = Tables.L[i];
        for (const int32_t p : {line.startPoint, line.endPoint}) {
            if (p >= 1 && p <= Tables.pointCount) of[size_t(p)].push_back(i);
        }
    }
}

// Renames only the lines listed under `from`. A line joining the two points becomes a self line
// and is listed twice under `to`; that does no harm, since each rename compares the ends again.
// The fusions remove self lines at the end.
void LinesByPoint::Replace(int32_t from, int32_t to) {
    // Without this return the list would be appended to itself and then cleared.
    if (from == to) return;
    std::vector<int32_t>& lines = of[size_t(from)];
    for (const int32_t i : lines) {
        LineRecord& line = Tables.L[i];
        if (line.startPoint == from) line.startPoint = to;
        if (line.endPoint == from) line.endPoint = to;
    }
    std::vector<int32_t>& target = of[size_t(to)];
    // The usual case when the last point takes a freed number, whose list has just been emptied:
    // swapping avoids a copy.
    if (target.empty()) {
        target.swap(lines);
    } else {
        target.insert(target.end(), lines.begin(), lines.end());
    }
    lines.clear();
}

SearchBox BoxAround(double x, double y, double r) {
    // Callers compare squared distances with a squared threshold, where the sign is lost, so a
    // negative reach must search as widely as a positive one.
    r = std::fabs(r);
    // A relative allowance for the rounding of the caller's differences and products.
    const double slack = r * 1e-9 + (std::fabs(x) + std::fabs(y)) * 1e-12 + 1e-300;
    // For x = y = 1000 and r = 5 the slack is 5e-9 + 2e-9, so h is about 5.000000007. The 1e-300
    // keeps the box from being empty when everything is 0.
    const double h = r + slack;
    return {x - h, y - h, x + h, y + h};
}
