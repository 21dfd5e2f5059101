// "Rendu > Relief..." through the real Qt window (offscreen, where Qt gives no OpenGL: the window
// says so in place of its view, the screenshots under Xvfb show the view): the menu item opens the window with
// its six number fields and its choice of tips, the model built by the job lands in the view,
// an edited field builds it again (a base plate adds its box, round tips change the cords),
// and closing the window stops the job.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QThread>

#include <cstring>
#include <functional>

#include "platform/qt/QtPictures.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtReliefWindow.h"
#include "shell/EditorState.h"
#include "shell/Events.h"
#include "shell/FileCommands.h"
#include "shell/ReliefCommand.h"
#include "shell/Startup.h"
#include "state/Windows.h"
#include "support/GeneratedDrawings.h"
#include "support/ScratchFolder.h"

namespace {

class ReliefWindowQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPlatform(&platform);
        ASSERT_TRUE(StartUp()) << "the interface bitmaps are built into the build folder";
        SetCurrentFileName(FreshFolder("relief-qt") + "/named.Ent");
    }
    void TearDown() override {
        if (platform.Relief()) platform.CloseReliefWindow();
        for (int id = 5; id >= 1; --id)
            if (platform.WindowExists(id)) platform.CloseWindow(id);
        QCoreApplication::processEvents();
        ResetEditorState();
        SetPlatform(nullptr);
    }
    // Runs the event loop until `done` says so, at most `seconds`.
    bool RunUntil(const std::function<bool()>& done, double seconds = 30) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < seconds * 1000) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        return done();
    }
    QtPlatform platform{EditorEvents()};
};

TEST_F(ReliefWindowQtTest, ShowsTheModelRebuildsItOnAnEditAndStopsWhenClosed) {
    MakeLattice(4, 3, 30);
    platform.Action(kItemRelief)->trigger();
    ReliefWindow* window = platform.Relief();
    ASSERT_NE(window, nullptr);
    const QList<QDoubleSpinBox*> boxes = window->findChildren<QDoubleSpinBox*>();
    ASSERT_EQ(boxes.size(), 6);
    ASSERT_TRUE(RunUntil([&] { return window->TriangleCount() > 0; }));
    const size_t triangles = window->TriangleCount();
    EXPECT_EQ(triangles, ReliefCommandData.model->model.TriangleCount());

    boxes[5]->setValue(2);   // "Socle": a plate of 2 mm
    ASSERT_TRUE(RunUntil([&] { return window->TriangleCount() == triangles + 12; }));
    EXPECT_EQ(ReliefCommandData.parameters.baseMm, 2);

    // "Pointes": a choice of its own; "arrondies" builds the model again with round tips.
    const QList<QComboBox*> choices = window->findChildren<QComboBox*>();
    ASSERT_EQ(choices.size(), 1);
    ASSERT_EQ(choices[0]->count(), 2);
    choices[0]->setCurrentIndex(1);
    ASSERT_TRUE(RunUntil([&] { return ReliefCommandData.parameters.tips == TipShape::Round; }));
    ASSERT_TRUE(RunUntil([&] { return ReliefCommandData.model != nullptr; }));
    EXPECT_NE(window->TriangleCount(), triangles + 12);

    boxes[0]->setValue(200);   // a new size: a job starts, and the window closes meanwhile
    ASSERT_TRUE(RunUntil([&] { return ReliefCommandData.job != nullptr; }));
    window->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(ReliefCommandData.job, nullptr);
    EXPECT_EQ(ReliefCommandData.model, nullptr);
}

}  // namespace

// The Qt program writes models through the mesh module it loads on first use (it does not link
// the mesh libraries): a tetrahedron as binary STL, 84 bytes of header and count, 50 a facet.
TEST(ModelModuleQtTest, TheQtServiceWritesModelsThroughTheModule) {
    const std::string folder = FreshFolder("model-module");
    SolidModel model;
    ModelSolid& solid = model.solids.emplace_back();
    solid.positions = {0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 10};
    solid.triangles = {0, 2, 1, 0, 1, 3, 1, 2, 3, 0, 3, 2};
    solid.name = "cordon 1";
    QtPictures pictures;
    const std::string path = folder + "/tetra.stl";
    ASSERT_EQ(pictures.WriteModel(path, ModelFormat::Stl, model), "");
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.size(), 84 + 4 * 50);
    uint32_t facets = 0;
    std::memcpy(&facets, bytes.constData() + 80, 4);
    EXPECT_EQ(facets, 4u);
    // A second model goes through the module already loaded.
    EXPECT_EQ(pictures.WriteModel(folder + "/tetra.glb", ModelFormat::Glb, model), "");
}
