// Snapping.h: pulling the cursor onto nearby features ("calage"), and the status text.
//
// While the point tool, the line tool or a carried point follows the mouse, the cursor is
// pulled onto the nearest enabled target (`SnapTargets`) within `PC`: a graph point, a first
// point of the line being drawn, a graph line, a grid point or a grid line (`TDLGDC`, in the
// shape `FDLG`: square, triangular or hexagonal, view/GridShapes.h).
// Depends on the tables, the settings and the tool state (current tool, first points).
#pragma once

#include <cstdint>
#include <string>

#include "platform/Platform.h"

struct SnapResult {
    double x = 0;
    double y = 0;
    int32_t type = 0;   // 0 none, or the target bit that decided (PDJ, LDG, PDLG, LDLG, PD1)
};

struct SnapState {
    int32_t LastSnapType = 0;   // set by the moves of the point and line tools
};

extern SnapState Snap;

// One row per snap type: what the status text calls it, and the colour of the cursor mark.
struct SnapTypeLook {
    int32_t type;
    const char* text;
    Colour colour;
};
constexpr int kSnapTypeCount = 6;
extern const SnapTypeLook kSnapTypeLooks[kSnapTypeCount];

// The position (x, y) snapped onto the first target in reach, with the target's type.
SnapResult SnapCursor(double x, double y);
// "un point du graphe" ...; "je ne sais quoi..." for an unknown type.
std::string SnapTypeText(int32_t type);
// The colour of the cursor mark for a snap type; white for an unknown type.
Colour SnapTypeColour(int32_t type);
// "\r\nCalage sur ..." or "\r\nCurseur libre", then the cursor position.
std::string BuildStatusText();
