// The menu commands: new drawing, quitting with its questions and the automatic save, the
// duplication items, "Autre valeur...", the window items.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PanelTestSupport.h"
#include "model/DrawingFile.h"
#include "shell/FileCommands.h"
#include "model/Undo.h"
#include "shell/Keys.h"
#include "panel/Panel.h"
#include "shell/MenuCommands.h"
#include "state/Settings.h"
#include "support/EditorFixture.h"
#include "tools/Tools.h"
#include "view/View.h"

namespace fs = std::filesystem;

namespace {

class MenuCommandsTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        InstallPanelPictures(fake);
        InstallMenu(fake);
        folder = fs::temp_directory_path() /
                 ("tressalor-menu-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "program");
        fs::create_directories(folder / "data");
        fake.programFolder = (folder / "program").string();
        fake.userDataFolder = (folder / "data").string();
    }
    void TearDown() override {
        fs::remove_all(folder);
        EditorTest::TearDown();
    }
    // Whether drawings can be written yet (the drawing files are built elsewhere).
    bool SavingWorks() {
        const fs::path probe = folder / "probe.Ent";
        return SaveDrawing(probe.string()) && fs::exists(probe);
    }
    int FilesIn(const fs::path& dir) {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir)) n += e.is_regular_file() ? 1 : 0;
        return n;
    }
    bool MainWindowOpen() { return fake.windows[1].exists; }
    fs::path folder;
};

TEST(AutoSaveName, OnlyDigitsAndUnderscoresBetweenPrefixAndExtension) {
    struct Case {
        const char* date;
        const char* time;
        double seconds;
        const char* name;
    };
    const Case cases[] = {
        {"15/12/2026", "10:00:00", 36000.5,
         "Tressalor_AutoSaveBeforeQuit_15_12_2026_10_00_00_050.TMP"},
        {"15/12/2026", "10:00:00", 0.53, "Tressalor_AutoSaveBeforeQuit_15_12_2026_10_00_00_053.TMP"},
        {"15/12/2026", "10:00:00", 7.25, "Tressalor_AutoSaveBeforeQuit_15_12_2026_10_00_00_025.TMP"},
        {"15/12/2026", "10:00:00", 3.125, "Tressalor_AutoSaveBeforeQuit_15_12_2026_10_00_00_2_5.TMP"},
        {"15/12/2026", "10:00:00", 60.0, "Tressalor_AutoSaveBeforeQuit_15_12_2026_10_00_00_000.TMP"},
        {"2026-12-15", "10 h 05", 1.75, "Tressalor_AutoSaveBeforeQuit_2026_12_15_10___05_075.TMP"},
        // As the millisecond clock gives them: 10:00:00.530 is not exactly 36000.53.
        {"15/12/2026", "10:00:00", 36000530 / 1000.0,
         "Tressalor_AutoSaveBeforeQuit_15_12_2026_10_00_00_053.TMP"},
        {"15/12/2026", "10:00:00", 36000537 / 1000.0,
         "Tressalor_AutoSaveBeforeQuit_15_12_2026_10_00_00_3_7.TMP"},
        {"15/12/2026", "10:00:00", 36000001 / 1000.0,
         "Tressalor_AutoSaveBeforeQuit_15_12_2026_10_00_00_0_1.TMP"},
        {"15/12/2026", "23:59:59", 86399990 / 1000.0,
         "Tressalor_AutoSaveBeforeQuit_15_12_2026_23_59_59_099.TMP"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.name, AutoSaveFileName(c.date, c.time, c.seconds));
}

TEST_F(MenuCommandsTest, NewOnANeverSavedDrawingEmptiesItAtOnce) {
    MakeDrawing({{0, 0}, {10, 0}}, {{1, 2}});
    ViewTransform.zoom = 2.25;
    ViewTransform.zoomLevel = 2;
    ViewTransform.offsetX = 40;
    Tools.DuplicationCentre = WorldPosition{5, 6};
    Tools.FirstPointCount = 2;
    ToolSettings.DuplicationMode = D_V;
    Win_1_MenuEvent(1);
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(0, Tables.pointCount);
    EXPECT_EQ(0, Tables.lineCount);
    EXPECT_EQ(0.0, Tables.P[1].x);
    EXPECT_EQ(1.0, ViewTransform.zoom);
    EXPECT_EQ(0, ViewTransform.zoomLevel);
    EXPECT_EQ(0.0, ViewTransform.offsetX);
    EXPECT_EQ(0.0, Tools.DuplicationCentre.x);
    EXPECT_EQ(0, Tools.FirstPointCount);
    EXPECT_EQ(D_V, ToolSettings.DuplicationMode);
    EXPECT_EQ("Tressalor", fake.windows[1].caption);
}

TEST_F(MenuCommandsTest, NewOnADrawingWithAFileNameAsksAndCanBeUndone) {
    MakeDrawing({{0, 0}, {10, 0}}, {{1, 2}});
    const std::string file = (folder / "dessin.Ent").string();
    std::ofstream(file) << "x";
    CurrentFileName = file;
    fake.SetCaption(1, "Tressalor - " + file);
    fake.messageAnswers = {MessageAnswer::Yes, MessageAnswer::No};
    Win_1_MenuEvent(1);
    EXPECT_EQ("Tressalor", fake.windows[1].caption);
    ASSERT_GE(fake.messages.size(), 1u);
    EXPECT_EQ("Sauvegarder maintenant ?", fake.messages[0].text);
    EXPECT_EQ("Vous n'avez pas sauvegardé le fichier actuel", fake.messages[0].caption);
    EXPECT_EQ(MessageButtons::YesNo, fake.messages[0].buttons);
    EXPECT_EQ("", CurrentFileName);
    EXPECT_EQ(0, Tables.pointCount);
    if (!SavingWorks()) GTEST_SKIP() << "drawing files not built yet";
    ASSERT_EQ(2u, fake.messages.size());
    EXPECT_EQ("Ecraser le fichier existant ?", fake.messages[1].text);
    Win_1_KeyDown('Z', kCtrlBit);
    EXPECT_EQ(2, Tables.pointCount);
    EXPECT_EQ(1, Tables.lineCount);
}

TEST_F(MenuCommandsTest, QuitWithAFileNameFollowsTheAnswer) {
    MakeDrawing({{0, 0}}, {});
    CurrentFileName = (folder / "dessin.Ent").string();
    fake.messageAnswers = {MessageAnswer::Cancel};
    Win_1_MenuEvent(5);
    EXPECT_TRUE(MainWindowOpen());
    ASSERT_EQ(1u, fake.messages.size());
    EXPECT_EQ("Sauvegarder avant de quitter ?", fake.messages[0].text);
    EXPECT_EQ(MessageButtons::YesNoCancel, fake.messages[0].buttons);
    // Yes, and the overwrite declined: the save fails and the program stays.
    std::ofstream(CurrentFileName) << "x";
    fake.messageAnswers = {MessageAnswer::Yes, MessageAnswer::No};
    Win_1_MenuEvent(5);
    EXPECT_TRUE(MainWindowOpen());
    fake.messageAnswers = {MessageAnswer::No};
    Win_1_MenuEvent(5);
    EXPECT_FALSE(MainWindowOpen());
    EXPECT_FALSE(fake.windows[2].exists);
    EXPECT_EQ(0, FilesIn(folder / "program"));
}

TEST_F(MenuCommandsTest, QuitWithAFileNameSavesOnYes) {
    if (!SavingWorks()) GTEST_SKIP() << "drawing files not built yet";
    MakeDrawing({{0, 0}}, {});
    CurrentFileName = (folder / "neuf.Ent").string();
    fake.messageAnswers = {MessageAnswer::Yes};
    Win_1_MenuEvent(5);
    EXPECT_FALSE(MainWindowOpen());
    EXPECT_TRUE(fs::exists(CurrentFileName));
}

TEST_F(MenuCommandsTest, QuitWithAnEmptyNeverSavedDrawingClosesAtOnce) {
    Win_1_MenuEvent(5);
    EXPECT_FALSE(MainWindowOpen());
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(0, FilesIn(folder / "program"));
    EXPECT_EQ(0, FilesIn(folder / "data"));
}

TEST_F(MenuCommandsTest, QuitSavesANeverSavedDrawingInTheProgramFolder) {
    if (!SavingWorks()) GTEST_SKIP() << "drawing files not built yet";
    MakeDrawing({{3, 4}}, {});
    fake.secondsSinceMidnight = 36000.5;
    Win_1_MenuEvent(5);
    const fs::path expected =
        folder / "program" / "Tressalor_AutoSaveBeforeQuit_15_12_2026_10_00_00_050.TMP";
    EXPECT_TRUE(fs::exists(expected));
    EXPECT_EQ(16 + 64, fs::file_size(expected));
    EXPECT_EQ(expected.string(), CurrentFileName);
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_FALSE(MainWindowOpen());
}

TEST_F(MenuCommandsTest, AnUnwritableProgramFolderSendsTheSaveToTheDataFolderAndSaysSo) {
    if (!SavingWorks()) GTEST_SKIP() << "drawing files not built yet";
    MakeDrawing({{3, 4}}, {{1, 1}});
    fake.programFolder = (folder / "missing").string();
    Win_1_MenuEvent(5);
    EXPECT_EQ(1, FilesIn(folder / "data"));
    ASSERT_EQ(1u, fake.messages.size());
    EXPECT_NE(std::string::npos, fake.messages[0].text.find(fake.userDataFolder));
    EXPECT_FALSE(MainWindowOpen());
}

TEST_F(MenuCommandsTest, AnAutomaticSaveThatFailsEverywhereAsksBeforeClosing) {
    MakeDrawing({{3, 4}}, {});
    fake.programFolder = (folder / "missing").string();
    fake.userDataFolder = (folder / "missing too").string();
    fake.messageAnswers = {MessageAnswer::No};
    Win_1_MenuEvent(5);
    ASSERT_EQ(1u, fake.messages.size());
    EXPECT_EQ(MessageButtons::YesNo, fake.messages[0].buttons);
    EXPECT_NE(std::string::npos, fake.messages[0].text.find("missing too"));
    EXPECT_TRUE(MainWindowOpen());
    EXPECT_EQ("", CurrentFileName);
    // The close box asks the same; Yes lets it close.
    fake.messageAnswers = {MessageAnswer::Yes};
    EXPECT_TRUE(AutoSaveBeforeClosing());
    EXPECT_EQ(2u, fake.messages.size());
    // A drawing with a file name, or an empty one, closes without a word.
    CurrentFileName = "x.Ent";
    EXPECT_TRUE(AutoSaveBeforeClosing());
    EXPECT_EQ(2u, fake.messages.size());
}

TEST_F(MenuCommandsTest, DuplicationItems) {
    Win_1_MenuEvent(202);
    ASSERT_TRUE(fake.ItemChecked(202));
    Tools.FirstPointCount = 2;
    Win_1_MenuEvent(202);   // "x 5" already in force
    EXPECT_EQ(2, Tools.FirstPointCount);
    Win_1_MenuEvent(206);
    EXPECT_EQ(16, ToolSettings.KN);
    EXPECT_EQ(0, Tools.FirstPointCount);
    EXPECT_TRUE(fake.ItemChecked(206));
    EXPECT_FALSE(fake.ItemChecked(202));
    Tools.FirstPointCount = 2;
    Win_1_MenuEvent(100);   // "Aucune" keeps the line being drawn
    EXPECT_EQ(D_NONE, ToolSettings.DuplicationMode);
    EXPECT_EQ(2, Tools.FirstPointCount);
    EXPECT_TRUE(fake.ItemChecked(100));
    Win_1_MenuEvent(102);   // "Vertical" drops it
    EXPECT_EQ(D_V, ToolSettings.DuplicationMode);
    EXPECT_EQ(0, Tools.FirstPointCount);
    Tools.FirstPointCount = 2;
    Win_1_MenuEvent(102);
    EXPECT_EQ(2, Tools.FirstPointCount);
    Win_1_MenuEvent(104);
    EXPECT_EQ(D_DIAGO, ToolSettings.DuplicationMode);
    Win_1_MenuEvent(200);
    EXPECT_EQ(D_KALEIDOSCOPE, ToolSettings.DuplicationMode);
    EXPECT_EQ(3, ToolSettings.KN);
}

TEST_F(MenuCommandsTest, ToolItemsDoNothing) {
    for (int item : {300, 301, 302, 303, 310, 311, 312, 320, 321}) Win_1_MenuEvent(item);
    EXPECT_EQ(0, Tools.CurrentTool);
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_FALSE(fake.windows[3].visible);
}

TEST_F(MenuCommandsTest, WindowItemsShowAndHide) {
    fake.SetVisible(2, true);
    fake.SetVisible(4, true);
    Win_1_MenuEvent(400);
    EXPECT_FALSE(fake.windows[2].visible);
    EXPECT_EQ("Afficher la boîte à outils", fake.ItemText(400));
    EXPECT_FALSE(fake.ItemChecked(400));
    Win_1_MenuEvent(400);
    EXPECT_TRUE(fake.windows[2].visible);
    EXPECT_EQ("Boîte à outils", fake.ItemText(400));
    EXPECT_TRUE(fake.ItemChecked(400));
    Win_1_MenuEvent(402);
    EXPECT_FALSE(fake.windows[4].visible);
    EXPECT_EQ("Afficher les infos", fake.ItemText(402));
    Win_1_MenuEvent(402);
    EXPECT_TRUE(fake.windows[4].visible);
    EXPECT_EQ("Infos", fake.ItemText(402));
    EXPECT_TRUE(fake.ItemChecked(402));
}

TEST_F(MenuCommandsTest, TheGridItemMovesTheToolboxButton) {
    REQUIRE_TOOLBOX(fake);
    const int grid = Toolbox.CmdGrilleCalage;
    Win_1_MenuEvent(401);   // the grid is on at start
    EXPECT_FALSE(IsOn(ToolSettings.GridVisible));
    EXPECT_EQ(0, Toolbox.items[grid].state);
    EXPECT_EQ("Afficher la Grille de calage", fake.ItemText(401));
    EXPECT_FALSE(fake.ItemChecked(401));
    Win_1_MenuEvent(401);
    EXPECT_TRUE(IsOn(ToolSettings.GridVisible));
    EXPECT_EQ(1, Toolbox.items[grid].state);
    EXPECT_EQ("Grille de calage", fake.ItemText(401));
    EXPECT_TRUE(fake.ItemChecked(401));
}

TEST_F(MenuCommandsTest, OtherValueOpensTheDuplicationPanelAndLeavesAHiddenToolboxHidden) {
    REQUIRE_TOOLBOX(fake);
    ToolSettings.KN = 12;
    Tools.FirstPointCount = 2;
    fake.SetVisible(2, false);
    Win_1_MenuEvent(207);
    EXPECT_FALSE(fake.windows[2].visible);
    EXPECT_EQ(D_KALEIDOSCOPE, ToolSettings.DuplicationMode);
    EXPECT_EQ(12, ToolSettings.KN);
    EXPECT_EQ(kToolDuplicationCentre, Tools.CurrentTool);
    EXPECT_EQ(1, Toolbox.items[Toolbox.CmdDuplication].state);
    EXPECT_TRUE(fake.windows[3].visible);
    EXPECT_EQ("Paramètres de duplication", fake.windows[3].caption);
    EXPECT_EQ(1, Panel.rows[8].Checked);   // "Kaléidoscope"
    EXPECT_EQ(12, Panel.rows[9].IntValue);
    EXPECT_EQ(0, Tools.FirstPointCount);
}

}  // namespace
