// KnotViewCommand.cpp: the knot view's menu item and its setting.
//
// ToggleKnotViewCommand → SetKnotViewShown → CheckMenuItem, EnableMenuItem → WriteStringList
// → RedrawMainWindow (which builds the knot when shown). ToggleGraphHiddenCommand →
// CheckMenuItem → RedrawMainWindow. RestoreKnotView → ReadStringList →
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
    SetKnotViewShown(shown);   // hidden, it takes the hiding of the graph with it
    Plat().CheckMenuItem(kItemVueTressee, shown);
    Plat().CheckMenuItem(kItemMasquerGraphe, false);
    Plat().EnableMenuItem(kItemMasquerGraphe, shown);
    Plat().WriteStringList(kKnotViewKey, {shown ? "1" : "0"});
    RedrawMainWindow();
}

void ToggleGraphHiddenCommand() {
    if (!KnotView.on) return;
    KnotView.graphHidden = !KnotView.graphHidden;
    Plat().CheckMenuItem(kItemMasquerGraphe, KnotView.graphHidden);
    RedrawMainWindow();
}

void RestoreKnotView() {
    const std::vector<std::string> saved = Plat().ReadStringList(kKnotViewKey);
    SetKnotViewShown(!saved.empty() && saved.front() == "1");
}
