// Information.h: the information window `Win_4`.
//
// Lists the view, the table counts, the undo history and the free memory, followed by one
// extra text from the caller (the snapping status, or a progress text during long loops),
// painted line by line in 40-character lines. Depends on the view, the tables, the undo
// history and the platform (free memory, text drawing).
#pragma once

#include <string>

constexpr int kInformationLineLength = 40;   // characters a line of Win_4 shows

// The information text (view, tables, history, memory) followed by `extra`, "\r\n" between
// its lines.
std::string InformationText(const std::string& extra);
// `line` padded with blanks and cut to `length` characters (UTF-8 characters, not bytes).
std::string FitLine(const std::string& line, int length);
// Paints the information text and `extra` into Win_4 when it is visible.
void ShowInformation(const std::string& extra);
