// Startup.h: the program's entry.
#pragma once

#include <string>

// Every setting and shared variable back to its start value (the tables emptied, the undo
// history freed). Start-up and the tests use exactly this.
void ResetSharedState();

// The start-up sequence up to the event loop: settings, tables, cursors, bitmaps, windows,
// menu, placement. Returns false (after telling the user) when it cannot go on.
bool StartUp();

// StartUp, then (when given) the drawing of the command line opened as "Ouvrir" would, then
// the event loop until no window is left. Returns the exit status.
int RunProgram(const std::string& drawingAtStart);
