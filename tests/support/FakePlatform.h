// FakePlatform.h: the platform of the tests.
//
// Implements every operation of Platform.h without a display:
//   - windows are records (caption, visibility, sizes, cursor, font, lock) with a back buffer
//     of 32-bit pixels (0x00RRGGBB, top-down) that the drawing operations really change;
//   - menus keep their items, texts, check marks, shortcuts and enabled states, by item
//     number and by position;
//   - preferences are kept in memory (`preferences`), so every fake starts without any;
//   - message boxes and dialogs are logged and answered from scripts;
//   - text is measured with a fixed metric: Default font 7 × 16 per character, FixedPitch8
//     6 × 12 (characters are UTF-8 code points);
//   - the clock, the screen, the memory figures and the folders are plain fields to set; the
//     monotonic clock stands still unless `tick` makes it move at every reading;
//   - events go to the sink the fake is started with (the editor's routing table unless a test
//     gives another) when a test delivers them (Deliver, TickTimer);
//   - the render job is stepped by its timer: FinishRenderJob waits for the job and ticks the
//     render window's timer until none runs, as the event loop would;
//   - pictures go to a FakePictures, preferences to a map.
// Not implemented: real event waiting (RunEventLoop returns at once).
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "support/FakePictures.h"

class FakePlatform : public Platform {
public:
    struct Window {
        bool exists = false;
        int owner = 0;
        std::string caption;
        std::vector<std::string> captions;   // every caption set, in order
        bool visible = false;
        Colour background = 0;
        int clientWidth = 0, clientHeight = 0;
        int left = 0, top = 0;
        CursorId cursor = 0;
        WindowFont font = WindowFont::Default;
        bool hasMenu = false;
        std::vector<uint32_t> pixels;   // 0x00RRGGBB, top-down, clientWidth × clientHeight
        int refreshes = 0;
        int presents = 0;
    };
    struct MenuEntry {
        bool separator = false;
        int item = 0;            // 0 for separators and submenus
        MenuId submenu = 0;
        std::string text;
        bool checked = false;
        std::string shortcut;    // portable form, "Ctrl+S"
        bool enabled = true;
    };
    struct Message {
        std::string text, caption;
        MessageButtons buttons;
    };
    struct TextDraw {
        int window;
        double x, y;
        std::string text;
        Colour colour;
        bool opaque;
        Colour background;
    };
    struct PictureDraw {
        int window;
        PictureId picture;
        int x, y, width, height;
    };
    struct Picture {
        int width = 0, height = 0;
        std::vector<uint8_t> pixels;   // as given: bottom-up BGRA
    };
    struct Cursor {
        int width, height, hotX, hotY;
    };
    struct Button {
        bool exists = false;
        int window = 0;
        int x = 0, y = 0, width = 0, height = 0;
        std::string text;
        PictureId picture = 0;
        bool visible = true;
    };

    explicit FakePlatform(EventSink* eventSink = nullptr);   // null: the editor's own
    ~FakePlatform() override;

    // --- What the tests read and set -------------------------------------------------------
    Window windows[6];
    std::map<MenuId, std::vector<MenuEntry>> menus;
    std::map<int, MenuId> menuBars;                 // window → bar
    std::map<std::string, std::vector<std::string>> preferences;   // key → list of texts
    std::vector<Message> messages;
    std::deque<MessageAnswer> messageAnswers;       // scripted answers, oldest first
    std::vector<std::string> dialogTitles;
    std::vector<std::string> dialogFolders;   // the folder each file dialog opened in
    std::vector<std::string> dialogNames;     // the name each save dialog proposed ("": none)
    std::deque<std::string> dialogAnswers;          // scripted file names ("" = cancel)
    std::deque<int> dialogFilterAnswers;            // filters chosen in SaveFileDialogWithType
                                                    // (0 when none is scripted)
    // Form dialogs: what each showed, and the scripted answers, oldest first: the fields as
    // the user leaves them, or an empty list for Cancel (no answer scripted: Cancel).
    std::vector<std::string> formTitles;
    std::vector<std::vector<FormField>> formsShown;
    std::deque<std::vector<FormField>> formAnswers;
    // The colour dialog's answers in turn (none left: Cancel), and the colours it was opened on.
    std::deque<std::pair<ColourAnswer, Colour>> colourAnswers;
    std::vector<Colour> coloursShown;
    // The pattern dialog: each answer a page and its fields ("Nouveau dessin" after the preview
    // of those values), none left: "Annuler". What the last dialog offered and previewed.
    std::deque<std::pair<int, std::vector<FormField>>> patternAnswers;
    bool patternInsert = false;            // the answers are "Insérer", not "Nouveau dessin"
    std::vector<PatternPage> patternPagesShown;
    // The relief window: open or not, its fields and hooks as last given, what it shows.
    bool reliefOpen = false;
    std::vector<FormField> reliefFields;
    ReliefWindowHooks reliefHooks;
    size_t reliefShownSolids = 0;          // solids of the model shown; 0: none
    size_t reliefShownTriangles = 0;
    int reliefModelsShown = 0;             // ShowReliefModel calls with a model
    std::string reliefStatus;
    int patternPageShown = -1;   // the page the dialog opened on
    std::string patternPreviewRefusal;
    size_t patternPreviewPaths = 0;
    FakePictures pictureService;           // what Pictures() answers
    std::vector<TextDraw> texts;
    std::vector<PictureDraw> pictureDraws;
    std::map<PictureId, Picture> pictures;
    // Picture files by path (ReadPictureFile): any other path reads as unreadable; and the
    // largest size each read asked for.
    std::map<std::string, PictureFile> pictureFiles;
    std::vector<int64_t> pictureFileLimits;
    std::map<CursorId, Cursor> cursors;
    Button buttons[4];
    std::map<TimerId, int> timers;                  // timer → interval
    bool clipboardWorks = true;
    std::vector<uint8_t> clipboard;                 // last bitmap copied (bottom-up BGRA)
    // The clipboard's forms (SetClipboardItems), and the files a file manager would have put
    // there; setting the forms empties the files, as a new content replaces the old.
    std::vector<ClipboardItem> clipboardItems;
    std::vector<ClipboardLaterItem> clipboardLater;   // made when ClipboardBytes asks
    std::vector<std::string> clipboardFiles;
    int clipboardSets = 0;                          // SetClipboardItems calls that worked
    int clipboardWidth = 0, clipboardHeight = 0;
    double secondsSinceMidnight = 10 * 3600 + 0.53;
    double monotonicSeconds = 1000.0;
    double tick = 0;   // seconds the clock moves at every reading; 0: it stands still
    std::string dateText = "15/12/2026";
    std::string timeText = "10:00:00";
    std::string programFolder = ".";
    std::string userDataFolder = ".";
    IntSize screen{1920, 1080};
    uint64_t freeMemory = 4000000000ull;
    uint64_t physicalMemory = 8000000000ull;
    MousePoint mouse[6];
    int mouseButtons = 0;
    EventSink* sink;   // what receives the events delivered below

    // --- Events --------------------------------------------------------------------------------
    // Hands an event to the sink (a mouse event first sets the window's mouse position).
    void Deliver(const PlatformEvent& event);
    // A tick of a started timer.
    void TickTimer(TimerId timer);
    // Waits for the render job and ticks the render window's timer until no job runs, at most
    // `seconds`; false when one still runs then.
    bool FinishRenderJob(double seconds = 60);

    // Menu queries.
    const MenuEntry* FindItem(int item) const;
    std::string ItemText(int item) const;
    bool ItemChecked(int item) const;
    bool PositionChecked(MenuId menu, int position) const;
    // The texts of a menu's entries in their order, "-" for a separator.
    std::vector<std::string> Entries(MenuId menu) const;
    // Pixel of a window's back buffer as (r, g, b) in 0x00RRGGBB; 0 outside.
    uint32_t PixelAt(int window, int x, int y) const;
    // The answer a box gets when no answer is scripted: Ok, No, Cancel by kind.
    static MessageAnswer DefaultAnswer(MessageButtons buttons);

    // --- Platform ----------------------------------------------------------------------------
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
    void OpenReliefWindow(const std::string&, const std::vector<FormField>& fields,
                          ReliefWindowHooks hooks) override {
        reliefOpen = true;
        reliefFields = fields;
        reliefHooks = std::move(hooks);
    }
    bool ReliefWindowOpen() override { return reliefOpen; }
    void CloseReliefWindow() override { reliefOpen = false; }
    void ShowReliefModel(const SolidModel* model) override {
        reliefShownSolids = model ? model->solids.size() : 0;
        reliefShownTriangles = model ? model->TriangleCount() : 0;
        if (model) ++reliefModelsShown;
    }
    void SetReliefStatus(const std::string& text) override { reliefStatus = text; }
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
    bool CopyBitmapToClipboard(int window, const uint8_t* pixels, int width,
                               int height) override;
    bool SetClipboardItems(const std::vector<ClipboardItem>& items,
                           std::vector<ClipboardLaterItem> later) override;
    bool ClipboardBytes(const std::string& type, std::vector<uint8_t>& bytes) override;
    std::vector<std::string> ClipboardFiles() override { return clipboardFiles; }
    bool ClipboardOffers(const std::string& type, const std::string& extension) override;
    // The types the clipboard offers, those made later last.
    std::vector<std::string> ClipboardTypes() const;
    double SecondsSinceMidnight() override { return secondsSinceMidnight; }
    double MonotonicSeconds() override { return monotonicSeconds += tick; }
    std::string DateText() override { return dateText; }
    std::string TimeText() override { return timeText; }
    std::string ProgramFolder() override { return programFolder; }
    std::string UserDataFolder() override { return userDataFolder; }
    IntSize ScreenSize() override { return screen; }
    uint64_t FreeMemoryBytes() override { return freeMemory; }
    uint64_t PhysicalMemoryBytes() override { return physicalMemory; }
    PictureService& Pictures() override { return pictureService; }
    std::vector<std::string> ReadStringList(const std::string& key) override;
    void WriteStringList(const std::string& key, const std::vector<std::string>& values) override;
    void RunEventLoop() override;

private:
    Window* Get(int id);
    void Put(int id, int x, int y, Colour colour);
    MenuId nextMenu_ = 1;
    PictureId nextPicture_ = 1;
    CursorId nextCursor_ = 1;
};
