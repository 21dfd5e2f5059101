// The panel's row builder, its drawing and its number formats. The fake measures text 7 × 16
// a character; the check images are 13 × 13.
#include <gtest/gtest.h>

#include "support/PanelTestSupport.h"
#include "panel/Panel.h"
#include "state/Settings.h"
#include "support/EditorFixture.h"

namespace {

// Rows are added by hand with AddPanelRow, or a whole section at a time with AddCatalogueSection.
// Geometry is read from Panel.rows straight away, while anything painted needs DrawToolPanel
// first.
class PanelLayoutTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        InstallPanelPictures(fake);
        InstallMenu(fake);
    }
    int Yellow() {
        int n = 0;
        for (int y = 0; y < fake.windows[3].clientHeight; ++y)
            for (int x = 0; x < fake.windows[3].clientWidth; ++x)
                if (fake.PixelAt(3, x, y) == 0x00FFFF00u) ++n;
        return n;
    }
};

TEST_F(PanelLayoutTest, ACaptionStartsAnEmptyPanelSizedForItsTitle) {
    AddPanelRow("", "Titre", "", 0, kRowCaption);
    AddPanelRow("A", "1abc", "aide", 1, kRowCheck);
    // A caption is not a row: it returns 0, empties the panel and wipes the old row 1 along with
    // its key.
    EXPECT_EQ(0, AddPanelRow("", "Autre", "", 0, kRowCaption));
    EXPECT_EQ(0, Panel.PanelRowCount);
    EXPECT_EQ("", Panel.rows[1].Key);
    EXPECT_EQ("Autre", fake.windows[3].caption);
    // Text of "Autre.... " plus the frame measured on a 100 × 100 inner area, plus 2.
    const int frame = fake.OuterRect(3).height - fake.windows[3].clientHeight;
    EXPECT_EQ(10 * 7 + frame + 2, Panel.panelWidth);
    // The empty height of 2 is what a header's gap of 8 is added to, which puts a first header at
    // 10.
    EXPECT_EQ(2, Panel.panelHeight);
}

TEST_F(PanelLayoutTest, RowsFlowOnALineAndHeadersAndSeparatorsStartNewOnes) {
    AddPanelRow("", "T", "", 0, kRowCaption);
    const int h = AddPanelRow("H", "Entête", "", 0, kRowHeader);
    const int a = AddPanelRow("A", "1abc", "aide a", 1, kRowCheck);
    const int b = AddPanelRow("B", "0de", "aide b", 2, kRowCheck);
    const int s = AddPanelRow("", "", "", 0, kRowSeparator);
    const int c = AddPanelRow("C", "1f", "", 3, kRowCheck);
    const PanelRow* r = Panel.rows;
    EXPECT_EQ(10, r[h].Y);   // 2 + 8
    EXPECT_EQ(24, r[h].Height);
    EXPECT_EQ(10 + 24 + 8, r[a].Y);
    EXPECT_EQ(8, r[a].X);
    EXPECT_EQ(1, r[a].Checked);
    EXPECT_EQ("abc", r[a].Label);
    // The first character of the text is the checked flag and is not measured: image 13, "abc" 21
    // and 10 of padding make 44. Row B therefore starts at 8 + 44 + 8 = 60.
    EXPECT_EQ(13 + 21 + 10, r[a].Width);
    EXPECT_EQ(24, r[a].Height);
    // With Y at 42 the middle gives 42 + 12 - 6.5 = 47.5, which rounds to 48.
    EXPECT_EQ(r[a].Y + 6, r[a].CheckY);   // Y + 12 - 6.5, the half to even
    EXPECT_EQ(r[a].X + r[a].Width + 8, r[b].X);
    EXPECT_EQ(r[a].Y, r[b].Y);
    EXPECT_EQ(0, r[b].Checked);
    EXPECT_EQ(r[a].Y + r[a].Height + 8 + 8, r[s].Y);
    EXPECT_EQ(8, r[c].X);
    // The separator takes no line of its own: the row after it starts at the same Y, here 42 + 24
    // + 16 = 82.
    EXPECT_EQ(r[s].Y, r[c].Y);
    // The widest line sets the width: B ends at 60 + 37, plus 8 makes 105. The shorter line of C
    // does not reduce it.
    EXPECT_EQ(r[b].X + r[b].Width + 8, Panel.panelWidth);

    AddPanelRow("", "T", "", 0, kRowCaption);
    // A check row that comes first sits at 8, not at 10 like a header.
    EXPECT_EQ(8, Panel.rows[AddPanelRow("A", "1abc", "", 1, kRowCheck)].Y);
}

TEST_F(PanelLayoutTest, SliderGeometryFromItsSpec) {
    AddPanelRow("", "T", "", 0, kRowCaption);
    const int k = AddPanelRow("KN", "Int,3,50,48,8,Nombre de rotations", "", 2, kRowSlider);
    const PanelRow& r = Panel.rows[k];
    EXPECT_EQ(kIntegerSlider, r.NumberKind);
    // Three zeros are added to the bound, so the box has room for 6 characters, 42 pixels.
    EXPECT_EQ(fake.TextWidth(3, " 50000"), r.ValueWidth);   // the wider bound, 50
    const int label = 19 * 7;
    EXPECT_EQ(40, r.Height);
    // In numbers: 133 + 8 + 42 + 23 = 206. The value box is then at 149, the arrows at 195, and
    // the track runs from 15 to 207, a length of 192.
    EXPECT_EQ(label + 8 + r.ValueWidth + 23, r.Width);
    EXPECT_EQ(8 + label + 8, r.ValueX);
    EXPECT_EQ(r.ValueX + r.ValueWidth + 4, r.UpX);
    EXPECT_EQ(r.UpX, r.DownX);
    EXPECT_EQ(r.Y, r.UpY);
    EXPECT_EQ(r.Y + 14, r.DownY);
    EXPECT_EQ(r.X + 7, r.TrackLeft);
    EXPECT_EQ(r.X + r.Width - 7, r.TrackRight);
    EXPECT_EQ(r.Y + 24, r.TrackTop);
    EXPECT_EQ(r.Y + 40, r.TrackBottom);
    EXPECT_EQ(r.Width - 14, r.TrackLength);
    // Further commas belong to the label; an integer slider's steps never exceed its range.
    const int d = AddPanelRow("X", "double,0,1,10,0.5,a,b", "", 3, kRowSlider);
    // The kind is recognised in lower case here and with a capital in the other specs.
    EXPECT_EQ(kRealSlider, Panel.rows[d].NumberKind);
    EXPECT_EQ("a,b", Panel.rows[d].Label);
    EXPECT_EQ(Panel.rows[k].X + Panel.rows[k].Width + 8, Panel.rows[d].X);
}

TEST_F(PanelLayoutTest, ValueTexts) {
    AddPanelRow("", "T", "", 0, kRowCaption);
    const int real = AddPanelRow("R", "Double,0,100,100,0,x", "", 1, kRowSlider);
    const int whole = AddPanelRow("I", "Int,-50,50,100,0,x", "", 2, kRowSlider);
    const std::pair<double, const char*> reals[] = {
        {10, "10.00"}, {5.002, "5.00"}, {0.0004, "0.00"}, {1.058, "1.06"}, {-2.5, "-2.50"}};
    // The value is put straight into the row, so -2.5 is formatted although the slider starts at
    // 0: formatting does not limit it. Positive values get no leading space.
    for (auto [value, text] : reals) {
        Panel.rows[real].RealValue = value;
        EXPECT_EQ(text, FormatRowValue(real)) << value;
    }
    Panel.rows[whole].IntValue = -7;
    EXPECT_EQ("-7", FormatRowValue(whole));
}

TEST_F(PanelLayoutTest, AValueOffTheStepGridIsShownAtTheNearestStepAndKeptInTheSetting) {
    ToolSettings.DMDF = 0.05;   // step 0.004: position 12.5
    ASSERT_TRUE(AddCatalogueSection(1));
    DrawToolPanel();
    int row = 0;
    for (int r = 1; r <= Panel.PanelRowCount; ++r)
        if (Panel.rows[r].Key == "DMDF") row = r;
    // The tie at 12.5 goes to the even 12, and 12 × 0.004 = 0.048. Two decimals turn that back
    // into "0.05", so the text alone would not show the shift.
    EXPECT_EQ(12, Panel.rows[row].Position);
    EXPECT_NEAR(0.048, Panel.rows[row].RealValue, 1e-12);
    EXPECT_EQ("0.05", FormatRowValue(row));
    EXPECT_EQ(0.05, ToolSettings.DMDF);
}

TEST_F(PanelLayoutTest, DrawingSizesPaintsAndShowsThePanel) {
    ToolSettings.KN = 50;
    ToolSettings.DuplicationMode = D_H;
    ASSERT_TRUE(AddCatalogueSection(8));
    const int width = Panel.panelWidth, height = Panel.panelHeight;
    // A focus left over from an earlier panel, which drawing has to clear.
    Panel.FocusedRow = 3;
    DrawToolPanel();
    EXPECT_TRUE(fake.windows[3].visible);
    EXPECT_EQ(0, Panel.FocusedRow);
    EXPECT_EQ(width, fake.windows[3].clientWidth);
    // The extra 16 is one line of text for the help, placed below the rows.
    EXPECT_EQ(height + 16, fake.windows[3].clientHeight);
    EXPECT_EQ(height, Panel.helpTop);
    // Check rows: the checked one black with its checked picture, the others grey.
    for (const auto& t : fake.texts) {
        if (t.window != 3) continue;
        if (t.text == "Horizontale") {
            EXPECT_EQ(Rgb(0, 0, 0), t.colour);
        }
        if (t.text == "Verticale") {
            EXPECT_EQ(Rgb(100, 100, 100), t.colour);
        }
    }
    // The offset of 6 is the centre of the 13 × 13 check image.
    const PanelRow& h = Panel.rows[3];
    EXPECT_EQ(0x00008000u, fake.PixelAt(3, h.X + 6, h.CheckY + 6));   // Check.bmp
    const PanelRow& v = Panel.rows[4];
    EXPECT_EQ(0x00800000u, fake.PixelAt(3, v.X + 6, v.CheckY + 6));   // Uncheck.bmp
    // The knob at the far end of the track, and the group sizes.
    const PanelRow& kn = Panel.rows[9];
    // The range from 3 to 50 has 47 whole steps, so the maximum is position 47.
    EXPECT_EQ(47, kn.Position);
    bool knobAtEnd = false;
    // The track starts at X + 7 and is Width - 14 long; the knob's left edge lies 3 pixels before
    // its position, hence X + 4.
    for (const auto& d : fake.pictureDraws)
        if (d.picture == Resources.Slider && d.x == kn.X + 4 + kn.Width - 14 &&
            d.y == kn.Y + kn.Height - 16)
            knobAtEnd = true;
    EXPECT_TRUE(knobAtEnd);
    // The six duplication modes form one group even though separators stand between them; the
    // slider is a group by itself.
    EXPECT_EQ(6, Panel.rows[1].GroupSize);
    EXPECT_EQ(1, kn.GroupSize);
}

TEST_F(PanelLayoutTest, AHeaderSpansThePanel) {
    ASSERT_TRUE(AddCatalogueSection(7));
    DrawToolPanel();
    bool stretched = false;
    for (const auto& d : fake.pictureDraws)
        if (d.picture == Resources.Section && d.x == 8 && d.y == 10 &&
            d.width == Panel.panelWidth - 16 && d.height == 24)
            stretched = true;
    EXPECT_TRUE(stretched);
}

TEST_F(PanelLayoutTest, APanelPastTheScreenEdgeIsPulledBackInside) {
    fake.screen = IntSize{1000, 800};
    fake.MoveWindow(3, 900, 40);
    ASSERT_TRUE(AddCatalogueSection(1));
    DrawToolPanel();
    // Only the left edge moves, leaving 8 pixels free at the right of the screen; the top stays.
    // At 10 the panel fits and is not moved.
    EXPECT_EQ(1000 - Panel.panelWidth - 8, fake.windows[3].left);
    EXPECT_EQ(40, fake.windows[3].top);
    fake.MoveWindow(3, 10, 40);
    ASSERT_TRUE(AddCatalogueSection(1));
    DrawToolPanel();
    EXPECT_EQ(10, fake.windows[3].left);
}

TEST_F(PanelLayoutTest, TheDottedFrameSetsEveryOtherPoint) {
    fake.SetClientSize(3, 40, 40);
    // Painted black first, so that a point the frame skips reads as 0.
    fake.FillRect(3, 0, 0, 39, 39, Rgb(0, 0, 0));
    DrawDottedFrame(2, 2, 12, 6, 0x5555);
    EXPECT_EQ(0x00FFFF00u, fake.PixelAt(3, 2, 2));
    EXPECT_EQ(0u, fake.PixelAt(3, 3, 2));
    EXPECT_EQ(0x00FFFF00u, fake.PixelAt(3, 4, 2));
    EXPECT_EQ(0x00FFFF00u, fake.PixelAt(3, 12, 6));
    EXPECT_EQ(0u, fake.PixelAt(3, 2, 3));
    // The outline has 2 × (11 + 5) - 4 = 28 points, and every other one is set. The sides span 10
    // and 4, both even, so the dots fall on all four corners.
    EXPECT_EQ(14, Yellow());   // 6 + 3 + 6 + 3 points, the four corners shared
}

}  // namespace
