// Placeholder until the panel is built.
#include "panel/Panel.h"

PanelState Panel;

void ResetPanelState() { Panel = PanelState{}; }
void ClearToolPanel() {}
int32_t AddPanelRow(const std::string&, const std::string&, const std::string&, int32_t,
                    int32_t) {
    return 0;
}
void DrawToolPanel() {}
void ResetPanelLooks() {}
void Win_3_MouseDown(int, int, double, double) {}
void Win_3_MouseMove(int, int, double, double) {}
void Win_3_MouseUp(int, int, double, double) {}
void Win_3_KeyDown(int, int) {}
void Win_3_KeyPress(int) {}
void ParamOutilsTimer_Timer() {}
