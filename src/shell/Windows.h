// Windows.h: creating the five windows and the menu bar, placing the side windows, and the
// windows' close handlers. The menu's item numbers and check marks are in state/Windows.h.
#pragma once

#include <cstdint>

#include "platform/Platform.h"
#include "state/Windows.h"

void CreateMainWindow();
void CreateInformationWindow();
void CreateParameterWindow();
void BuildMenu();
void PlaceSideWindows();

// Handlers.
void Win_1_Load();
void Win_1_Close();
void Win_2_Close(bool* cancel);
void Win_3_Close(bool* cancel);
void Win_4_Close(bool* cancel);
void Win_2_ReSize();
