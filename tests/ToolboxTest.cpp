// The toolbox: building and layout, hover looks and the status strip, clicks with the radio
// group and the toggling grid button.
#include <gtest/gtest.h>

#include "support/PanelTestSupport.h"
#include "panel/Panel.h"
#include "state/Settings.h"
#include "panel/Toolbox.h"
#include "support/EditorFixture.h"
#include "tools/Tools.h"

namespace {

// Fixture that drives the toolbox through its own window handlers and reads the results back from
// the fake's logs for window 2. Items are addressed by their index in Toolbox.items, which starts
// at 1, so a test can write items[1] for the first button.
class ToolboxTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        InstallPanelPictures(fake);
        InstallMenu(fake);
    }
    // The centre of an item.
    double Cx(int item) { return Toolbox.items[item].left + Toolbox.items[item].width / 2.0; }
    // Half the height is added as a double, so odd sizes keep their half pixel: a button at left 8
    // and 29 wide has its centre at x 22.5.
    double Cy(int item) { return Toolbox.items[item].top + Toolbox.items[item].height / 2.0; }
    // Only the release is sent, with no press or move before it, so the tests that use this rely
    // on the release alone to act.
    void Click(int item, int button = kLeftButton) { Win_2_MouseUp(button, 0, Cx(item), Cy(item)); }
    // Items hold indices into PictureList, while the fake's draw log holds picture ids. Convert
    // with this before comparing the two.
    PictureId Pic(int index) { return Resources.PictureList[index].picture; }
    // The picture last drawn at an item's place.
    PictureId LastDrawnAt(int item) {
        // The log is read from its end so that the newest draw wins. A draw counts only if it
        // starts exactly at the item's top left corner; 0 means none was found.
        for (auto it = fake.pictureDraws.rbegin(); it != fake.pictureDraws.rend(); ++it)
            if (it->window == 2 && it->x == Toolbox.items[item].left &&
                it->y == Toolbox.items[item].top)
                return it->picture;
        return 0;
    }
    std::string LastStripText() {
        // This gives the latest text written to window 2, even after the strip has been emptied.
        // Check StripPixel to learn whether the strip is empty now.
        for (auto it = fake.texts.rbegin(); it != fake.texts.rend(); ++it)
            if (it->window == 2) return it->text;
        return "";
    }
    // Samples the strip's background near its bottom left corner: 0x00F0F0D2 while a caption is
    // shown, 0x00D2D2D2 when the strip is empty.
    uint32_t StripPixel() { return fake.PixelAt(2, 2, Toolbox.stripTop + Toolbox.stripHeight - 2); }
};

TEST_F(ToolboxTest, LabelButtonsFlowInRowsAndGrowTheContent) {
    // Text 7 × 16 a character in the fake: "abc" gives a 29 × 24 button.
    const int a = AddToolboxItem("A", "", "abc", "a", 1, 1, "", "");
    const int b = AddToolboxItem("B", "", "abcdef", "b", 1, 1, "", "");
    // Kind 2 is a row break. It has no caption but still takes an index, so the button after it
    // becomes item 4.
    const int brk = AddToolboxItem("", "", "", "", 0, 2, "", "");
    const int c = AddToolboxItem("C", "", "x", "c", 2, 1, "", "");
    // Since indices start at 1, a return of 0 can stand for nothing added.
    EXPECT_EQ(0, AddToolboxItem("D", "", "x", "d", 1, 3, "", ""));   // unknown kind adds nothing
    ASSERT_EQ(4, Toolbox.itemCount);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), (std::vector<int>{a, b, brk, c}));
    const ToolboxButton& A = Toolbox.items[a];
    const ToolboxButton& B = Toolbox.items[b];
    EXPECT_EQ(8, A.left);
    EXPECT_EQ(8, A.top);
    EXPECT_EQ(29, A.width);
    EXPECT_EQ(24, A.height);
    EXPECT_EQ(8 + 29 + 8, B.left);
    EXPECT_EQ(2, Toolbox.items[brk].kind);
    // After the first row the content height is 8 + 24 + 8 = 40. The break adds 8 more, and the
    // next row starts at that 48.
    EXPECT_EQ(8 + 24 + 8 + 8, Toolbox.items[brk].top);   // content height + 8
    const ToolboxButton& C = Toolbox.items[c];
    EXPECT_EQ(8, C.left);
    EXPECT_EQ(48, C.top);
    // The widest row sets the content width. The short last button must not shrink it.
    EXPECT_EQ(B.left + B.width + 8, Toolbox.contentWidth);
    EXPECT_EQ(48 + 24 + 8, Toolbox.contentHeight);
}

TEST_F(ToolboxTest, BuildLaysOutTheElevenItemsWithTheStatusStrip) {
    REQUIRE_TOOLBOX(fake);
    const ToolboxButton* it = Toolbox.items;
    EXPECT_EQ(1, Toolbox.CmdCreatePoint);
    EXPECT_EQ(5, Toolbox.CmdCreateLine);
    EXPECT_EQ(7, Toolbox.CmdMoveView);
    EXPECT_EQ(9, Toolbox.CmdGrilleCalage);
    EXPECT_EQ(10, Toolbox.CmdDuplication);
    EXPECT_EQ(11, Toolbox.CmdLineKind);
    // Item 6 is the row break, which is why the commands jump from 5 to 7 and the loops here leave
    // 6 out.
    EXPECT_EQ(2, it[6].kind);
    // Five buttons on the first row, five on the second, 8 pixels apart.
    for (int i = 2; i <= 5; ++i) {
        EXPECT_EQ(it[i - 1].left + it[i - 1].width + 8, it[i].left) << i;
        EXPECT_EQ(8, it[i].top) << i;
    }
    EXPECT_EQ(8, it[7].left);
    EXPECT_EQ(it[6].top, it[7].top);
    EXPECT_GT(it[7].top, it[1].top + it[1].height);
    EXPECT_EQ(2, it[9].group);
    EXPECT_EQ("Masquer la grille", it[9].pressedText);
    EXPECT_EQ(1, it[9].textFlags);
    // Each button has its three pictures, drawn normal at start.
    EXPECT_EQ(it[1].normalPicture + 1, it[1].hoverPicture);
    // The three pictures sit in consecutive slots: normal, hover, pressed.
    EXPECT_EQ(it[1].normalPicture + 2, it[1].pressedPicture);
    for (int i : {1, 2, 3, 4, 5, 7, 8, 9, 10, 11}) EXPECT_EQ(Pic(it[i].normalPicture), LastDrawnAt(i));
    // The strip below the buttons; the window fits the content.
    EXPECT_EQ(fake.TextHeight(2, "Texte") + 2, Toolbox.stripHeight);
    // The content ends right at the strip's lower edge, with no 8 pixel margin below it as there
    // is under a plain row.
    EXPECT_EQ(Toolbox.stripTop + Toolbox.stripHeight, Toolbox.contentHeight);
    EXPECT_EQ(Toolbox.contentWidth, fake.windows[2].clientWidth);
    EXPECT_EQ(Toolbox.contentHeight, fake.windows[2].clientHeight);
    EXPECT_EQ("Outils", fake.windows[2].caption);
    EXPECT_TRUE(fake.windows[2].visible);
}

TEST_F(ToolboxTest, HoverShowsThePictureAndTheCaptionAndLeavingEmptiesTheStrip) {
    REQUIRE_TOOLBOX(fake);
    const ToolboxButton& b = Toolbox.items[2];
    Win_2_MouseMove(0, 0, Cx(2), Cy(2));
    EXPECT_TRUE(Toolbox.PointerOverToolbox);
    EXPECT_EQ(Pic(b.hoverPicture), LastDrawnAt(2));
    EXPECT_EQ(Pic(Toolbox.items[1].normalPicture), LastDrawnAt(1));
    EXPECT_EQ("Déplacer un point", LastStripText());
    EXPECT_EQ(0x00F0F0D2u, StripPixel());
    // The first button starts at 8, 8, so the point 2, 2 falls in the margin.
    Win_2_MouseMove(0, 0, 2, 2);   // inside the toolbox, on no button
    EXPECT_EQ(Pic(b.normalPicture), LastDrawnAt(2));
    EXPECT_EQ(0x00D2D2D2u, StripPixel());
    EXPECT_EQ(0, Toolbox.lastNamed);
}

TEST_F(ToolboxTest, TheGridButtonNamesWhatAClickWouldDo) {
    REQUIRE_TOOLBOX(fake);
    const int grid = Toolbox.CmdGrilleCalage;
    Win_2_MouseMove(0, 0, Cx(grid), Cy(grid));
    EXPECT_EQ("Afficher la grille", LastStripText());
    // Each click changes the text at once, the pointer still on the button.
    for (const char* text : {"Masquer la grille", "Afficher la grille", "Masquer la grille"}) {
        // The three clicks turn the grid on, off and on again, so it is on for the checks after
        // the loop.
        Click(grid);
        EXPECT_EQ(text, LastStripText());
        EXPECT_EQ(0x00F0F0D2u, StripPixel());
    }
    Win_2_MouseMove(0, 0, 2, 2);
    Win_2_MouseMove(0, 0, Cx(grid), Cy(grid));
    EXPECT_EQ("Masquer la grille", LastStripText());
    // The pressed picture wins over the hover picture while the pointer is on a pressed button.
    EXPECT_EQ(Pic(Toolbox.items[grid].pressedPicture), LastDrawnAt(grid));
}

TEST_F(ToolboxTest, PressingAToolReleasesThePreviousOneFirst) {
    REQUIRE_TOOLBOX(fake);
    Click(Toolbox.CmdCreatePoint);
    EXPECT_EQ(1, Toolbox.items[1].state);
    EXPECT_EQ(kToolCreatePoint, Tools.CurrentTool);
    // Marks the end of the draw log so that only draws caused by the second click are examined.
    const size_t before = fake.pictureDraws.size();
    Click(Toolbox.CmdMovePoint);
    EXPECT_EQ(0, Toolbox.items[1].state);
    EXPECT_EQ(1, Toolbox.items[2].state);
    EXPECT_EQ(kToolMovePoint, Tools.CurrentTool);
    // The released button turned normal before the new one was drawn pressed.
    std::vector<std::pair<int, PictureId>> order;
    // Both buttons are on the same row, so x alone tells them apart.
    for (size_t i = before; i < fake.pictureDraws.size(); ++i)
        if (fake.pictureDraws[i].window == 2) order.push_back({fake.pictureDraws[i].x, fake.pictureDraws[i].picture});
    // Stops the test before order[0] and order[1] are read from a list that is too short. Further
    // draws may follow these two.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(std::make_pair(Toolbox.items[1].left, Pic(Toolbox.items[1].normalPicture)), order[0]);
    EXPECT_EQ(std::make_pair(Toolbox.items[2].left, Pic(Toolbox.items[2].pressedPicture)), order[1]);
    // Clicking the current tool again keeps it pressed; the grid button is not in the group.
    Click(Toolbox.CmdMovePoint);
    // A tool button does not toggle, unlike the grid button.
    EXPECT_EQ(1, Toolbox.items[2].state);
    Click(Toolbox.CmdGrilleCalage);
    EXPECT_EQ(1, Toolbox.items[2].state);
}

TEST_F(ToolboxTest, TheGridButtonToggles) {
    REQUIRE_TOOLBOX(fake);
    const int grid = Toolbox.CmdGrilleCalage;
    Click(grid);
    EXPECT_EQ(1, Toolbox.items[grid].state);
    EXPECT_TRUE(IsOn(ToolSettings.GridVisible));
    // The caption of menu item 401 must follow the grid state as well, so a click here has to
    // update the menu too.
    EXPECT_EQ("Grille de calage", fake.ItemText(401));
    Click(grid);
    EXPECT_EQ(0, Toolbox.items[grid].state);
    EXPECT_FALSE(IsOn(ToolSettings.GridVisible));
    EXPECT_EQ("Afficher la Grille de calage", fake.ItemText(401));
    EXPECT_EQ(0, Tools.CurrentTool);   // the grid never chooses a tool
}

TEST_F(ToolboxTest, OnlyALeftClickOnAButtonDoesAnything) {
    REQUIRE_TOOLBOX(fake);
    Click(Toolbox.CmdCreatePoint, kRightButton);
    Win_2_MouseUp(kLeftButton, 0, 2, 2);
    EXPECT_EQ(0, Toolbox.items[1].state);
    EXPECT_EQ(0, Tools.CurrentTool);
    // No move is sent in this test, yet the pointer must count as over the toolbox after two
    // clicks that did nothing else.
    EXPECT_TRUE(Toolbox.PointerOverToolbox);
}

TEST_F(ToolboxTest, ResetLooksEmptiesTheStripButRemembersTheButtonNamed) {
    REQUIRE_TOOLBOX(fake);
    Click(Toolbox.CmdZoom);
    Win_2_MouseMove(0, 0, Cx(1), Cy(1));
    // Taken after the caption of item 1 was written, so an unchanged count later proves that
    // nothing new was written.
    const size_t texts = fake.texts.size();
    ResetToolboxLooks();
    EXPECT_EQ(0x00D2D2D2u, StripPixel());
    EXPECT_EQ(Pic(Toolbox.items[1].normalPicture), LastDrawnAt(1));
    // Only the hover look is dropped. Item 8 was clicked, and its pressed look survives the reset.
    EXPECT_EQ(Pic(Toolbox.items[8].pressedPicture), LastDrawnAt(8));
    // Back onto the same button: the strip is not written again.
    Win_2_MouseMove(0, 0, Cx(1), Cy(1));
    EXPECT_EQ(texts, fake.texts.size());
    Win_2_MouseMove(0, 0, Cx(2), Cy(2));
    EXPECT_EQ("Déplacer un point", LastStripText());
}

TEST_F(ToolboxTest, SetButtonStateReleasesTheGroupWithoutApplyingIt) {
    REQUIRE_TOOLBOX(fake);
    Click(Toolbox.CmdCreatePoint);
    SetToolboxButtonState(Toolbox.CmdMovePoint, 1);
    EXPECT_EQ(0, Toolbox.items[1].state);
    EXPECT_EQ(1, Toolbox.items[2].state);
    // The call changes only the buttons: the second one looks pressed while the current tool is
    // still the first. A caller that wants the tool changed must do that itself.
    EXPECT_EQ(kToolCreatePoint, Tools.CurrentTool);
    EXPECT_EQ(Pic(Toolbox.items[2].pressedPicture), LastDrawnAt(2));
    SetToolboxButtonState(Toolbox.CmdMovePoint, 0);
    EXPECT_EQ(Pic(Toolbox.items[2].normalPicture), LastDrawnAt(2));
    // Index 99 is far past the eleven items, and the call must simply return.
    SetToolboxButtonState(99, 1);   // no such item: nothing
}

}  // namespace
