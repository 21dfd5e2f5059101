// The panel under the mouse, the keyboard and the timer (with the fake's settable clock).
#include <gtest/gtest.h>

#include "support/PanelTestSupport.h"
#include "common/Numbers.h"
#include "panel/Panel.h"
#include "state/Settings.h"
#include "support/EditorFixture.h"
#include "tools/Tools.h"

namespace {

// Drives the panel through window 3's own event handlers and then reads the settings and what the
// fake recorded. Build comes first in each test, since the helpers look rows up by key in the
// panel it makes.
class PanelInteractionTest : public PanelTest {
protected:
    // Gives a reference into the live row table, so a row fetched once shows the changes that
    // later events make to it.
    PanelRow& Row(const std::string& key) { return Panel.rows[RowOf(key)]; }
    // Sends only the release, because rows act when the button comes up. The point lies 3 pixels
    // in from the left edge at half height, clear of the row's borders.
    void ClickRow(const std::string& key) {
        const PanelRow& r = Row(key);
        Win_3_MouseUp(kLeftButton, 0, r.X + 3, r.Y + r.Height / 2);
    }
    // The down arrow starts 14 pixels below the up arrow, so an offset of 5 stays within the upper
    // one.
    void ClickUp(const std::string& key) {
        Win_3_MouseUp(kLeftButton, 0, Row(key).UpX + 8, Row(key).UpY + 5);
    }
    void ClickDown(const std::string& key) {
        Win_3_MouseUp(kLeftButton, 0, Row(key).DownX + 8, Row(key).DownY + 5);
    }
    void Type(const std::string& keys) {
        for (char c : keys) Win_3_KeyPress(c);
    }
    // The clock is set before the handler runs because the handler works out its delays from it.
    // Time stands still between ticks.
    void Tick(double at) {
        fake.monotonicSeconds = at;
        ParamOutilsTimer_Timer();
    }
    // The focus mark is drawn in this yellow, so a count of 0 means that no row shows a mark.
    int YellowPixels() {
        int n = 0;
        for (int y = 0; y < fake.windows[3].clientHeight; ++y)
            for (int x = 0; x < fake.windows[3].clientWidth; ++x)
                if (fake.PixelAt(3, x, y) == 0x00FFFF00u) ++n;
        return n;
    }
};

TEST_F(PanelInteractionTest, ACheckBoxClickedTwiceComesBack) {
    Build(1);
    ClickRow("ELS");
    EXPECT_FALSE(ElsOn());
    EXPECT_EQ(0, Row("ELS").Checked);
    ClickRow("ELS");
    EXPECT_TRUE(ElsOn());
    ClickRow("LDG");
    // The snap targets are bits of one value: the click adds LDG and leaves PDLG set.
    EXPECT_EQ(PDLG | LDG, ToolSettings.SnapTargets);
}

TEST_F(PanelInteractionTest, ARadioClickEndsOnTheClickedMode) {
    ToolSettings.DuplicationMode = D_H;
    Build(8);
    Tools.FirstPointCount = 2;
    ClickRow("D_HV");
    EXPECT_EQ(D_HV, ToolSettings.DuplicationMode);
    // A change of mode also drops the points already placed, which belonged to the old mode.
    EXPECT_EQ(0, Tools.FirstPointCount);
    for (const char* key : {"D_NONE", "D_H", "D_V", "D_DIAGO", "D_KALEIDOSCOPE"})
        EXPECT_EQ(0, Row(key).Checked) << key;
    EXPECT_EQ(1, Row("D_HV").Checked);
    // Clicking the checked mode again writes nothing.
    Tools.FirstPointCount = 2;
    // The setting is changed behind the panel's back, while the row D_HV keeps its mark. If the
    // click wrote anything, D_V would be overwritten and the point count would fall to 0.
    ToolSettings.DuplicationMode = D_V;
    ClickRow("D_HV");
    EXPECT_EQ(D_V, ToolSettings.DuplicationMode);
    EXPECT_EQ(2, Tools.FirstPointCount);
}

TEST_F(PanelInteractionTest, AClickLeavesEveryChangedRowInTheLookOfItsState) {
    // The pointer comes onto a row and clicks it without moving again: a checked label is
    // black, an unchecked one grey, blue while pointed at.
    constexpr Colour kBlackLabel = Rgb(0, 0, 0), kGreyLabel = Rgb(100, 100, 100),
                     kPointedLabel = Rgb(0, 100, 200);
    struct Case {
        const char* name;
        int tool;
        const char* clicked;
        Colour clickedLabel;
        const char* released;   // the radio row that loses its mark, if any
    };
    // Being checked outranks being pointed at: LDG is black with the pointer on it, while ELS,
    // just unchecked, is blue. D_H loses its mark away from the pointer and so turns grey.
    const Case cases[] = {
        {"check box checked", 1, "LDG", kBlackLabel, nullptr},
        {"check box unchecked", 1, "ELS", kPointedLabel, nullptr},
        {"radio button", 8, "D_HV", kBlackLabel, "D_H"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings carry over from one pass to the next, so the mode is put back before the build;
        // the radio case needs D_H to be the marked row.
        ToolSettings.DuplicationMode = D_H;
        Build(c.tool);
        const PanelRow& r = Row(c.clicked);
        const double x = r.X + 3, y = r.Y + r.Height / 2;
        Win_3_MouseMove(0, 0, x, y);
        Win_3_MouseUp(kLeftButton, 0, x, y);
        // The label drawn last for a row (its text, trimmed) gives its look.
        auto label = [&](const char* key) {
            const std::string text = Trim(Row(key).Label);
            // The fake appends every text it draws, so the search runs from the end: an earlier
            // match would give the look before the click.
            for (auto t = fake.texts.rbegin(); t != fake.texts.rend(); ++t)
                if (t->window == 3 && Trim(t->text) == text) return t->colour;
            ADD_FAILURE() << "no label drawn for " << key;
            // This value equals none of the expected colours, so the caller's comparison fails as
            // well.
            return Colour(0xFFFFFFFF);
        };
        EXPECT_EQ(label(c.clicked), c.clickedLabel);
        if (c.released) {
            EXPECT_EQ(label(c.released), kGreyLabel);
        }
    }
}

TEST_F(PanelInteractionTest, ArrowsStepAndStopAtTheEnds) {
    ToolSettings.KN = 49;
    Build(8);
    ClickUp("KN");
    EXPECT_EQ(50, ToolSettings.KN);
    ToolSettings.KN = 7;   // a click at the end commits nothing: the setting stays as it is
    ClickUp("KN");
    EXPECT_EQ(7, ToolSettings.KN);
    // The row still holds 50 although the setting was forced to 7. The arrow steps from the row's
    // own value, which gives 49 and not 6.
    ClickDown("KN");
    EXPECT_EQ(49, ToolSettings.KN);
    ToolSettings.KN = 3;
    Build(8);
    // The same check at the lower end: the row was built at the minimum of 3, so a 9 that survives
    // the click shows that nothing was written.
    ToolSettings.KN = 9;
    ClickDown("KN");
    EXPECT_EQ(9, ToolSettings.KN);
}

TEST_F(PanelInteractionTest, HoldingAnArrowRepeatsAfterHalfASecond) {
    Build(1);
    const PanelRow& r = Row("TDLGDC");
    ASSERT_EQ(50, r.IntValue);
    // The timer polls the pointer and the buttons instead of waiting for an event, so holding the
    // arrow is set up in the fake's state.
    fake.mouse[3] = MousePoint{double(r.UpX + 8), double(r.UpY + 5)};
    fake.mouseButtons = kLeftButton;
    int knobs = 0;
    // Building the panel has already drawn knobs; only draws after this point count as repeats.
    const size_t before = fake.pictureDraws.size();
    for (int k = 0; k <= 40; ++k) Tick(2000.0 + k * 0.05);   // two seconds held
    for (size_t i = before; i < fake.pictureDraws.size(); ++i)
        if (fake.pictureDraws[i].picture == Resources.Slider) ++knobs;
    EXPECT_EQ(80, ToolSettings.TDLGDC);   // (2 - 0.5) / 0.05 = 30 steps
    // One knob drawing for each step: ticks during the first half second redraw nothing.
    EXPECT_EQ(30, knobs);
    fake.mouseButtons = 0;
    Win_3_MouseUp(kLeftButton, 0, r.UpX + 8, r.UpY + 5);
    EXPECT_EQ(81, ToolSettings.TDLGDC);   // and one at the release
    // Only the left button alone repeats.
    fake.mouseButtons = kLeftButton | kRightButton;
    // The pointer still rests on the arrow and another two seconds go by, so it is the second
    // button that holds the value at 81.
    for (int k = 0; k <= 40; ++k) Tick(3000.0 + k * 0.05);
    EXPECT_EQ(81, ToolSettings.TDLGDC);
}

TEST_F(PanelInteractionTest, TheRepeatStopsAtTheEnd) {
    ToolSettings.TDLGDC = 98;
    Build(1);
    const PanelRow& r = Row("TDLGDC");
    fake.mouse[3] = MousePoint{double(r.UpX + 8), double(r.UpY + 5)};
    fake.mouseButtons = kLeftButton;
    for (int k = 0; k <= 40; ++k) Tick(2000.0 + k * 0.05);
    // Two steps lead from 98 to 100, though the time held would allow thirty. The held arrow is
    // then forgotten even with the button still down.
    EXPECT_EQ(100, ToolSettings.TDLGDC);
    EXPECT_EQ(0, Panel.HeldArrow);
}

TEST_F(PanelInteractionTest, PressingTheTrackJumpsAndADragOffItStops) {
    Build(4);
    PanelRow& r = Row("DS");
    const int x = r.TrackLeft + r.TrackLength / 2;
    Win_3_MouseDown(kLeftButton, 0, x, r.TrackTop + 2);
    // The position is the share of the track, in 500 steps, rounded to the nearest. With a track
    // of 201 pixels, x lies 100 in: 500 × 100 / 201 = 248.76, so position 249 and a value of 1 +
    // 249 × 0.058 = 15.442.
    const int expected = Nearest(500.0 * (x - r.TrackLeft) / r.TrackLength);
    EXPECT_EQ(expected, r.Position);
    EXPECT_NEAR(1 + expected * 0.058, ToolSettings.DS, 1e-9);
    Win_3_MouseMove(kLeftButton, 0, r.TrackRight, r.TrackTop + 2);
    EXPECT_EQ(500, r.Position);
    EXPECT_EQ(30, ToolSettings.DS);
    // The x is that of position 0, so a drag still being followed would show at once as a jump
    // from 500 to 0.
    Win_3_MouseMove(kLeftButton, 0, r.TrackLeft, r.TrackTop - 3);   // above the track
    EXPECT_EQ(500, r.Position);
    Win_3_MouseMove(0, 0, r.TrackLeft, r.TrackTop + 2);   // no button held
    EXPECT_EQ(500, r.Position);
}

TEST_F(PanelInteractionTest, TabSkipsSeparatorsAndWraps) {
    Build(8);
    std::vector<int> order;
    for (int i = 0; i < 8; ++i) {
        Win_3_KeyPress(kKeyTab);
        order.push_back(Panel.FocusedRow);
    }
    // Rows 2 and 7 are the separators. The other seven take the focus in turn, and the eighth
    // press wraps round to row 1.
    EXPECT_EQ((std::vector<int>{1, 3, 4, 5, 6, 8, 9, 1}), order);
    EXPECT_EQ(1, Panel.MarkedRow);
    EXPECT_GT(YellowPixels(), 0);
    // A header takes the focus and shows no mark; the previous mark is wiped.
    Build(7);
    Win_3_KeyPress(kKeyTab);
    EXPECT_EQ(1, Panel.FocusedRow);
    EXPECT_EQ(0, YellowPixels());
    Win_3_KeyPress(kKeyTab);
    EXPECT_GT(YellowPixels(), 0);
    Win_3_KeyPress(kKeyTab);
    Win_3_KeyPress(kKeyTab);   // onto the separator's successor, the slider
    // Four presses reach row 5 because one row on the way is passed over.
    EXPECT_EQ(5, Panel.FocusedRow);
}

TEST_F(PanelInteractionTest, AClickInAValueBoxTakesTheFocus) {
    Build(1);
    const PanelRow& r = Row("PC");
    Win_3_MouseUp(kLeftButton, 0, r.ValueX + 2, r.Y + 2);
    EXPECT_EQ(RowOf("PC"), Panel.FocusedRow);
    // Focus and mark are kept apart, since a header can have the first without the second; a
    // slider gets both.
    EXPECT_EQ(RowOf("PC"), Panel.MarkedRow);
}

TEST_F(PanelInteractionTest, TypingOverwritesTheRealValue) {
    Build(3);
    const int row = RowOf("SDF");
    // Keys go to the focused row, so the click has to come before any typing.
    Win_3_MouseUp(kLeftButton, 0, Panel.rows[row].ValueX + 2, Panel.rows[row].Y + 2);
    ApplyTypedValue(row, "10");
    EXPECT_EQ("10.00", FormatRowValue(row));
    Panel.CaretPos = 0;
    // A digit replaces the one in the caret cell and moves the caret on: "10.00" becomes "20.00",
    // then the 9 lands on the second digit and gives "29.00". The caret then stands at index 2, on
    // the point.
    Type("2");
    EXPECT_EQ("20.00", FormatRowValue(row));
    EXPECT_EQ(20, ToolSettings.SDF);
    Type("9");
    EXPECT_EQ("29.00", FormatRowValue(row));
    EXPECT_EQ(29, ToolSettings.SDF);
    EXPECT_EQ('.', FormatRowValue(row)[Panel.CaretPos]);
    // The typed precision stays: not moved to the step grid.
    EXPECT_EQ(29, Panel.rows[row].RealValue);
    // "-" on a slider that starts at 1 gives the minimum at once.
    Type("-");
    EXPECT_EQ("1.00", FormatRowValue(row));
    EXPECT_EQ(1, ToolSettings.SDF);
    // "." puts the caret cell on the decimal point.
    Panel.CaretPos = 0;
    Type(".");
    EXPECT_EQ(1, Panel.CaretPos);
}

TEST_F(PanelInteractionTest, ATypedIntegerIsLimitedToTheRange) {
    Build(8);
    const int row = RowOf("KN");
    while (Panel.FocusedRow != row) Win_3_KeyPress(kKeyTab);
    Panel.CaretPos = 0;
    Type("1");
    EXPECT_EQ("3", FormatRowValue(row));
    EXPECT_EQ(3, ToolSettings.KN);
    // The position counts steps from the minimum, so a value of 3 is position 0.
    EXPECT_EQ(0, Panel.rows[row].Position);
    // Index 1 is just past the single digit "3", where a key has nothing to replace.
    Panel.CaretPos = 1;
    Type("0");   // appended: 30
    EXPECT_EQ(30, ToolSettings.KN);
    EXPECT_EQ(2, Panel.CaretPos);
}

TEST_F(PanelInteractionTest, EditingKeys) {
    Build(8);
    const int row = RowOf("KN");
    while (Panel.FocusedRow != row) Win_3_KeyPress(kKeyTab);
    ApplyTypedValue(row, "25");
    Panel.CaretPos = 0;
    Win_3_KeyDown(kKeyBackspace, 0);   // nothing before the caret cell
    EXPECT_EQ(25, ToolSettings.KN);
    Win_3_KeyDown(kKeyRight, 0);
    Win_3_KeyDown(kKeyRight, 0);
    Win_3_KeyDown(kKeyRight, 0);   // no further than the end
    EXPECT_EQ(2, Panel.CaretPos);
    Win_3_KeyDown(kKeyDelete, 0);   // nothing in the caret cell
    EXPECT_EQ(25, ToolSettings.KN);
    // With the caret at the end, this removes the 5 of "25".
    Win_3_KeyDown(kKeyBackspace, 0);
    EXPECT_EQ(3, ToolSettings.KN);   // "2" is below the minimum
    ApplyTypedValue(row, "25");
    Panel.CaretPos = 1;
    Win_3_KeyDown(kKeyLeft, 0);
    EXPECT_EQ(0, Panel.CaretPos);
    // The caret is on the 2, so deleting it leaves "5", which is within the range and is taken as
    // it stands.
    Win_3_KeyDown(kKeyDelete, 0);
    EXPECT_EQ(5, ToolSettings.KN);
    Win_3_KeyDown(kKeyUp, 0);
    EXPECT_EQ(6, ToolSettings.KN);
    Win_3_KeyDown(kKeyDown, 0);
    Win_3_KeyDown(kKeyDown, 0);
    EXPECT_EQ(4, ToolSettings.KN);
    // Keys act only on a focused slider.
    Win_3_KeyPress(kKeyTab);
    Win_3_KeyPress('7');
    EXPECT_EQ(4, ToolSettings.KN);
}

TEST_F(PanelInteractionTest, TheCaretBlinks) {
    Build(4);
    Win_3_KeyPress(kKeyTab);
    Tick(100.0);
    EXPECT_TRUE(Panel.CaretVisible);
    // The ticks lie on both sides of each switch. The caret is still shown 1.4 s after the first
    // tick and gone at 1.6 s, still hidden at 2.0 s and back at 2.2 s.
    Tick(101.4);
    EXPECT_TRUE(Panel.CaretVisible);
    Tick(101.6);
    EXPECT_FALSE(Panel.CaretVisible);
    Tick(102.0);
    EXPECT_FALSE(Panel.CaretVisible);
    Tick(102.2);
    EXPECT_TRUE(Panel.CaretVisible);
    // The caret cell is drawn on its own green.
    bool green = false;
    for (const auto& t : fake.texts)
        if (t.window == 3 && t.opaque && t.background == Rgb(200, 250, 100)) green = true;
    EXPECT_TRUE(green);
}

TEST_F(PanelInteractionTest, TheHelpLineFollowsThePointerAndComesBackAfterAReset) {
    Build(3);
    const PanelRow& r = Row("FTPZ");
    // Counts over everything drawn since the start, so a second writing shows as 2, not as 1
    // again.
    auto helpDraws = [&] {
        int n = 0;
        for (const auto& t : fake.texts)
            if (t.window == 3 && t.text == "Ignore le seuil de fusion") ++n;
        return n;
    };
    Win_3_MouseMove(0, 0, r.X + 2, r.Y + 2);
    EXPECT_EQ(RowOf("FTPZ"), Panel.HoverRow);
    EXPECT_TRUE(Panel.PointerOverPanel);
    EXPECT_EQ(1, helpDraws());
    EXPECT_EQ(0x00F0F0D2u, fake.PixelAt(3, Panel.panelWidth - 2, Panel.helpBottom - 2));
    Win_3_MouseMove(0, 0, r.X + 3, r.Y + 2);
    EXPECT_EQ(1, helpDraws());   // the same row: not written again
    // Forgetting the hovered row is what lets the same row count as newly entered on the next
    // move, so its help is written once more.
    ResetPanelLooks();
    EXPECT_FALSE(Panel.PointerOverPanel);
    EXPECT_EQ(0, Panel.HoverRow);
    EXPECT_EQ(0x00D2D2D2u, fake.PixelAt(3, Panel.panelWidth - 2, Panel.helpBottom - 2));
    Win_3_MouseMove(0, 0, r.X + 2, r.Y + 2);
    EXPECT_EQ(2, helpDraws());
    // Pointed at, an unchecked label turns blue.
    bool blue = false;
    for (const auto& t : fake.texts)
        if (t.window == 3 && t.text == "Fusionner tous les points de la zone" &&
            t.colour == Rgb(0, 100, 200))
            blue = true;
    EXPECT_TRUE(blue);
}

TEST_F(PanelInteractionTest, ClearingThePanelHidesItAndDropsTheLine) {
    Build(7);
    Tools.FirstPointCount = 4;
    // Set by hand, since no mouse event has run here and the reset could not be seen otherwise.
    Panel.PointerOverPanel = true;
    ClearToolPanel();
    EXPECT_FALSE(fake.windows[3].visible);
    EXPECT_EQ(0, Panel.PanelRowCount);
    EXPECT_EQ(0, Tools.FirstPointCount);
    EXPECT_FALSE(Panel.PointerOverPanel);
}

}  // namespace
