// MenuCommands.h: the commands of the main window's menu, by item number.
//
// The file commands ask about saving only from `CurrentFileName` (there is no record of
// unsaved changes); a drawing that never had a name is saved automatically before the program
// closes. Depends on the drawing files, the undo history, the view, the toolbox and the menu.
#pragma once

#include <string>

// Handler: every menu item chosen by the user.
void Win_1_MenuEvent(int item);

// The automatic save's file name (without folder) for a date text, a time text and a clock
// reading in seconds since midnight: only digits and "_" between the prefix and ".TMP".
std::string AutoSaveFileName(const std::string& date, const std::string& time, double seconds);

// Before the main window closes (by "Quitter" or by its close box): a never-saved drawing with
// at least one point or line is saved under the automatic name, in the program's folder or,
// when that cannot be written, in the user's data folder. Returns whether closing may go on:
// true when there was nothing to save or it was saved (the user is told where when it went
// to the data folder), and otherwise what the user answered to closing without it.
bool AutoSaveBeforeClosing();

// "Quitter" once it has decided to close: the main window's close, then the window itself.
void CloseMainWindow();
