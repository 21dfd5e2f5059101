/*
 * Keeps windows, menus, dialogs, pictures and the clipboard as plain data in memory, so that
 * editor code runs without a screen. Drawing calls end in Put, which writes clipped pixels into a
 * window's own buffer for PixelAt to read back. Dialogs log what they were shown, then take the
 * next answer from a queue filled by the test, or a cautious default when it is empty. Input goes
 * the other way: Deliver hands an event to the sink, and TickTimer and FinishRenderJob build on
 * it, so timers move only when a test says so.
 */
#include "support/FakePlatform.h"

#include <cctype>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "render/Render.h"
#include "shell/Events.h"

namespace {

constexpr int kFrameWidth = 8;       // outer = client + 2 × frame (+ caption, + menu)
constexpr int kCaptionHeight = 23;
constexpr int kMenuHeight = 20;

uint32_t ToPixel(Colour c) {        // 0x00RRGGBB
    return (uint32_t(ColourRed(c)) << 16) | (uint32_t(ColourGreen(c)) << 8) | ColourBlue(c);
}

// Counts UTF-8 characters by leaving out continuation bytes (10xxxxxx), so "é", two bytes long,
// counts as one.
int CodePoints(const std::string& text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

// Without a sink of the test's own, events go to the editor. Slot 0 of the mouse array stays
// unused, as window ids run from 1 to 5.
FakePlatform::FakePlatform(EventSink* eventSink) : sink(eventSink ? eventSink : &EditorEvents()) {
    for (int i = 0; i < 6; ++i) mouse[i] = MousePoint{};
}

FakePlatform::~FakePlatform() {
    // A render job may be painting ribbons with this platform's picture service: it stops
    // before the service goes (without a word to the platform, which may be gone already).
    Render.job.reset();
}

// Null stands for an id out of range as well as for a window that was closed or not yet created;
// callers then do nothing or return an empty value.
FakePlatform::Window* FakePlatform::Get(int id) {
    if (id < 1 || id > 5 || !windows[id].exists) return nullptr;
    return &windows[id];
}

// Drops points outside the client area, so shapes may run over the edges without checks of their
// own.
void FakePlatform::Put(int id, int x, int y, Colour colour) {
    Window* w = Get(id);
    if (!w || x < 0 || y < 0 || x >= w->clientWidth || y >= w->clientHeight) return;
    w->pixels[size_t(y) * w->clientWidth + x] = ToPixel(colour);
}

// Separators and submenu entries are passed over, because only plain items are known by their item
// number.
const FakePlatform::MenuEntry* FakePlatform::FindItem(int item) const {
    for (const auto& [id, entries] : menus)
        for (const auto& e : entries)
            if (!e.separator && e.submenu == 0 && e.item == item) return &e;
    return nullptr;
}

std::string FakePlatform::ItemText(int item) const {
    const MenuEntry* e = FindItem(item);
    return e ? e->text : std::string();
}

bool FakePlatform::ItemChecked(int item) const {
    const MenuEntry* e = FindItem(item);
    return e && e->checked;
}

// Positions count from 0 and include separators and submenus, unlike a search by item number.
bool FakePlatform::PositionChecked(MenuId menu, int position) const {
    auto it = menus.find(menu);
    if (it == menus.end() || position < 0 || position >= int(it->second.size())) return false;
    return it->second[position].checked;
}

// Reads the window record without asking whether it exists, so the last pixels can still be
// checked after CloseWindow. A 0 may mean black or a point outside.
uint32_t FakePlatform::PixelAt(int window, int x, int y) const {
    if (window < 1 || window > 5) return 0;
    const Window& w = windows[window];
    if (x < 0 || y < 0 || x >= w.clientWidth || y >= w.clientHeight) return 0;
    return w.pixels[size_t(y) * w.clientWidth + x];
}

// Used when no answer is queued: the choice that declines, where the buttons offer one.
MessageAnswer FakePlatform::DefaultAnswer(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok: return MessageAnswer::Ok;
        case MessageButtons::YesNo: return MessageAnswer::No;
        case MessageButtons::YesNoCancel: return MessageAnswer::Cancel;
    }
    return MessageAnswer::Ok;
}

// --- Windows ------------------------------------------------------------------------------

void FakePlatform::CreateWindow(int id, int owner, const std::string& caption,
                                Colour background) {
    if (id < 1 || id > 5) return;
    // Starting from a fresh record drops the caption history, the counts and the menu flag of an
    // earlier window with the same id.
    Window w;
    w.exists = true;
    w.owner = owner;
    w.caption = caption;
    w.background = background;
    w.clientWidth = id == 1 ? 800 : 200;
    w.clientHeight = id == 1 ? 600 : 200;
    w.left = id == 1 ? 100 : 0;
    w.top = id == 1 ? 50 : 0;
    w.pixels.assign(size_t(w.clientWidth) * w.clientHeight, ToPixel(background));
    windows[id] = std::move(w);
}

// Only the flags change; pixels and caption stay in the record, and no event is sent.
void FakePlatform::CloseWindow(int id) {
    if (Window* w = Get(id)) {
        w->exists = false;
        w->visible = false;
    }
    // The calls made here are for ids 2 to 5, so they do not reach this loop again.
    if (id == 1)   // owned windows close with their owner
        for (int i = 2; i <= 5; ++i)
            if (windows[i].exists && windows[i].owner == 1) CloseWindow(i);
}

bool FakePlatform::WindowExists(int id) { return Get(id) != nullptr; }

void FakePlatform::SetCaption(int id, const std::string& caption) {
    if (Window* w = Get(id)) {
        w->caption = caption;
        // The history holds changes only; the caption given at creation is not in it.
        w->captions.push_back(caption);
    }
}

std::string FakePlatform::Caption(int id) {
    Window* w = Get(id);
    return w ? w->caption : std::string();
}

void FakePlatform::SetVisible(int id, bool visible) {
    if (Window* w = Get(id)) w->visible = visible;
}

bool FakePlatform::IsVisible(int id) {
    Window* w = Get(id);
    return w && w->visible;
}

// Does not repaint: the new colour shows only in area that a later SetClientSize adds.
void FakePlatform::SetBackground(int id, Colour background) {
    if (Window* w = Get(id)) w->background = background;
}

Colour FakePlatform::Background(int id) {
    Window* w = Get(id);
    return w ? w->background : 0;
}

void FakePlatform::SetClientSize(int id, int width, int height) {
    Window* w = Get(id);
    if (!w) return;
    width = std::max(0, width);
    height = std::max(0, height);
    // The new buffer starts as background, then the overlap with the old one is copied in, so
    // growing keeps the picture and shrinking cuts it.
    std::vector<uint32_t> pixels(size_t(width) * height, ToPixel(w->background));
    for (int y = 0; y < std::min(height, w->clientHeight); ++y)
        for (int x = 0; x < std::min(width, w->clientWidth); ++x)
            pixels[size_t(y) * width + x] = w->pixels[size_t(y) * w->clientWidth + x];
    w->pixels = std::move(pixels);
    w->clientWidth = width;
    w->clientHeight = height;
}

IntSize FakePlatform::ClientSize(int id) {
    Window* w = Get(id);
    return w ? IntSize{w->clientWidth, w->clientHeight} : IntSize{};
}

// A client area of 800 × 600 gives 816 × 631 without a menu bar (600 + 23 + 8) and 816 × 651 with
// one.
IntRect FakePlatform::OuterRect(int id) {
    Window* w = Get(id);
    if (!w) return {};
    return IntRect{w->left, w->top, w->clientWidth + 2 * kFrameWidth,
                   w->clientHeight + kCaptionHeight + kFrameWidth +
                       (w->hasMenu ? kMenuHeight : 0)};
}

void FakePlatform::MoveWindow(int id, int left, int top) {
    if (Window* w = Get(id)) {
        w->left = left;
        w->top = top;
    }
}

// No stacking order is kept, so nothing is recorded here.
void FakePlatform::BringToFront(int) {}

void FakePlatform::SetCursor(int id, CursorId cursor) {
    if (Window* w = Get(id)) w->cursor = cursor;
}

void FakePlatform::SetWindowFont(int id, WindowFont font) {
    if (Window* w = Get(id)) w->font = font;
}

// Answers the place of the last mouse event that Deliver passed on for this window, whether or not
// the window exists.
MousePoint FakePlatform::MousePosition(int id) {
    return id >= 1 && id <= 5 ? mouse[id] : MousePoint{};
}

// Deliver leaves this field alone; a test that needs a button held down sets it itself.
int FakePlatform::MouseButtons() { return mouseButtons; }

// --- Menus --------------------------------------------------------------------------------

MenuId FakePlatform::CreateMenuBar() {
    // Indexing creates the empty entry, so that a menu without items is already found. Bars and
    // popups share one run of numbers.
    menus[nextMenu_];
    return nextMenu_++;
}

MenuId FakePlatform::CreatePopupMenu() {
    menus[nextMenu_];
    return nextMenu_++;
}

void FakePlatform::AppendMenuItem(MenuId menu, int item, const std::string& text) {
    MenuEntry e;
    e.item = item;
    e.text = text;
    menus[menu].push_back(e);
}

void FakePlatform::AppendMenuSeparator(MenuId menu) {
    MenuEntry e;
    e.separator = true;
    menus[menu].push_back(e);
}

void FakePlatform::AppendSubmenu(MenuId menu, MenuId submenu, const std::string& text) {
    MenuEntry e;
    e.submenu = submenu;
    e.text = text;
    menus[menu].push_back(e);
}

void FakePlatform::AttachMenuBar(int window, MenuId bar) {
    // The bar is noted even for a missing window; the flag below is what adds the menu's height in
    // OuterRect.
    menuBars[window] = bar;
    if (Window* w = Get(window)) w->hasMenu = true;
}

void FakePlatform::CheckMenuItem(int item, bool checked) {
    // Changes every plain item with this number in all menus, since a command may stand in more
    // than one; ItemChecked reads the first it finds.
    for (auto& [id, entries] : menus)
        for (auto& e : entries)
            if (!e.separator && e.submenu == 0 && e.item == item) e.checked = checked;
}

void FakePlatform::CheckMenuPosition(MenuId menu, int position, bool checked) {
    auto it = menus.find(menu);
    // A position outside the menu is ignored, as is an unknown menu.
    if (it == menus.end() || position < 0 || position >= int(it->second.size())) return;
    it->second[position].checked = checked;
}

void FakePlatform::ModifyMenuItem(int item, bool checked, const std::string& text) {
    for (auto& [id, entries] : menus)
        for (auto& e : entries)
            if (!e.separator && e.submenu == 0 && e.item == item) {
                e.checked = checked;
                e.text = text;
            }
}

void FakePlatform::SetMenuShortcut(int item, const std::string& keys) {
    for (auto& [id, entries] : menus)
        for (auto& e : entries)
            if (!e.separator && e.submenu == 0 && e.item == item) e.shortcut = keys;
}

void FakePlatform::EnableMenuItem(int item, bool enabled) {
    for (auto& [id, entries] : menus)
        for (auto& e : entries)
            if (!e.separator && e.submenu == 0 && e.item == item) e.enabled = enabled;
}

void FakePlatform::ClearMenu(MenuId menu) {
    // Empties the menu but keeps its number valid, so it can be filled again where it is attached.
    if (auto it = menus.find(menu); it != menus.end()) it->second.clear();
}

std::vector<std::string> FakePlatform::Entries(MenuId menu) const {
    std::vector<std::string> texts;
    // A separator is listed as "-" and a submenu by its title alone, without its entries.
    if (auto it = menus.find(menu); it != menus.end())
        for (const MenuEntry& e : it->second) texts.push_back(e.separator ? "-" : e.text);
    return texts;
}

// --- Preferences ------------------------------------------------------------------------------

std::vector<std::string> FakePlatform::ReadStringList(const std::string& key) {
    auto it = preferences.find(key);
    // A key never written and a stored empty list look the same to the caller.
    return it == preferences.end() ? std::vector<std::string>() : it->second;
}

void FakePlatform::WriteStringList(const std::string& key, const std::vector<std::string>& values) {
    preferences[key] = values;
}

// --- Messages and dialogs -------------------------------------------------------------------

MessageAnswer FakePlatform::MessageBox(const std::string& text, const std::string& caption,
                                       MessageButtons buttons) {
    // Logged before the answer is chosen, so that unexpected boxes show up too. Queued answers are
    // used in the order they were added.
    messages.push_back(Message{text, caption, buttons});
    if (messageAnswers.empty()) return DefaultAnswer(buttons);
    MessageAnswer answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
}

std::string FakePlatform::OpenFileDialog(int, const std::string& title, const FileFilters&,
                                         bool, const std::string& folder) {
    // The three lists grow together, one entry for each file dialog, so the same index describes
    // the same dialog in all of them. The empty name keeps them in step.
    dialogTitles.push_back(title);
    dialogFolders.push_back(folder);
    dialogNames.push_back("");
    // An empty path stands for a cancelled dialog.
    if (dialogAnswers.empty()) return "";
    std::string answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    return answer;
}

std::string FakePlatform::SaveFileDialog(int, const std::string& title, const FileFilters&,
                                         const std::string& folder) {
    dialogTitles.push_back(title);
    dialogFolders.push_back(folder);
    dialogNames.push_back("");
    if (dialogAnswers.empty()) return "";
    std::string answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    return answer;
}

std::string FakePlatform::SaveFileDialogWithType(int owner, const std::string& title,
                                                 const FileFilters& filters,
                                                 const std::string& folder,
                                                 const std::string& name, int& chosenFilter) {
    const std::string answer = SaveFileDialog(owner, title, filters, folder);
    // Replaces the empty name that SaveFileDialog has just added, rather than adding a second one.
    dialogNames.back() = name;
    chosenFilter = 0;
    if (!dialogFilterAnswers.empty()) {
        // The queued filter is used up even when the dialog is cancelled, so both queues stay in
        // step: with paths "" and "b.svg" and filters 2 and 1, the first call gives 0 and the
        // second 1.
        chosenFilter = answer.empty() ? 0 : dialogFilterAnswers.front();
        dialogFilterAnswers.pop_front();
    }
    return answer;
}

bool FakePlatform::FormDialog(int, const std::string& title, std::vector<FormField>& fields) {
    formTitles.push_back(title);
    // Copied before any answer goes in, so a test sees the values the form opened with.
    formsShown.push_back(fields);
    if (formAnswers.empty()) return false;
    std::vector<FormField> answer = std::move(formAnswers.front());
    formAnswers.pop_front();
    // An empty field list in the queue stands for cancelling; it is used up, and the caller's
    // fields stay as they were.
    if (answer.empty()) return false;
    fields = std::move(answer);
    return true;
}

ColourAnswer FakePlatform::ColourDialog(int, const std::string& title, Colour& colour,
                                       const std::string&) {
    formTitles.push_back(title);
    coloursShown.push_back(colour);
    if (colourAnswers.empty()) return ColourAnswer::Cancel;
    const auto [answer, chosen] = colourAnswers.front();
    colourAnswers.pop_front();
    // The caller's colour changes only for Chosen; other answers leave it alone, whatever colour
    // was queued with them.
    if (answer == ColourAnswer::Chosen) colour = chosen;
    return answer;
}

PatternAnswer FakePlatform::PatternDialog(int, const std::string& title, std::vector<PatternPage>& pages,
                                 int& page, const PatternPreview& preview) {
    formTitles.push_back(title);
    // Kept as the dialog opened, before the chosen page's fields are replaced below.
    patternPagesShown = pages;
    patternPageShown = page;
    if (patternAnswers.empty()) return PatternAnswer::Cancel;
    auto [answerPage, fields] = std::move(patternAnswers.front());
    patternAnswers.pop_front();
    // A page number outside the list, such as -1, is the way to queue a cancel.
    if (answerPage < 0 || size_t(answerPage) >= pages.size()) return PatternAnswer::Cancel;
    RibbonPicture picture;
    // Runs the caller's preview once with the answered fields, as a real dialog would while open.
    // The refusal text and path count are kept for the test, but do not change the answer.
    patternPreviewRefusal = preview(answerPage, fields, 320, 240, picture);
    patternPreviewPaths = picture.paths.size();
    page = answerPage;
    // Only the chosen page takes the new fields; the others go back as they came.
    pages[size_t(page)].fields = std::move(fields);
    return patternInsert ? PatternAnswer::Insert : PatternAnswer::NewDrawing;
}

// --- Drawing --------------------------------------------------------------------------------

void FakePlatform::FillRect(int id, int x1, int y1, int x2, int y2, Colour colour) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    Window* w = Get(id);
    if (!w) return;
    // Put would drop the outside points anyway; cutting the range first keeps a huge rectangle
    // from looping over them.
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, w->clientWidth - 1);
    y2 = std::min(y2, w->clientHeight - 1);
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) Put(id, x, y, colour);
}

void FakePlatform::DrawRectOutline(int id, int x1, int y1, int x2, int y2, Colour colour) {
    DrawLine(id, x1, y1, x2, y1, colour);
    DrawLine(id, x1, y2, x2, y2, colour);
    DrawLine(id, x1, y1, x1, y2, colour);
    DrawLine(id, x2, y1, x2, y2, colour);
}

// Takes one step for each pixel of the longer side, both ends included. From (0, 0) to (4, 2) it
// sets (0, 0), (1, 0), (2, 1), (3, 1) and (4, 2), as the integer division drops the fraction.
void FakePlatform::DrawLine(int id, int x1, int y1, int x2, int y2, Colour colour) {
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int n = std::max(dx, dy);
    for (int i = 0; i <= n; ++i) {
        // Equal ends give n = 0: one pixel is set, and the division by n is avoided.
        const int x = n == 0 ? x1 : x1 + (x2 - x1) * i / n;
        const int y = n == 0 ? y1 : y1 + (y2 - y1) * i / n;
        Put(id, x, y, colour);
    }
}

void FakePlatform::SetPixel(int id, int x, int y, Colour colour) { Put(id, x, y, colour); }

// Draws no letters: the text is logged for tests to compare, even when the window is missing, and
// only its box and a mark reach the pixels.
void FakePlatform::DrawText(int id, double x, double y, const std::string& text, Colour colour,
                            bool opaque, Colour background) {
    texts.push_back(TextDraw{id, x, y, text, colour, opaque, background});
    const int x0 = int(x), y0 = int(y);
    const int w = TextWidth(id, text), h = TextHeight(id, text);
    // FillRect includes its last column and row, hence the - 1: "abc" in a 7-wide font covers x0
    // to x0 + 20.
    if (opaque && w > 0) FillRect(id, x0, y0, x0 + w - 1, y0 + h - 1, background);
    // A mark of the text's colour in its first cell, so that pixel tests can see it.
    if (w > 0) Put(id, x0 + 1, y0 + h / 2, colour);
}

// Fixed cells make widths the same on every machine: "abc" is 18 wide in FixedPitch8 and 21
// otherwise, also for a missing window.
int FakePlatform::TextWidth(int id, const std::string& text) {
    Window* w = Get(id);
    const int cell = w && w->font == WindowFont::FixedPitch8 ? 6 : 7;
    return CodePoints(text) * cell;
}

int FakePlatform::TextHeight(int id, const std::string&) {
    Window* w = Get(id);
    return w && w->font == WindowFont::FixedPitch8 ? 12 : 16;
}

void FakePlatform::DrawPicture(int id, PictureId picture, int x, int y) {
    auto it = pictures.find(picture);
    // An unknown picture ends here without a record, whereas a direct call of DrawPictureStretched
    // logs it first.
    if (it == pictures.end()) return;
    DrawPictureStretched(id, picture, x, y, it->second.width, it->second.height);
}

void FakePlatform::DrawPictureStretched(int id, PictureId picture, int x, int y, int width,
                                        int height) {
    pictureDraws.push_back(PictureDraw{id, picture, x, y, width, height});
    auto it = pictures.find(picture);
    if (it == pictures.end() || width <= 0 || height <= 0) return;
    const Picture& p = it->second;
    if (p.width <= 0 || p.height <= 0) return;
    for (int dy = 0; dy < height; ++dy)
        for (int dx = 0; dx < width; ++dx) {
            // Picks the nearest source pixel by whole-number scaling: a picture 2 high drawn 4
            // high uses its rows 0, 0, 1, 1.
            const int sx = dx * p.width / width, sy = dy * p.height / height;
            // Picture rows are stored bottom-up while windows count from the top, so source row 0
            // is the last one stored.
            const uint8_t* px = &p.pixels[(size_t(p.height - 1 - sy) * p.width + sx) * 4];
            Put(id, x + dx, y + dy, Rgb(px[2], px[1], px[0]));
        }
}

void FakePlatform::PresentBitmap(int id, const uint8_t* pixels, int width, int height, int x,
                                 int y) {
    Window* w = Get(id);
    if (!w) return;
    // Counts calls, not pixels, so a test can tell that a bitmap was shown even if it fell outside
    // the window.
    ++w->presents;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            // Bottom-up like the pictures: the top row on screen is the last in the buffer, and
            // each pixel holds blue, green, red and an unused byte.
            const uint8_t* px = pixels + (size_t(height - 1 - row) * width + col) * 4;
            Put(id, x + col, y + row, Rgb(px[2], px[1], px[0]));
        }
}

void FakePlatform::Refresh(int id) {
    // Only counted; a test that wants the window painted must deliver that event itself.
    if (Window* w = Get(id)) ++w->refreshes;
}

// --- Pictures, cursors, buttons ---------------------------------------------------------------

PictureId FakePlatform::CreatePicture(const uint8_t* pixels, int width, int height) {
    // An empty size gives 0 and uses up no number.
    if (width <= 0 || height <= 0) return 0;
    Picture p;
    p.width = width;
    p.height = height;
    // Copied, so the caller may free or reuse its buffer after the call.
    p.pixels.assign(pixels, pixels + size_t(width) * height * 4);
    pictures[nextPicture_] = std::move(p);
    return nextPicture_++;
}

PictureFile FakePlatform::ReadPictureFile(const std::string& path, int64_t largestPixels) {
    // The limit is only noted for the test to check; the prepared file is returned whatever its
    // size.
    pictureFileLimits.push_back(largestPixels);
    auto it = pictureFiles.find(path);
    return it == pictureFiles.end() ? PictureFile{} : it->second;
}

IntSize FakePlatform::PictureSize(PictureId picture) {
    auto it = pictures.find(picture);
    return it == pictures.end() ? IntSize{} : IntSize{it->second.width, it->second.height};
}

CursorId FakePlatform::CreateCursor(const uint8_t*, int width, int height, int hotX, int hotY) {
    // The cursor's pixels are not kept, only its size and hot point.
    cursors[nextCursor_] = Cursor{width, height, hotX, hotY};
    return nextCursor_++;
}

void FakePlatform::CreatePictureButton(int window, ButtonId button, int x, int y, int width,
                                       int height, const std::string& text) {
    Button& b = buttons[int(button)];
    // Creating a button again resets its picture and visibility, so SetButtonPicture and
    // SetButtonVisible have to come after this call.
    b = Button{};
    b.exists = true;
    b.window = window;
    b.x = x;
    b.y = y;
    b.width = width;
    b.height = height;
    b.text = text;
}

void FakePlatform::SetButtonPicture(ButtonId button, PictureId picture) {
    buttons[int(button)].picture = picture;
}

void FakePlatform::SetButtonVisible(ButtonId button, bool visible) {
    buttons[int(button)].visible = visible;
}

// --- Timers, clipboard, events ----------------------------------------------------------------

void FakePlatform::StartTimer(int, TimerId timer, int intervalMs) { timers[timer] = intervalMs; }

bool FakePlatform::CopyBitmapToClipboard(int, const uint8_t* pixels, int width, int height) {
    // A refusal leaves the earlier clipboard contents in place.
    if (!clipboardWorks) return false;
    clipboard.assign(pixels, pixels + size_t(std::max(0, width)) * std::max(0, height) * 4);
    clipboardWidth = width;
    clipboardHeight = height;
    return true;
}

// Returns at once; in tests, events come from Deliver instead.
void FakePlatform::RunEventLoop() {}

void FakePlatform::Deliver(const PlatformEvent& e) {
    const bool mouseEvent = e.kind == EventKind::MouseDown || e.kind == EventKind::MouseMove ||
                            e.kind == EventKind::MouseUp;
    // Stored before the sink runs, so that a handler asking MousePosition gets the place of the
    // event it is handling.
    if (mouseEvent && e.window >= 1 && e.window <= 5) mouse[e.window] = MousePoint{e.x, e.y};
    sink->Handle(e);
}

// Fires a started timer once without waiting for its interval; a timer that was not started sends
// nothing.
void FakePlatform::TickTimer(TimerId timer) {
    if (!timers.count(timer)) return;
    PlatformEvent e;
    e.kind = EventKind::Timer;
    e.timer = timer;
    Deliver(e);
}

// Takes turns waiting for the job and ticking its timer, so the editor's handler runs here on the
// calling thread. False means that the time ran out with the job still running.
bool FakePlatform::FinishRenderJob(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (RenderJobRunning()) {
        // The steady clock is not moved by changes to the system time, so the limit holds.
        const double left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        WaitForRenderJob(left);
        TickTimer(TimerId::FenetreRenduTimer);
    }
    return true;
}

bool FakePlatform::SetClipboardItems(const std::vector<ClipboardItem>& items,
                                     std::vector<ClipboardLaterItem> later) {
    // Refused calls change nothing, and an empty list counts as one; clipboardSets therefore
    // counts accepted sets only.
    if (!clipboardWorks || items.empty()) return false;
    clipboardItems = items;
    clipboardLater = std::move(later);
    // New contents replace the whole clipboard, including files a test had put there.
    clipboardFiles.clear();
    ++clipboardSets;
    return true;
}

bool FakePlatform::ClipboardBytes(const std::string& type, std::vector<uint8_t>& bytes) {
    // Ready items are searched first, so they win over a later item of the same type.
    for (const ClipboardItem& item : clipboardItems) {
        if (item.type != type) continue;
        bytes = item.bytes;
        return true;
    }
    for (const ClipboardLaterItem& item : clipboardLater) {
        if (item.type != type) continue;
        bytes.clear();
        // The bytes are made at each request, not when the clipboard is set. An item without a
        // maker answers false, with bytes already cleared.
        return item.make && item.make(bytes);
    }
    return false;
}

bool FakePlatform::ClipboardOffers(const std::string& type, const std::string& extension) {
    // Looks only at the type names, so asking does not make a later item's bytes.
    for (const std::string& offered : ClipboardTypes())
        if (offered == type) return true;
    for (const std::string& file : clipboardFiles) {
        // Keeps the subtraction below from wrapping under zero for names shorter than the
        // extension. An empty extension matches any file.
        if (file.size() < extension.size()) continue;
        std::string end = file.substr(file.size() - extension.size());
        // Case is ignored on both sides, so "Photo.JPG" fits ".jpg". The cast is needed because
        // tolower is undefined for negative char values, which UTF-8 names can contain.
        for (char& c : end) c = char(std::tolower(static_cast<unsigned char>(c)));
        std::string wanted = extension;
        for (char& c : wanted) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (end == wanted) return true;
    }
    return false;
}

// Lists ready types before later ones, in the order ClipboardBytes searches them; files add no
// type here.
std::vector<std::string> FakePlatform::ClipboardTypes() const {
    std::vector<std::string> types;
    for (const ClipboardItem& item : clipboardItems) types.push_back(item.type);
    for (const ClipboardLaterItem& item : clipboardLater) types.push_back(item.type);
    return types;
}
