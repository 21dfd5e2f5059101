/*
 * Builds lattices as plain data, of a given side or near a wanted line count, and copies such data
 * into the tables.
 */
#include "Generators.h"

#include <cmath>
#include <cstdlib>

#include "model/Tables.h"

GeneratedDrawing SquareLattice(int32_t side, double spacing) {
    GeneratedDrawing d;
    if (side < 1) return d;
    // Row by row and 1-based, in the order the points were added: with side 3, row 1, column 2 is
    // point 6.
    auto number = [side](int32_t row, int32_t column) { return row * side + column + 1; };
    for (int32_t row = 0; row < side; ++row)
        for (int32_t column = 0; column < side; ++column)
            d.points.emplace_back(column * spacing, row * spacing);
    for (int32_t row = 0; row < side; ++row)
        for (int32_t column = 0; column < side; ++column) {
            if (column + 1 < side) d.lines.emplace_back(number(row, column), number(row, column + 1));
            if (row + 1 < side) d.lines.emplace_back(number(row, column), number(row + 1, column));
        }
    return d;
}

GeneratedDrawing SquareLatticeOfAbout(int32_t lines, double spacing) {
    // 2 s (s − 1) = lines  →  s = (1 + √(1 + 2 lines)) / 2
    const double exact = (1 + std::sqrt(1 + 2.0 * (lines > 0 ? lines : 0))) / 2;
    int32_t side = int32_t(std::floor(exact));
    if (side < 2) side = 2;
    const auto count = [](int32_t s) { return 2 * int64_t(s) * (s - 1); };
    // The side rounded down may not be the nearest: for 1000 lines, 22 gives 924 and 23 gives
    // 1012, so 23 is taken.
    if (std::llabs(count(side + 1) - lines) < std::llabs(count(side) - lines)) ++side;
    return SquareLattice(side, spacing);
}

bool LoadIntoTables(const GeneratedDrawing& drawing) {
    if (Tables.P.empty()) AllocateTables();
    ClearDrawing();
    if (drawing.points.size() > size_t(kTableCapacity) || drawing.lines.size() > size_t(kTableCapacity))
        return false;
    // Points go in first and in order, so that the numbers the lines carry match them.
    for (auto [x, y] : drawing.points) AppendPoint(x, y);
    for (auto [a, b] : drawing.lines) AppendLine(a, b);
    return true;
}
