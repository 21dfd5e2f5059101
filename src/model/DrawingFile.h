// DrawingFile.h: drawing files ("*.Ent") and the file commands.
//
// A file is a 16-byte header (nL, 256, nP, 64) followed by the line records and the point
// records, byte for byte. Depends on the tables, the platform (dialogs, messages, title) and
// the view (redraw after a command).
#pragma once

#include <string>

// Full path of the drawing last loaded or saved, or empty. The main window's title follows it.
extern std::string CurrentFileName;

// File type filters of the open and save dialogs: description and pattern pairs, 12 slots;
// an empty pair ends the list. Filled at start-up.
extern std::string FileTypeFilters[12];

bool LoadDrawing(const std::string& path);
bool SaveDrawing(const std::string& path);
void OpenCommand();
void SaveCommand();
void SaveAsCommand();
// Sets `CurrentFileName` and the main window's title ("Tressalor" or "Tressalor - " + path).
void SetCurrentFileName(const std::string& path);

// What a drawing named on the command line gets once start-up is over: "Ouvrir" without the
// dialog.
bool OpenDrawingAtStart(const std::string& path);

// Handler: quick save on S and s.
void Win_1_KeyPress(int ascii);
