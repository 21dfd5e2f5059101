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

void OpenCommand();     // "Ouvrir": asks about unsaved changes first; Ctrl+Z goes back
void SaveCommand();     // "Sauver"
void SaveAsCommand();   // "Sauver sous..."
// A drawing named on the command line, once start-up is over: loaded as "Ouvrir" would.
bool OpenDrawingAtStart(const std::string& path);
// Sets `CurrentFileName` and the main window's title ("Tressalor" or "Tressalor - " + path,
// and " *" while there are unsaved changes).
void SetCurrentFileName(const std::string& path);

// --- Saving before the drawing goes -----------------------------------------------------------
// Saves the drawing to `path`, which becomes its file: the unsaved mark goes. False (after
// saying why, unless the user declined to overwrite) when nothing was saved.
bool SaveDrawingTo(const std::string& path);
// Saves under the drawing's name, or through the "Sauver sous..." dialog when it has none.
bool SaveCurrentDrawing();
// The "Sauver sous..." dialog and the save; false when cancelled or failed.
bool SaveAsDialog();
// Before a command that would lose unsaved changes: "Vous n'avez pas sauvegardé le fichier
// actuel" with `question`, Yes/No/Cancel. Yes saves (a failed or cancelled save stops the
// command), No goes on, Cancel stops. Asks nothing without unsaved changes. Returns whether
// the command may go on.
bool OfferToSave(const char* question);
