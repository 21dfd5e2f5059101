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
// Opens the drawing of `path` once the user has chosen it (no question): with
// `snapshotFirst`, Ctrl+Z brings back the drawing it replaces. On success it becomes the
// drawing's file (name, title, recent files), the tools forget what referred to the old one,
// and the view shows it whole. A refused file changes nothing but the picture's redraw.
bool OpenDrawingFile(const std::string& path, bool snapshotFirst);
// The quick save of the key S: "test.ent" in the current folder, asking before overwriting.
// The drawing's name and title stay; the information window says where it wrote, or why not.
bool QuickSave();
// Where the file dialogs open: the folder of the drawing's file, "" (the current folder) when
// it has none.
std::string DrawingFolder();
// Sets `CurrentFileName` and the main window's title ("Tressalor" or "Tressalor - " + path,
// and " *" while there are unsaved changes).
void SetCurrentFileName(const std::string& path);

// --- Saving before the drawing goes -----------------------------------------------------------
// Writes the drawing to `path`, asking first when a file of that name exists; false when
// nothing was saved, after saying why in a box (unless the user declined to overwrite). The
// drawing's name and mark stay as they are.
bool SaveDrawingAsking(const std::string& path);
// Saves the drawing to `path`, which becomes its file (and the first of the recent files): the
// unsaved mark goes. False (after saying why, unless the user declined to overwrite) when
// nothing was saved.
bool SaveDrawingTo(const std::string& path);
// The drawing's file name without its folder and extension, "Tressalor" for an unnamed one:
// the name a picture or a model of it is offered under.
std::string DocumentName();
// Saves under the drawing's name, or through the "Sauver sous..." dialog when it has none.
bool SaveCurrentDrawing();
// The "Sauver sous..." dialog and the save; false when cancelled or failed.
bool SaveAsDialog();
// Before a command that would lose unsaved changes: "Vous n'avez pas sauvegardé le fichier
// actuel" with `question`, Yes/No/Cancel. Yes saves (a failed or cancelled save stops the
// command), No goes on, Cancel stops. Asks nothing without unsaved changes. Returns whether
// the command may go on.
bool OfferToSave(const char* question);
