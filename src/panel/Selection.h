// Selection.h: choosing the active tool from the toolbox.
#pragma once

#include <cstdint>

// Makes a toolbox button's tool current (cursor, menu mark, panel), or toggles the grid.
void ApplyToolButton(int32_t item, int32_t pressed);
void MarkToolMenuItem(bool checked);
