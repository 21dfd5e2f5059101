// RecentFiles.cpp: the list of the last drawings opened or saved, and its submenu.
//
// NoteRecentFile → ReadStringList → WithRecentFile → WriteStringList → BuildRecentFilesMenu.
// OpenRecentFile → gone: dropped, message | OfferToSave → OpenDrawingFile.
#include "shell/RecentFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/Platform.h"
#include "shell/FileCommands.h"
#include "shell/Texts.h"
#include "state/Windows.h"

namespace fs = std::filesystem;

RecentFilesState RecentFiles;

namespace {

// The menu marks access keys with "&": a path's own "&" is doubled to show as itself.
std::string MenuText(int index, const std::string& path) {
    std::string text = "&" + std::to_string(index + 1) + " ";
    for (char c : path) text += c == '&' ? std::string("&&") : std::string(1, c);
    return text;
}

// One spelling per file, so that the same drawing is never listed twice.
std::string FullPath(const std::string& path) {
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

void Store(const std::vector<std::string>& list) {
    Plat().WriteStringList(kRecentFilesKey, list);
    BuildRecentFilesMenu();
}

}  // namespace

std::vector<std::string> WithRecentFile(std::vector<std::string> list, const std::string& path) {
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
    list.insert(list.begin(), path);
    if (list.size() > size_t(kRecentFileLimit)) list.resize(size_t(kRecentFileLimit));
    return list;
}

void BuildRecentFilesMenu() {
    std::vector<std::string> list = Plat().ReadStringList(kRecentFilesKey);
    list.erase(std::remove(list.begin(), list.end(), std::string()), list.end());
    if (list.size() > size_t(kRecentFileLimit)) list.resize(size_t(kRecentFileLimit));
    RecentFiles.shown = list;
    const MenuId menu = Windows.recentMenu;
    if (menu == 0) return;
    Platform& p = Plat();
    p.ClearMenu(menu);
    for (size_t i = 0; i < list.size(); ++i)
        p.AppendMenuItem(menu, kItemRecentFirst + int(i), MenuText(int(i), list[i]));
    if (list.empty()) {
        p.AppendMenuItem(menu, kItemRecentNone, ShellTexts::kAucunFichierRecent);
        p.EnableMenuItem(kItemRecentNone, false);
    }
}

void NoteRecentFile(const std::string& path) {
    if (path.empty()) return;
    Store(WithRecentFile(Plat().ReadStringList(kRecentFilesKey), FullPath(path)));
}

void OpenRecentFile(int index) {
    if (index < 0 || size_t(index) >= RecentFiles.shown.size()) return;
    const std::string path = RecentFiles.shown[size_t(index)];
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        // Said before anything is asked: there is nothing to open.
        std::vector<std::string> list = Plat().ReadStringList(kRecentFilesKey);
        list.erase(std::remove(list.begin(), list.end(), path), list.end());
        Store(list);
        Plat().MessageBox(ShellTexts::kRecentGone + path, ShellTexts::kRecentGoneCaption,
                          MessageButtons::Ok);
        return;
    }
    if (!OfferToSave(ShellTexts::kSaveNow)) return;
    OpenDrawingFile(path, /*snapshotFirst=*/true);
}
