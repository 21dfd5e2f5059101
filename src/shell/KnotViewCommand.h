// KnotViewCommand.h: "Vue tressée" in the "Rendu" menu (key T): shows or hides the knot under
// the graph of the main window, and keeps the choice in the user's settings (never in a
// drawing file), so that the next run starts as this one ended. Off by default.
// Depends on the platform (menu mark, preferences), the knot view and the redraw.
#pragma once

// Key of the choice in the platform's preferences: {"1"} shown, {"0"} hidden.
inline constexpr const char* kKnotViewKey = "knotView";

// Handler of the menu item kItemVueTressee and of its key: the view on or off, the mark, the
// setting, a redraw.
void ToggleKnotViewCommand();
// Handler of the menu item kItemMasquerGraphe and of its key G: with the knot view on, the
// lines and points left out of the picture, or back in (never kept in the settings).
void ToggleGraphHiddenCommand();
// Start-up, before the menu is built: the view as the settings left it.
void RestoreKnotView();
