// FileCommands.h: the file commands of the menu, the drawing named on the command line, and
// the main window's title that follows the file name.
//
// Depends on the drawing files (model), the platform (dialogs, title) and the view (redraw).
#pragma once

#include <string>

#include "platform/Platform.h"

// File type filters of the open and save dialogs: description and pattern pairs, 12 slots;
// an empty pair ends the list. Filled at start-up.
extern std::string FileTypeFilters[12];

// The (description, pattern) pairs of `FileTypeFilters` up to the first empty pair: the
// filters of the open and save dialogs.
Platform::FileFilters DialogFilters();

void OpenCommand();     // "Ouvrir"
void SaveCommand();     // "Sauver"
void SaveAsCommand();   // "Sauver sous..."
// A drawing named on the command line, once start-up is over: loaded as "Ouvrir" would.
bool OpenDrawingAtStart(const std::string& path);
// Sets `CurrentFileName` and the main window's title ("Tressalor" or "Tressalor - " + path).
void SetCurrentFileName(const std::string& path);
