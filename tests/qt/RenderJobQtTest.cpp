// The render job through the real event loop: "Rendu simple" returns at once while its job
// runs on a worker, and the user acts meanwhile through Qt's own events: "Nouveau", another
// render (its question answered Yes), the render window's close box, the fusion, the delete
// tool swept over the drawing, the main window's close box. The render window's timer then
// brings the job to its end (or it was stopped). Offscreen, no display needed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

#include "model/DrawingFile.h"
#include "shell/FileCommands.h"
#include "model/Tables.h"
#include "platform/qt/QtPlatform.h"
#include "shell/Events.h"
#include "render/Render.h"
#include "shell/EditorState.h"
#include "shell/Startup.h"
#include "panel/Toolbox.h"
#include "shell/Windows.h"
#include "view/View.h"
#include "support/TestBitmaps.h"

namespace {

class RenderJobQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPlatform(&platform);
        platform.SetScreenSizeOverride(IntSize{400, 300});   // small render bitmaps
        ASSERT_TRUE(StartUp()) << "the interface bitmaps are built into the build folder";
        // Questions are answered Yes (or OK) as soon as they show.
        answerer.setInterval(5);
        QObject::connect(&answerer, &QTimer::timeout, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            (yes ? yes : box->button(QMessageBox::Ok))->click();
        });
        answerer.start();
        // Named, so that a close saves nothing into the build folder.
        SetCurrentFileName(FreshFolder("render-job-qt") + "/named.Ent");
    }
    void TearDown() override {
        answerer.stop();
        for (int id = 5; id >= 1; --id)
            if (platform.WindowExists(id)) platform.CloseWindow(id);
        QCoreApplication::processEvents();
        ResetEditorState();
        SetPlatform(nullptr);
    }

    // A render of this lattice outlasts the menu command on a fast machine too.
    static constexpr int kRenderedLatticeSide = 80;
    static void Lattice(int n) {
        ClearDrawing();
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) AppendPoint(-100 + 200.0 * c / (n - 1), -100 + 200.0 * r / (n - 1));
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                const int k = r * n + c + 1;
                if (c + 1 < n) AppendLine(k, k + 1);
                if (r + 1 < n) AppendLine(k, k + n);
            }
    }
    void Mouse(int window, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
               QPointF at) {
        QWidget* w = platform.Client(window);
        if (!w) return;
        QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    void SweepDelete() {
        const ToolboxButton& b = Toolbox.items[Toolbox.CmdDeletePoint];
        const QPointF centre(b.left + b.width / 2.0, b.top + b.height / 2.0);
        Mouse(2, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, centre);
        Mouse(2, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, centre);
        // Pressed on the first point, then dragged over every other point of the drawing.
        if (Tables.pointCount == 0) return;
        auto at = [](int32_t k) {
            return QPointF(WorldToScreenX(Tables.P[k].x), WorldToScreenY(Tables.P[k].y));
        };
        Mouse(1, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at(1));
        for (int32_t k = Tables.pointCount; k >= 1; k -= 2)
            if (k <= Tables.pointCount)
                Mouse(1, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, at(k));
        Mouse(1, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPointF(0, 0));
    }
    // "Rendu simple" from the menu: it returns while the job runs.
    bool RenderStarted() {
        platform.Action(kItemRenduSimple)->trigger();
        return RenderJobRunning();
    }
    // The event loop runs until no job runs (its timer ends it), at most `seconds`.
    bool JobEnded(double seconds = 60) {
        QElapsedTimer clock;
        clock.start();
        while (RenderJobRunning() && clock.elapsed() < seconds * 1000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return !RenderJobRunning();
    }

    void ExpectSoundTables() {
        for (int32_t i = 1; i <= Tables.lineCount; ++i) {
            ASSERT_GE(Tables.L[i].startPoint, 1) << i;
            ASSERT_LE(Tables.L[i].startPoint, Tables.pointCount) << i;
            ASSERT_GE(Tables.L[i].endPoint, 1) << i;
            ASSERT_LE(Tables.L[i].endPoint, Tables.pointCount) << i;
        }
    }
    // What is left still renders to the end.
    void ExpectRendersAgain() {
        if (!platform.WindowExists(1) || Tables.lineCount == 0) return;
        platform.Action(kItemRenduSimple)->trigger();
        ASSERT_TRUE(JobEnded());
        EXPECT_EQ(Render.RenderFinished, 255);
        EXPECT_EQ(platform.Caption(5), "Fenêtre de rendu - Dessin des tressalor terminé");
    }

    QtPlatform platform{EditorEvents()};
    QTimer answerer;
};

// One test a case: each starts the editor afresh on its own platform.
struct RenderCase {
    const char* name;
    std::function<void(QtPlatform&)> act;
};
const RenderCase kRenderCases[] = {
    {"Nouveau", [](QtPlatform& p) { p.Action(kItemNouveau)->trigger(); }},
    {"AnotherRender", [](QtPlatform& p) { p.Action(kItemRenduSimple)->trigger(); }},
    {"RenderWindowClosed", [](QtPlatform& p) { p.TopLevel(5)->close(); }},
    {"Fusion", [](QtPlatform& p) { p.Action(kItemFuseClosePoints)->trigger(); }},
    {"MainWindowClosed", [](QtPlatform& p) { p.TopLevel(1)->close(); }},
};

class RenderJobQtRenderTest : public RenderJobQtTest,
                               public ::testing::WithParamInterface<size_t> {};

TEST_P(RenderJobQtRenderTest, ActionWhileARenderRuns) {
    const RenderCase& c = kRenderCases[GetParam()];
    Lattice(kRenderedLatticeSide);
    ASSERT_TRUE(RenderStarted()) << "the menu command returns while the job runs";
    c.act(platform);
    ASSERT_TRUE(JobEnded());
    ExpectSoundTables();
    const std::string name = c.name;
    if (name == "RenderWindowClosed") {
        EXPECT_EQ(Render.RenderActive, 0);
    }
    if (name == "MainWindowClosed") {
        EXPECT_FALSE(platform.WindowExists(1));
    }
    ExpectRendersAgain();
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderJobQtRenderTest,
                         ::testing::Range(size_t(0), std::size(kRenderCases)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(kRenderCases[info.param].name);
                         });

TEST_F(RenderJobQtTest, TheDeleteToolWhileARenderRuns) {
    Lattice(kRenderedLatticeSide);
    ASSERT_TRUE(RenderStarted());
    SweepDelete();
    EXPECT_LT(Tables.pointCount, kRenderedLatticeSide * kRenderedLatticeSide)
        << "the sweep deleted nothing";
    ASSERT_TRUE(JobEnded());
    ExpectSoundTables();
    ExpectRendersAgain();
}

}  // namespace
