// HeadlessPlatform.h: a platform with no display, for rendering from the command line.
//
// Implements:
//   - windows as plain records (existence, caption, visibility, client size, position), so
//     that the editor's code can create, size, show and test them;
//   - the screen size given at construction (the `--size` of the command line);
//   - message boxes: the text goes to standard error and the box gets its default answer
//     (OK, No, Cancel); file dialogs answer "cancelled";
//   - pictures and cursors: numbered and sized, their pixels dropped;
//   - the clock, the date and time, the program folder and the memory figures from the system.
// Does not implement (no effect, nothing shown):
//   - drawing on windows, presenting bitmaps, refreshing; text is measured with a fixed metric
//     of 7 × 16 pixels per character;
//   - preferences beyond the run (kept in memory);
//   - menus beyond numbering them; timers (recorded, never fire); the clipboard (always fails);
//   - events: ProcessEvents has nothing to process and RunEventLoop returns at once.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Platform.h"

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(IntSize screen);

    // Windows.
    void CreateWindow(int id, int owner, const std::string& caption, Colour background) override;
    void CloseWindow(int id) override;
    bool WindowExists(int id) override;
    void SetCaption(int id, const std::string& caption) override;
    std::string Caption(int id) override;
    void SetVisible(int id, bool visible) override;
    bool IsVisible(int id) override;
    void SetBackground(int id, Colour background) override;
    Colour Background(int id) override;
    void SetClientSize(int id, int width, int height) override;
    IntSize ClientSize(int id) override;
    IntRect OuterRect(int id) override;
    void MoveWindow(int id, int left, int top) override;
    void BringToFront(int) override {}
    void SetCursor(int, CursorId) override {}
    void SetWindowFont(int, WindowFont) override {}
    void SetInputLocked(int, bool) override {}
    MousePoint MousePosition(int) override { return {}; }
    int MouseButtons() override { return 0; }

    // Menus: numbered, otherwise ignored.
    MenuId CreateMenuBar() override { return nextMenu_++; }
    MenuId CreatePopupMenu() override { return nextMenu_++; }
    void AppendMenuItem(MenuId, int, const std::string&) override {}
    void AppendMenuSeparator(MenuId) override {}
    void AppendSubmenu(MenuId, MenuId, const std::string&) override {}
    void AttachMenuBar(int, MenuId) override {}
    void CheckMenuItem(int, bool) override {}
    void CheckMenuPosition(MenuId, int, bool) override {}
    void ModifyMenuItem(int, bool, const std::string&) override {}
    void SetMenuShortcut(int, const std::string&) override {}
    void EnableMenuItem(int, bool) override {}
    void ClearMenu(MenuId) override {}

    // Message boxes and dialogs.
    MessageAnswer MessageBox(const std::string& text, const std::string& caption,
                             MessageButtons buttons) override;
    std::string OpenFileDialog(int, const std::string&, const FileFilters&, bool) override {
        return {};
    }
    std::string SaveFileDialog(int, const std::string&, const FileFilters&) override { return {}; }

    // Drawing: nothing is shown.
    void FillRect(int, int, int, int, int, Colour) override {}
    void DrawRectOutline(int, int, int, int, int, Colour) override {}
    void DrawLine(int, int, int, int, int, Colour) override {}
    void SetPixel(int, int, int, Colour) override {}
    void DrawText(int, double, double, const std::string&, Colour, bool, Colour) override {}
    int TextWidth(int, const std::string& text) override;
    int TextHeight(int, const std::string&) override { return 16; }
    void DrawPicture(int, PictureId, int, int) override {}
    void DrawPictureStretched(int, PictureId, int, int, int, int) override {}
    void PresentBitmap(int, const uint8_t*, int, int, int, int) override {}
    void Refresh(int) override {}

    // Pictures and cursors.
    PictureId CreatePicture(const uint8_t* pixels, int width, int height) override;
    IntSize PictureSize(PictureId picture) override;
    CursorId CreateCursor(const uint8_t*, int, int, int, int) override { return nextCursor_++; }

    // Picture buttons, timers, clipboard.
    void CreatePictureButton(int, ButtonId, int, int, int, int, const std::string&) override {}
    void SetButtonPicture(ButtonId, PictureId) override {}
    void SetButtonVisible(ButtonId, bool) override {}
    void StartTimer(int, TimerId, int) override {}
    bool CopyBitmapToClipboard(int, const uint8_t*, int, int) override { return false; }

    // Clock and system.
    double SecondsSinceMidnight() override;
    double MonotonicSeconds() override;
    std::string DateText() override;
    std::string TimeText() override;
    std::string ProgramFolder() override;
    std::string UserDataFolder() override;
    IntSize ScreenSize() override { return screen_; }
    uint64_t FreeMemoryBytes() override;
    uint64_t PhysicalMemoryBytes() override;

    // Preferences: kept in memory for the run, never written anywhere.
    std::vector<std::string> ReadStringList(const std::string& key) override {
        auto it = preferences_.find(key);
        return it == preferences_.end() ? std::vector<std::string>() : it->second;
    }
    void WriteStringList(const std::string& key, const std::vector<std::string>& values) override {
        preferences_[key] = values;
    }

    // Events: none arrive.
    void ProcessEvents() override {}
    void RunEventLoop() override {}

private:
    struct Window {
        bool exists = false;
        std::string caption;
        bool visible = false;
        Colour background = 0;
        int width = 0, height = 0, left = 0, top = 0;
    };
    Window* Get(int id);
    Window windows_[6];
    IntSize screen_;
    std::map<PictureId, IntSize> pictures_;
    std::map<std::string, std::vector<std::string>> preferences_;
    MenuId nextMenu_ = 1;
    PictureId nextPicture_ = 1;
    CursorId nextCursor_ = 1;
};
