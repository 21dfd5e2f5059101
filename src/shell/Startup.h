// Startup.h: the program's entry.
#pragma once

#include <string>

// The start-up sequence up to the event loop: settings, tables, cursors, bitmaps, windows,
// menu, placement. Returns false (after telling the user) when it cannot go on.
bool StartUp();

// StartUp, then (when given) the drawing of the command line opened as "Ouvrir" would, then
// the event loop until no window is left. Returns the exit status.
int RunProgram(const std::string& drawingAtStart);
