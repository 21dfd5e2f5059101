// QtPlatform.h: the platform on Qt 6 Widgets.
//
// Implements all of Platform.h:
//   - windows: Win_1 is a QMainWindow (menu bar + client area), Win_2..5 are top-level
//     QWidgets owned by it (they stay above it and close with it); each client area keeps a
//     back buffer (QImage) that the drawing operations change and that paintEvent shows, so a
//     window repaints itself when uncovered;
//   - menus: QMenuBar/QMenu/QAction keyed by item number; a check mark is shown only on a
//     checked item; submenu entries carry marks of their own; shortcuts are the actions' own
//     (active while the main window is);
//   - preferences: QSettings ("Tressalor"/"Tressalor" in the user's scope);
//   - QMessageBox (buttons translated by Qt's own French catalogue), QFileDialog (Qt's own,
//     never the desktop's) with the file type filters (patterns matched whatever the case of
//     the extension) and icons and types told from the names alone, so that listing a folder
//     never reads its files, with French types, sizes and dates and columns as wide as what
//     they show; QTimer, QClipboard (several types of one content at once, the files a file
//     manager copied, its changes told as events), QCursor, the primary screen, /proc/meminfo;
//   - events: turned into PlatformEvent values and handed to the sink given at construction
//     (none for a window that is gone);
//   - the relief window (QtReliefWindow.h): an OpenGL view of a model beside its fields;
//   - pictures (QtPictures), form dialogs with QColorDialog for colours, and the settings in
//     QSettings (QtPreferences.cpp).
// Not implemented: per-monitor HiDPI scaling of the back buffers (one device pixel a pixel).
#pragma once

#include <QImage>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>

#include "platform/Platform.h"
#include "platform/qt/QtPictures.h"
#include "platform/qt/QtReliefWindow.h"

class QMainWindow;
class QMenu;
class QMenuBar;
class QAction;
class QTimer;
class ClientArea;
class PictureButton;

class QtPlatform : public Platform {
public:
    explicit QtPlatform(EventSink& sink);
    ~QtPlatform() override;

    // Lets the headless and test code pretend to another screen size (0 × 0: the real one).
    void SetScreenSizeOverride(IntSize size) { screenOverride_ = size; }

    // Access for the smoke tests.
    QWidget* TopLevel(int id) const;
    QWidget* Client(int id) const;
    QAction* Action(int item) const;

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
    void BringToFront(int id) override;
    void SetCursor(int id, CursorId cursor) override;
    void SetWindowFont(int id, WindowFont font) override;
    MousePoint MousePosition(int id) override;
    int MouseButtons() override;
    MenuId CreateMenuBar() override;
    MenuId CreatePopupMenu() override;
    void AppendMenuItem(MenuId menu, int item, const std::string& text) override;
    void AppendMenuSeparator(MenuId menu) override;
    void AppendSubmenu(MenuId menu, MenuId submenu, const std::string& text) override;
    void AttachMenuBar(int window, MenuId bar) override;
    void CheckMenuItem(int item, bool checked) override;
    void CheckMenuPosition(MenuId menu, int position, bool checked) override;
    void ModifyMenuItem(int item, bool checked, const std::string& text) override;
    void SetMenuShortcut(int item, const std::string& keys) override;
    void EnableMenuItem(int item, bool enabled) override;
    void ClearMenu(MenuId menu) override;
    MessageAnswer MessageBox(const std::string& text, const std::string& caption,
                             MessageButtons buttons) override;
    std::string OpenFileDialog(int owner, const std::string& title, const FileFilters& filters,
                               bool mustExist, const std::string& folder) override;
    std::string SaveFileDialog(int owner, const std::string& title, const FileFilters& filters,
                               const std::string& folder) override;
    std::string SaveFileDialogWithType(int owner, const std::string& title,
                                       const FileFilters& filters, const std::string& folder,
                                       const std::string& name, int& chosenFilter) override;
    bool FormDialog(int owner, const std::string& title, std::vector<FormField>& fields) override;
    ColourAnswer ColourDialog(int owner, const std::string& title, Colour& colour,
                              const std::string& defaultText) override;
    PatternAnswer PatternDialog(int owner, const std::string& title, std::vector<PatternPage>& pages,
                       int& page, const PatternPreview& preview) override;
    void OpenReliefWindow(const std::string& title, const std::vector<FormField>& fields,
                          ReliefWindowHooks hooks) override;
    bool ReliefWindowOpen() override;
    void CloseReliefWindow() override;
    void ShowReliefModel(const SolidModel* model) override;
    void SetReliefStatus(const std::string& text) override;
    // The relief window, for the tests (null while closed).
    ReliefWindow* Relief() const { return relief_; }
    void FillRect(int id, int x1, int y1, int x2, int y2, Colour colour) override;
    void DrawRectOutline(int id, int x1, int y1, int x2, int y2, Colour colour) override;
    void DrawLine(int id, int x1, int y1, int x2, int y2, Colour colour) override;
    void SetPixel(int id, int x, int y, Colour colour) override;
    void DrawText(int id, double x, double y, const std::string& text, Colour colour,
                  bool opaque, Colour background) override;
    int TextWidth(int id, const std::string& text) override;
    int TextHeight(int id, const std::string& text) override;
    void DrawPicture(int id, PictureId picture, int x, int y) override;
    void DrawPictureStretched(int id, PictureId picture, int x, int y, int width,
                              int height) override;
    void PresentBitmap(int id, const uint8_t* pixels, int width, int height, int x,
                       int y) override;
    void Refresh(int id) override;
    PictureId CreatePicture(const uint8_t* pixels, int width, int height) override;
    IntSize PictureSize(PictureId picture) override;
    PictureFile ReadPictureFile(const std::string& path, int64_t largestPixels) override;
    CursorId CreateCursor(const uint8_t* pixels, int width, int height, int hotX,
                          int hotY) override;
    void CreatePictureButton(int window, ButtonId button, int x, int y, int width, int height,
                             const std::string& text) override;
    void SetButtonPicture(ButtonId button, PictureId picture) override;
    void SetButtonVisible(ButtonId button, bool visible) override;
    void StartTimer(int window, TimerId timer, int intervalMs) override;
    bool SetClipboardItems(const std::vector<ClipboardItem>& items,
                           std::vector<ClipboardLaterItem> later) override;
    bool ClipboardBytes(const std::string& type, std::vector<uint8_t>& bytes) override;
    std::vector<std::string> ClipboardFiles() override;
    bool ClipboardOffers(const std::string& type, const std::string& extension) override;
    bool CopyBitmapToClipboard(int window, const uint8_t* pixels, int width,
                               int height) override;
    double SecondsSinceMidnight() override;
    double MonotonicSeconds() override;
    std::string DateText() override;
    std::string TimeText() override;
    std::string ProgramFolder() override;
    std::string UserDataFolder() override;
    IntSize ScreenSize() override;
    uint64_t FreeMemoryBytes() override;
    uint64_t PhysicalMemoryBytes() override;
    PictureService& Pictures() override { return pictureService_; }
    std::vector<std::string> ReadStringList(const std::string& key) override;
    void WriteStringList(const std::string& key, const std::vector<std::string>& values) override;
    void RunEventLoop() override;

    // Called by the widgets.
    void Deliver(const PlatformEvent& event) { sink_.Handle(event); }
    void NoteMouse(int id, double x, double y);
    void WindowClosed(int id);

private:
    struct Window;
    Window* Get(int id) const;
    QImage* Buffer(int id) const;
    void Changed(int id);

    std::unique_ptr<Window> windows_[6];   // by WindowId; freed with the platform
    QMainWindow* main_ = nullptr;
    std::map<MenuId, QMenu*> menus_;
    std::map<MenuId, QPointer<QMenuBar>> bars_;
    std::map<int, QAction*> actions_;
    std::map<PictureId, QImage> pictures_;
    std::map<CursorId, QCursor*> cursors_;
    std::map<int, QTimer*> timers_;
    PictureButton* buttons_[4] = {};
    MenuId nextMenu_ = 1;
    PictureId nextPicture_ = 1;
    CursorId nextCursor_ = 1;
    IntSize screenOverride_{};
    QtPictures pictureService_;
    QPointer<ReliefWindow> relief_;            // "Rendu > Relief...", while open
    EventSink& sink_;
    QMetaObject::Connection clipboardWatch_;   // the clipboard's changes, told as events
};
