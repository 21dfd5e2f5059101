// Platform.h: everything the editor asks of the desktop.
//
// The editor's own code is plain procedural C++: tables, settings and working lists, and the
// procedures that work on them. Windows, menus, message boxes, dialogs, text, pictures, timers,
// the clipboard, the clock and the event loop are reached only through the `Platform` below.
// Two backends implement it: qt/QtPlatform (the real program) and tests/support/FakePlatform
// (records every call, answers from a script, keeps back buffers in memory).
//
// Events come back the other way as plain values (`PlatformEvent`) handed to the `EventSink`
// the platform is given when it starts: the shell's routing table (shell/Events.h), which calls
// the handler of each event by its name (`Win_1_MouseDown`, `ParamOutilsTimer_Timer`,
// `cmdAgrandir_MouseUp` ...). Each event is handled to its end before the next is taken.
//
// Conventions
//   - Windows are numbered 1..5 (`Win_1` ... `Win_5`, named by `WindowId`); coordinates are
//     client pixels, x to the right, y downwards.
//   - A `Colour` is the usual desktop colour value: red in the low byte, green in the second and
//     blue in the third (see `Rgb`).
//   - Bitmaps handed over as pixel arrays are 32-bit, bottom-up (the first row in memory is the
//     bottom row), each pixel the bytes blue, green, red and an unused fourth byte.
//   - Texts are UTF-8. Message texts keep the editor's "\r\n" line breaks; backends show them as
//     line breaks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Pictures.h"

// ---------------------------------------------------------------------------------------------
// Plain values
// ---------------------------------------------------------------------------------------------

using Colour = uint32_t;     // red in the low byte, green in the second, blue in the third
using PictureId = int32_t;   // a loaded picture; 0 = none
using CursorId = int32_t;    // a created cursor; 0 = the system arrow
using MenuId = int32_t;      // a menu bar or popup menu; 0 = none

constexpr Colour Rgb(int r, int g, int b) {
    return uint32_t(r & 255) | (uint32_t(g & 255) << 8) | (uint32_t(b & 255) << 16);
}
constexpr int ColourRed(Colour c) { return int(c & 255); }
constexpr int ColourGreen(Colour c) { return int((c >> 8) & 255); }
constexpr int ColourBlue(Colour c) { return int((c >> 16) & 255); }

struct IntSize {
    int32_t width = 0;
    int32_t height = 0;
};

struct IntRect {            // outer rectangle of a window, frame and caption included
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct MousePoint {         // mouse position in a window's client area (fractional on HiDPI)
    double x = 0;
    double y = 0;
};

// The five windows, by the number the platform knows them by.
enum WindowId : int {
    kMainWindow = 1,      // Win_1: the drawing
    kToolboxWindow = 2,   // Win_2: "Outils"
    kPanelWindow = 3,     // Win_3: the tool parameters
    kInfoWindow = 4,      // Win_4: "Infos"
    kRenderWindow = 5,    // Win_5: the knotwork picture
};

// Answers of message boxes.
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

// One field of a form dialog (`FormDialog`): a number, a colour or a check box, with its label.
enum class FormFieldKind { Number, Colour, Check, Choice, Slider };
struct FormField {
    FormFieldKind kind = FormFieldKind::Number;
    std::string label;
    double number = 0;          // Number: the value, from `minimum` to `maximum` by `step`
    double minimum = 0;
    double maximum = 100;
    double step = 1;
    int decimals = 0;
    std::string minimumText;    // Number: shown instead of the minimum when not empty
    Colour colour = 0;          // Colour: chosen with the platform's colour dialog
    bool checked = false;       // Check
    std::vector<std::string> choices;   // Choice: the texts offered; `number` holds the index
                                        // Slider: whole numbers from `minimum` to `maximum`
};

// A picture file read for the desktop to show (ReadPictureFile).
enum class PictureFileOutcome {
    Read,         // `pixels` holds it
    Unreadable,   // missing, not a picture, or damaged
    TooLarge,     // larger than asked, in a format that cannot be read at a smaller size
};
struct PictureFile {
    PictureFileOutcome outcome = PictureFileOutcome::Unreadable;
    int32_t width = 0, height = 0;           // pixels read
    int32_t fileWidth = 0, fileHeight = 0;   // the picture's size as its file gives it
    std::vector<uint8_t> pixels;             // 4 × width × height: blue, green, red, opacity
                                             // (not premultiplied), the top row first
};

// One page of the pattern dialog (`PatternDialog`): its name in the list and its fields.
struct PatternPage {
    std::string title;
    std::vector<FormField> fields;
};
// How the pattern dialog was left: "Annuler" (or closed), "Nouveau dessin", "Insérer".
enum class PatternAnswer { Cancel, NewDrawing, Insert };
// The preview of page `page` with these values: fills `picture` for a picture of
// width × height pixels and returns "", or returns the refusal to show instead.
using PatternPreview = std::function<std::string(int page, const std::vector<FormField>& fields,
                                                 int width, int height, RibbonPicture& picture)>;

// What the relief window (`OpenReliefWindow`) asks of the editor, on the interface thread,
// each call handled to its end: the fields after the user changed one, the button
// "Enregistrer le modèle...", a tick ten times a second while the window is open, and its
// closing by the user.
struct ReliefWindowHooks {
    std::function<void(const std::vector<FormField>& fields)> changed;
    std::function<void()> save;
    std::function<void()> tick;
    std::function<void()> closed;
};

// How the colour dialog was left: a colour chosen, the default asked for, or cancelled.
enum class ColourAnswer { Cancel, Chosen, Default };

// Fonts a window can draw its text with.
enum class WindowFont { Default, FixedPitch8 };

// Mouse buttons of press and release events; held buttons of a move are a bit set of them.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kMiddleButton = 4;
// Shift-state bits of mouse and key events.
constexpr int kShiftBit = 1;
constexpr int kCtrlBit = 2;
constexpr int kAltBit = 4;

// Key codes of key-down events (the classic virtual-key numbers).
constexpr int kKeyBackspace = 8;
constexpr int kKeyTab = 9;
constexpr int kKeyReturn = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeyHome = 36;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
constexpr int kKeyDelete = 46;
// Letters and digits use their upper-case ASCII codes ('Z' = 90).

// Timers and picture buttons that exist in the editor.
enum class TimerId { ParamOutilsTimer = 1, FenetreRenduTimer = 2, RecoveryTimer = 3 };
enum class ButtonId { cmdCopierRendu = 1, cmdAgrandir = 2, cmdRetrecir = 3 };

// ---------------------------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------------------------

enum class EventKind {
    Load,         // a window has been created
    MouseDown,    // button = the button pressed
    MouseMove,    // button = the buttons held
    MouseUp,      // button = the button released
    KeyDown,      // key = key code, shift = shift state
    KeyPress,     // key = character code
    MenuItem,     // item = menu item number (main window only)
    Resize,
    LostFocus,
    Close,        // cancel: set it to keep the window
    Timer,        // timer
    ClipboardChange,   // the clipboard's content changed (ours or another program's)
    ButtonDown,   // picture button events: control, button, x, y in the button
    ButtonMove,
    ButtonUp,
};

struct PlatformEvent {
    EventKind kind = EventKind::Load;
    int window = 0;               // 1..5
    ButtonId control = ButtonId::cmdCopierRendu;  // picture-button events only
    TimerId timer = TimerId::ParamOutilsTimer;    // timer events only
    int button = 0;
    int shift = 0;
    double x = 0;
    double y = 0;
    int key = 0;
    int item = 0;
    bool* cancel = nullptr;       // close events: set *cancel = true to keep the window
};

// One form of what the clipboard holds: a MIME type and its bytes.
struct ClipboardItem {
    std::string type;              // "application/x-tressalor", "image/svg+xml", "image/png"
    std::vector<uint8_t> bytes;
};

// A form made only when a program asks the clipboard for it: the pictures of a copy, which
// take longer to make than the copy itself. `make` fills the bytes, false when it cannot.
struct ClipboardLaterItem {
    std::string type;
    std::function<bool(std::vector<uint8_t>& bytes)> make;
};

// What receives the platform's events, one at a time: given to the platform when it starts.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void Handle(const PlatformEvent& event) = 0;
};

// ---------------------------------------------------------------------------------------------
// The platform
// ---------------------------------------------------------------------------------------------

class Platform {
public:
    virtual ~Platform() = default;

    // --- Windows ----------------------------------------------------------------------------
    // Creates window `id` (1..5), hidden, owned by `owner` (0: none; owned windows stay above
    // their owner and close with it). `background` fills the client area.
    virtual void CreateWindow(int id, int owner, const std::string& caption, Colour background) = 0;
    // Destroys a window; the event loop ends when none is left.
    virtual void CloseWindow(int id) = 0;
    virtual bool WindowExists(int id) = 0;
    virtual void SetCaption(int id, const std::string& caption) = 0;
    virtual std::string Caption(int id) = 0;   // empty for a window that does not exist
    virtual void SetVisible(int id, bool visible) = 0;
    virtual bool IsVisible(int id) = 0;
    virtual void SetBackground(int id, Colour background) = 0;
    virtual Colour Background(int id) = 0;
    virtual void SetClientSize(int id, int width, int height) = 0;
    virtual IntSize ClientSize(int id) = 0;
    virtual IntRect OuterRect(int id) = 0;
    virtual void MoveWindow(int id, int left, int top) = 0;
    virtual void BringToFront(int id) = 0;
    virtual void SetCursor(int id, CursorId cursor) = 0;
    virtual void SetWindowFont(int id, WindowFont font) = 0;

    // --- Mouse state ------------------------------------------------------------------------
    // Last known mouse position in the window's client area.
    virtual MousePoint MousePosition(int id) = 0;
    // Buttons held now: bit set of kLeftButton, kRightButton, kMiddleButton.
    virtual int MouseButtons() = 0;

    // --- Menus ------------------------------------------------------------------------------
    virtual MenuId CreateMenuBar() = 0;
    virtual MenuId CreatePopupMenu() = 0;
    virtual void AppendMenuItem(MenuId menu, int item, const std::string& text) = 0;
    virtual void AppendMenuSeparator(MenuId menu) = 0;
    virtual void AppendSubmenu(MenuId menu, MenuId submenu, const std::string& text) = 0;
    virtual void AttachMenuBar(int window, MenuId bar) = 0;
    // Check mark of an item by its number, and of any entry (submenus included) by position.
    virtual void CheckMenuItem(int item, bool checked) = 0;
    virtual void CheckMenuPosition(MenuId menu, int position, bool checked) = 0;
    // Replaces an item's text and check mark.
    virtual void ModifyMenuItem(int item, bool checked, const std::string& text) = 0;
    // The keys that choose an item from the main window, shown beside its text, in the
    // portable form "Ctrl+Shift+S" ("" removes them).
    virtual void SetMenuShortcut(int item, const std::string& keys) = 0;
    // A disabled item is shown greyed and cannot be chosen.
    virtual void EnableMenuItem(int item, bool enabled) = 0;
    // Removes every entry of a popup menu; their item numbers may be appended again.
    virtual void ClearMenu(MenuId menu) = 0;

    // --- Message boxes and dialogs ------------------------------------------------------------
    virtual MessageAnswer MessageBox(const std::string& text, const std::string& caption,
                                     MessageButtons buttons) = 0;
    // Filters: (description, pattern) pairs, the first selected. Return "" when cancelled.
    // `folder`: where the dialog opens (the current folder when empty).
    using FileFilters = std::vector<std::pair<std::string, std::string>>;
    virtual std::string OpenFileDialog(int owner, const std::string& title,
                                       const FileFilters& filters, bool mustExist,
                                       const std::string& folder) = 0;
    virtual std::string SaveFileDialog(int owner, const std::string& title,
                                       const FileFilters& filters, const std::string& folder) = 0;
    // The same, proposing `name` (a file name without its folder; "" proposes none) and
    // telling which filter was in force when the user chose: its index in `filters` in
    // `chosenFilter` (0 when cancelled).
    virtual std::string SaveFileDialogWithType(int owner, const std::string& title,
                                               const FileFilters& filters,
                                               const std::string& folder, const std::string& name,
                                               int& chosenFilter) = 0;
    // A dialog of labelled fields with OK and Cancel; on OK the fields hold what the user set
    // and the answer is true.
    virtual bool FormDialog(int owner, const std::string& title, std::vector<FormField>& fields) = 0;
    // The platform's colour dialog, starting at `colour`, with a button `defaultText` besides
    // OK and Cancel: on Chosen, `colour` holds the colour chosen.
    virtual ColourAnswer ColourDialog(int owner, const std::string& title, Colour& colour,
                                      const std::string& defaultText) = 0;
    // The dialog of ready-made patterns: the list of pages, the chosen page's fields and its
    // preview, redrawn at every change, with "Nouveau dessin", "Insérer" and "Annuler". On
    // either of the first two, `page` is the chosen page and the pages hold what was set.
    virtual PatternAnswer PatternDialog(int owner, const std::string& title,
                                        std::vector<PatternPage>& pages, int& page,
                                        const PatternPreview& preview) = 0;

    // --- The relief window ------------------------------------------------------------------
    // A window of its own, beside the main window: a 3D view of a model (turned by dragging
    // it, zoomed by the wheel, lit so that what lies higher reads at once), the parameters'
    // fields beside it (numbers, and choices as lists), a line of status and "Enregistrer le modèle...". Opening it again
    // brings it to the front with these fields and hooks.
    virtual void OpenReliefWindow(const std::string& title, const std::vector<FormField>& fields,
                                  ReliefWindowHooks hooks) = 0;
    virtual bool ReliefWindowOpen() = 0;
    // Closes it without calling `closed`.
    virtual void CloseReliefWindow() = 0;
    // The model the view shows (copied: the caller keeps its own), or none.
    virtual void ShowReliefModel(const SolidModel* model) = 0;
    virtual void SetReliefStatus(const std::string& text) = 0;

    // --- Drawing on a window's back buffer --------------------------------------------------
    // Every window keeps a picture of its client area that these operations change and that
    // the screen shows; the picture survives until it is drawn over.
    virtual void FillRect(int id, int x1, int y1, int x2, int y2, Colour colour) = 0;  // inclusive
    virtual void DrawRectOutline(int id, int x1, int y1, int x2, int y2, Colour colour) = 0;
    virtual void DrawLine(int id, int x1, int y1, int x2, int y2, Colour colour) = 0;  // both ends
    virtual void SetPixel(int id, int x, int y, Colour colour) = 0;
    virtual void DrawText(int id, double x, double y, const std::string& text, Colour colour,
                          bool opaque, Colour background) = 0;
    virtual int TextWidth(int id, const std::string& text) = 0;
    virtual int TextHeight(int id, const std::string& text) = 0;
    virtual void DrawPicture(int id, PictureId picture, int x, int y) = 0;
    virtual void DrawPictureStretched(int id, PictureId picture, int x, int y, int width,
                                      int height) = 0;
    // Copies a 32-bit bottom-up bitmap into the window's picture at (x, y).
    virtual void PresentBitmap(int id, const uint8_t* pixels, int width, int height, int x,
                               int y) = 0;
    // Brings the window's picture up to date on the screen.
    virtual void Refresh(int id) = 0;

    // --- Pictures and cursors ---------------------------------------------------------------
    // From a 32-bit bottom-up pixel array (4 bytes a pixel). Returns 0 when it cannot be made.
    virtual PictureId CreatePicture(const uint8_t* pixels, int width, int height) = 0;
    virtual IntSize PictureSize(PictureId picture) = 0;
    // Reads a picture file (PNG, JPEG, BMP, SVG, whatever the desktop's readers know) of at
    // most `largestPixels` pixels. A larger one is read scaled down to fit when its format
    // can do it without decoding the whole picture first (JPEG, SVG), else refused; its size
    // is read from the file's header before anything is decoded.
    virtual PictureFile ReadPictureFile(const std::string& path, int64_t largestPixels) = 0;
    // From a 32-bit bottom-up pixel array whose fourth byte is the opacity.
    virtual CursorId CreateCursor(const uint8_t* pixels, int width, int height, int hotX,
                                  int hotY) = 0;

    // --- Render window's picture buttons -----------------------------------------------------
    virtual void CreatePictureButton(int window, ButtonId button, int x, int y, int width,
                                     int height, const std::string& text) = 0;
    virtual void SetButtonPicture(ButtonId button, PictureId picture) = 0;
    virtual void SetButtonVisible(ButtonId button, bool visible) = 0;

    // --- Timers, clipboard, clock, system ---------------------------------------------------
    virtual void StartTimer(int window, TimerId timer, int intervalMs) = 0;
    // Puts a copy of a 32-bit bottom-up bitmap on the clipboard; false when that failed.
    virtual bool CopyBitmapToClipboard(int window, const uint8_t* pixels, int width,
                                       int height) = 0;
    // Puts these forms of one content on the clipboard together, in place of what it held,
    // the later ones made when first asked for (on the interface thread, between events);
    // false when that failed. Another program then finds each of them by its type.
    virtual bool SetClipboardItems(const std::vector<ClipboardItem>& items,
                                   std::vector<ClipboardLaterItem> later) = 0;
    // The clipboard's bytes of that type; false when it holds none.
    virtual bool ClipboardBytes(const std::string& type, std::vector<uint8_t>& bytes) = 0;
    // The local files the clipboard names (files copied in a file manager), in their order.
    virtual std::vector<std::string> ClipboardFiles() = 0;
    // Whether the clipboard holds that type, or names a local file whose name ends with
    // `extension` (letters in either case), without reading either.
    virtual bool ClipboardOffers(const std::string& type, const std::string& extension) = 0;
    virtual double SecondsSinceMidnight() = 0;      // with its fractional part
    virtual double MonotonicSeconds() = 0;          // for intervals
    virtual std::string DateText() = 0;             // the short date, e.g. 15/12/2026
    virtual std::string TimeText() = 0;             // the time, e.g. 02:48:18
    virtual std::string ProgramFolder() = 0;        // without a trailing "/"
    virtual std::string UserDataFolder() = 0;       // where the user's files may be written
    virtual IntSize ScreenSize() = 0;
    virtual uint64_t FreeMemoryBytes() = 0;
    virtual uint64_t PhysicalMemoryBytes() = 0;

    // --- Pictures and preferences -----------------------------------------------------------
    // Paints, writes and prints pictures (Pictures.h).
    virtual PictureService& Pictures() = 0;
    // Lists of texts kept between runs under a key (the recent files, the knot view, the
    // ribbon style), in the user's own settings and never in a drawing file. An unknown key
    // reads as an empty list.
    virtual std::vector<std::string> ReadStringList(const std::string& key) = 0;
    virtual void WriteStringList(const std::string& key, const std::vector<std::string>& values) = 0;
    // One text under a key: "" for a key never written.
    std::string ReadSetting(const std::string& key) {
        const std::vector<std::string> values = ReadStringList(key);
        return values.empty() ? std::string() : values.front();
    }
    void WriteSetting(const std::string& key, const std::string& value) {
        WriteStringList(key, {value});
    }

    // --- Event loop -------------------------------------------------------------------------
    // Waits for events and hands each to the sink until no window is left.
    virtual void RunEventLoop() = 0;
};

// The platform in use: set once by main() or by a test fixture.
Platform& Plat();
void SetPlatform(Platform* platform);
