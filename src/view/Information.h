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

// --- Notices ----------------------------------------------------------------------------------
// A short report (where the quick save wrote, or why it did not) takes the place of the status
// lines under the memory line for a few seconds, so that the redraws of the next mouse moves do
// not wipe it at once.
constexpr double kNoticeSeconds = 5.0;   // how long redraws keep showing it
constexpr int kNoticeLines = 3;          // lines it may fill (the room of the status lines)

struct InformationNoticeState {
    std::string text;          // "\r\n" + its lines, as it takes the status text's place
    double shownAt = 0;        // monotonic seconds when it was given
};
extern InformationNoticeState InformationNotice;

// `label` followed by `path`, cut into lines of kInformationLineLength characters, at most
// kNoticeLines of them: a path too long for them loses its beginning to "...". Begins with
// "\r\n" like the status text, for the empty line above it.
std::string NoticeText(const std::string& label, const std::string& path);
// Keeps the notice and shows it at once (when Win_4 is visible).
void ShowInformationNotice(const std::string& label, const std::string& path);
// What a redraw shows under the memory line: the notice while it is fresh, `status` otherwise.
std::string StatusOrNotice(const std::string& status);
