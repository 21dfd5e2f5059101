// Keys.h: the main window's keys.
#pragma once

// Ctrl+Z undoes the last change; Ctrl+Y and Ctrl+Shift+Z redo what Ctrl+Z took, step by step.
// Either redraws the main window and its title.
void Win_1_KeyDown(int keyCode, int shift);
// Quick save on S and s: "test.ent" in the current folder.
void Win_1_KeyPress(int ascii);
