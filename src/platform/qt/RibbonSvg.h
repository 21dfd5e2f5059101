// RibbonSvg.h: a ribbon picture (platform/Pictures.h) as an SVG document, written directly
// into one buffer.
//
// The document has the picture's size in pixels (width, height and viewBox alike), the
// background as a rectangle unless the picture is transparent, then one group for the outline's
// stroke (its colour and width, round caps, mitred joins with a limit of 100, the non-zero
// rule) holding a group for each run of paths of one band colour, and one <path> per path of
// the picture, each of its polygons closed.
//
// Path data: the first point of each polygon absolute, the others relative to the one before
// ("M x y l dx dy dx dy … z"), with kSvgDecimals decimals at most, no trailing zeros, no
// leading zero and no separator the grammar does not need. The relative steps are differences
// of the rounded absolute points, so rounding never accumulates: every point lies within half
// a unit of the last decimal of its exact place on each axis.
#pragma once

#include <string>

#include "platform/Pictures.h"

// Decimals of the path data. The view box is the picture's pixels: with two decimals a point
// is at most 0.005 px off on each axis, under 0.0071 px away from its exact place, and the
// outline stays within 0.01 px of the picture's.
inline constexpr int kSvgDecimals = 2;

// The SVG document of a ribbon picture (an empty picture gives an empty document of its size).
std::string RibbonSvg(const RibbonPicture& picture);
