// Toolbox.cpp: the toolbox `Win_2`, picture buttons drawn by the editor itself.
//
// BuildToolbox → AddToolboxItem (pictures through AddPicture) → status strip → client size.
// Win_2_MouseMove → hover pictures → status strip text.
// Win_2_MouseUp   → radio group / toggle → ApplyToolButton (released buttons first).
#include "panel/Toolbox.h"

#include <algorithm>
#include <cctype>

#include "common/Numbers.h"
#include "panel/Selection.h"
#include "platform/Platform.h"
#include "state/Resources.h"
#include "panel/Texts.h"

// Lays out a tool window as rows of picture buttons over a text strip, and turns mouse moves and
// clicks into button looks, button states and tool changes. Everything shares this one object:
// building fills its item array and sizes, after which the handlers hit-test against the stored
// rectangles and pick a picture from the stored state. An item's number is its index in that
// array, and 0 stands for no item throughout. The window must be built before the handlers can
// find anything, since they loop only up to the item count.
ToolboxState Toolbox;

namespace {

constexpr Colour kStripYellow = Rgb(240, 240, 210);
constexpr Colour kStripInk = Rgb(0, 0, 0);

// One row of the table that BuildToolbox feeds to AddToolboxItem. A row break has a null `number`,
// as nothing needs to find it again; an empty `pressedText` leaves the caption in the strip in
// both states.
struct ToolboxEntry {
    const char* name;
    const char* picture;
    const char* caption;
    int32_t group;
    int32_t kind;
    const char* pressedText;
    int32_t ToolboxState::*number;   // where the item's number is kept
};

// The items in their order. Each picture button takes its pictures from the pack's list, in
// the list's order: the n-th picture asked for is the pack's n-th entry.
const ToolboxEntry kItems[] = {
    {"CmdCreatePoint", PackToolPicture(0), "Créer nouveau point", 1, 1, "",
     &ToolboxState::CmdCreatePoint},
    {"CmdMovePoint", PackToolPicture(1), "Déplacer un point", 1, 1, "",
     &ToolboxState::CmdMovePoint},
    {"CmdFusionPoint", PackToolPicture(2), "Fusionnner des points", 1, 1, "",
     &ToolboxState::CmdFusionPoint},
    {"CmdDeletePoint", PackToolPicture(3), "Supprimer un point", 1, 1, "",
     &ToolboxState::CmdDeletePoint},
    // The line button was given the point button's control name; nothing looks it up by name.
    {"CmdCreatePoint", PackToolPicture(4), "Créer une nouvelle Ligne", 1, 1, "",
     &ToolboxState::CmdCreateLine},
    {"", "", "", 0, 2, "", nullptr},
    {"CmdMoveView", PackToolPicture(5), "Déplacer la vue", 1, 1, "",
     &ToolboxState::CmdMoveView},
    {"CmdZoom", PackToolPicture(6), "Agrandir ou Réduire la vue", 1, 1, "",
     &ToolboxState::CmdZoom},
    {"CmdGrilleCalage", PackToolPicture(7), "Afficher la grille", 2, 1,
     "Masquer la grille", &ToolboxState::CmdGrilleCalage},
    {"CmdDuplication", PackToolPicture(8), "Duplication", 1, 1, "",
     &ToolboxState::CmdDuplication},
    {"CmdLineKind", PackToolPicture(9), "Type de ligne", 1, 1, "", &ToolboxState::CmdLineKind},
};

// Indices start at 1. Index 0, which a button made without pictures keeps, and anything past the
// count give picture 0 instead of reading outside the list.
PictureId ListPicture(int32_t index) {
    return index >= 1 && index <= Resources.pictureCount ? Resources.PictureList[index].picture
                                                         : 0;
}

// Does not look at the button's state: the caller chooses the picture. Row breaks are skipped
// here, so callers may pass any item, and each caller finishes with a single Refresh after its
// drawing.
void DrawButton(const ToolboxButton& b, int32_t pictureIndex) {
    if (b.kind != 1) return;
    Plat().DrawPicture(kToolboxWindow, ListPicture(pictureIndex), b.left, b.top);
}

// The name of another state's picture: the last ".BMP" (any case) and what follows replaced.
std::string StatePictureName(const std::string& file, const char* suffix) {
    // The search runs on an upper-case copy and the cut on the original, so the stem keeps its own
    // case: "Zoom.Bmp" with "_2.bmp" gives "Zoom_2.bmp". A name without the extension simply gets
    // the suffix added.
    std::string upper = file;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    const size_t at = upper.rfind(".BMP");
    return (at == std::string::npos ? file : file.substr(0, at)) + suffix;
}

// Left and top edges belong to the button, right and bottom do not: left 8 and width 24 cover x
// from 8 to 31. Row breaks are never hit.
bool OnButton(const ToolboxButton& b, int32_t x, int32_t y) {
    return b.kind == 1 && b.left <= x && x < b.left + b.width && b.top <= y &&
           y < b.top + b.height;
}

// The button under (x, y), the highest number winning; 0 for none.
int32_t HitButton(int32_t x, int32_t y) {
    int32_t hit = 0;
    for (int32_t i = 1; i <= Toolbox.itemCount; ++i)
        if (OnButton(Toolbox.items[i], x, y)) hit = i;
    return hit;
}

// Paints the strip in the window's own background. With stripTop 80 and stripHeight 18 the fill
// ends at row 97, the last one of the client area that BuildToolbox sets.
void EmptyStrip() {
    Platform& p = Plat();
    p.FillRect(kToolboxWindow, 0, Toolbox.stripTop, Toolbox.contentWidth - 1,
               Toolbox.stripTop + Toolbox.stripHeight - 1, p.Background(kToolboxWindow));
}

// Reads the button's current state, so a caller that changes the state must do so first. The
// pressed or released text is used only if its flag is set, otherwise the caption.
void WriteStrip(const ToolboxButton& b) {
    Platform& p = Plat();
    const int32_t bottom = Toolbox.stripTop + Toolbox.stripHeight - 1;
    p.FillRect(kToolboxWindow, 0, Toolbox.stripTop, Toolbox.contentWidth - 1, bottom, kStripYellow);
    p.DrawLine(kToolboxWindow, 0, Toolbox.stripTop, Toolbox.contentWidth - 1, Toolbox.stripTop, kStripInk);
    const std::string& text = b.state == 1 && (b.textFlags & 1)   ? b.pressedText
                              : b.state != 1 && (b.textFlags & 2) ? b.releasedText
                                                                   : b.caption;
    p.DrawText(kToolboxWindow, 0, Toolbox.stripTop + 1, Trim(text), kStripInk, false, 0);
}

}  // namespace

// Appends an item at the layout cursor and returns its number, or 0 if the kind is unknown or the
// array is full. ApplyToolButton tests for that 0, so an item that was not added cannot match a
// click.
int32_t AddToolboxItem(const std::string& name, const std::string& pictureFile,
                       const std::string& label, const std::string& caption, int32_t group,
                       int32_t kind, const std::string& pressedText,
                       const std::string& releasedText) {
    if (!Toolbox.layoutStarted) {
        Toolbox.layoutStarted = true;
        Toolbox.cursorX = 8;
        Toolbox.cursorY = 8;
    }
    if ((kind != 1 && kind != 2) || Toolbox.itemCount >= kToolboxCapacity) return 0;
    if (kind == 2) {
        Toolbox.cursorX = 8;
        // The new row starts below the tallest button so far. With a first row of 24-high buttons
        // at top 8, contentHeight is 40, so the next row's top is 48 and contentHeight becomes 48.
        Toolbox.cursorY = Toolbox.contentHeight + 8;
        ToolboxButton& b = Toolbox.items[++Toolbox.itemCount];
        b = ToolboxButton{};
        b.kind = 2;
        b.top = Toolbox.cursorY;
        b.height = 8;
        Toolbox.contentHeight += 8;
        return Toolbox.itemCount;
    }
    ToolboxButton& b = Toolbox.items[++Toolbox.itemCount];
    b = ToolboxButton{};
    b.name = name;
    Platform& p = Plat();
    if (!pictureFile.empty()) {
        // Keep the three requests in this order, normal, hover, pressed: the pack's entries are
        // taken in the order they are asked for.
        b.normalPicture = AddPicture(pictureFile);
        b.hoverPicture = AddPicture(StatePictureName(pictureFile, "_2.bmp"));
        b.pressedPicture = AddPicture(StatePictureName(pictureFile, "_3.bmp"));
        b.pictureFlags |= 1;
        // The normal picture alone sets the size, and so the click area and the layout; the other
        // two are drawn at the same corner.
        const IntSize size = PictureSize(ListPicture(b.normalPicture));
        b.width = size.width;
        b.height = size.height;
    } else {
        b.label = label;
        b.width = p.TextWidth(kToolboxWindow, label) + 8;
        b.height = p.TextHeight(kToolboxWindow, label) + 8;
    }
    b.left = Toolbox.cursorX;
    b.top = Toolbox.cursorY;
    b.caption = caption;
    b.pressedText = pressedText;
    b.releasedText = releasedText;
    b.textFlags = uint8_t((pressedText.empty() ? 0 : 1) | (releasedText.empty() ? 0 : 2));
    b.group = group;
    b.kind = 1;
    b.state = 0;
    // An 8-pixel margin is kept to the right and below. A button at left 8, 24 wide, makes the
    // content 40 wide and puts the next button at 40.
    Toolbox.contentWidth = std::max(Toolbox.contentWidth, b.left + b.width + 8);
    Toolbox.contentHeight = std::max(Toolbox.contentHeight, b.top + b.height + 8);
    Toolbox.cursorX += b.width + 8;
    return Toolbox.itemCount;
}

// The arrow cursor must already be in Resources. The first client size is provisional, as the real
// one is known only after the items and the strip have been measured.
void BuildToolbox() {
    Platform& p = Plat();
    p.CreateWindow(kToolboxWindow, kMainWindow, PanelTexts::kToolboxCaption, Rgb(210, 210, 210));
    p.SetCursor(kToolboxWindow, Resources.ArrowCursor);
    p.SetClientSize(kToolboxWindow, 100, 200);
    for (const ToolboxEntry& e : kItems) {
        const int32_t number =
            AddToolboxItem(e.name, e.picture, "", e.caption, e.group, e.kind, e.pressedText, "");
        if (e.number) Toolbox.*e.number = number;
    }
    Toolbox.stripHeight = p.TextHeight(kToolboxWindow, "Texte") + 2;
    // Taken before the height grows, so that the strip sits directly under the last row.
    Toolbox.stripTop = Toolbox.contentHeight;
    Toolbox.contentHeight += Toolbox.stripHeight;
    p.SetClientSize(kToolboxWindow, Toolbox.contentWidth, Toolbox.contentHeight);
    // Shown before it is painted, so that the buttons are drawn into a picture of the new size.
    p.SetVisible(kToolboxWindow, true);
    for (int32_t i = 1; i <= Toolbox.itemCount; ++i)
        DrawButton(Toolbox.items[i], Toolbox.items[i].normalPicture);
    p.Refresh(kToolboxWindow);
}

// Redraws every button on each move, which also clears the hover look from the button just left. A
// pressed button keeps its pressed picture even under the pointer.
void Win_2_MouseMove(int button, int shift, double mx, double my) {
    const int32_t x = Nearest(mx), y = Nearest(my);
    Toolbox.PointerOverToolbox = true;
    for (int32_t i = 1; i <= Toolbox.itemCount; ++i) {
        const ToolboxButton& b = Toolbox.items[i];
        if (b.kind != 1) continue;
        const bool on = OnButton(b, x, y);
        DrawButton(b, b.state == 1 ? b.pressedPicture : on ? b.hoverPicture : b.normalPicture);
    }
    const int32_t under = HitButton(x, y);
    // The strip is repainted only when the pointer passes to another button or off them all, not
    // on each move.
    if (under != Toolbox.lastNamed) {
        if (under != 0) WriteStrip(Toolbox.items[under]);
        else EmptyStrip();
        Toolbox.lastNamed = under;
    }
    Plat().Refresh(kToolboxWindow);
}

void Win_2_MouseUp(int button, int shift, double mx, double my) {
    Toolbox.PointerOverToolbox = true;
    if (button != kLeftButton) return;
    const int32_t clicked = HitButton(Nearest(mx), Nearest(my));
    if (clicked == 0) return;
    ToolboxButton& c = Toolbox.items[clicked];
    // Counts the other buttons of the group, pressed or not. Zero means the button stands alone
    // and works as a toggle, like the grid button in group 2.
    int32_t others = 0;
    for (int32_t i = 1; i <= Toolbox.itemCount; ++i) {
        ToolboxButton& b = Toolbox.items[i];
        if (i == clicked || b.kind != 1 || b.group != c.group) continue;
        ++others;
        if (b.state == 1) {
            b.state = 0;
            DrawButton(b, b.normalPicture);
            // ApplyToolButton looks at the pressed value only for the grid, so this call makes the
            // old tool current again. The clicked button's call has to come after it, or the old
            // tool would stay active.
            ApplyToolButton(i, 0);
        }
    }
    int32_t newState = 1;
    // In a group with other members, a click on the pressed button leaves it pressed and applies
    // its tool once more.
    if (others == 0 && c.state == 1) {
        c.state = 0;
        DrawButton(c, c.normalPicture);
        newState = 0;
    } else {
        c.state = 1;
        DrawButton(c, c.pressedPicture);
    }
    ApplyToolButton(clicked, newState);
    // A strip naming the clicked button by its old state ("Masquer la grille" once the grid
    // button is released) is written again for the new one, the pointer still on the button.
    if (Toolbox.lastNamed == clicked && c.textFlags != 0) WriteStrip(c);
    Plat().Refresh(kToolboxWindow);
}

// Puts hovered buttons back to their normal picture while pressed ones stay pressed; no state
// changes.
void ResetToolboxLooks() {
    for (int32_t i = 1; i <= Toolbox.itemCount; ++i) {
        const ToolboxButton& b = Toolbox.items[i];
        DrawButton(b, b.state == 1 ? b.pressedPicture : b.normalPicture);
    }
    EmptyStrip();
    Plat().Refresh(kToolboxWindow);
}

// Changes state and picture only: ApplyToolButton is not called, so the tool or the grid setting
// is the caller's to change. Numbers outside 1 to itemCount are ignored.
void SetToolboxButtonState(int32_t item, int32_t state) {
    if (item < 1 || item > Toolbox.itemCount) return;
    ToolboxButton& b = Toolbox.items[item];
    b.state = state;
    if (state != 1) {
        DrawButton(b, b.normalPicture);
    } else {
        DrawButton(b, b.pressedPicture);
        if (b.kind == 1) {
            // Pressing releases the rest of the group, as a click would. Releasing touches no
            // other button, so a group may end up with none pressed.
            for (int32_t i = 1; i <= Toolbox.itemCount; ++i) {
                ToolboxButton& o = Toolbox.items[i];
                if (i == item || o.kind != 1 || o.group != b.group || o.state != 1) continue;
                o.state = 0;
                DrawButton(o, o.normalPicture);
            }
        }
    }
    Plat().Refresh(kToolboxWindow);
}

void Win_2_LostFocus() { ResetToolboxLooks(); }
