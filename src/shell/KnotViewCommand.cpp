// KnotViewCommand.cpp: the knot view's menu item and its setting.
//
// ToggleKnotViewCommand → SetKnotViewShown → CheckMenuItem → WriteStringList →
// RedrawMainWindow (which builds the knot when shown). RestoreKnotView → ReadStringList →
// SetKnotViewShown.
#include "shell/KnotViewCommand.h"

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "state/Windows.h"
#include "view/KnotView.h"
#include "view/Redraw.h"

void ToggleKnotViewCommand() {
    const bool shown = !KnotView.on;
    SetKnotViewShown(shown);
    Plat().CheckMenuItem(kItemVueTressee, shown);
    Plat().WriteStringList(kKnotViewKey, {shown ? "1" : "0"});
    RedrawMainWindow();
}

void RestoreKnotView() {
    const std::vector<std::string> saved = Plat().ReadStringList(kKnotViewKey);
    SetKnotViewShown(!saved.empty() && saved.front() == "1");
}
