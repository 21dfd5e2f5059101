// MenuCommands.h: the commands of the main window's menu, by item number.
//
// The commands that replace or close the drawing ask about saving only when it has unsaved
// changes (`UnsavedChanges`); a drawing that never had a name is saved automatically before the
// program closes. Depends on the drawing files, the undo history, the view, the toolbox and the menu.
#pragma once

#include <string>

// What the commands remember between two events.
struct MenuCommandsState {
    // Set while "Quitter" closes the main window, so that a close event the platform sends on
    // the way does not save or ask a second time.
    bool closingDecided = false;
};

extern MenuCommandsState MenuCommands;

// Handler: every menu item chosen by the user.
void Win_1_MenuEvent(int item);

// The automatic save's file name (without folder) for a date text, a time text and a clock
// reading in seconds since midnight: only digits and "_" between the prefix and ".TMP".
std::string AutoSaveFileName(const std::string& date, const std::string& time, double seconds);

// Before the main window closes (by "Quitter" or by its close box), for a drawing that never
// had a file name and has unsaved changes: it is saved under the automatic name in the user's
// data folder, where the next start offers it. Returns whether closing may go on: true when
// there was nothing to save or it was saved, and otherwise what the user answered to closing
// without it.
bool AutoSaveBeforeClosing();

// Whether the main window may close: without unsaved changes at once; a named drawing with
// unsaved changes asks "Sauvegarder avant de quitter ?" (Yes/No/Cancel); an unnamed one is
// saved automatically (AutoSaveBeforeClosing).
bool MayCloseMainWindow();

// "Quitter" once it has decided to close: the main window's close, then the window itself.
void CloseMainWindow();
