// Placeholder until snapping is built.
#include "view/Snapping.h"

// Hands cursor positions back unchanged with type 0; the type's text and colour ignore their
// argument.
SnapState Snap;

SnapResult SnapCursor(double x, double y) { return SnapResult{x, y, 0}; }
std::string SnapTypeText(int32_t) { return "rien"; }
Colour SnapTypeColour(int32_t) { return Rgb(100, 100, 100); }
std::string BuildStatusText() { return ""; }
