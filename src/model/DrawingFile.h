// DrawingFile.h: drawing files ("*.Ent").
//
// A file is a 16-byte header (nL, 256, nP, 64; 32-bit little-endian) followed by the line
// records and the point records, byte for byte. Loading is all or nothing: the whole file is
// read and checked before the tables change. Saving goes through a temporary file beside the
// target that is renamed over it, so a failed save never costs the previous file.
// Depends on the tables and the platform (messages). The commands that open and save through
// dialogs are the shell's (shell/FileCommands.h).
#pragma once

#include <string>


// Full path of the drawing last loaded or saved, or empty. The main window's title follows it
// (SetCurrentFileName in shell/FileCommands.h).
extern std::string CurrentFileName;

// --- Reading and writing ------------------------------------------------------------------
// Replaces the tables with the file's drawing; false (after saying why) leaves them untouched.
bool LoadDrawing(const std::string& path);
// Writes the tables to `path`, asking first when it exists; false when nothing was saved.
bool SaveDrawing(const std::string& path);
