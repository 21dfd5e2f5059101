// Keys.h: the main window's keys.
#pragma once

// Escape cancels what is under way (a pasted part following the mouse, a half-drawn line, a
// carried point), or else clears the marks. Ctrl+Z undoes the last change; Ctrl+Y and
// Ctrl+Shift+Z redo what Ctrl+Z took, step by step. Either redraws the main window and its
// title. Home (without Ctrl or Alt) shows the whole drawing, as "Ajuster la vue" does.
// Suppr deletes the marked points, the arrows move them (Shift: ten steps), and Ctrl with
// A, C, X, V, D runs the "Édition" item of that key.
void Win_1_KeyDown(int keyCode, int shift);
// "Annuler" and "Rétablir" (Ctrl+Z, Ctrl+Y): a step back or forward, then the tools forget
// what referred to the drawing that went and the picture follows.
void UndoCommand();
void RedoCommand();
// Quick save on S and s: "test.ent" in the current folder; the information window says where
// it wrote, or why not.
void Win_1_KeyPress(int ascii);
