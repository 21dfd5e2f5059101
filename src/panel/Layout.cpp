// Layout.cpp: the row builder of the panel, the slider specs and the number formats.
//
// Check and slider rows flow left to right on a line; only headers and separators start a
// new line, and a line is never wrapped. The panel's size grows with every row and is applied
// to the window by DrawToolPanel.
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/Numbers.h"
#include "panel/Panel.h"
#include "platform/Platform.h"
#include "state/Resources.h"
#include "state/Windows.h"
#include "tools/Tools.h"

namespace {

// Added to a real slider's bounds only to measure the value box: a bound of 10 is measured as
// 13.14159..., so that whole bounds also get room for decimals.
constexpr double kPi = 3.141592653589793;


// The next comma-separated field of a slider spec, from `pos` on; `pos` moves past its comma.
std::string NextField(const std::string& spec, size_t& pos) {
    // A position past the end means the last field has been taken; further calls keep returning an
    // empty field.
    if (pos > spec.size()) return "";
    const size_t comma = spec.find(',', pos);
    const size_t end = comma == std::string::npos ? spec.size() : comma;
    std::string field = spec.substr(pos, end - pos);
    // size() + 1 tells a finished spec from one ending in a comma, where pos equals size() and one
    // empty field is still due. For "A,5" pos goes 0, 2, 4.
    pos = comma == std::string::npos ? spec.size() + 1 : comma + 1;
    return field;
}

double FieldNumber(const std::string& field) {
    double v = LeadingNumber(field);
    // An absurd spec must not reach the pixel arithmetic as an infinity.
    const double big = std::numeric_limits<double>::max();
    return std::clamp(v, -big, big);
}

bool IsDoubleKind(const std::string& word) {
    std::string w = Trim(word);
    // The cast is needed because toupper is undefined for negative char values.
    for (char& c : w) c = char(std::toupper(static_cast<unsigned char>(c)));
    return w == "DOUBLE";
}

// Reads a spec of the form kind,min,max,steps,value,label, snaps the start value to a slider
// position and places the row at the layout cursor. Any kind other than "double" makes an integer
// slider.
void AddSliderRow(PanelRow& r, const std::string& spec) {
    size_t pos = 0;
    // Each call moves pos, so the fields must be read in this order and in separate statements.
    const std::string kind = NextField(spec, pos);
    const double minField = FieldNumber(NextField(spec, pos));
    const double maxField = FieldNumber(NextField(spec, pos));
    const double stepsField = FieldNumber(NextField(spec, pos));
    const double valueField = FieldNumber(NextField(spec, pos));
    // The label is all the rest after the fifth comma and may itself contain commas.
    r.Label = pos <= spec.size() ? spec.substr(pos) : "";

    Platform& p = Plat();
    if (!IsDoubleKind(kind)) {
        r.NumberKind = kIntegerSlider;
        r.IntMin = Nearest(minField);
        r.IntMax = Nearest(maxField);
        // No more steps than whole units in the range, so each step changes the value by at least
        // 1: 1..10 with 100 steps asked gets 9.
        r.Steps = Nearest(std::min(stepsField, double(r.IntMax) - double(r.IntMin)));
        r.IntValue = Nearest(valueField);
        r.ValueWidth = std::max(p.TextWidth(kPanelWindow, NumberText(r.IntMin) + "000"),
                                p.TextWidth(kPanelWindow, NumberText(r.IntMax) + "000"));
        r.Step = r.Steps > 0 ? std::max(1.0, (double(r.IntMax) - r.IntMin) / r.Steps) : 1.0;
        // The start value is moved onto the nearest position: for 0..100 in 10 steps, 47 gives
        // position 5 and value 50. ApplyTypedValue, in contrast, keeps what was typed.
        r.Position = Nearest((double(r.IntValue) - r.IntMin) / r.Step);
        r.IntValue = Nearest(r.IntMin + r.Position * r.Step);
    } else {
        r.NumberKind = kRealSlider;
        r.RealMin = minField;
        r.RealMax = maxField;
        r.Steps = Nearest(stepsField);
        r.RealValue = valueField;
        r.ValueWidth = std::max(p.TextWidth(kPanelWindow, NumberText(r.RealMin + kPi) + "000"),
                                p.TextWidth(kPanelWindow, NumberText(r.RealMax + kPi) + "000"));
        // Without steps, Step is 0, the position stays 0 and the value becomes RealMin.
        r.Step = r.Steps > 0 ? (r.RealMax - r.RealMin) / r.Steps : 0.0;
        r.Position = r.Step != 0 ? Nearest((r.RealValue - r.RealMin) / r.Step) : 0;
        r.RealValue = r.RealMin + r.Position * r.Step;
    }

    const double t = PanelTextHeight();
    const double labelWidth = p.TextWidth(kPanelWindow, Trim(r.Label));
    r.X = Panel.cursorX;
    r.Y = Panel.cursorY;
    r.Height = Nearest(t + 24);
    // The 23 pixels hold the 4 pixel gap and the arrows. With X 8, label 40 and value box 50,
    // Width is 121, ValueX 56 and UpX 110.
    r.Width = Nearest(labelWidth + 8 + r.ValueWidth + 23);
    r.ValueX = Nearest(r.X + labelWidth + 8);
    r.UpX = r.DownX = r.ValueX + r.ValueWidth + 4;
    r.UpY = r.Y;
    // 26 is the 16 pixels of the track plus the arrow's offset of 10, so the arrow ends where the
    // track begins.
    r.DownY = r.Y + r.Height - 26;
    r.TrackLeft = r.X + 7;
    r.TrackRight = r.X + r.Width - 7;
    r.TrackTop = r.Y + r.Height - 16;
    r.TrackBottom = r.Y + r.Height;
    // Equals TrackRight - TrackLeft, which lets PressTrack turn a pixel into a fraction from 0 to
    // 1.
    r.TrackLength = r.Width - 14;
}

// The row after the last one, or null when the table is full.
PanelRow* NewRow() {
    if (Panel.PanelRowCount >= kPanelCapacity) return nullptr;
    ++Panel.PanelRowCount;
    PanelRow& r = Panel.rows[Panel.PanelRowCount];
    // ClearToolPanel lowers the count but leaves old contents in the table, so the row is emptied
    // before use.
    r = PanelRow{};
    return &r;
}

}  // namespace

int32_t PanelTextHeight() {
    if (Windows.panelTextHeight > 0) return Windows.panelTextHeight;
    return Plat().TextHeight(kPanelWindow, "Texte");
}

// Resets the count, focus and held arrow together, since all of them refer to row numbers that no
// longer exist.
void ClearToolPanel() {
    Panel.PanelRowCount = 0;
    Panel.FocusedRow = 0;
    Panel.MarkedRow = 0;
    Panel.HeldArrow = 0;
    Tools.FirstPointCount = 0;   // choosing anything else abandons the line being drawn
    Plat().SetVisible(kPanelWindow, false);
    Panel.PointerOverPanel = false;
}

// A caption must come first: it empties the table and restarts the layout, while other commands
// append one row. The result is 0 for a caption, an unknown command or a full table.
int32_t AddPanelRow(const std::string& key, const std::string& text, const std::string& help,
                    int32_t group, int32_t command) {
    Platform& p = Plat();
    if (command == kRowCaption) {
        for (PanelRow& r : Panel.rows) r = PanelRow{};
        Panel.PanelRowCount = 0;
        Panel.FocusedRow = 0;
        Panel.MarkedRow = 0;
        Panel.HeldArrow = 0;
        p.SetCaption(kPanelWindow, text);
        // The frame is measured on a known inner area, so that the caption fits the title bar.
        p.SetClientSize(kPanelWindow, 100, 100);
        const int frame = p.OuterRect(kPanelWindow).height - 100;
        Panel.panelWidth = p.TextWidth(kPanelWindow, text + ".... ") + frame + 2;
        Panel.panelHeight = 2;
        Panel.cursorX = 8;
        Panel.cursorY = 8;
        return 0;
    }
    // Unknown commands are refused before NewRow, which would otherwise leave a blank row in the
    // count.
    if (command != kRowHeader && command != kRowSeparator && command != kRowCheck &&
        command != kRowSlider)
        return 0;
    PanelRow* row = NewRow();
    if (!row) return 0;   // the catalogue never fills the 50 rows
    PanelRow& r = *row;
    const int32_t t = PanelTextHeight();
    switch (command) {
        case kRowHeader:
            Panel.cursorX = 8;
            // Starts below everything placed so far. With text height 13 and panelHeight 2, the
            // header is at Y 10 with height 21, panelHeight becomes 23 and the next row starts at
            // Y 39.
            Panel.cursorY = Panel.panelHeight + 8;
            r.Kind = kRowHeader;
            r.X = 8;
            r.Y = Panel.cursorY;
            r.Height = t + 8;
            r.Key = key;
            r.Label = text;
            Panel.panelHeight += r.Height;
            Panel.panelWidth = std::max(Panel.panelWidth, p.TextWidth(kPanelWindow, "Texte") + 8);
            Panel.cursorY += r.Height + 8;
            break;
        case kRowSeparator:
            Panel.cursorX = 8;
            Panel.cursorY = Panel.panelHeight + 8;
            r.Kind = kRowSeparator;
            r.Y = Panel.cursorY;
            r.Height = 8;
            Panel.panelHeight += 8;
            break;
        case kRowCheck: {
            r.Kind = kRowCheck;
            r.X = Panel.cursorX;
            r.Y = Panel.cursorY;
            // The first character of the text is the start state and the rest is the label:
            // "0Grid" is an unchecked "Grid". An empty text gives a checked row without a label.
            r.Checked = !text.empty() && text[0] == '0' ? 0 : 1;
            r.Label = text.empty() ? "" : text.substr(1);
            r.Key = key;
            r.HelpText = help;
            r.Group = group;
            r.Width = CheckImageWidth() + p.TextWidth(kPanelWindow, r.Label) + 10;
            r.Height = std::max(p.TextHeight(kPanelWindow, r.Label), CheckImageHeight()) + 8;
            // Centres the picture in the row: Y 39, height 24 and a 16 pixel image give 43.
            r.CheckY = Nearest(r.Y + r.Height / 2.0 - CheckImageHeight() / 2.0);
            Panel.panelWidth = std::max(Panel.panelWidth, r.X + r.Width + 8);
            // A maximum, not a sum, because several rows can stand side by side on the same line.
            Panel.panelHeight = std::max(Panel.panelHeight, r.Y + r.Height + 8);
            Panel.cursorX += r.Width + 8;
            break;
        }
        case kRowSlider:
            r.Kind = kRowSlider;
            r.Key = key;
            r.HelpText = help;
            r.Group = group;
            AddSliderRow(r, text);
            Panel.panelWidth = std::max(Panel.panelWidth, r.X + r.Width + 8);
            Panel.panelHeight = std::max(Panel.panelHeight, r.Y + r.Height + 8);
            // Only X advances, so the next check or slider stands to the right, 8 pixels away.
            // Width is known only once AddSliderRow has run.
            Panel.cursorX += r.Width + 8;
            break;
    }
    return Panel.PanelRowCount;
}

std::string FormatRowValue(int32_t row) {
    if (row < 1 || row > kPanelCapacity) return "";
    const PanelRow& r = Panel.rows[row];
    if (r.NumberKind == kIntegerSlider) return std::to_string(r.IntValue);
    // Rounded to three places first, so that 1.0049999 and 1.005 show alike.
    const double v = std::round(r.RealValue * 1000.0) / 1000.0;
    // Multiplying a huge value by 1000 can overflow to infinity; the unrounded value is then
    // shown. Otherwise 12.5 reads "12.50".
    return FixedText(std::isfinite(v) ? v : r.RealValue, 2);
}
