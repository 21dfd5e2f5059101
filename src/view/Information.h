// Information.h: the information window `Win_4`.
#pragma once

#include <string>

// The information text (view, tables, history, memory) followed by `extra`.
std::string InformationText(const std::string& extra);
// Paints the information text and `extra` into Win_4 when it is visible.
void ShowInformation(const std::string& extra);
