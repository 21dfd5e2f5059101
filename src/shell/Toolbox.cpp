/*
 * Holds the toolbox's shared state and creates its window as number 2 with window 1 as owner;
 * adding an item records nothing and returns 0, and the button and mouse functions have no effect.
 */
#include "shell/Toolbox.h"

#include "platform/Platform.h"

ToolboxState Toolbox;

void ResetToolboxState() { Toolbox = ToolboxState{}; }
void BuildToolbox() { Plat().CreateWindow(2, 1, "Outils", Rgb(210, 210, 210)); }
int32_t AddToolboxItem(const std::string&, const std::string&, const std::string&,
                       const std::string&, int32_t, int32_t, const std::string&,
                       const std::string&) {
    return 0;
}
void ResetToolboxLooks() {}
void SetToolboxButtonState(int32_t, int32_t) {}
void Win_2_MouseMove(int, int, double, double) {}
void Win_2_MouseUp(int, int, double, double) {}
void Win_2_LostFocus() {}
