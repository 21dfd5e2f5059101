// MenuCommands.h: the commands of the main window's menu.
#pragma once

#include <string>

void Win_1_MenuEvent(int item);
// The automatic save's file name (without folder) for a date text, a time text and a clock
// reading in seconds since midnight.
std::string AutoSaveFileName(const std::string& date, const std::string& time, double seconds);
