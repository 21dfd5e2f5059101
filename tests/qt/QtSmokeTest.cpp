// The real Qt windows under the offscreen platform.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QFile>
#include <QMenuBar>
#include <QProcess>
#include <QKeySequence>
#include <QStandardPaths>
#include <QTimer>

#include <map>

#include "model/DrawingFile.h"
#include "model/Tables.h"
#include "platform/qt/QtPlatform.h"
#include "shell/Events.h"
#include "shell/Startup.h"
#include "support/GeneratedDrawings.h"
#include "support/ScratchFolder.h"
#include "support/TestMain.h"

class QtSmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPlatform(&platform);
        ASSERT_TRUE(StartUp()) << "the interface bitmaps are built into the build folder";
    }
    void TearDown() override { SetPlatform(nullptr); }
    QtPlatform platform{EditorEvents()};
};

TEST_F(QtSmokeTest, StartsWithItsWindowsAndMenu) {
    QWidget* main = platform.TopLevel(1);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->windowTitle(), "Tressalor");
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(platform.IsVisible(2));
    EXPECT_EQ(platform.TopLevel(2)->windowTitle(), "Outils");
    EXPECT_FALSE(platform.IsVisible(3));
    EXPECT_TRUE(platform.IsVisible(4));
    EXPECT_EQ(platform.TopLevel(4)->windowTitle(), "Infos");
    EXPECT_FALSE(platform.IsVisible(5));
    // Side windows are owned by the main window, so they stay above it.
    for (int id = 2; id <= 5; ++id) EXPECT_EQ(platform.TopLevel(id)->parentWidget(), main);

    auto* bar = static_cast<QMainWindow*>(main)->menuBar();
    ASSERT_EQ(bar->actions().size(), 6);
    EXPECT_EQ(bar->actions()[0]->text(), "&Fichier");
    EXPECT_EQ(bar->actions()[1]->text(), QString::fromUtf8("&Édition"));
    ASSERT_NE(platform.Action(100), nullptr);
    EXPECT_TRUE(platform.Action(100)->isChecked());
    EXPECT_EQ(platform.Action(320)->text(), QString::fromUtf8("Déplacer la vue (0,0)"));
}

TEST_F(QtSmokeTest, EachMenuOfTheBarHasAnAccessKeyOfItsOwn) {
    // Two menus sharing Alt+F made the key alternate between them: "Alt+F, Down, Return" meant
    // for "Ouvrir" chose an item of "Fenêtres" instead.
    auto* bar = static_cast<QMainWindow*>(platform.TopLevel(1))->menuBar();
    std::map<QKeySequence, QString> owners;
    for (QAction* menu : bar->actions()) {
        const QKeySequence key = QKeySequence::mnemonic(menu->text());
        if (key.isEmpty()) continue;
        const auto [at, added] = owners.emplace(key, menu->text());
        EXPECT_TRUE(added) << key.toString().toStdString() << " opens both "
                           << at->second.toStdString() << " and " << menu->text().toStdString();
    }
    EXPECT_EQ(owners[QKeySequence(Qt::ALT | Qt::Key_F)], "&Fichier");
    EXPECT_EQ(owners.size(), 5u);   // every menu of the bar but "Duplication" has one
}

TEST_F(QtSmokeTest, CloseBoxesHideSideWindowsAndTheMainOneEndsTheLoop) {
    platform.TopLevel(4)->close();
    EXPECT_TRUE(platform.WindowExists(4));
    EXPECT_FALSE(platform.IsVisible(4));
    EXPECT_EQ(platform.Action(402)->text(), "Afficher les infos");

    QTimer::singleShot(50, [&] { platform.TopLevel(1)->close(); });
    platform.RunEventLoop();   // returns once no window is left
    for (int id = 1; id <= 5; ++id) EXPECT_FALSE(platform.WindowExists(id)) << id;
}

// ClipboardQtTest.cpp: an editor of the clipboard's round trip, run by that test.
int RunClipboardRole(const char* role);

int main(int argc, char** argv) {
    // Started again by the clipboard's test as one of its two editors, on its X server.
    const char* role = std::getenv("TRESSALOR_CLIPBOARD_ROLE");
    if (!role) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The user's own settings (recent files, the dialogs' history) and data folder are never
    // read or written by a test run.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    if (role) return RunClipboardRole(role);
    ::testing::InitGoogleTest(&argc, argv);
    ResetEditorStateBeforeEachTest();
    return RUN_ALL_TESTS();
}

// The start-up is timed from outside (the benchmarks) by the editor program itself run with
// TRESSALOR_EXIT_WHEN_SHOWN: it must then end by itself, without error, once its window is
// shown, also with a drawing to open, and say when when given a file.
TEST(EditorProcessTest, EndsByItselfOnceShownWhenAskedTo) {
    const std::string folder = FreshFolder("editor-process");
    for (const bool withDrawing : {false, true}) {
        SCOPED_TRACE(withDrawing ? "with a drawing" : "empty");
        QStringList arguments;
        if (withDrawing) {
            const std::string drawing = folder + "/lattice.Ent";
            MakeLattice(12, 12, 20);
            ASSERT_EQ(WriteDrawingFile(drawing, &Tables.L[1], Tables.lineCount, &Tables.P[1],
                                       Tables.pointCount),
                      SaveFailure::None);
            arguments << QString::fromStdString(drawing);
        }
        QProcess editor;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // With a file name, the moment of the first painting is written there.
        const std::string shown = folder + "/shown";
        env.insert("TRESSALOR_EXIT_WHEN_SHOWN", withDrawing ? QString::fromStdString(shown) : "1");
        env.insert("HOME", QString::fromStdString(folder));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(folder + "/config"));
        env.insert("XDG_DATA_HOME", QString::fromStdString(folder + "/data"));
        editor.setProcessEnvironment(env);
        editor.start(TRESSALOR_EDITOR_PROGRAM, arguments);
        ASSERT_TRUE(editor.waitForStarted(10000));
        if (!editor.waitForFinished(60000)) {
            editor.kill();
            editor.waitForFinished();
            FAIL() << "the editor did not end by itself";
        }
        EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(editor.exitCode(), 0);
        if (withDrawing) {
            QFile file(QString::fromStdString(shown));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_GT(file.readAll().trimmed().toDouble(), 0.0);
        }
    }
}
