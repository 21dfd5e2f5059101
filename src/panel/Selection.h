// Selection.h: choosing the active tool from the toolbox.
#pragma once

#include <cstdint>

// Makes a toolbox button's tool current (cursor, menu mark, panel), or toggles the grid.
void ApplyToolButton(int32_t item, int32_t pressed);
void MarkToolMenuItem(bool checked);
// Shows or hides the snapping grid: the setting, the menu item's mark and text, a redraw. The
// toolbox's grid button is the caller's to set (a click on it has already set it).
void ShowGrid(bool shown);
