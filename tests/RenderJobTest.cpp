// The render job through the user's events: the five things that stop it (the render window
// closed, another render, the drawing replaced by "Nouveau", "Ouvrir", a recent file or an undo
// or redo across them, the program's end), each at random moments, and the edits the user makes
// while it runs. The editor is started as the program starts it; events go through the routing
// table; the job is held at a chosen check while the event is handled (a deterministic moment),
// or left running for a random while (the moment the threads give).
//
// After each: the job stopped at once (at the check it was held at) and is gone, the window's
// title and picture agree (the finished title with the whole picture, or a progress title with
// the picture as far as it got), the tables hold the drawing the user left with none of the
// stopped render's fields, and the editor renders again to the end.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/DrawingFile.h"
#include "model/Tables.h"
#include "panel/Toolbox.h"
#include "render/Render.h"
#include "render/Texts.h"
#include "shell/FileCommands.h"
#include "shell/MenuCommands.h"
#include "shell/Recovery.h"
#include "shell/RecentFiles.h"
#include "shell/EditorState.h"
#include "shell/Startup.h"
#include "state/Windows.h"
#include "support/EditorFixture.h"
#include "support/FakePlatform.h"
#include "support/ScratchFolder.h"
#include "support/TestBitmaps.h"
#include "view/Redraw.h"
#include "view/View.h"

namespace {

class RenderJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPlatform(&fake);
        folder = FreshFolder("render-job");
        fake.programFolder = folder;
        fake.userDataFolder = folder;
        WriteInterfaceFolder(folder);
        fake.screen = IntSize{400, 300};   // small pictures
        ASSERT_TRUE(StartUp());
        // Two drawings on disk: a larger lattice and a smaller one.
        Lattice(9);   // 144 lines
        bigPath = folder + "/grand.Ent";
        ASSERT_TRUE(SaveDrawing(bigPath));
        Lattice(6);   // 60 lines
        smallPath = folder + "/petit.Ent";
        ASSERT_TRUE(SaveDrawing(smallPath));
        // The editor opens the small one, then the large one over it: an undo goes back to the
        // small drawing, across the load.
        ASSERT_TRUE(OpenDrawingFile(smallPath, false));
        ASSERT_TRUE(OpenDrawingFile(bigPath, true));
        fake.messages.clear();
    }
    void TearDown() override {
        ResetEditorState();
        SetPlatform(nullptr);
    }

    static void Lattice(int n) {
        MakeDrawing({}, {});
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                AppendPoint(-100 + 200.0 * c / (n - 1), -100 + 200.0 * r / (n - 1));
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                const int k = r * n + c + 1;
                if (c + 1 < n) AppendLine(k, k + 1);
                if (r + 1 < n) AppendLine(k, k + n);
            }
    }

public:
    // --- Events through the routing table ---------------------------------------------------
    void Menu(int item) {
        PlatformEvent e;
        e.kind = EventKind::MenuItem;
        e.window = kMainWindow;
        e.item = item;
        fake.Deliver(e);
    }
    void Close(int window) {
        bool cancel = false;
        PlatformEvent e;
        e.kind = EventKind::Close;
        e.window = window;
        e.cancel = &cancel;
        fake.Deliver(e);
    }
    void Key(int key, int shift) {
        PlatformEvent e;
        e.kind = EventKind::KeyDown;
        e.window = kMainWindow;
        e.key = key;
        e.shift = shift;
        fake.Deliver(e);
    }
    void Mouse(EventKind kind, int window, int button, double x, double y) {
        PlatformEvent e;
        e.kind = kind;
        e.window = window;
        e.button = button;
        e.x = x;
        e.y = y;
        fake.Deliver(e);
    }
    void ClickTool(int32_t item) {
        const ToolboxButton& b = Toolbox.items[item];
        Mouse(EventKind::MouseUp, kToolboxWindow, kLeftButton, b.left + b.width / 2.0,
              b.top + b.height / 2.0);
    }
    void ClickAt(double worldX, double worldY) {
        const double x = WorldToScreenX(worldX), y = WorldToScreenY(worldY);
        Mouse(EventKind::MouseMove, kMainWindow, 0, x, y);
        Mouse(EventKind::MouseDown, kMainWindow, kLeftButton, x, y);
        Mouse(EventKind::MouseUp, kMainWindow, kLeftButton, x, y);
    }

    // --- The job ----------------------------------------------------------------------------
    // "Rendu simple" from the menu, its job held at check `at` (0: not held).
    bool RenderHeldAt(uint64_t at) {
        Render.holdJobsAtCheck = at;
        Menu(kItemRenduSimple);
        Render.holdJobsAtCheck = 0;
        return at == 0 || (Render.job && Render.job->WaitHeld(30));
    }
    // The render window's timer ticking while the job runs, for `how long`: the titles, the link
    // fields and the rows of the picture taken on this thread while the worker and its
    // painters go on.
    void TickFor(std::chrono::microseconds howLong) {
        const auto until = std::chrono::steady_clock::now() + howLong;
        do {
            fake.TickTimer(TimerId::FenetreRenduTimer);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        } while (std::chrono::steady_clock::now() < until);
    }
    // The picture and the checks of an undisturbed render of the drawing in the tables.
    std::vector<uint8_t> Reference(uint64_t* checks = nullptr) {
        fake.messageAnswers = {MessageAnswer::Yes};
        Menu(kItemRenduSimple);
        EXPECT_TRUE(fake.FinishRenderJob());
        EXPECT_EQ(Render.RenderFinished, 255);
        if (checks) *checks = Render.jobChecks;
        std::vector<uint8_t> picture = Render.RenderBitmap;
        Close(kRenderWindow);
        fake.messages.clear();
        return picture;
    }

    // --- Checks -----------------------------------------------------------------------------
    // The window says what its picture is: finished and whole, or a progress title over the
    // picture as far as it got.
    void ExpectTitleAndPictureAgree(const std::vector<uint8_t>& whole) {
        ASSERT_FALSE(RenderJobRunning());
        ASSERT_EQ(Render.RenderBitmap.size(),
                  size_t(Render.RenderWidth) * size_t(Render.RenderHeight) * 4);
        const std::string& title = fake.windows[kRenderWindow].caption;
        if (Render.RenderFinished & 1) {
            EXPECT_EQ(title, RenderTexts::kFinishedTitle);
            EXPECT_TRUE(Render.RenderBitmap == whole);
        } else {
            EXPECT_NE(title, RenderTexts::kFinishedTitle);
        }
    }
    // No line of the tables carries link fields.
    static bool NoLinkFields() {
        for (int32_t i = 1; i <= Tables.lineCount; ++i) {
            const LineRecord& r = Tables.L[i];
            if (r.linkStartPos || r.linkStartNeg || r.linkEndPos || r.linkEndNeg ||
                r.kindStartPos || r.kindStartNeg || r.kindEndPos || r.kindEndNeg ||
                double(r.crossing1X) != 0 || double(r.tangent1) != 0)
                return false;
        }
        return true;
    }
    // The editor goes on: a render runs to its end on what is left.
    void ExpectRendersAgain() {
        if (!fake.WindowExists(kMainWindow) || Tables.lineCount == 0) return;
        fake.messageAnswers = {MessageAnswer::Yes};
        Menu(kItemRenduSimple);
        ASSERT_TRUE(fake.FinishRenderJob());
        EXPECT_EQ(Render.RenderFinished, 255);
        EXPECT_EQ(fake.windows[kRenderWindow].caption, RenderTexts::kFinishedTitle);
    }

    FakePlatform fake;
    std::string folder, bigPath, smallPath;
};

struct Cause {
    const char* what;
    std::function<void(RenderJobTest&)> act;
    bool replacesTheDrawing;
    bool startsAnotherRender;
};

const std::vector<Cause>& Causes() {
    static const std::vector<Cause> causes = {
        {"the render window closed", [](RenderJobTest& t) { t.Close(kRenderWindow); }, false,
         false},
        {"another render",
         [](RenderJobTest& t) {
             t.fake.messageAnswers = {MessageAnswer::Yes};
             t.Menu(kItemRenduSimple);
         },
         false, true},
        {"Nouveau",
         [](RenderJobTest& t) {
             t.fake.messageAnswers = {MessageAnswer::No};
             t.Menu(kItemNouveau);
         },
         true, false},
        {"Ouvrir",
         [](RenderJobTest& t) {
             t.fake.dialogAnswers = {t.smallPath};
             t.fake.messageAnswers = {MessageAnswer::No};
             t.Menu(kItemOuvrir);
         },
         true, false},
        {"a recent file",
         [](RenderJobTest& t) {
             BuildRecentFilesMenu();   // the small drawing second, the large first
             t.fake.messageAnswers = {MessageAnswer::No};
             t.Menu(kItemRecentFirst + 1);
         },
         true, false},
        {"Ctrl+Z across a load", [](RenderJobTest& t) { t.Key('Z', kCtrlBit); }, true, false},
        {"Quitter, the program's end",
         [](RenderJobTest& t) {
             t.fake.messageAnswers = {MessageAnswer::No};
             t.Menu(kItemQuitter);
         },
         false, false},
    };
    return causes;
}

TEST_F(RenderJobTest, StoppedAtRandomMomentsByEachCause) {
    uint64_t total = 0;
    const std::vector<uint8_t> whole = Reference(&total);
    ASSERT_GT(total, 1000u);
    std::mt19937_64 rng(22);
    for (const Cause& c : Causes()) {
        for (int run = 0; run < 6; ++run) {
            // Four moments held at a random check, two left to the threads (the timer ticking
            // meanwhile).
            const bool held = run < 4;
            const uint64_t at = held ? 1 + rng() % total : 0;
            const auto waited = std::chrono::microseconds(rng() % 3000);
            SCOPED_TRACE(testing::Message() << c.what << (held ? ", held at check " : ", after ")
                                            << (held ? at : uint64_t(waited.count()))
                                            << (held ? "" : " µs"));
            TearDown();
            SetUp();
            const std::string before = CurrentFileName;
            ASSERT_TRUE(RenderHeldAt(at));
            if (!held) TickFor(waited);
            c.act(*this);
            if (held && !c.startsAnotherRender) {
                EXPECT_FALSE(RenderJobRunning()) << "stopped at once";
                EXPECT_EQ(Render.jobChecks, at) << "nothing computed after the check it was at";
            }
            if (c.startsAnotherRender) {
                ASSERT_TRUE(fake.FinishRenderJob());
                EXPECT_EQ(Render.RenderFinished, 255);
            }
            if (!fake.WindowExists(kMainWindow)) {
                EXPECT_FALSE(RenderJobRunning()) << "no worker outlives the windows";
                continue;
            }
            ExpectTitleAndPictureAgree(whole);
            if (c.replacesTheDrawing) {
                EXPECT_NE(CurrentFileName, before) << "the drawing was replaced";
                EXPECT_TRUE(NoLinkFields()) << "the stopped render wrote into another drawing";
            }
            ExpectRendersAgain();
        }
    }
}

// The timer ticking all along: the job's titles come in their order, its picture grows in the
// window, and the finished picture is the one an undisturbed render leaves.
TEST_F(RenderJobTest, TheTimerFollowsTheJobWhileItRuns) {
    const std::vector<uint8_t> whole = Reference();
    fake.windows[kRenderWindow].captions.clear();
    const int presents = fake.windows[kRenderWindow].presents;
    Menu(kItemRenduSimple);
    while (RenderJobRunning()) TickFor(std::chrono::microseconds(500));
    EXPECT_EQ(Render.RenderFinished, 255);
    EXPECT_TRUE(Render.RenderBitmap == whole);
    EXPECT_GT(fake.windows[kRenderWindow].presents, presents);
    const std::vector<std::string>& titles = fake.windows[kRenderWindow].captions;
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), RenderTexts::kFinishedTitle);
    // Links, then curves, then the drawing: never back to an earlier phase.
    auto phase = [](const std::string& t) {
        return t.rfind(RenderTexts::kLinksTitle, 0) == 0    ? 0
               : t.rfind(RenderTexts::kCurvesTitle, 0) == 0 ? 1
               : t.rfind(RenderTexts::kDrawingTitle, 0) == 0 ? 2
                                                              : 3;
    };
    for (size_t i = 1; i < titles.size(); ++i)
        EXPECT_LE(phase(titles[i - 1]), phase(titles[i])) << titles[i - 1] << " then " << titles[i];
}

// The user draws a line while the render links the lines: the drawing keeps the line, the
// render goes on with the drawing as it was and its fields stay out of the edited tables.
TEST_F(RenderJobTest, AnEditDuringARenderLeavesTheDrawingEditedAndTheLinkFieldsUntouched) {
    const std::vector<uint8_t> whole = Reference();
    const int32_t lines = Tables.lineCount;
    for (uint64_t at : {uint64_t(3), uint64_t(lines) + 10, uint64_t(3 * lines)}) {
        SCOPED_TRACE(testing::Message() << "drawn at check " << at);
        Close(kRenderWindow);
        ASSERT_TRUE(OpenDrawingFile(bigPath, true));   // afresh, without the fields of a render
        ASSERT_TRUE(NoLinkFields());
        fake.messages.clear();
        ASSERT_TRUE(RenderHeldAt(at));
        ClickTool(Toolbox.CmdCreateLine);
        ClickAt(-150, -150);
        ClickAt(150, -150);
        ASSERT_GT(Tables.lineCount, lines) << "the line is drawn while the render runs";
        const int32_t edited = Tables.lineCount;
        Render.job->Release();
        ASSERT_TRUE(fake.FinishRenderJob());
        EXPECT_EQ(Render.RenderFinished, 255);
        EXPECT_TRUE(Render.RenderBitmap == whole) << "the picture of the drawing as copied";
        EXPECT_EQ(Tables.lineCount, edited);
        EXPECT_TRUE(NoLinkFields());
        // Undisturbed, the same render writes its fields.
        ExpectRendersAgain();
        EXPECT_FALSE(NoLinkFields());
    }
}

// The one reset leaves nothing of a session under way: the job held in the middle of its
// render stops, the recovery's writer and lock go, and every subsystem is at its start value.
TEST_F(RenderJobTest, TheResetStopsTheJobAndTheRecoveryAndForgetsTheSession) {
    StartRecovery();
    const std::string lock = Recovery.stem + ".lock";
    ASSERT_TRUE(std::filesystem::exists(lock));
    ASSERT_TRUE(RenderHeldAt(3));
    ASSERT_TRUE(RenderJobRunning());
    MenuCommands.closingDecided = true;

    ResetEditorState();
    EXPECT_FALSE(RenderJobRunning());
    EXPECT_EQ(Render.RenderActive, 0);
    EXPECT_FALSE(std::filesystem::exists(lock));
    EXPECT_TRUE(Recovery.stem.empty());
    EXPECT_FALSE(MenuCommands.closingDecided);
    EXPECT_EQ(Tables.lineCount, 0);
    EXPECT_EQ(Tables.L[1].startPoint, 0) << "every record zeroed";
    EXPECT_EQ(UndoHistory.snapshotCount, 0);
    EXPECT_TRUE(CurrentFileName.empty());
    EXPECT_FALSE(UnsavedChanges);
    EXPECT_EQ(Toolbox.itemCount, 0);
    EXPECT_NE(ToolRedrawHooks.drawToolOverlay, nullptr) << "the tools' hooks given again";
}

}  // namespace
