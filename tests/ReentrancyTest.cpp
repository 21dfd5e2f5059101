// Re-entrancy: the render and the fusion of close points process events from inside their
// loops, so the user can act in the middle of them. Each case sends real events (toolbox
// clicks, mouse, keys, menu items, close boxes) through the routing table from the fake's
// `onProcessEvents` hook, at an early and a late moment, and then looks at what is left: the
// tables hold together, a stopped render stops at once, a replaced drawing gets none of the old
// render's results, and the editor can render and fuse again.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/DrawingFile.h"
#include "shell/FileCommands.h"
#include "model/Tables.h"
#include "model/Undo.h"
#include "render/Render.h"
#include "state/Settings.h"
#include "shell/Startup.h"
#include "panel/Toolbox.h"
#include "shell/Windows.h"
#include "support/EditorFixture.h"
#include "support/FakePlatform.h"
#include "support/TestBitmaps.h"
#include "tools/Tools.h"
#include "view/View.h"

namespace {

// A clock that moves on at every reading, as a real one does while the editor works: the long
// loops process events only when some time has passed since the last time.
class TickingFake : public FakePlatform {
public:
    double MonotonicSeconds() override { return monotonicSeconds += 0.004; }
};

class ReentrancyTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPlatform(&fake);
        folder = FreshFolder("reentrancy");
        fake.programFolder = folder;
        fake.userDataFolder = folder;
        WriteInterfaceFolder(folder);
        fake.screen = IntSize{400, 300};   // small render bitmaps
        ASSERT_TRUE(StartUp());
        // A triangle file to load in the middle of things, with marks in the renderer's
        // fields so that a late write of the old render would show.
        MakeDrawing({{0, 0}, {100, 0}, {50, 80}}, {{1, 2}, {2, 3}, {3, 1}});
        for (int32_t i = 1; i <= 3; ++i) Tables.L[i].kindStartPos = 77;
        trianglePath = folder + "/triangle.Ent";
        ASSERT_TRUE(SaveDrawing(trianglePath));
        fake.messages.clear();
    }
    void TearDown() override {
        fake.onProcessEvents = nullptr;
        ResetSharedState();
        SetPlatform(nullptr);
    }

public:
    // --- Events ----------------------------------------------------------------------------
    void Send(PlatformEvent e) {
        if (e.kind == EventKind::MouseDown || e.kind == EventKind::MouseMove ||
            e.kind == EventKind::MouseUp)
            fake.mouse[e.window] = MousePoint{e.x, e.y};
        DispatchEvent(e);
    }
    void Mouse(EventKind kind, int window, int button, double x, double y) {
        PlatformEvent e;
        e.kind = kind;
        e.window = window;
        e.button = button;
        e.x = x;
        e.y = y;
        Send(e);
    }
    void Menu(int item) {
        PlatformEvent e;
        e.kind = EventKind::MenuItem;
        e.window = 1;
        e.item = item;
        Send(e);
    }
    void Close(int window) {
        bool cancel = false;
        PlatformEvent e;
        e.kind = EventKind::Close;
        e.window = window;
        e.cancel = &cancel;
        Send(e);
    }
    void CtrlZ() {
        PlatformEvent e;
        e.kind = EventKind::KeyDown;
        e.window = 1;
        e.key = 90;
        e.shift = kCtrlBit;
        Send(e);
    }
    void ClickTool(int32_t item) {
        ASSERT_GE(item, 1);
        const ToolboxButton& b = Toolbox.items[item];
        Mouse(EventKind::MouseUp, 2, kLeftButton, b.left + b.width / 2.0, b.top + b.height / 2.0);
    }
    // The delete tool pressed on the first point and dragged over every other one.
    void SweepDelete() {
        ClickTool(Toolbox.CmdDeletePoint);
        if (Tables.pointCount == 0) return;
        auto x = [](int32_t k) { return WorldToScreenX(Tables.P[k].x); };
        auto y = [](int32_t k) { return WorldToScreenY(Tables.P[k].y); };
        Mouse(EventKind::MouseDown, 1, kLeftButton, x(1), y(1));
        for (int32_t k = Tables.pointCount; k >= 1; k -= 2)
            if (k <= Tables.pointCount) Mouse(EventKind::MouseMove, 1, kLeftButton, x(k), y(k));
        Mouse(EventKind::MouseUp, 1, kLeftButton, 0, 0);
    }

    // --- Drawings --------------------------------------------------------------------------
    // A lattice of n × n points, each joined to its right and lower neighbours: a render
    // processes events many times on it.
    static void Lattice(int n) {
        MakeDrawing({}, {});
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) AppendPoint(-100 + 200.0 * c / (n - 1), -100 + 200.0 * r / (n - 1));
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                const int k = r * n + c + 1;
                if (c + 1 < n) AppendLine(k, k + 1);
                if (r + 1 < n) AppendLine(k, k + n);
            }
    }
    // Pairs of points closer than the fusion threshold, on a line each.
    static void ClosePairs(int pairs) {
        MakeDrawing({}, {});
        for (int k = 0; k < pairs; ++k) {
            AppendPoint(-150 + 15.0 * k, 20.0 * (k % 5));
            AppendPoint(-150 + 15.0 * k + 2, 20.0 * (k % 5) + 1);
            AppendLine(2 * k + 1, 2 * k + 2);
            if (k > 0) AppendLine(2 * k - 1, 2 * k + 1);
        }
    }

    // --- Checks ----------------------------------------------------------------------------
    void ExpectSoundTables() {
        ASSERT_GE(Tables.lineCount, 0);
        ASSERT_GE(Tables.pointCount, 0);
        ASSERT_LE(Tables.lineCount, kTableCapacity);
        ASSERT_LE(Tables.pointCount, kTableCapacity);
        for (int32_t i = 1; i <= Tables.lineCount; ++i) {
            ASSERT_GE(Tables.L[i].startPoint, 1) << "line " << i;
            ASSERT_LE(Tables.L[i].startPoint, Tables.pointCount) << "line " << i;
            ASSERT_GE(Tables.L[i].endPoint, 1) << "line " << i;
            ASSERT_LE(Tables.L[i].endPoint, Tables.pointCount) << "line " << i;
        }
    }
    // The editor goes on: a render and a fusion run to their end on what is left.
    void ExpectUsable() {
        if (!fake.WindowExists(1)) return;
        fake.onProcessEvents = nullptr;
        fake.messageAnswers = {MessageAnswer::Yes};
        Menu(kItemRenduSimple);
        if (Tables.lineCount > 0) {
            EXPECT_EQ(Render.RenderFinished, 255);
        }
        Menu(kItemFuseClosePoints);
        ExpectSoundTables();
        for (int32_t i = 1; i <= Tables.lineCount; ++i)
            EXPECT_NE(Tables.L[i].startPoint, Tables.L[i].endPoint) << "line " << i;
    }

    TickingFake fake;
    std::string folder;
    std::string trianglePath;
};

struct Case {
    const char* what;
    std::function<void(ReentrancyTest&)> act;
    bool stopsRender;   // the render makes no further event processing after it
};

namespace act {
void Delete(ReentrancyTest& t) { t.SweepDelete(); }
void Load(ReentrancyTest& t) {
    t.fake.dialogAnswers = {t.trianglePath};
    t.fake.messageAnswers = {MessageAnswer::No};   // the edited drawing is not saved first
    t.Menu(kItemOuvrir);
}
void New(ReentrancyTest& t) {
    t.fake.messageAnswers = {MessageAnswer::No};
    t.Menu(kItemNouveau);
}
void Render(ReentrancyTest& t) {
    t.fake.messageAnswers = {MessageAnswer::Yes};
    t.Menu(kItemRenduSimple);
}
void Fuse(ReentrancyTest& t) { t.Menu(kItemFuseClosePoints); }
void CloseRender(ReentrancyTest& t) { t.Close(5); }
void CloseSides(ReentrancyTest& t) {
    for (int w = 2; w <= 5; ++w) t.Close(w);
}
void Undo(ReentrancyTest& t) { t.CtrlZ(); }
void Quit(ReentrancyTest& t) {
    SetCurrentFileName(t.folder + "/named.Ent");   // named: it closes without a save
    t.fake.messageAnswers = {MessageAnswer::No};    // "save first?": no
    t.Menu(kItemQuitter);
}
void CloseBox(ReentrancyTest& t) {
    SetCurrentFileName(t.folder + "/named.Ent");
    t.fake.messageAnswers = {MessageAnswer::No};    // "save before quitting?": no
    t.Close(1);
}
}  // namespace act

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"points deleted", act::Delete, false},
        {"a file loaded", act::Load, false},
        {"Nouveau", act::New, false},
        {"another render", act::Render, true},
        {"the fusion of close points", act::Fuse, false},
        {"the render window closed", act::CloseRender, true},
        {"every side window closed", act::CloseSides, true},
        {"Ctrl+Z", act::Undo, false},
        {"Quitter", act::Quit, true},
        {"the main window's close box", act::CloseBox, true},
    };
    return cases;
}

TEST_F(ReentrancyTest, EventsDuringARender) {
    for (const Case& c : Cases()) {
        for (int atCall : {2, 60}) {
            SCOPED_TRACE(std::string(c.what) + " at event processing " + std::to_string(atCall));
            TearDown();
            SetUp();
            Lattice(9);   // 144 lines
            PushSnapshot();   // something for Ctrl+Z to take back
            Tables.L[1].endPoint = 3;   // a drawing that differs from its snapshot
            int calls = 0, callsAfter = 0;
            bool acted = false;
            bool acting = false;
            fake.onProcessEvents = [&] {
                if (acting) return;   // the act's own event processing (another render)
                if (acted) {
                    ++callsAfter;
                    return;
                }
                if (++calls != atCall) return;
                acted = acting = true;
                c.act(*this);
                acting = false;
            };
            Menu(kItemRenduSimple);
            fake.onProcessEvents = nullptr;
            ASSERT_TRUE(acted) << "the render processed events fewer than " << atCall << " times";
            ExpectSoundTables();
            if (c.stopsRender && std::string(c.what) != "another render") {
                EXPECT_EQ(callsAfter, 0) << "the render went on after it was stopped";
            }
            if (std::string(c.what) == "a file loaded") {
                ASSERT_EQ(Tables.lineCount, 3);
                for (int32_t i = 1; i <= 3; ++i)
                    EXPECT_EQ(Tables.L[i].kindStartPos, 77) << "the old render wrote into line " << i;
            }
            if (std::string(c.what) == "points deleted") {
                EXPECT_LT(Tables.pointCount, 81) << "the sweep deleted nothing";
            }
            if (std::string(c.what) == "the render window closed") {
                EXPECT_EQ(Render.RenderActive, 0);
            }
            ExpectUsable();
        }
    }
}

TEST_F(ReentrancyTest, EventsDuringAFusion) {
    for (const Case& c : Cases()) {
        for (int atCall : {1, 8}) {
            SCOPED_TRACE(std::string(c.what) + " at event processing " + std::to_string(atCall));
            TearDown();
            SetUp();
            ClosePairs(30);
            PushSnapshot();
            int calls = 0;
            bool acted = false;
            fake.onProcessEvents = [&] {
                if (acted || ++calls != atCall) return;
                acted = true;
                c.act(*this);
            };
            Menu(kItemFuseClosePoints);
            fake.onProcessEvents = nullptr;
            ASSERT_TRUE(acted) << "the fusion processed events fewer than " << atCall << " times";
            ExpectSoundTables();
            ExpectUsable();
        }
    }
}

}  // namespace
