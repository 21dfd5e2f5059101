// Placeholder until the drawing files are built.
#include "model/DrawingFile.h"

std::string CurrentFileName;
std::string FileTypeFilters[12];

bool LoadDrawing(const std::string&) { return false; }
bool SaveDrawing(const std::string&) { return false; }
void OpenCommand() {}
void SaveCommand() {}
void SaveAsCommand() {}
void SetCurrentFileName(const std::string& path) { CurrentFileName = path; }
bool OpenDrawingAtStart(const std::string&) { return false; }
void Win_1_KeyPress(int) {}
