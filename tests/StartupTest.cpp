/*
 * Runs the whole start-up against a fake platform and inspects what it leaves behind: settings,
 * shared state, windows, menus and pictures. The fixture installs the fake, writes an interface
 * folder and starts the program before each of its tests, so their bodies begin with a running
 * editor; some then go on to the duplication marks and the close handlers. The last two tests do
 * without the fixture because they need another folder, one lacking a bitmap and one made by the
 * build.
 */
#include <gtest/gtest.h>

#include "model/DrawingFile.h"
#include "shell/FileCommands.h"
#include "model/Undo.h"
#include "render/Render.h"
#include "state/Resources.h"
#include "state/Settings.h"
#include "shell/Startup.h"
#include "shell/Windows.h"
#include "support/EditorFixture.h"
#include "support/ScratchFolder.h"
#include "support/TestBitmaps.h"
#include "tools/Tools.h"
#include "view/View.h"

// Start-up on the fake platform with a complete interface folder and no pack.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The platform and the folder must both be in place before StartUp, which reads its
        // pictures through them.
        SetPlatform(&fake);
        fake.programFolder = FreshFolder("startup");
        WriteInterfaceFolder(fake.programFolder);
        ToolSettings.KN = 33;   // leftovers of an earlier run must not survive start-up
        Tables.pointCount = 0;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test inspects a
        // half-started program.
        ASSERT_TRUE(StartUp());
    }
    // Runs while the member fake still exists, so the global platform pointer never outlasts it.
    void TearDown() override { SetPlatform(nullptr); }
    FakePlatform fake;
};

TEST_F(StartupTest, EverySettingAndSharedVariableStartsAtItsValue) {
    const ToolSettingsState& s = ToolSettings;
    EXPECT_EQ(s.TDLGDC, 50);
    EXPECT_EQ(s.PC, 20.0);
    EXPECT_EQ(s.SDF, 10.0);
    EXPECT_EQ(s.DMEP, 4.0);
    EXPECT_EQ(s.DMDF, 0.05);
    EXPECT_EQ(s.LMF, 5.0);
    EXPECT_EQ(s.DS, 3.0);
    EXPECT_EQ(s.KN, 8);
    EXPECT_EQ(s.IA, 255);
    EXPECT_EQ(s.FADPP, 0);
    EXPECT_EQ(s.PFL, 255);
    EXPECT_EQ(s.FTPZ, 0);
    EXPECT_EQ(s.ELSStored, 0);   // stored inverted ...
    EXPECT_TRUE(ElsOn());        // ... and on for every reader
    EXPECT_EQ(s.SnapTargets, 4);
    EXPECT_EQ(s.DuplicationMode, D_NONE);
    EXPECT_EQ(s.GridVisible, 255);

    EXPECT_EQ(CurrentFileName, "");
    EXPECT_EQ(Tables.pointCount, 0);
    EXPECT_EQ(Tables.lineCount, 0);
    EXPECT_EQ(UndoHistory.snapshotCount, 0);
    EXPECT_EQ(UndoHistory.snapshotBytes, 0);
    EXPECT_EQ(Tools.CurrentTool, 0);
    EXPECT_EQ(ViewTransform.zoom, 1.0);
    EXPECT_EQ(ViewTransform.offsetX, 0.0);
    EXPECT_EQ(ViewTransform.offsetY, 0.0);
    EXPECT_EQ(ViewTransform.zoomLevel, 0);
    EXPECT_EQ(Tools.DuplicationCentre.x, 0.0);
    EXPECT_EQ(Tools.FirstPointCount, 0);
    EXPECT_EQ(Render.RenderActive, 0);
    EXPECT_EQ(Render.RenderFinished, 0);
    // Descriptions and patterns alternate, and an empty string ends the list.
    EXPECT_EQ(FileTypeFilters[0], "Fichier Tressalor V5");
    EXPECT_EQ(FileTypeFilters[1], "*.Ent");
    EXPECT_EQ(FileTypeFilters[2], "Autres fichiers...un peu risqué.");
    EXPECT_EQ(FileTypeFilters[3], "*.*");
    EXPECT_EQ(FileTypeFilters[4], "");
    // The check boxes are PictureList 1 to 4, with their sizes (entries 19 to 22).
    EXPECT_EQ(Resources.PictureList[1].width, 8 + 19);
    // Widths are 8 plus the entry number, so a list filled one place off would give 29 or 31 here
    // instead of 30.
    EXPECT_EQ(Resources.PictureList[4].width, 8 + 22);
}

TEST_F(StartupTest, WindowsHaveTheirCaptionsOwnersColoursAndVisibility) {
    struct Row {
        int id;
        const char* caption;
        int owner;
        // Owner 0 means none; the other windows listed belong to the main window. The toolbox,
        // window 2, is not in this table.
        bool visible;
    } rows[] = {
        {1, "Tressalor", 0, true},
        {3, "Parametres d'outils", 1, false},
        {4, "Infos", 1, true},
        {5, "Fenêtre de rendu", 1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_TRUE(fake.windows[r.id].exists);
        EXPECT_EQ(fake.windows[r.id].caption, r.caption);
        EXPECT_EQ(fake.windows[r.id].owner, r.owner);
        EXPECT_EQ(fake.windows[r.id].visible, r.visible);
    }
    EXPECT_EQ(fake.windows[1].background, Rgb(0, 0, 0));
    EXPECT_EQ(fake.windows[3].background, Rgb(210, 210, 210));
    EXPECT_EQ(fake.windows[4].background, Rgb(210, 210, 210));
    EXPECT_EQ(fake.windows[1].cursor, Resources.ArrowCursor);
    // The information window: 40 blanks of the fixed-pitch font + 8, 10 lines + 8.
    EXPECT_EQ(fake.windows[4].font, WindowFont::FixedPitch8);
    // The fake's fixed-pitch characters count as 6 wide and 12 high, which gives a client area of
    // 248 by 128.
    EXPECT_EQ(fake.windows[4].clientWidth, 40 * 6 + 8);
    EXPECT_EQ(fake.windows[4].clientHeight, 10 * 12 + 8);
    EXPECT_EQ(fake.timers[TimerId::ParamOutilsTimer], 50);
    EXPECT_EQ(Windows.panelTextHeight, 16);
}

TEST_F(StartupTest, SideWindowsArePlacedAtTheRight) {
    const IntSize client = fake.ClientSize(1);
    const IntRect main = fake.OuterRect(1);
    const IntRect info = fake.OuterRect(4);
    // The sum takes the information window's client width, 248, and a gap of 8: a main client area
    // 1000 wide would put the left edge at 744.
    EXPECT_EQ(info.left, client.width - (40 * 6 + 8) - 8);
    // The bottom edge ends 8 above the main window's bottom edge.
    EXPECT_EQ(info.top, main.top + main.height - info.height - 8);
    const IntRect toolbox = fake.OuterRect(2);
    // Outer bottom minus client height is the top of the client area, so the toolbox starts just
    // under the caption and menu bar.
    EXPECT_EQ(toolbox.top, main.top + main.height - client.height);
    // The panel is placed from the toolbox's bottom edge, so it has to be positioned after the
    // toolbox has its size.
    EXPECT_EQ(fake.OuterRect(3).top, toolbox.top + toolbox.height + 8);
}

TEST_F(StartupTest, MenuTextsAndStartMarks) {
    const struct {
        int item;
        const char* text;
        bool checked;
    } items[] = {
        {1, "Nouveau", false},          {2, "Ouvrir", false},
        {3, "Sauver", false},           {4, "Sauver sous...", false},
        {5, "Quitter", false},          {100, "Aucune", true},
        {101, "Horizontal", false},     {103, "Horizontal + Vertical", false},
        {104, "Diagonale", false},      {200, "x 3", false},
        {205, "x 8", false},            {206, "x 16", false},
        {207, "Autre valeur...", false}, {300, "Créer un point", false},
        {303, "Supprimer un points", false}, {312, "Supprimer des lignes", false},
        {320, "Déplacer la vue (0,0)", false}, {321, "Zoom", false},
        {330, "Fusionner les points proches", false}, {400, "Outils", true},
        {401, "Afficher la grille de calage", false},
        {402, "Afficher les informations", false}, {500, "Rendu simple", false},
    };
    // Only 100 and 400 start with a mark: no duplication, and the toolbox on show.
    for (const auto& i : items) {
        SCOPED_TRACE(i.item);
        EXPECT_EQ(fake.ItemText(i.item), i.text);
        EXPECT_EQ(fake.ItemChecked(i.item), i.checked);
    }
    const auto& bar = fake.menus[fake.menuBars[1]];
    // Fatal, because the loop below indexes six entries.
    ASSERT_EQ(bar.size(), 6u);
    const char* titles[] = {"&Fichier", "&Édition", "Duplication", "&Outils", "Fe&nêtres", "&Rendu"};
    for (size_t k = 0; k < 6; ++k) EXPECT_EQ(bar[k].text, titles[k]);
    // Miroir and Kaléidoscope are looked up by position, 1 and 2, here and in the marks test
    // below.
    const auto& duplication = fake.menus[Windows.duplicationMenu];
    ASSERT_EQ(duplication.size(), 3u);
    EXPECT_EQ(duplication[1].text, "Miroir");
    EXPECT_EQ(duplication[2].text, "&Kaléidoscope");
}

TEST_F(StartupTest, DuplicationMarksFollowModeAndCount) {
    const struct {
        int32_t mode, kn;
        int item;       // 0: none
        int position;   // -1: none
    } cases[] = {
        {D_NONE, 8, 100, -1},
        {D_H, 8, 101, 1},
        {D_DIAGO, 8, 104, 1},
        {D_KALEIDOSCOPE, 3, 200, 2},
        {D_KALEIDOSCOPE, 8, 205, 2},
        {D_KALEIDOSCOPE, 16, 206, 2},
        {D_KALEIDOSCOPE, 12, 207, 2},
        {6, 8, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.kn);
        // The previous case's marks have to go first: each item is compared both ways below, so a
        // leftover mark fails as surely as a missing one.
        ClearDuplicationMarks();
        ToolSettings.DuplicationMode = c.mode;
        ToolSettings.KN = c.kn;
        SetDuplicationMarks();
        // No item has number 0, so a case with item 0 expects all of them unmarked.
        for (int item : {100, 101, 102, 103, 104, 200, 201, 202, 203, 204, 205, 206, 207})
            EXPECT_EQ(fake.ItemChecked(item), item == c.item) << item;
        for (int position : {1, 2})
            EXPECT_EQ(fake.PositionChecked(Windows.duplicationMenu, position),
                      position == c.position);
    }
}

TEST_F(StartupTest, SideWindowsCloseIntoHidingAndTheMainWindowClosesThemAll) {
    bool cancel = false;
    // Setting cancel tells the platform to keep the window; the handler hides it instead and turns
    // the menu text back to "Afficher".
    Win_2_Close(&cancel);
    EXPECT_TRUE(cancel);
    EXPECT_FALSE(fake.IsVisible(2));
    EXPECT_EQ(fake.ItemText(400), "Afficher la boîte à outils");
    EXPECT_FALSE(fake.ItemChecked(400));

    // Reset each time, so a true left by the previous handler cannot pass for this one's answer.
    cancel = false;
    Win_4_Close(&cancel);
    EXPECT_TRUE(cancel);
    EXPECT_FALSE(fake.IsVisible(4));
    EXPECT_EQ(fake.ItemText(402), "Afficher les infos");

    cancel = false;
    Win_3_Close(&cancel);
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(fake.WindowExists(3));

    Win_1_Close();
    // Closing the main window really destroys the side windows, where their own close handlers
    // only hid or kept them.
    for (int id = 2; id <= 5; ++id) EXPECT_FALSE(fake.WindowExists(id)) << id;
}

TEST(StartupFailureTest, AMissingBitmapIsNamedAndStopsStartUp) {
    // A local fake, since the fixture's SetUp requires StartUp to succeed.
    FakePlatform fake;
    SetPlatform(&fake);
    fake.programFolder = FreshFolder("startup-missing");
    WriteInterfaceFolder(fake.programFolder);
    // Removed after the complete folder is written, so this bitmap is the only thing lacking.
    std::remove((fake.programFolder + "/Textures/Slider.bmp").c_str());
    EXPECT_FALSE(StartUp());
    ASSERT_EQ(fake.messages.size(), 1u);
    // Only the full path is required in the message; the words around it are free.
    EXPECT_NE(fake.messages[0].text.find(fake.programFolder + "/Textures/Slider.bmp"),
              std::string::npos);
    // Start-up has to give up before the main window is created.
    EXPECT_FALSE(fake.WindowExists(1));
    SetPlatform(nullptr);
}

TEST(StartupPackTest, TheBuiltPackGivesEveryBitmap) {
    FakePlatform fake;
    SetPlatform(&fake);
    fake.programFolder = TRESSALOR_BUILD_DIR;   // the pack and the folder made by the build
    ASSERT_TRUE(StartUp());
    EXPECT_GE(ResourcePack.taken, 22);
    // An empty list shows that no bitmap fell back to its separate file, although the build folder
    // holds those too.
    EXPECT_TRUE(ResourcePack.fromFile.empty());
    EXPECT_EQ(fake.PictureSize(Resources.Up[1]).width, 16);
    EXPECT_EQ(fake.PictureSize(Resources.Up[1]).height, 11);
    // Handle 0 would mean that no cursor was loaded.
    EXPECT_NE(Resources.ArrowCursor, 0);
    SetPlatform(nullptr);
}
