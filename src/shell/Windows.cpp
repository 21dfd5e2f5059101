#include "shell/Windows.h"

WindowsState Windows;

void CreateMainWindow() {}
void CreateInformationWindow() {}
void CreateParameterWindow() {}
void BuildMenu() {}
void ClearDuplicationMarks() {}
void SetDuplicationMarks() {}
void PlaceSideWindows() {}
void Win_1_Load() {}
void Win_1_Close() {}
void Win_2_Close(bool*) {}
void Win_3_Close(bool*) {}
void Win_4_Close(bool*) {}
void Win_2_ReSize() {}
