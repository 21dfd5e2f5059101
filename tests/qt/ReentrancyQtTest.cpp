// Re-entrancy through the real event loop: a render or a fusion started from the menu
// processes Qt events, and timers deliver the user's actions in the middle of it: "Nouveau",
// another render (its question answered Yes), the render window's close box, the delete tool
// swept over the drawing, Ctrl+Z, the main window's close box. Offscreen, no display needed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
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
#include "model/Undo.h"
#include "platform/qt/QtPlatform.h"
#include "render/Render.h"
#include "shell/Startup.h"
#include "panel/Toolbox.h"
#include "shell/Windows.h"
#include "view/View.h"
#include "support/TestBitmaps.h"

namespace {

class ReentrancyQtTest : public ::testing::Test {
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
        SetCurrentFileName(FreshFolder("reentrancy-qt") + "/named.Ent");
    }
    void TearDown() override {
        answerer.stop();
        for (int id = 5; id >= 1; --id)
            if (platform.WindowExists(id)) platform.CloseWindow(id);
        QCoreApplication::processEvents();
        ResetSharedState();
        SetPlatform(nullptr);
    }

    // A render of the lattice of the render cases lasts several of its event processings on a
    // fast machine too (a 30 × 30 lattice could finish before the first).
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
    // Pairs of points closer than the fusion threshold.
    static void ClosePairs(int pairs) {
        Lattice(2);
        for (int k = 0; k < pairs; ++k) {
            const int32_t a = AppendPoint(-150 + 15.0 * k, 30.0 * (k % 5));
            const int32_t b = AppendPoint(-150 + 15.0 * k + 2, 30.0 * (k % 5) + 1);
            AppendLine(a, b);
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
    void CtrlZ() {
        QWidget* w = platform.Client(1);
        if (!w) return;
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, "z");
        QCoreApplication::sendEvent(w, &e);
    }

    // Triggers menu item `item` and lets `act` run from the event loop at the `tick`-th pass
    // of a zero-interval timer, that is from inside the command's own event processing (which
    // comes every 15 ms or so: the first pass is the one sure to fall inside the command).
    bool RunWithActAt(int item, int tick, const std::function<void()>& act) {
        int ticks = 0;
        bool acted = false;
        QTimer poke;
        poke.setInterval(0);
        QObject::connect(&poke, &QTimer::timeout, [&] {
            if (acted || ++ticks < tick) return;
            acted = true;
            poke.stop();
            act();
        });
        poke.start();
        platform.Action(item)->trigger();
        poke.stop();
        return acted;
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
        EXPECT_EQ(Render.RenderFinished, 255);
    }

    QtPlatform platform;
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

class ReentrancyQtRenderTest : public ReentrancyQtTest,
                               public ::testing::WithParamInterface<size_t> {};

TEST_P(ReentrancyQtRenderTest, ActionInTheMiddleOfARender) {
    const RenderCase& c = kRenderCases[GetParam()];
    Lattice(kRenderedLatticeSide);
    ASSERT_TRUE(RunWithActAt(kItemRenduSimple, 1, [&] { c.act(platform); }));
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

INSTANTIATE_TEST_SUITE_P(Cases, ReentrancyQtRenderTest,
                         ::testing::Range(size_t(0), std::size(kRenderCases)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(kRenderCases[info.param].name);
                         });

TEST_F(ReentrancyQtTest, TheDeleteToolInTheMiddleOfARender) {
    Lattice(kRenderedLatticeSide);
    ASSERT_TRUE(RunWithActAt(kItemRenduSimple, 1, [&] { SweepDelete(); }));
    ExpectSoundTables();
    EXPECT_LT(Tables.pointCount, kRenderedLatticeSide * kRenderedLatticeSide)
        << "the sweep deleted nothing";
    ExpectRendersAgain();
}

TEST_F(ReentrancyQtTest, UndoInTheMiddleOfAFusion) {
    ClosePairs(400);
    PushSnapshot();
    ASSERT_TRUE(RunWithActAt(kItemFuseClosePoints, 1, [&] { CtrlZ(); }));
    ExpectSoundTables();
    ExpectRendersAgain();
}

TEST_F(ReentrancyQtTest, NouveauInTheMiddleOfAFusion) {
    ClosePairs(400);
    ASSERT_TRUE(RunWithActAt(kItemFuseClosePoints, 1, [&] {
        platform.Action(kItemNouveau)->trigger();
    }));
    ExpectSoundTables();
    EXPECT_EQ(Tables.pointCount, 0);
}

}  // namespace
