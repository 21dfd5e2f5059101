// Placeholder until the editing tools are built.
#include "tools/Tools.h"

ToolState Tools;

void ResetToolState() { Tools = ToolState{}; }
int32_t NearestPointWithin(double, double, double) { return 0; }
void ResetTransientToolState() {}
void DrawToolOverlay() {}
void Win_1_MouseDown(int, int, double, double) {}
void Win_1_MouseMove(int, int, double, double) {}
void Win_1_MouseUp(int, int, double, double) {}
void FuseClosePointsCommand() {}
