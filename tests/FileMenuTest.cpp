// The "Fichier" menu: its shortcuts and its "Fichiers récents" submenu, kept as a preference
// of the platform and reopened as "Ouvrir" would.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/DrawingFile.h"
#include "model/Tables.h"
#include "model/Undo.h"
#include "shell/FileCommands.h"
#include "shell/Keys.h"
#include "shell/MenuCommands.h"
#include "shell/RecentFiles.h"
#include "shell/Texts.h"
#include "shell/Windows.h"
#include "support/EditorFixture.h"
#include "support/ScratchFolder.h"
#include "support/TestBitmaps.h"
#include "view/View.h"

namespace fs = std::filesystem;

namespace {

using List = std::vector<std::string>;

class FileMenuTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        dir = FreshTestFolder("recent");
        BuildMenu();
    }
    // A drawing file of `points` points on a diagonal; returns its path.
    std::string Drawing(const std::string& name, int points) {
        MakeDrawing({}, {});
        for (int i = 0; i < points; ++i) AppendPoint(10.0 * i, 10.0 * i);
        const std::string path = (dir / name).string();
        EXPECT_TRUE(SaveDrawing(path));
        return path;
    }
    void Open(const std::string& path) {
        fake.dialogAnswers = {path};
        Win_1_MenuEvent(kItemOuvrir);
    }
    // The submenu's texts, in order.
    List Shown() { return fake.Entries(Windows.recentMenu); }
    List Stored() { return fake.preferences[kRecentFilesKey]; }
    static std::string Entry(int n, const std::string& path) {
        return "&" + std::to_string(n) + " " + path;
    }
    fs::path dir;
};

}  // namespace

TEST(RecentFileList, NewestFirstNoDuplicateAtMostEight) {
    const List eight = {"1", "2", "3", "4", "5", "6", "7", "8"};
    struct Case {
        const char* name;
        List before;
        const char* added;
        List after;
    };
    const Case cases[] = {
        {"first entry", {}, "a", {"a"}},
        {"goes on top", {"a", "b"}, "c", {"c", "a", "b"}},
        {"a duplicate moves to the top", {"a", "b", "c"}, "c", {"c", "a", "b"}},
        {"the top again changes nothing", {"a", "b"}, "a", {"a", "b"}},
        {"the oldest goes beyond eight", eight, "9", {"9", "1", "2", "3", "4", "5", "6", "7"}},
        {"a duplicate of a full list keeps all others",
         eight, "8", {"8", "1", "2", "3", "4", "5", "6", "7"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.after, WithRecentFile(c.before, c.added)) << c.name;
}

TEST_F(FileMenuTest, TheFileMenuCarriesItsShortcutsAndTheRecentFiles) {
    const MenuId bar = fake.menuBars[1];
    const MenuId file = fake.menus[bar][0].submenu;
    EXPECT_EQ((List{"Nouveau", "Nouveau motif...", "-", "Ouvrir", "Fichiers récents",
                    "Importer un fichier Knotter...", "Image de fond...", "Masquer l'image de fond", "Sauver", "Sauver sous...", "-", "Quitter"}),
              fake.Entries(file));
    EXPECT_EQ(Windows.recentMenu, fake.menus[file][4].submenu);
    const struct {
        int item;
        const char* keys;
    } shortcuts[] = {{kItemNouveau, "Ctrl+N"},
                     {kItemOuvrir, "Ctrl+O"},
                     {kItemSauver, "Ctrl+S"},
                     {kItemSauverSous, "Ctrl+Shift+S"},
                     {kItemQuitter, "Ctrl+Q"}};
    for (const auto& s : shortcuts) EXPECT_EQ(s.keys, fake.FindItem(s.item)->shortcut) << s.item;

    // Nothing opened yet: one greyed entry.
    EXPECT_EQ((List{"(aucun)"}), Shown());
    EXPECT_FALSE(fake.FindItem(kItemRecentNone)->enabled);
    Win_1_MenuEvent(kItemRecentNone);   // and choosing it does nothing
    EXPECT_TRUE(fake.messages.empty());

    // "Ajuster la vue" ends "Fenêtres".
    const MenuId windows = fake.menus[bar][4].submenu;
    EXPECT_EQ("Ajuster la vue", fake.Entries(windows).back());
    EXPECT_EQ(kItemFitView, fake.menus[windows].back().item);
    // The main window's keys that are menu items show beside them.
    EXPECT_EQ("Home", fake.FindItem(kItemFitView)->shortcut);
    EXPECT_EQ("T", fake.FindItem(kItemVueTressee)->shortcut);
}

TEST_F(FileMenuTest, OpensAndSavesGoFirstUpToEight) {
    fake.preferences[kRecentFilesKey] = {"/ailleurs/un & deux.Ent", ""};   // from an earlier run
    BuildRecentFilesMenu();   // as start-up does once the menu is built
    EXPECT_EQ((List{"&1 /ailleurs/un && deux.Ent"}), Shown());   // "&" shown as itself

    std::vector<std::string> paths;
    for (int i = 1; i <= 9; ++i) paths.push_back(Drawing("d" + std::to_string(i) + ".Ent", i));
    for (const std::string& path : paths) Open(path);
    List expected;
    for (int i = 8; i >= 1; --i) expected.push_back(paths[size_t(i)]);
    EXPECT_EQ(expected, Stored());
    ASSERT_EQ(8u, Shown().size());
    EXPECT_EQ(Entry(1, paths[8]), Shown()[0]);
    EXPECT_EQ(Entry(8, paths[1]), Shown()[7]);

    // Opening one already listed moves it to the top; "Sauver sous..." puts the new name there.
    Open(paths[4]);
    EXPECT_EQ(paths[4], Stored()[0]);
    EXPECT_EQ(paths[8], Stored()[1]);
    EXPECT_EQ(8u, Stored().size());
    const std::string saved = (dir / "copie.Ent").string();
    fake.dialogAnswers = {saved};
    Win_1_MenuEvent(kItemSauverSous);
    EXPECT_EQ(saved, Stored()[0]);
    EXPECT_EQ(Entry(1, saved), Shown()[0]);
    EXPECT_EQ(Entry(2, paths[4]), Shown()[1]);
}

TEST_F(FileMenuTest, ChoosingOneOpensItAsOuvrirWould) {
    const std::string older = Drawing("ancien.Ent", 3);
    const std::string newer = Drawing("recent.Ent", 2);
    Open(older);
    Open(newer);
    ASSERT_EQ((List{Entry(1, newer), Entry(2, older)}), Shown());

    // An unsaved change: the same question as "Ouvrir"; Cancel keeps everything.
    PushSnapshot();
    AppendPoint(500, 500);
    fake.messageAnswers = {MessageAnswer::Cancel};
    Win_1_MenuEvent(kItemRecentFirst + 1);
    ASSERT_EQ(1u, fake.messages.size());
    EXPECT_EQ("Sauvegarder maintenant ?", fake.messages[0].text);
    EXPECT_EQ(3, Tables.pointCount);
    EXPECT_EQ(newer, CurrentFileName);

    // No: opened, named, listed first, in view; Ctrl+Z brings the edited drawing back.
    fake.messageAnswers = {MessageAnswer::No};
    ViewTransform = ViewTransformState{};
    Win_1_MenuEvent(kItemRecentFirst + 1);
    EXPECT_EQ(3, Tables.pointCount);
    EXPECT_EQ(older, CurrentFileName);
    EXPECT_EQ("Tressalor - " + older, fake.windows[1].caption);
    EXPECT_EQ(Entry(1, older), Shown()[0]);
    EXPECT_NE(0, ViewTransform.zoomLevel);   // fitted: 20 × 20 units zoom in
    Win_1_KeyDown('Z', kCtrlBit);
    EXPECT_EQ(3, Tables.pointCount);
    EXPECT_DOUBLE_EQ(500, Tables.P[3].x);
    EXPECT_EQ("Tressalor - " + newer + " *", fake.windows[1].caption);
}

TEST_F(FileMenuTest, AFileThatHasGoneIsDroppedWithAMessage) {
    const std::string kept = Drawing("garde.Ent", 1);
    const std::string gone = Drawing("parti.Ent", 2);
    Open(kept);
    Open(gone);
    Open(kept);
    ASSERT_EQ((List{kept, gone}), Stored());
    fs::remove(gone);
    PushSnapshot();   // unsaved changes: still nothing is asked, there is nothing to open
    AppendPoint(9, 9);

    Win_1_MenuEvent(kItemRecentFirst + 1);
    ASSERT_EQ(1u, fake.messages.size());
    EXPECT_EQ(ShellTexts::kRecentGone + gone, fake.messages[0].text);
    EXPECT_EQ("Fichiers récents", fake.messages[0].caption);
    EXPECT_EQ((List{kept}), Stored());
    EXPECT_EQ((List{Entry(1, kept)}), Shown());
    EXPECT_EQ(2, Tables.pointCount);   // the drawing on screen stays
    EXPECT_EQ(kept, CurrentFileName);

    // The last one gone leaves the greyed entry.
    fs::remove(kept);
    Win_1_MenuEvent(kItemRecentFirst);
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ((List{"(aucun)"}), Shown());
}
