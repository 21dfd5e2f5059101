// Choosing a tool: current tool, main-window cursor, tools-menu mark, panel.
#include <gtest/gtest.h>

#include "support/PanelTestSupport.h"
#include "panel/Panel.h"
#include "panel/Selection.h"
#include "state/Settings.h"
#include "support/EditorFixture.h"
#include "tools/Tools.h"

namespace {

class SelectionTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        InstallPanelPictures(fake);
        InstallMenu(fake);
        // The toolbox's item numbers, as BuildToolbox records them.
        Toolbox.CmdCreatePoint = 1;
        Toolbox.CmdMovePoint = 2;
        Toolbox.CmdFusionPoint = 3;
        Toolbox.CmdDeletePoint = 4;
        Toolbox.CmdCreateLine = 5;
        Toolbox.CmdMoveView = 7;
        Toolbox.CmdZoom = 8;
        Toolbox.CmdGrilleCalage = 9;
        Toolbox.CmdDuplication = 10;
    }
    std::vector<int> CheckedToolItems() {
        std::vector<int> checked;
        // Marks come back in list order, so comparing with a one-item vector checks both that the
        // wanted item is marked and that the other eight are not. The grid's item 401 is left out
        // because choosing a tool does not decide its mark.
        for (int item : {300, 301, 302, 303, 310, 311, 312, 320, 321})
            if (fake.ItemChecked(item)) checked.push_back(item);
        return checked;
    }
};

TEST_F(SelectionTest, EachButtonSetsItsToolCursorMenuMarkAndPanel) {
    struct Case {
        int item, tool;
        // A pointer to a member, so the cursor handle is read from Resources when the case runs.
        CursorId ResourcesState::*cursor;
        int menuItem;            // 0: none
        const char* caption;     // nullptr: panel hidden
    };
    // Item and tool numbers part after 4: item 5 gives tool 7, item 7 gives tool 5, item 8 tool 6
    // and item 10 tool 8. Items 6 and 9 choose no tool and have their own tests below.
    const Case cases[] = {
        {1, 1, &ResourcesState::ArrowCursor, 300, "Paramètres de création de point"},
        {2, 2, &ResourcesState::MovePointCursor, 301, nullptr},
        {3, 3, &ResourcesState::ArrowCursor, 302, "Paramètres de fusion"},
        {4, 4, &ResourcesState::DeleteCursor, 303, "Paramètres de suppresion de point"},
        {5, 7, &ResourcesState::ArrowCursor, 310, "Paramètres de création de ligne"},
        {7, 5, &ResourcesState::MoveViewCursor, 320, nullptr},
        {8, 6, &ResourcesState::ZoomCursor, 321, nullptr},
        {10, 8, &ResourcesState::ArrowCursor, 0, "Paramètres de duplication"},
    };
    // Nothing is reset between cases, so each also checks that the one before was undone: item 7
    // must hide the panel item 5 opened, and item 10 must clear the mark item 8 left on 321.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ApplyToolButton(c.item, 1);
        EXPECT_EQ(c.tool, Tools.CurrentTool);
        EXPECT_EQ(Resources.*c.cursor, fake.windows[1].cursor);
        EXPECT_EQ(c.menuItem ? std::vector<int>{c.menuItem} : std::vector<int>{},
                  CheckedToolItems());
        EXPECT_EQ(c.caption != nullptr, fake.windows[3].visible);
        if (c.caption) {
            EXPECT_EQ(c.caption, fake.windows[3].caption);
        }
    }
}

TEST_F(SelectionTest, AnotherItemHidesThePanelAndGivesTheArrow) {
    ApplyToolButton(4, 1);
    // Without a panel on show here, the hidden check below would prove nothing.
    ASSERT_TRUE(fake.windows[3].visible);
    ApplyToolButton(6, 1);   // the row break
    EXPECT_FALSE(fake.windows[3].visible);
    EXPECT_EQ(0, Panel.PanelRowCount);
    EXPECT_EQ(Resources.ArrowCursor, fake.windows[1].cursor);
    // The tool stays at 4 although its cursor and panel are gone.
    EXPECT_EQ(4, Tools.CurrentTool);
}

TEST_F(SelectionTest, TheGridButtonLeavesToolAndPanelAlone) {
    ApplyToolButton(1, 1);
    const int rows = Panel.PanelRowCount;
    // For this item the second argument is the wanted state: 1 turns the grid on, 0 turns it off.
    ApplyToolButton(9, 1);
    EXPECT_TRUE(IsOn(ToolSettings.GridVisible));
    EXPECT_TRUE(fake.ItemChecked(401));
    ApplyToolButton(9, 0);
    EXPECT_FALSE(IsOn(ToolSettings.GridVisible));
    EXPECT_FALSE(fake.ItemChecked(401));
    EXPECT_EQ("Afficher la Grille de calage", fake.ItemText(401));
    EXPECT_EQ(1, Tools.CurrentTool);
    EXPECT_EQ(rows, Panel.PanelRowCount);
    EXPECT_TRUE(fake.windows[3].visible);
}

TEST_F(SelectionTest, ChoosingAnotherToolAbandonsTheLineBeingDrawn) {
    ApplyToolButton(5, 1);
    // Set directly instead of by mouse clicks; going from tool 7 to tool 1 has to bring it back to
    // 0.
    Tools.FirstPointCount = 2;
    ApplyToolButton(1, 1);
    EXPECT_EQ(0, Tools.FirstPointCount);
}

}  // namespace
