// Snapping.h: pulling the cursor onto nearby features ("calage").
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

SnapResult SnapCursor(double x, double y);
std::string SnapTypeText(int32_t type);
Colour SnapTypeColour(int32_t type);
std::string BuildStatusText();
