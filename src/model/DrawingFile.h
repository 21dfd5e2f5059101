// DrawingFile.h: drawing files ("*.Ent") and the file commands.
//
// A file is a 16-byte header (nL, 256, nP, 64; 32-bit little-endian) followed by the line
// records and the point records, byte for byte. Loading is all or nothing: the whole file is
// read and checked before the tables change. Saving goes through a temporary file beside the
// target that is renamed over it, so a failed save never costs the previous file.
// Depends on the tables, the platform (dialogs, messages, title) and the view (redraw after
// a command).
#pragma once

#include <string>

#include "platform/Platform.h"

// Full path of the drawing last loaded or saved, or empty. The main window's title follows it.
extern std::string CurrentFileName;

// File type filters of the open and save dialogs: description and pattern pairs, 12 slots;
// an empty pair ends the list. Filled at start-up.
extern std::string FileTypeFilters[12];

// The (description, pattern) pairs of `FileTypeFilters` up to the first empty pair: the
// filters of the open and save dialogs.
Platform::FileFilters DialogFilters();

// --- Reading and writing ------------------------------------------------------------------
// Replaces the tables with the file's drawing; false (after saying why) leaves them untouched.
bool LoadDrawing(const std::string& path);
// Writes the tables to `path`, asking first when it exists; false when nothing was saved.
bool SaveDrawing(const std::string& path);

// --- Commands -------------------------------------------------------------------------------
void OpenCommand();     // "Ouvrir"
void SaveCommand();     // "Sauver"
void SaveAsCommand();   // "Sauver sous..."
// A drawing named on the command line, once start-up is over: loaded as "Ouvrir" would.
bool OpenDrawingAtStart(const std::string& path);
// Sets `CurrentFileName` and the main window's title ("Tressalor" or "Tressalor - " + path).
void SetCurrentFileName(const std::string& path);

// --- Handler --------------------------------------------------------------------------------
// Quick save on S and s: "test.ent" in the current folder.
void Win_1_KeyPress(int ascii);
