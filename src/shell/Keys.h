// Keys.h: the main window's keys.
#pragma once

// Ctrl+Z (key code 90 with the Ctrl bit) undoes the last change and redraws.
void Win_1_KeyDown(int keyCode, int shift);
// Quick save on S and s: "test.ent" in the current folder.
void Win_1_KeyPress(int ascii);
