// Interaction.cpp: the panel under the mouse, the keyboard and its 50 ms timer.
//
// Every change of a row is written at once (CommitPanelRow); there is no "apply" step.
//   Win_3_MouseDown → track press → DrawSlider, DrawValueBox → CommitPanelRow
//   Win_3_MouseMove → drag, pointed-at looks → help line
//   Win_3_MouseUp   → check box | radio group | arrow step | focus → ParamOutilsTimer_Timer
//   Win_3_KeyPress  → Tab focus | overwrite editor → ApplyTypedValue → CommitPanelRow
//   ParamOutilsTimer_Timer → caret blink, arrow auto-repeat
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/Numbers.h"
#include "panel/Panel.h"
#include "platform/Platform.h"
#include "state/Resources.h"

namespace {

// StepRow has no timing of its own: this delay and the rate at which ParamOutilsTimer_Timer is
// called set the whole speed of a held arrow.
constexpr double kRepeatDelay = 0.5;    // seconds an arrow is held before it repeats
constexpr double kCaretShown = 1.5;     // seconds the caret cell is shown
constexpr double kCaretHidden = 0.5;    // seconds it is hidden

// Right and bottom are excluded, unlike in PointInRect, so two rows that share an edge are never
// both hit. AddPanelRow leaves Width at 0 for headers and separators, and a zero width contains no
// point.
bool InRow(const PanelRow& r, int32_t x, int32_t y) {
    return r.X <= x && x < r.X + r.Width && r.Y <= y && y < r.Y + r.Height;
}
// Both ends count in PointInRect, so the sensitive area is 16 by 11 pixels.
bool OnUpArrow(const PanelRow& r, int32_t x, int32_t y) {
    return PointInRect(x, y, r.UpX, r.UpY, r.UpX + 15, r.UpY + 10);
}
bool OnDownArrow(const PanelRow& r, int32_t x, int32_t y) {
    return PointInRect(x, y, r.DownX, r.DownY, r.DownX + 15, r.DownY + 10);
}
bool OnTrack(const PanelRow& r, int32_t x, int32_t y) {
    return PointInRect(x, y, r.TrackLeft, r.TrackTop, r.TrackRight, r.TrackBottom);
}

// The value follows the position; a press or drag on the track also keeps it at the maximum.
void ValueFollows(PanelRow& r, bool limitToMax) {
    if (r.NumberKind == kIntegerSlider) {
        // With IntMin 0, Step 2.5 and Position 3 the exact value is 7.5, which Nearest turns into
        // a whole number. The stored value can therefore lie slightly off Min + Position * Step,
        // and Position remains the exact slider place.
        r.IntValue = Nearest(r.IntMin + r.Position * r.Step);
        if (limitToMax) r.IntValue = std::min(r.IntValue, r.IntMax);
    } else {
        r.RealValue = r.RealMin + r.Position * r.Step;
        if (limitToMax) r.RealValue = std::min(r.RealValue, r.RealMax);
    }
}

// The callers have already checked OnTrack, so x is not left of TrackLeft and the fraction is not
// negative. With TrackLeft 15, TrackLength 100 and 20 steps, a press at x = 65 gives 0.5 and
// position 10.
void PressTrack(int32_t row, int32_t x) {
    PanelRow& r = Panel.rows[row];
    const double fraction = r.TrackLength > 0 ? double(x - r.TrackLeft) / r.TrackLength : 0.0;
    r.Position = Nearest(std::min(double(r.Steps), r.Steps * fraction));
    ValueFollows(r, true);
    DrawSlider(row);
    DrawValueBox(row);
    // The commit receives a row number and no value, so Position and the value must already be
    // stored in the row.
    CommitPanelRow(row, 0);
}

// One arrow step; false when the slider is already at that end.
bool StepRow(int32_t row, int direction) {
    PanelRow& r = Panel.rows[row];
    // At the end of the range nothing is drawn or written, so a setting is not rewritten with an
    // unchanged value.
    if (direction > 0 ? r.Position >= r.Steps : r.Position <= 0) return false;
    r.Position += direction;
    ValueFollows(r, false);
    DrawStepLook(row);
    DrawSlider(row);
    CommitPanelRow(row, 0);
    return true;
}

// Moves the focus to the next row that is not a separator, and from the last row back to the
// first. With no focus (0) the search starts at row 1. Headers and check boxes can take the focus
// too, which is why the key handlers ask FocusedSlider first.
void MoveFocusForward() {
    if (Panel.PanelRowCount < 1) return;
    // The old mark goes before FocusedRow changes; MarkedRow remembers which row carries it.
    if (Panel.MarkedRow > 0) DrawFocusMarkRemoved(Panel.MarkedRow);
    // A panel of separators alone has nothing to focus: at most one full turn.
    for (int32_t turn = 0; turn <= Panel.PanelRowCount; ++turn) {
        Panel.FocusedRow = Panel.FocusedRow + 1 > Panel.PanelRowCount ? 1 : Panel.FocusedRow + 1;
        if (Panel.rows[Panel.FocusedRow].Kind != kRowSeparator) break;
    }
    DrawFocusMark(Panel.FocusedRow);
    Panel.MarkedRow = Panel.FocusedRow;
}

// The range test comes first because FocusedRow is 0 when nothing has the focus.
bool FocusedSlider() {
    return Panel.FocusedRow >= 1 && Panel.FocusedRow <= Panel.PanelRowCount &&
           Panel.rows[Panel.FocusedRow].Kind == kRowSlider;
}

// CaretPos is shared by all rows and is not reset when the focus moves or a value shrinks. A caret
// at 4 in "1250" becomes 1 when the focused text is "8". A position equal to the text length is
// valid: it is the place where a digit is appended.
void LimitCaret(const std::string& text) {
    Panel.CaretPos = std::clamp<int32_t>(Panel.CaretPos, 0, int32_t(text.size()));
}

// The text is too wide for the value box with one more character.
bool Fits(const PanelRow& r, const std::string& text) {
    Platform& p = Plat();
    // True while more than the width of one blank stays free in the value box.
    return p.TextWidth(kPanelWindow, text) < r.ValueWidth - p.TextWidth(kPanelWindow, " ");
}

}  // namespace

bool PointInRect(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

// Only the tracks react to the press itself. Check boxes, single arrow steps and focus wait for
// Win_3_MouseUp, and a held arrow is found by the timer.
void Win_3_MouseDown(int button, int shift, double mx, double my) {
    const int32_t x = Nearest(mx), y = Nearest(my);
    for (int32_t row = 1; row <= Panel.PanelRowCount; ++row) {
        const PanelRow& r = Panel.rows[row];
        if (r.Kind == kRowSlider && OnTrack(r, x, y)) PressTrack(row, x);
    }
    Plat().Refresh(kPanelWindow);
}

void Win_3_MouseMove(int button, int shift, double mx, double my) {
    const int32_t x = Nearest(mx), y = Nearest(my);
    // DropSideHoverLooks reads this flag to know that pointed-at looks must be undone once the
    // mouse is back in the main window.
    Panel.PointerOverPanel = true;
    int32_t hover = 0;
    for (int32_t row = 1; row <= Panel.PanelRowCount; ++row) {
        const PanelRow& r = Panel.rows[row];
        const bool pointed = InRow(r, x, y);
        if (r.Kind == kRowSlider) {
            if (pointed) hover = row;
            // A drag has no captured row: it works while the pointer is on a track, pauses outside
            // it, and acts on another row's track if the pointer gets there with the button down.
            if (button != 0 && OnTrack(r, x, y)) PressTrack(row, x);
            // The focused row is left out, since its value is drawn by DrawValueBox together with
            // the caret.
            if (row != Panel.FocusedRow)
                DrawValueTextUnfocused(
                    row, PointInRect(x, y, r.ValueX, r.Y, r.ValueX + r.ValueWidth, r.Y + r.Height));
            Plat().DrawPicture(kPanelWindow, Resources.Up[OnUpArrow(r, x, y) ? 2 : 1], r.UpX, r.UpY);
            Plat().DrawPicture(kPanelWindow, Resources.Down[OnDownArrow(r, x, y) ? 2 : 1], r.DownX,
                               r.DownY);
        } else if (r.Kind == kRowCheck) {
            if (pointed) hover = row;
            DrawCheckLook(row, pointed);
        }
    }
    // The help line is redrawn only when the pointed-at row changes; 0 empties it over headers,
    // separators and gaps.
    if (hover != Panel.HoverRow) {
        DrawHelpLine(hover);
        Panel.HoverRow = hover;
    }
    Plat().Refresh(kPanelWindow);
}

void Win_3_MouseUp(int button, int shift, double mx, double my) {
    const int32_t x = Nearest(mx), y = Nearest(my);
    int32_t hit = 0;
    for (int32_t row = 1; row <= Panel.PanelRowCount && hit == 0; ++row)
        if (InRow(Panel.rows[row], x, y)) hit = row;
    if (hit > 0) {
        PanelRow& r = Panel.rows[hit];
        // A label's colour tells the row's state: the rows that change are drawn in the look
        // of their new state at once (the clicked one still pointed at), not at the next move.
        if (r.Kind == kRowCheck && r.GroupSize <= 1) {
            // GroupSize of at most 1 means a check box on its own, which toggles. A click on a
            // radio button that is already marked matches no branch, so clicking cannot leave a
            // group without a mark.
            r.Checked = r.Checked ? 0 : 1;
            Plat().DrawPicture(kPanelWindow, CheckPicture(r.Checked ? 1 : 3), r.X, r.CheckY);
            CommitPanelRow(hit, r.Checked);
            DrawCheckLook(hit, true);
        } else if (r.Kind == kRowCheck && !r.Checked) {
            // The rows that lose their mark are written first, the clicked one last, so the
            // group ends on the clicked row's value.
            r.Checked = 1;
            Plat().DrawPicture(kPanelWindow, CheckPicture(2), r.X, r.CheckY);
            for (int32_t other = 1; other <= Panel.PanelRowCount; ++other) {
                PanelRow& o = Panel.rows[other];
                // Every other member is cleared and written, even one that was not marked. In a
                // group of rows 2, 3 and 4, a click on 4 writes 2 and 3 as 0, then 4 as 1.
                if (other == hit || o.Kind != kRowCheck || o.Group != r.Group) continue;
                o.Checked = 0;
                CommitPanelRow(other, 0);
                DrawCheckLook(other, false);
            }
            CommitPanelRow(hit, 1);
            DrawCheckLook(hit, true);
        } else if (r.Kind == kRowSlider) {
            // The release makes the single step of a short click, which ends before the timer's
            // repeat delay. The value box area stops 16 pixels above the row's bottom, where the
            // track begins.
            if (OnUpArrow(r, x, y)) StepRow(hit, +1);
            else if (OnDownArrow(r, x, y)) StepRow(hit, -1);
            else if (PointInRect(x, y, r.ValueX, r.Y, r.ValueX + r.ValueWidth, r.Y + r.Height - 16))
                for (int32_t turn = 0; turn < Panel.PanelRowCount && Panel.FocusedRow != hit; ++turn)
                    MoveFocusForward();
        }
    }
    // Runs the timer's work at once: when the left button is no longer down, HeldArrow returns to
    // 0 here, and the next press starts a fresh delay.
    ParamOutilsTimer_Timer();
    Plat().Refresh(kPanelWindow);
}

void ParamOutilsTimer_Timer() {
    Platform& p = Plat();
    const double now = p.MonotonicSeconds();
    bool toggled = false;
    const double since = now - Panel.caretToggleTime;
    // The two phases differ in length, so the limit depends on the current one: 1.5 s shown, then
    // 0.5 s hidden, a cycle of about 2 s.
    if (Panel.CaretVisible ? since > kCaretShown : since > kCaretHidden) {
        Panel.CaretVisible = !Panel.CaretVisible;
        Panel.caretToggleTime = now;
        toggled = true;
    }

    int32_t held = 0;
    // The mouse is polled because a pointer resting on an arrow sends no move events. A hidden
    // panel keeps no arrow held.
    if (p.MouseButtons() == kLeftButton && p.IsVisible(kPanelWindow)) {
        const MousePoint m = p.MousePosition(kPanelWindow);
        const int32_t x = Nearest(m.x), y = Nearest(m.y);
        for (int32_t row = 1; row <= Panel.PanelRowCount && held == 0; ++row) {
            const PanelRow& r = Panel.rows[row];
            if (r.Kind != kRowSlider) continue;
            // An arrow whose slider has reached its end does not count as held, so the repeat
            // stops by itself at Steps or 0.
            if (OnUpArrow(r, x, y) && r.Position < r.Steps) held = row;
            else if (OnDownArrow(r, x, y) && r.Position > 0) held = row + Panel.PanelRowCount;
        }
    }
    // Must be compared before HeldArrow is overwritten below; sliding from one arrow to another
    // also restarts the delay.
    if (held != Panel.HeldArrow) Panel.holdStart = now;
    // holdStart is not moved after a step, so once the delay has passed every call steps, about 20
    // times a second with a 50 ms timer.
    if (held != 0 && now - Panel.holdStart > kRepeatDelay) {
        if (held <= Panel.PanelRowCount) StepRow(held, +1);
        else StepRow(held - Panel.PanelRowCount, -1);
    }
    if (FocusedSlider() && toggled) DrawValueBox(Panel.FocusedRow);
    Panel.HeldArrow = held;
    if (toggled || held != 0) p.Refresh(kPanelWindow);
}

void Win_3_KeyPress(int ascii) {
    if (ascii == kKeyTab) {
        MoveFocusForward();
        Plat().Refresh(kPanelWindow);
        return;
    }
    if (!FocusedSlider()) return;
    const int32_t row = Panel.FocusedRow;
    const PanelRow& r = Panel.rows[row];
    // No typed text is kept between keys. Each key starts from the row's formatted value, edits
    // that string and passes it to ApplyTypedValue, so limits and formatting apply after every
    // single character.
    std::string v = FormatRowValue(row);
    LimitCaret(v);
    if (ascii == '.') {
        if (r.NumberKind == kRealSlider) {
            const size_t dot = v.find('.');
            // The point is not inserted; the key only moves the caret to the existing one, to 2 in
            // "10.00".
            Panel.CaretPos = int32_t(dot == std::string::npos ? v.size() : dot);
        }
    } else if (ascii == '-') {
        // Minus switches the sign wherever the caret is, and the caret shifts with the text to
        // stay on the same digit. "8" with caret 1 becomes "-8" with caret 2.
        if (v.empty() || v[0] != '-') {
            if (Fits(r, "-" + v)) {
                v = "-" + v;
                ++Panel.CaretPos;
            }
        } else {
            v.erase(0, 1);
            --Panel.CaretPos;
        }
        // Removing the sign with the caret at 0 makes it -1, which must be corrected before it
        // serves as an index.
        LimitCaret(v);
    } else if (ascii >= '0' && ascii <= '9') {
        const char digit = char(ascii);
        if (Panel.CaretPos < int32_t(v.size())) {
            // Digits overwrite: 5 typed at caret 1 in "10.00" gives "15.00" and caret 2. Only at
            // the end of the text is a digit added, and only if it fits.
            v[size_t(Panel.CaretPos)] = digit;
            ++Panel.CaretPos;
        } else if (Fits(r, v + digit)) {
            v += digit;
            ++Panel.CaretPos;
        }
        LimitCaret(v);
    } else {
        return;   // other characters are not the panel's
    }
    ApplyTypedValue(row, v);
    Plat().Refresh(kPanelWindow);
}

void Win_3_KeyDown(int keyCode, int shift) {
    if (!FocusedSlider()) return;
    const int32_t row = Panel.FocusedRow;
    std::string v = FormatRowValue(row);
    LimitCaret(v);
    switch (keyCode) {
        case kKeyLeft:
            if (Panel.CaretPos > 0) {
                --Panel.CaretPos;
                Panel.CaretVisible = true;
                DrawValueBox(row);
            }
            break;
        case kKeyRight:
            Panel.CaretVisible = true;
            if (Panel.CaretPos < int32_t(v.size())) {
                ++Panel.CaretPos;
                DrawValueBox(row);
            }
            break;
        case kKeyUp:
        case kKeyDown: {
            PanelRow& r = Panel.rows[row];
            const int direction = keyCode == kKeyUp ? +1 : -1;
            // Same limits as StepRow, keeping Position within 0..Steps.
            if (direction > 0 ? r.Position < r.Steps : r.Position > 0) {
                r.Position += direction;
                ValueFollows(r, false);
                DrawValueBox(row);
                CommitPanelRow(row, 0);
            }
            break;
        }
        case kKeyBackspace:
            if (Panel.CaretPos > 0) {
                // Removes the character before the caret, so the caret moves back with it: "125"
                // with caret 2 becomes "15" with caret 1. Delete removes the one after it and
                // leaves the caret in place.
                v.erase(size_t(Panel.CaretPos - 1), 1);
                --Panel.CaretPos;
                LimitCaret(v);
                ApplyTypedValue(row, v);
            }
            break;
        case kKeyDelete:
            if (Panel.CaretPos < int32_t(v.size())) {
                v.erase(size_t(Panel.CaretPos), 1);
                ApplyTypedValue(row, v);
            }
            break;
        default: return;
    }
    Plat().Refresh(kPanelWindow);
}

void ApplyTypedValue(int32_t row, const std::string& text) {
    if (row < 1 || row > Panel.PanelRowCount) return;
    PanelRow& r = Panel.rows[row];
    const double typed = LeadingNumber(text);
    if (r.NumberKind == kIntegerSlider) {
        // The clamp precedes the cast because converting a double outside the int32_t range is
        // undefined. floor rounds down, so -2.7 becomes -3.
        const double n = std::floor(std::clamp(typed, -32767.0, 32767.0));
        // std::clamp needs a lower bound not above the upper one; if the limits are reversed, the
        // value becomes IntMin.
        r.IntValue = std::clamp(int32_t(n), r.IntMin, std::max(r.IntMin, r.IntMax));
        // The typed value is kept and only the knob is rounded to a position. For 0..100 in 10
        // steps, 47 stays 47 at position 5, and the next up step goes to 60.
        r.Position = r.Step != 0 ? Nearest((double(r.IntValue) - r.IntMin) / r.Step) : 0;
    } else {
        const double big = std::numeric_limits<double>::max();
        const double v = std::clamp(typed, -big, big);
        r.RealValue = std::clamp(v, r.RealMin, std::max(r.RealMin, r.RealMax));
        r.Position = r.Step != 0 ? Nearest((r.RealValue - r.RealMin) / r.Step) : 0;
    }
    DrawValueBox(row);
    CommitPanelRow(row, 0);
}

// Puts arrows and check boxes back to their idle pictures and empties the help line. Values, focus
// and caret are not touched.
void ResetPanelLooks() {
    Platform& p = Plat();
    for (int32_t row = 1; row <= Panel.PanelRowCount; ++row) {
        const PanelRow& r = Panel.rows[row];
        if (r.Kind == kRowSlider) {
            p.DrawPicture(kPanelWindow, Resources.Up[1], r.UpX, r.UpY);
            p.DrawPicture(kPanelWindow, Resources.Down[1], r.DownX, r.DownY);
        } else if (r.Kind == kRowCheck) {
            p.DrawPicture(kPanelWindow, CheckPicture(r.Checked ? 1 : 3), r.X, r.CheckY);
        }
    }
    DrawHelpLine(0);
    Panel.HoverRow = 0;
    // Without this, DropSideHoverLooks would repeat the whole redraw at every later move in the
    // main window.
    Panel.PointerOverPanel = false;
    p.Refresh(kPanelWindow);
}
