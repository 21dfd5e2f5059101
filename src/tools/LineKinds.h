// LineKinds.h: the line-kind tool: a click on a line gives it the kind chosen in the panel
// (a right click gives it back the crossing), and the lines that the duplication mode maps
// onto it take the same kind, all in one undo step.
// Depends on the tables, the settings, the duplication of positions and the view.
#pragma once

#include <cstdint>
#include <vector>

#include "model/Tables.h"

// How far from a line, in window pixels, a click still picks it.
constexpr double kLinePickPixels = 8;

// The line nearest (x, y) in drawing units, closer than `reach`; 0 for none (the first line on
// a tie).
int32_t NearestLine(double x, double y, double reach);
// Line `line` and the lines whose ends lie at the duplicated positions of its ends (the copies
// of the duplication mode in force), without repeats, the line itself first.
std::vector<int32_t> LineAndItsCopies(int32_t line);
// Gives `kind` to the line nearest the world position (x, y) within `reach` and to its copies:
// one undo step, none when nothing changes. Returns whether a line was found.
bool ApplyLineKindAt(double x, double y, double reach, LineKind kind);
