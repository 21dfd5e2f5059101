// RecentFiles.h: the "Fichiers récents" submenu of "Fichier": the last drawings opened or
// saved, newest first, at most kRecentFileLimit (state/Windows.h).
//
// The list is a user preference, kept by the platform between runs (never in a drawing file)
// and read again before each change, so that two editors running at once do not drop each
// other's entries. Depends on the platform (preferences, menu) and on the file commands.
#pragma once

#include <string>
#include <vector>

struct RecentFilesState {
    std::vector<std::string> shown;   // the paths the submenu lists, item kItemRecentFirst + i
};

extern RecentFilesState RecentFiles;

// Key of the list in the platform's preferences.
inline constexpr const char* kRecentFilesKey = "recentFiles";

// `list` with `path` first: an earlier entry of the same path leaves its place, and entries
// beyond kRecentFileLimit go.
std::vector<std::string> WithRecentFile(std::vector<std::string> list, const std::string& path);
// Fills the submenu from the preferences (start-up, once the menu is built).
void BuildRecentFilesMenu();
// A drawing was opened from or saved to `path`: it goes first in the list and the submenu.
void NoteRecentFile(const std::string& path);
// Handler of the submenu's item kItemRecentFirst + `index`: opens that drawing as "Ouvrir"
// does; one that is gone is dropped from the list with a message.
void OpenRecentFile(int index);
