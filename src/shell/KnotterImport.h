// KnotterImport.h: "Fichier > Importer un fichier Knotter..." and a `.knot` file named on the
// command line: the other editor's drawing becomes the current drawing, unnamed (saving it
// asks for a name of our own format), its kinds of line kept.
//
// Depends on the Knotter reader (model/KnotterFile.h), the undo history, the platform's dialog
// and boxes, and the file commands (title, unsaved changes).
#pragma once

#include <string>

// The menu command: asks about unsaved changes, then the open dialog for "*.knot" files.
void ImportKnotterCommand();
// Imports the file at `path` (no question): with `snapshotFirst`, Ctrl+Z brings back the
// drawing it replaces. A refused file is said in a box with the path and changes nothing; a
// file whose styles were skipped says so once in the information window.
bool ImportKnotterFile(const std::string& path, bool snapshotFirst);
