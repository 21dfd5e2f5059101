// Drawing.cpp: the panel's picture and the looks of its rows.
//
// Everything is drawn into Win_3's back buffer, which the platform shows and repaints when
// the window is uncovered; the panel is only drawn when something changes.
#include <algorithm>
#include <cmath>

#include "common/Numbers.h"
#include "panel/Panel.h"
#include "platform/Platform.h"
#include "state/Resources.h"

namespace {

constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kBoxBlue = Rgb(220, 230, 250);      // value box at rest
constexpr Colour kTextPink = Rgb(250, 230, 220);     // behind the value text
constexpr Colour kCaretGreen = Rgb(200, 250, 100);   // the caret cell
constexpr Colour kPointedBlue = Rgb(0, 100, 200);    // pointed-at texts
constexpr Colour kGrey = Rgb(100, 100, 100);
constexpr Colour kTrackBlue = Rgb(200, 220, 255);
constexpr Colour kHelpYellow = Rgb(240, 240, 210);
constexpr Colour kFocusYellow = Rgb(255, 255, 0);
constexpr uint16_t kFocusPattern = 0x5555;   // every other point, the first one set

Colour Background() { return Plat().Background(kPanelWindow); }

// Rows count from 1, which leaves 0 free to mean no row in FocusedRow and HoverRow. The drawing
// functions called with a row number use this test to ignore such a value.
bool ValidRow(int32_t row) { return row >= 1 && row <= Panel.PanelRowCount; }

// Top of the value text of a slider row (and of its label).
int32_t ValueTextTop(const PanelRow& r) {
    // The lowest 16 pixels of a slider row belong to the slider; the text is centred in what
    // remains. With Y 100, Height 40 and a text height of 16, the top is 100 + 12 - 8 = 104.
    return Nearest(r.Y + (r.Height - 16) / 2.0 - PanelTextHeight() / 2.0);
}
double CentredX(const PanelRow& r, const std::string& text) {
    // May end on half a pixel. Callers that must place several pieces side by side round it first.
    return r.ValueX + r.ValueWidth / 2.0 - Plat().TextWidth(kPanelWindow, text) / 2.0;
}
void FillValueBox(const PanelRow& r, Colour colour) {
    // Stops one line above the slider, which begins at Y + Height - 16, so filling the box leaves
    // the track and knob intact.
    Plat().FillRect(kPanelWindow, r.ValueX, r.Y, r.ValueX + r.ValueWidth - 1, r.Y + r.Height - 17, colour);
}
int32_t CheckLabelTop(const PanelRow& r) {
    // Check rows have no slider below them, so the label is centred in the full height.
    return Nearest(r.Y + r.Height / 2.0 - PanelTextHeight() / 2.0);
}

// Paints a row in its resting look, neither focused nor pointed at. Most texts are drawn without a
// background colour, which relies on DrawToolPanel having just cleared the window.
void DrawRow(int32_t row) {
    Platform& p = Plat();
    PanelRow& r = Panel.rows[row];
    switch (r.Kind) {
        case kRowHeader:
            // A header's width is fixed here from the panel's width, so that must be final before
            // the rows are drawn.
            r.Width = Panel.panelWidth - 16;
            p.DrawPictureStretched(kPanelWindow, Resources.Section, r.X, r.Y, r.Width, r.Height);
            p.DrawText(kPanelWindow, r.X + 2, r.Y + 4, Trim(r.Label), kBlack, false, 0);
            break;
        case kRowCheck:
            p.DrawPicture(kPanelWindow, CheckPicture(r.Checked ? 1 : 3), r.X, r.CheckY);
            p.DrawText(kPanelWindow, r.X + CheckImageWidth() + 2, CheckLabelTop(r), r.Label,
                       r.Checked ? kBlack : kGrey, false, 0);
            break;
        case kRowSlider: {
            const int32_t ty = ValueTextTop(r);
            p.DrawText(kPanelWindow, r.X, ty, r.Label, kBlack, false, 0);
            // The box comes before the value, since filling it afterwards would cover the text.
            FillValueBox(r, kBoxBlue);
            const std::string v = FormatRowValue(row);
            p.DrawText(kPanelWindow, CentredX(r, v), ty, v, kBlack, false, 0);
            DrawSlider(row);
            p.DrawPicture(kPanelWindow, Resources.Up[1], r.UpX, r.UpY);
            p.DrawPicture(kPanelWindow, Resources.Down[1], r.DownX, r.DownY);
            break;
        }
        default: break;   // separators draw nothing
    }
}

}  // namespace

// Sizes, shows and paints the whole panel once its rows are laid out. The layout must have set
// panelHeight afresh, because each call adds the help line's height to it.
void DrawToolPanel() {
    Platform& p = Plat();
    const int32_t t = PanelTextHeight();
    Panel.panelHeight += t;   // room for the help line
    p.SetClientSize(kPanelWindow, Panel.panelWidth, Panel.panelHeight);
    Panel.helpLeft = 0;
    Panel.helpTop = Panel.panelHeight - t;
    Panel.helpRight = Panel.panelWidth;
    Panel.helpBottom = Panel.panelHeight;
    // A fresh panel has no focused or hovered row; numbers left from the previous panel would
    // point at unrelated rows.
    Panel.FocusedRow = 0;
    Panel.HoverRow = 0;
    // Shown before it is painted: a hidden window may not have its new size yet, and what is
    // drawn outside its old size would be lost.
    p.SetVisible(kPanelWindow, true);
    p.FillRect(kPanelWindow, 0, 0, Panel.panelWidth - 1, Panel.panelHeight - 1, Background());
    for (int32_t row = 1; row <= Panel.PanelRowCount; ++row) {
        DrawRow(row);
        PanelRow& r = Panel.rows[row];
        // Counted from zero on each drawing, the row itself included: the three grid shapes each
        // get 3, a row with a group of its own gets 1.
        r.GroupSize = 0;
        for (int32_t other = 1; other <= Panel.PanelRowCount; ++other)
            if (Panel.rows[other].Group == r.Group) ++r.GroupSize;
    }
    // A panel wider than the room left on the screen is pulled back inside it.
    const IntRect outer = p.OuterRect(kPanelWindow);
    const IntSize screen = p.ScreenSize();
    if (outer.left + outer.width > screen.width)
        p.MoveWindow(kPanelWindow, screen.width - Panel.panelWidth - 8, outer.top);
    p.Refresh(kPanelWindow);
}

void DrawSlider(int32_t row) {
    if (!ValidRow(row)) return;
    Platform& p = Plat();
    const PanelRow& r = Panel.rows[row];
    const int32_t ty = r.Y + r.Height - 16;
    // The knob's left edge runs from X + 4 to X + Width - 10. With Width 214, Steps 100 and
    // Position 50, travel is 50 × 200 / 100 = 100. Without steps the knob stays at the left, which
    // also avoids dividing by zero.
    const double travel = r.Steps > 0 ? double(r.Position) * (r.Width - 14) / r.Steps : 0.0;
    const int32_t k = Nearest(r.X + 4 + travel);
    const Colour bg = Background();
    // Wipes the old knob above and below the track. The three lines between, ty + 7 to ty + 9, are
    // painted over by the track and its outline, and the knob goes on last.
    p.FillRect(kPanelWindow, r.X + 4, ty, r.X + r.Width - 4, ty + 6, bg);
    p.FillRect(kPanelWindow, r.X + 4, ty + 10, r.X + r.Width - 4, ty + 15, bg);
    p.DrawLine(kPanelWindow, r.X + 4, ty + 8, r.X + r.Width - 4, ty + 8, kTrackBlue);
    p.DrawRectOutline(kPanelWindow, r.X + 4, ty + 7, r.X + r.Width - 4, ty + 9, kGrey);
    p.DrawPicture(kPanelWindow, Resources.Slider, k, ty);
}

void DrawValueBox(int32_t row) {
    if (!ValidRow(row)) return;
    Platform& p = Plat();
    const PanelRow& r = Panel.rows[row];
    const bool focused = row == Panel.FocusedRow;
    FillValueBox(r, focused ? kWhite : kBoxBlue);
    const std::string v = FormatRowValue(row);
    const int32_t ty = ValueTextTop(r);
    // Rounded so that the pieces around the caret start on a whole pixel.
    const double x = Nearest(CentredX(r, v));
    if (focused && Panel.CaretVisible) {
        // The caret may stand after the last character, where it is shown as a blank cell;
        // positions outside the text are pulled to its nearest end. For "125" with the caret at 1,
        // the pieces are "1", "2" and "5", with the green behind the "2".
        const size_t caret = size_t(std::clamp<int32_t>(Panel.CaretPos, 0, int32_t(v.size())));
        const std::string before = v.substr(0, caret);
        const std::string cell = caret < v.size() ? v.substr(caret, 1) : " ";
        const std::string after = caret < v.size() ? v.substr(caret + 1) : "";
        const int w1 = p.TextWidth(kPanelWindow, before), w2 = p.TextWidth(kPanelWindow, cell);
        p.DrawText(kPanelWindow, x, ty, before, kBlack, true, kTextPink);
        p.DrawText(kPanelWindow, x + w1, ty, cell, kBlack, true, kCaretGreen);
        p.DrawText(kPanelWindow, x + w1 + w2, ty, after, kBlack, true, kTextPink);
    } else {
        p.DrawText(kPanelWindow, x, ty, v, kBlack, true, kTextPink);
    }
    // The knob is redrawn with the value, so the two agree after an edit.
    DrawSlider(row);
}

void DrawDottedFrame(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t pattern,
                     Colour colour) {
    Platform& p = Plat();
    const int32_t sides[4][4] = {{x1, y1, x2, y1}, {x1, y1, x1, y2}, {x1, y2, x2, y2},
                                 {x2, y1, x2, y2}};
    for (const auto& s : sides) {
        // At least 1, so that n is never 0 in the divisions below, even for a side whose ends
        // coincide.
        const double len = std::max(1.0, std::hypot(double(s[2] - s[0]), double(s[3] - s[1])));
        const int32_t n = int32_t(std::floor(len));
        for (int32_t i = 0; i <= n; ++i) {
            // The 16 bits repeat along a side, lowest bit first, and start again at each side.
            // With 0x5555, points 0, 2, 4 and so on are set.
            if (((pattern >> (i % 16)) & 1) == 0) continue;
            p.SetPixel(kPanelWindow, Nearest(s[0] + double(i) * (s[2] - s[0]) / n),
                       Nearest(s[1] + double(i) * (s[3] - s[1]) / n), colour);
        }
    }
}

// --- Looks of the row states -------------------------------------------------------------------

void DrawCheckLook(int32_t row, bool pointed) {
    if (!ValidRow(row)) return;
    Platform& p = Plat();
    const PanelRow& r = Panel.rows[row];
    // Pictures 1 and 2 are the checked box at rest and pointed at, 3 and 4 the same for an
    // unchecked one.
    const int picture = r.Checked ? (pointed ? 2 : 1) : (pointed ? 4 : 3);
    p.DrawPicture(kPanelWindow, CheckPicture(picture), r.X, r.CheckY);
    // A checked label stays black when pointed at; there the picture alone shows the difference.
    const Colour colour = r.Checked ? kBlack : (pointed ? kPointedBlue : kGrey);
    p.DrawText(kPanelWindow, r.X + CheckImageWidth() + 2, CheckLabelTop(r), Trim(r.Label), colour, true,
               Background());
}

// Repaints the text but not the box, so it suits a box that is already in its resting blue.
void DrawValueTextUnfocused(int32_t row, bool pointed) {
    if (!ValidRow(row)) return;
    const PanelRow& r = Panel.rows[row];
    // The blanks wipe out the ends of a wider text drawn before.
    const std::string v = " " + FormatRowValue(row) + " ";
    Plat().DrawText(kPanelWindow, CentredX(r, v), ValueTextTop(r), v, pointed ? kPointedBlue : kBlack,
                    true, kBoxBlue);
}

// The box is filled before the text because the new value may be narrower, as when 100 becomes 99.
// The knob is not moved here; that takes a call to DrawSlider.
void DrawStepLook(int32_t row) {
    if (!ValidRow(row)) return;
    Platform& p = Plat();
    const PanelRow& r = Panel.rows[row];
    const std::string v = FormatRowValue(row);
    const double x = Nearest(CentredX(r, v));
    if (row == Panel.FocusedRow) {
        FillValueBox(r, kWhite);
        p.DrawText(kPanelWindow, x, ValueTextTop(r), v, kBlack, true, kTextPink);
    } else {
        FillValueBox(r, kBoxBlue);
        p.DrawText(kPanelWindow, x, ValueTextTop(r), v, kPointedBlue, false, 0);
    }
}

namespace {

void DrawMark(int32_t row, bool on) {
    if (!ValidRow(row)) return;
    Platform& p = Plat();
    const PanelRow& r = Panel.rows[row];
    // The mark is removed by drawing the same points again in the background colour. This works as
    // long as the row's position, its size and the pattern are the same as when the mark was
    // drawn.
    const Colour frame = on ? kFocusYellow : Background();
    if (r.Kind == kRowCheck) {
        DrawDottedFrame(r.X - 1, r.Y - 1, r.X + r.Width, r.Y + r.Height, kFocusPattern, frame);
    } else if (r.Kind == kRowSlider) {
        DrawDottedFrame(r.ValueX - 1, r.Y - 1, r.ValueX + r.ValueWidth, r.Y + r.Height - 16,
                        kFocusPattern, frame);
        const std::string v = FormatRowValue(row);
        const double x = Nearest(CentredX(r, v));
        // The fill also removes a caret cell or pink text left from editing, before the value is
        // written in its new look.
        FillValueBox(r, on ? kWhite : kBoxBlue);
        if (on) p.DrawText(kPanelWindow, x, ValueTextTop(r), v, kBlack, true, kTextPink);
        else p.DrawText(kPanelWindow, x, ValueTextTop(r), v, kBlack, false, 0);
    }
    // Headers take the focus but show no mark; separators never get it.
}

}  // namespace

void DrawFocusMark(int32_t row) { DrawMark(row, true); }
void DrawFocusMarkRemoved(int32_t row) { DrawMark(row, false); }

void DrawHelpLine(int32_t row) {
    Platform& p = Plat();
    const int32_t right = Panel.helpRight - 1, bottom = Panel.helpBottom - 1;
    // Row 0 or a row without help text clears the strip, so that the help of the previous row does
    // not stay.
    if (!ValidRow(row) || Panel.rows[row].HelpText.empty()) {
        p.FillRect(kPanelWindow, Panel.helpLeft, Panel.helpTop, right, bottom, Background());
        return;
    }
    // The strip is filled first, then gets its top border, and the text starts one pixel lower to
    // keep clear of that line.
    p.FillRect(kPanelWindow, Panel.helpLeft, Panel.helpTop, right, bottom, kHelpYellow);
    p.DrawLine(kPanelWindow, Panel.helpLeft, Panel.helpTop, right, Panel.helpTop, kBlack);
    p.DrawText(kPanelWindow, Panel.helpLeft, Panel.helpTop + 1, Panel.rows[row].HelpText, kBlack, false,
               0);
}
