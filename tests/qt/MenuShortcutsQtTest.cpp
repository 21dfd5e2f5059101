// The real menu bar under the offscreen platform: the file commands' shortcuts, the keys of
// the main window (Home, S, T), and the "Fichiers récents" submenu kept with QSettings.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <string>

#include "model/DrawingFile.h"
#include "model/Tables.h"
#include "platform/qt/QtPlatform.h"
#include "shell/Events.h"
#include "shell/FileCommands.h"
#include "shell/KnotViewCommand.h"
#include "shell/RecentFiles.h"
#include "shell/EditorState.h"
#include "shell/Startup.h"
#include "state/Windows.h"
#include "support/ScratchFolder.h"
#include "support/TestBitmaps.h"
#include "view/KnotView.h"
#include "view/View.h"

namespace fs = std::filesystem;

namespace {

class MenuShortcutsQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshFolder("menu-shortcuts-qt");
        // The recent files of this run go to a settings file of its own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(folder + "/settings"));
        previousFolder = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(folder));   // where S writes test.ent
        SetPlatform(&platform);
        ASSERT_TRUE(StartUp()) << "the interface bitmaps are built into the build folder";
        main = platform.TopLevel(1);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));   // shortcuts act in the active window
    }
    void TearDown() override {
        for (int id = 5; id >= 1; --id)
            if (platform.WindowExists(id)) platform.CloseWindow(id);
        QCoreApplication::processEvents();
        ResetEditorState();
        SetPlatform(nullptr);
        QDir::setCurrent(previousFolder);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    // Presses keys in the main window's client area, as the user would.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Back from a dialog, the main window is active again only once the platform says so.
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        QTest::keyClick(platform.Client(1), key, modifiers);
        QCoreApplication::processEvents();
    }
    // Closes the next modal window (dialog or message box) once it shows; returns its title
    // through `title`.
    static void CloseNextModal(QString* title) {
        QTimer::singleShot(20, [title] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return CloseNextModal(title);
            *title = modal->windowTitle();
            modal->close();
        });
    }
    QtPlatform platform{EditorEvents()};
    QWidget* main = nullptr;
    std::string folder;
    QString previousFolder;
};

}  // namespace

TEST_F(MenuShortcutsQtTest, TheFileItemsCarryTheirShortcuts) {
    const struct {
        int item;
        QKeySequence keys;
    } cases[] = {{kItemNouveau, QKeySequence(Qt::CTRL | Qt::Key_N)},
                 {kItemOuvrir, QKeySequence(Qt::CTRL | Qt::Key_O)},
                 {kItemSauver, QKeySequence(Qt::CTRL | Qt::Key_S)},
                 {kItemSauverSous, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
                 {kItemQuitter, QKeySequence(Qt::CTRL | Qt::Key_Q)}};
    for (const auto& c : cases) {
        ASSERT_NE(nullptr, platform.Action(c.item));
        EXPECT_EQ(c.keys, platform.Action(c.item)->shortcut()) << c.item;
    }
    // The menu shows them: the file menu of the bar holds these very actions.
    auto* bar = static_cast<QMainWindow*>(main)->menuBar();
    QMenu* file = bar->actions()[0]->menu();
    ASSERT_NE(nullptr, file);
    EXPECT_TRUE(file->actions().contains(platform.Action(kItemSauverSous)));
}

TEST_F(MenuShortcutsQtTest, EachShortcutRunsItsCommandAndSAloneStaysTheQuickSave) {
    const std::string named = folder + "/nomme.Ent";
    SetCurrentFileName(named);
    AppendPoint(1, 1);

    // S alone: the quick save, not "Sauver".
    Press(Qt::Key_S);
    EXPECT_TRUE(fs::exists(folder + "/test.ent"));
    EXPECT_FALSE(fs::exists(named));
    fs::remove(folder + "/test.ent");

    // Ctrl+S: "Sauver" under the drawing's name, and no quick save.
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(fs::exists(named));
    EXPECT_FALSE(fs::exists(folder + "/test.ent"));

    // Ctrl+Shift+S and Ctrl+O: their dialogs.
    QString title;
    CloseNextModal(&title);
    Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ("Sauver un fichier", title);
    title.clear();
    CloseNextModal(&title);
    Press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ("Ouvrir un fichier", title);

    // Ctrl+N: a new drawing (nothing unsaved, nothing asked).
    ASSERT_EQ(1, Tables.pointCount);
    Press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(0, Tables.pointCount);
    EXPECT_EQ("", CurrentFileName);

    // Ctrl+Q: quits.
    Press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(platform.WindowExists(1));
}

TEST_F(MenuShortcutsQtTest, HomeShowsTheWholeDrawing) {
    AppendPoint(-50, -25);
    AppendPoint(50, 25);
    // The whole window's room: no side window stands over it.
    for (int id : {2, 3, 4}) platform.SetVisible(id, false);
    Press(Qt::Key_Home);
    EXPECT_GT(ViewTransform.zoomLevel, 0);
    EXPECT_EQ(ViewTransform.zoomLevel, [] {
        // The largest level at which 100 × 50 fits in the window's room.
        const IntSize area = Plat().ClientSize(1);
        int level = kZoomLevelMax;
        while (100 * ZoomOfLevel(level) > area.width - 2 * kFitMargin ||
               50 * ZoomOfLevel(level) > area.height - 2 * kFitMargin)
            --level;
        return level;
    }());
}

TEST_F(MenuShortcutsQtTest, RecentFilesAreKeptAndChosenFromTheRealMenu) {
    const std::string first = folder + "/premier, v2 & co.Ent";   // a comma kept in the list
    const std::string second = folder + "/second.Ent";
    AppendPoint(1, 1);
    ASSERT_TRUE(SaveDrawingTo(first));
    AppendPoint(2, 2);
    ASSERT_TRUE(SaveDrawingTo(second));

    // Kept where the next run finds it.
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Tressalor",
                             "Tressalor");
    EXPECT_EQ(QStringList({QString::fromStdString(second), QString::fromStdString(first)}),
              settings.value(kRecentFilesKey).toStringList());
    QAction* older = platform.Action(kItemRecentFirst + 1);
    ASSERT_NE(nullptr, older);
    EXPECT_EQ(QString::fromStdString("&2 " + folder + "/premier, v2 && co.Ent"), older->text());
    EXPECT_EQ(nullptr, platform.Action(kItemRecentNone));

    // Choosing it opens it, and the submenu is rebuilt under the action that was chosen.
    older->trigger();
    QCoreApplication::processEvents();   // the old actions go
    EXPECT_EQ(first, CurrentFileName);
    EXPECT_EQ(1, Tables.pointCount);
    ASSERT_NE(nullptr, platform.Action(kItemRecentFirst));
    EXPECT_EQ(QString::fromStdString("&1 " + folder + "/premier, v2 && co.Ent"),
              platform.Action(kItemRecentFirst)->text());
}

TEST_F(MenuShortcutsQtTest, TShowsAndHidesTheKnotViewAndTheSettingsKeepIt) {
    QAction* item = platform.Action(kItemVueTressee);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(QKeySequence(Qt::Key_T), item->shortcut());
    EXPECT_FALSE(item->isChecked());
    for (const bool shown : {true, false}) {
        Press(Qt::Key_T);
        EXPECT_EQ(shown, KnotView.on);
        EXPECT_EQ(shown, item->isChecked());
        const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Tressalor",
                                 "Tressalor");
        EXPECT_EQ(QStringList({shown ? "1" : "0"}), settings.value(kKnotViewKey).toStringList());
    }
}
