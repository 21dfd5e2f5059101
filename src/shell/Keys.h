// Keys.h: the main window's keys.
#pragma once

// Escape cancels the gesture under way (a half-drawn line, a carried point). Ctrl+Z undoes
// the last change; Ctrl+Y and Ctrl+Shift+Z redo what Ctrl+Z took, step by step.
// Either redraws the main window and its title. Home (without Ctrl or Alt) shows the whole
// drawing, as "Ajuster la vue" does.
void Win_1_KeyDown(int keyCode, int shift);
// Quick save on S and s: "test.ent" in the current folder; the information window says where
// it wrote, or why not.
void Win_1_KeyPress(int ascii);
