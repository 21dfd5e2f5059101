// The menu commands: new drawing, quitting with its questions and the automatic save, the
// duplication items, "Autre valeur...", the window items.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/PanelTestSupport.h"
#include "model/DrawingFile.h"
#include "shell/FileCommands.h"
#include "model/Undo.h"
#include "shell/Keys.h"
#include "panel/Panel.h"
#include "platform/Platform.h"
#include "view/Redraw.h"
#include "shell/MenuCommands.h"
#include "shell/Texts.h"
#include "render/Render.h"
#include "state/Settings.h"
#include "support/EditorFixture.h"
#include "support/ScratchFolder.h"
#include "support/TestBitmaps.h"
#include "tools/Tools.h"
#include "view/View.h"

namespace fs = std::filesystem;

namespace {

// Feeds menu items, keys and a close event to the editor's handlers over a fake platform, then
// reads the result from the shared editor state (tables, view, tools, settings) and from what the
// fake recorded: messages, captions, item texts, window visibility. Answers to questions and
// dialogs are queued before the event is sent, because the handler takes them while it runs. The
// fixture sets up a folder tree with the program and data folders apart, so that a test can tell
// where a save landed. The automatic save's file name is checked by calling its function directly.
class MenuCommandsTest : public EditorTest {
protected:
    // The base fixture goes first, since the rest builds on its fake platform. One test also calls
    // this by hand, paired with TearDown, to start afresh inside a loop, so it must stay
    // repeatable.
    void SetUp() override {
        EditorTest::SetUp();
        InstallPanelPictures(fake);
        InstallMenu(fake);
        folder = FreshTestFolder("menu");
        fs::create_directories(folder / "program");
        fs::create_directories(folder / "data");
        fake.programFolder = (folder / "program").string();
        fake.userDataFolder = (folder / "data").string();
    }
    // Counts regular files directly in the folder, not those in subfolders. The folder must exist:
    // directory_iterator throws on a missing one.
    int FilesIn(const fs::path& dir) {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir)) n += e.is_regular_file() ? 1 : 0;
        return n;
    }
    // Tells a closed window from a hidden one: hiding changes the fake's visible mark, which other
    // tests read, while this looks at exists.
    bool MainWindowOpen() { return fake.windows[1].exists; }
    fs::path folder;
};

// The expected endings fit one rule: the fraction of the second times 100, written out, padded
// with zeros on the left, and its last three characters kept. So 0.5 gives 50, then 050, while
// 0.125 gives 12.5, cut to 2.5 and written 2_5. Any character that is not a digit becomes one
// underscore, which is why "10 h 05" gives three in a row.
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

TEST_F(MenuCommandsTest, NewEmptiesTheDrawingAndResetsTheView) {
    MakeDrawing({{0, 0}, {10, 0}}, {{1, 2}});
    ViewTransform.zoom = 2.25;
    ViewTransform.zoomLevel = 2;
    ViewTransform.offsetX = 40;
    Tools.DuplicationCentre = WorldPosition{5, 6};
    Tools.FirstPointCount = 2;
    // The one value set here that "Nouveau" must keep: the duplication mode is a setting of the
    // user, whereas the duplication centre and the begun line belong to the drawing that goes
    // away.
    ToolSettings.DuplicationMode = D_V;
    Win_1_MenuEvent(kItemNouveau);
    EXPECT_TRUE(fake.messages.empty());   // nothing unsaved: nothing asked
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

// The commands that replace or close the drawing ask only when something would be lost, with
// Yes (save, and go on only when the save worked), No (go on) and Cancel (stop).
TEST_F(MenuCommandsTest, QuestionsOnlyWhenSomethingWouldBeLost) {
    enum Command { kNew, kOpen, kQuit, kCloseBox };
    const char* const now = "Sauvegarder maintenant ?";
    const char* const beforeQuitting = "Sauvegarder avant de quitter ?";
    // The answers are taken in the order the questions come. A named drawing needs two for a full
    // save, Yes to the question and Yes to overwriting the file already there; Yes then No must
    // stop the command with the file untouched.
    const struct Case {
        const char* what;
        Command command;
        bool named, unsaved;
        std::vector<MessageAnswer> answers;
        const char* question;   // null: nothing asked
        bool goesOn, saved;
    } cases[] = {
        {"Nouveau, nothing unsaved", kNew, true, false, {}, nullptr, true, false},
        {"Ouvrir, nothing unsaved", kOpen, true, false, {}, nullptr, true, false},
        {"Quitter, nothing unsaved", kQuit, true, false, {}, nullptr, true, false},
        {"close box, nothing unsaved", kCloseBox, true, false, {}, nullptr, true, false},
        {"Nouveau, Cancel", kNew, true, true, {MessageAnswer::Cancel}, now, false, false},
        {"Nouveau, No", kNew, true, true, {MessageAnswer::No}, now, true, false},
        {"Nouveau, Yes", kNew, true, true, {MessageAnswer::Yes, MessageAnswer::Yes}, now, true, true},
        {"Nouveau, Yes, overwrite declined", kNew, true, true,
         {MessageAnswer::Yes, MessageAnswer::No}, now, false, false},
        {"Ouvrir, Yes", kOpen, true, true, {MessageAnswer::Yes, MessageAnswer::Yes}, now, true, true},
        {"Ouvrir, Cancel", kOpen, true, true, {MessageAnswer::Cancel}, now, false, false},
        {"Quitter, Cancel", kQuit, true, true, {MessageAnswer::Cancel}, beforeQuitting, false, false},
        {"Quitter, Yes", kQuit, true, true, {MessageAnswer::Yes, MessageAnswer::Yes}, beforeQuitting,
         true, true},
        {"close box, Cancel", kCloseBox, true, true, {MessageAnswer::Cancel}, beforeQuitting, false,
         false},
        {"close box, No", kCloseBox, true, true, {MessageAnswer::No}, beforeQuitting, true, false},
        // Unnamed: Yes goes through "Sauver sous...", whose cancel stops the command.
        {"Nouveau unnamed, Yes, dialog cancelled", kNew, false, true, {MessageAnswer::Yes}, now,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // GoogleTest runs SetUp and TearDown once for the whole test, so each case renews the
        // fixture by hand: a case that quits closes the main window, and the next one needs it
        // open. The order keeps the calls paired, as GoogleTest's own SetUp is ended by the first
        // TearDown here and the last SetUp by GoogleTest's own TearDown.
        TearDown();
        SetUp();
        const std::string other = (folder / "autre.Ent").string();
        MakeDrawing({{1, 1}}, {});
        // The drawing for "Ouvrir" is written first, because the tables hold one drawing at a time
        // and the next MakeDrawing replaces it.
        ASSERT_TRUE(SaveDrawing(other));
        MakeDrawing({{0, 0}, {10, 0}}, {{1, 2}});
        const std::string file = (folder / "dessin.Ent").string();
        // Six bytes of old content do two jobs: the file exists, so saving must ask before
        // overwriting, and its size shows afterwards whether a save took place. The temporary
        // stream closes at the end of the statement, so the bytes are on disk before the command
        // runs.
        std::ofstream(file) << "ancien";
        if (c.named) SetCurrentFileName(file);
        // Set after the drawing is built and named, so that the case alone decides whether
        // something is unsaved. The messages are cleared next, so that messages[0] is the
        // command's own question.
        UnsavedChanges = c.unsaved;
        fake.messages.clear();
        fake.dialogAnswers.clear();
        fake.messageAnswers.assign(c.answers.begin(), c.answers.end());
        bool closeCancelled = false;
        switch (c.command) {
            case kNew: Win_1_MenuEvent(kItemNouveau); break;
            case kOpen:
                // Only "Ouvrir" gets a file to choose. In the unnamed case the list stays empty,
                // and that is how "Sauver sous..." comes to be cancelled.
                fake.dialogAnswers = {other};
                Win_1_MenuEvent(kItemOuvrir);
                break;
            case kQuit: Win_1_MenuEvent(kItemQuitter); break;
            case kCloseBox: {
                PlatformEvent e;
                e.kind = EventKind::Close;
                e.window = 1;
                // The handler answers a close request through this flag: true keeps the window
                // open. That is why the close box is judged below by the flag, and "Quitter" by
                // whether the window still exists.
                e.cancel = &closeCancelled;
                fake.Deliver(e);
                break;
            }
        }
        if (c.question) {
            // An assertion that ends the test, since the lines below read messages[0]. Only the
            // first message is compared; a question about overwriting may follow it.
            ASSERT_FALSE(fake.messages.empty());
            EXPECT_EQ(c.question, fake.messages[0].text);
            EXPECT_EQ("Vous n'avez pas sauvegardé le fichier actuel", fake.messages[0].caption);
            EXPECT_EQ(MessageButtons::YesNoCancel, fake.messages[0].buttons);
        } else {
            EXPECT_TRUE(fake.messages.empty());
        }
        bool wentOn = false;
        switch (c.command) {
            case kNew: wentOn = Tables.pointCount == 0; break;
            case kOpen: wentOn = CurrentFileName == other; break;
            case kQuit: wentOn = !MainWindowOpen(); break;
            case kCloseBox: wentOn = !closeCancelled; break;
        }
        EXPECT_EQ(c.goesOn, wentOn);
        // A saved file has a 16-byte header, one line of 256 bytes and two points of 64, so 400
        // bytes, against the 6 of the old content. Both outcomes are checked: a declined overwrite
        // must leave the old size.
        EXPECT_EQ(c.saved, fs::file_size(file) == 16 + 256 + 2 * 64);
    }
}

// Ctrl+Z after "Ouvrir" or "Nouveau" brings back the previous drawing with its name, its
// unsaved mark and its title; Ctrl+Y goes forward again: never one drawing under another's name.
TEST_F(MenuCommandsTest, UndoAndRedoAcrossOpenAndNew) {
    const std::string first = (folder / "premier.Ent").string();
    const std::string second = (folder / "second.Ent").string();
    MakeDrawing({{1, 1}, {2, 2}, {3, 3}}, {{1, 2}});
    ASSERT_TRUE(SaveDrawing(second));
    MakeDrawing({{0, 0}, {10, 0}}, {{1, 2}});
    ASSERT_TRUE(SaveDrawingTo(first));
    // The snapshot is taken before the change, so it holds the two points as saved, and
    // AppendPoint then makes three. Undoing this edit must therefore also take the star off the
    // title.
    PushSnapshot();   // an edit after the save
    AppendPoint(5, 5);
    RedrawMainWindow();
    EXPECT_EQ("Tressalor - " + first + " *", fake.windows[1].caption);

    // After No, the edited drawing is in no file and lives on only in the undo history. The second
    // Ctrl+Z below must still bring it back, star included.
    fake.messageAnswers = {MessageAnswer::No};   // the edit not saved
    fake.dialogAnswers = {second};
    Win_1_MenuEvent(kItemOuvrir);
    ASSERT_EQ(CurrentFileName, second);
    EXPECT_EQ("Tressalor - " + second, fake.windows[1].caption);
    EXPECT_EQ(3, Tables.pointCount);

    Win_1_MenuEvent(kItemNouveau);   // nothing unsaved: no question
    EXPECT_EQ("Tressalor", fake.windows[1].caption);
    EXPECT_EQ(0, Tables.pointCount);

    // A step that brings back another drawing (opened or new) shows it whole, as "Ouvrir"
    // did; a step within one drawing keeps the view the user had.
    const struct {
        int key, shift;
        std::string title;
        int32_t points;
        bool fitted;
    } steps[] = {
        {90, kCtrlBit, "Tressalor - " + second, 3, true},
        {90, kCtrlBit, "Tressalor - " + first + " *", 3, true},   // the edited first drawing
        {90, kCtrlBit, "Tressalor - " + first, 2, false},         // as it was saved
        {89, kCtrlBit, "Tressalor - " + first + " *", 3, false},
        {89, kCtrlBit, "Tressalor - " + second, 3, true},
        {89, kCtrlBit, "Tressalor", 0, true},
    };
    // Undo walks back from the empty drawing through the second file and the edited first one to
    // the first as saved; redo walks the same way forward. Two of these drawings have 3 points, so
    // the title is what tells them apart.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.title);
        // The view is put out of place before each step, so that a step that fits the drawing and
        // one that leaves the view alone give different results.
        const ViewTransformState scrambled{2.5, 123, -77, 3};
        ViewTransform = scrambled;
        Win_1_KeyDown(step.key, step.shift);
        EXPECT_EQ(step.title, fake.windows[1].caption);
        EXPECT_EQ(step.points, Tables.pointCount);
        // Copied before FitViewToDrawing, which overwrites ViewTransform. The fit is then worked
        // out for the drawing now on show and serves as the expected view, so no zoom or offset is
        // written into the test.
        const ViewTransformState after = ViewTransform;
        FitViewToDrawing();
        const ViewTransformState expected = step.fitted ? ViewTransform : scrambled;
        EXPECT_EQ(expected.zoomLevel, after.zoomLevel);
        EXPECT_EQ(expected.zoom, after.zoom);
        EXPECT_EQ(expected.offsetX, after.offsetX);
        EXPECT_EQ(expected.offsetY, after.offsetY);
    }
}

// A drawing with no name is saved without a question. The clock at 36000.5 seconds gives the
// ending 050, and the size is the 16-byte header plus one 64-byte point. The program folder must
// stay empty.
TEST_F(MenuCommandsTest, QuitSavesANeverNamedDrawingInTheDataFolder) {
    MakeDrawing({{3, 4}}, {});
    UnsavedChanges = true;
    fake.secondsSinceMidnight = 36000.5;
    Win_1_MenuEvent(kItemQuitter);
    const fs::path expected =
        folder / "data" / "Tressalor_AutoSaveBeforeQuit_15_12_2026_10_00_00_050.TMP";
    EXPECT_TRUE(fs::exists(expected));
    EXPECT_EQ(16 + 64, fs::file_size(expected));
    EXPECT_EQ(0, FilesIn(folder / "program"));
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_FALSE(MainWindowOpen());
}

TEST_F(MenuCommandsTest, AnAutomaticSaveThatFailsAsksBeforeClosing) {
    MakeDrawing({{3, 4}}, {});
    UnsavedChanges = true;
    // The data folder does not exist, so the save cannot be written. The first No is used up by
    // the message telling of the failure, and the second answers the question whether to close all
    // the same.
    fake.userDataFolder = (folder / "missing").string();
    fake.messageAnswers = {MessageAnswer::No, MessageAnswer::No};
    Win_1_MenuEvent(kItemQuitter);
    ASSERT_EQ(2u, fake.messages.size());   // why the save failed, then the question
    EXPECT_EQ(MessageButtons::YesNo, fake.messages[1].buttons);
    EXPECT_NE(std::string::npos, fake.messages[1].text.find("missing"));
    EXPECT_TRUE(MainWindowOpen());
    EXPECT_EQ("", CurrentFileName);
    // The close box asks the same; Yes lets it close.
    fake.messageAnswers = {MessageAnswer::Ok, MessageAnswer::Yes};
    // True means that closing may go on. The messages are not cleared, so the count runs on from 2
    // to 4.
    EXPECT_TRUE(AutoSaveBeforeClosing());
    EXPECT_EQ(4u, fake.messages.size());
    // A drawing with a file name, or without changes, is not saved automatically.
    CurrentFileName = "x.Ent";
    EXPECT_TRUE(AutoSaveBeforeClosing());
    CurrentFileName = "";
    UnsavedChanges = false;
    EXPECT_TRUE(AutoSaveBeforeClosing());
    // The data folder is still missing, so an attempted save would have added messages. A count
    // still at 4 shows that neither call tried one.
    EXPECT_EQ(4u, fake.messages.size());
}

// FirstPointCount set to 2 stands for a line being drawn. Choosing another duplication drops that
// line, choosing the one already in force keeps it, and "Aucune" keeps it too; the count is set
// again before each choice that needs it.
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

// The item's text and check mark follow the window: the short name, checked, while it is shown,
// and "Afficher ..." once it is hidden. Both windows are made visible first, so that the first
// click must hide.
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

// The grid setting, the toolbox button's state and the menu item must agree after each click,
// whichever of them the user goes through: off with 0 and unchecked, on with 1 and checked.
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
    // With the toolbox hidden, its duplication button must still go down and the panel open,
    // without window 2 coming back. The value 12 must survive the command and appear in the
    // panel's row 9, while the begun line is dropped.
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

// "Rendu simple" with nothing to draw says so, and leaves a render on show as it is.
TEST_F(MenuCommandsTest, RenderWithNothingToDrawSaysSo) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> points;
        std::vector<std::pair<int, int>> lines;
        const char* text;   // nullptr: the render starts
    };
    // Lines name points counted from 1. In the last case a line from point 1 to itself stands
    // beside a real one, and the real one is enough for the render to start.
    const Case cases[] = {
        {"empty drawing", {}, {}, ShellTexts::kNoLineToRender},
        {"points without a line", {{0, 0}, {5, 5}}, {}, ShellTexts::kNoLineToRender},
        {"a line from a point to itself", {{0, 0}}, {{1, 1}}, ShellTexts::kOnlyEmptyLines},
        {"a line between two points at one place", {{3, 3}, {3, 3}}, {{1, 2}},
         ShellTexts::kOnlyEmptyLines},
        {"one real line", {{0, 0}, {3, 3}}, {{1, 1}, {1, 2}}, nullptr},
    };
    for (bool renderOnShow : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (renderOnShow ? ", render on show" : ""));
            MakeDrawing({}, {});
            for (auto [x, y] : c.points) AppendPoint(x, y);
            for (auto [a, b] : c.lines) AppendLine(a, b);
            // 255 marks a render on show without running one, so the refused cases can check that
            // the mark is left as it was.
            Render.RenderActive = renderOnShow ? 255 : 0;
            fake.messages.clear();
            fake.messageAnswers = {MessageAnswer::Yes};   // replace the render on show
            Win_1_MenuEvent(kItemRenduSimple);
            if (c.text) {
                // A single message also shows that the question about replacing the render was not
                // asked: with nothing to draw, the refusal comes alone, even though a Yes is
                // waiting.
                ASSERT_EQ(1u, fake.messages.size());
                EXPECT_EQ(c.text, fake.messages[0].text);
                EXPECT_EQ("Rendu simple", fake.messages[0].caption);
                EXPECT_EQ(MessageButtons::Ok, fake.messages[0].buttons);
                EXPECT_FALSE(RenderJobRunning()) << "no render started";
                EXPECT_EQ(renderOnShow ? 255 : 0, Render.RenderActive);
            } else {
                EXPECT_EQ(renderOnShow ? 1u : 0u, fake.messages.size());
                EXPECT_TRUE(RenderJobRunning());
                // The job has to be finished here, since the next round starts with the empty
                // drawing and expects no render running.
                ASSERT_TRUE(fake.FinishRenderJob());
                EXPECT_EQ(Render.RenderFinished, 255);
            }
        }
    }
}

}  // namespace
