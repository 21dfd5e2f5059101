// The render window: creation, the timer, the buttons and their pictures, zoom, copy, close.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "render/Render.h"
#include "render/RenderWindow.h"
#include "render/Texts.h"
#include "state/Resources.h"
#include "support/RenderTestSupport.h"
#include "support/EditorFixture.h"
#include "support/GeneratedDrawings.h"

namespace {

class RenderWindowTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        fake.screen = {200, 200};
        // Pictures k0 + state of each button: 11..13, 21..23, 31..33.
        for (int state = 1; state <= 3; ++state) {
            Resources.CopierRendu[state] = 10 + state;
            Resources.Agrandir[state] = 20 + state;
            Resources.Retrecir[state] = 30 + state;
        }
        CreateRenderWindow();
    }
    PictureId Shown(ButtonId b) const { return fake.buttons[int(b)].picture; }
    bool Visible(ButtonId b) const { return fake.buttons[int(b)].visible; }
    void RenderSquare() {
        MakeDrawing({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
        RenderToEnd();
        ASSERT_EQ(Render.RenderFinished, 255);
    }
};

constexpr ButtonId kCopy = ButtonId::cmdCopierRendu;
constexpr ButtonId kEnlarge = ButtonId::cmdAgrandir;
constexpr ButtonId kShrink = ButtonId::cmdRetrecir;

TEST_F(RenderWindowTest, CreatedHiddenWithItsTimerAndThreeButtons) {
    const FakePlatform::Window& w = fake.windows[5];
    EXPECT_TRUE(w.exists);
    EXPECT_EQ(w.owner, 1);
    EXPECT_EQ(w.caption, "Fenêtre de rendu");
    EXPECT_FALSE(w.visible);
    EXPECT_EQ(fake.timers[TimerId::FenetreRenduTimer], 1000);
    const struct {
        ButtonId id;
        int x;
        const char* text;
        PictureId picture;
    } expected[] = {{kCopy, 0, "Copier", 11}, {kEnlarge, 40, "Agrandir", 21},
                    {kShrink, 80, "Rétrécir", 31}};
    for (const auto& e : expected) {
        const FakePlatform::Button& b = fake.buttons[int(e.id)];
        EXPECT_TRUE(b.exists);
        EXPECT_EQ(b.window, 5);
        EXPECT_EQ(b.x, e.x);
        EXPECT_EQ(b.y, 0);
        EXPECT_EQ(b.width, 40);
        EXPECT_EQ(b.height, 40);
        EXPECT_EQ(b.text, e.text);
        EXPECT_EQ(b.picture, e.picture);
    }
}

// While the job paints, each tick shows the rows the painters handed over since the last one:
// the picture grows in the window before the job is done.
TEST_F(RenderWindowTest, TimerShowsThePictureAlsoDuringARender) {
    FenetreRenduTimer_Timer();   // nothing to show yet
    EXPECT_EQ(fake.windows[5].presents, 0);
    MakeLatticeOfLines(300, 10);
    const int32_t lines = Tables.lineCount;
    ASSERT_TRUE(StartHeld(2 * uint64_t(lines) + 2000));   // in the painting
    EXPECT_EQ(fake.timers[TimerId::FenetreRenduTimer], kRenderJobTimerMs);
    const std::vector<uint8_t> black = Render.RenderBitmap;
    fake.TickTimer(TimerId::FenetreRenduTimer);   // asks the painters for their rows
    EXPECT_TRUE(Render.RenderBitmap == black) << "nothing handed over yet";
    Render.job->Release(2 * uint64_t(lines) + 4000);
    ASSERT_TRUE(Render.job->WaitHeld(30));
    fake.TickTimer(TimerId::FenetreRenduTimer);   // the rows handed over meanwhile
    EXPECT_EQ(Render.RenderFinished, 0);
    EXPECT_FALSE(Render.RenderBitmap == black) << "the picture grows before the job is done";
    const std::vector<uint8_t> growing = Render.RenderBitmap;
    Render.job->Release();
    FinishJob();
    EXPECT_EQ(Render.RenderFinished, 255);
    EXPECT_FALSE(Render.RenderBitmap == growing);
    EXPECT_EQ(fake.timers[TimerId::FenetreRenduTimer], kRenderTimerMs);
    FenetreRenduTimer_Timer();
    for (auto [x, y] : {std::pair{100, 67}, {30, 60}, {0, 0}}) {
        const uint8_t* p = &Render.RenderBitmap[4 * (x + size_t(Render.RenderHeight - 1 - y) * Render.RenderWidth)];
        EXPECT_EQ(fake.PixelAt(5, x, y), uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
    }
}

TEST_F(RenderWindowTest, PointerShowsHidesAndHoversTheButtons) {
    RenderSquare();
    const struct {
        double x, y;
        bool visible;
        PictureId copy, enlarge, shrink;
    } cases[] = {
        {10, 10, true, 12, 21, 31},  {40, 10, true, 11, 21, 31},  {60, 10, true, 11, 22, 31},
        {80, 10, true, 11, 21, 31},  {100, 39, true, 11, 21, 32}, {60, 100, true, 11, 21, 31},
        {60, 200, false, 11, 21, 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        Win_5_MouseMove(0, 0, c.x, c.y);
        for (ButtonId b : {kCopy, kEnlarge, kShrink}) EXPECT_EQ(Visible(b), c.visible);
        if (!c.visible) continue;
        EXPECT_EQ(Shown(kCopy), c.copy);
        EXPECT_EQ(Shown(kEnlarge), c.enlarge);
        EXPECT_EQ(Shown(kShrink), c.shrink);
    }
    // While the picture is not finished, moves change nothing.
    Win_5_MouseMove(0, 0, 60, 10);
    Render.RenderFinished = 0;
    Win_5_MouseMove(0, 0, 60, 200);
    EXPECT_TRUE(Visible(kEnlarge));
    EXPECT_EQ(Shown(kEnlarge), 22);
}

TEST_F(RenderWindowTest, PressMoveAndReleasePictures) {
    cmdAgrandir_MouseDown();
    EXPECT_EQ(Shown(kEnlarge), 23);
    cmdAgrandir_MouseMove(kLeftButton);
    EXPECT_EQ(Shown(kEnlarge), 23);
    cmdRetrecir_MouseMove(0);
    EXPECT_EQ(Shown(kShrink), 32);
    EXPECT_EQ(Shown(kEnlarge), 21);
    EXPECT_EQ(Shown(kCopy), 11);
    // Released before any picture is finished: only the picture changes back.
    Render.RenderScale = 1;
    cmdAgrandir_MouseUp();
    EXPECT_EQ(Shown(kEnlarge), 21);
    EXPECT_EQ(Render.RenderScale, 1);
    cmdCopierRendu_MouseUp();
    EXPECT_TRUE(fake.clipboard.empty());
    EXPECT_TRUE(fake.messages.empty());
}

// The drawing point that the picture's mapping sends to pixel (x, y).
Vec2 DrawingPointAt(double x, double y) {
    return {(x - Render.RenderWidth / 2.0 - Render.RenderOffsetX) / Render.RenderScale,
            (y - Render.RenderHeight / 2.0 - Render.RenderOffsetY) / Render.RenderScale};
}

// Pixels of the picture that are not black within its top-left w × h.
int LitPixels(int w, int h) {
    int lit = 0;
    for (int y = 0; y < std::min(h, Render.RenderHeight); ++y)
        for (int x = 0; x < std::min(w, Render.RenderWidth); ++x) {
            const uint8_t* p =
                &Render.RenderBitmap[4 * (x + size_t(Render.RenderHeight - 1 - y) * Render.RenderWidth)];
            lit += (p[0] | p[1] | p[2]) != 0;
        }
    return lit;
}

void MakeSquareAt(double x, double y, double side) {
    MakeDrawing({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}},
                {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
}

// Each click multiplies or divides the scale by 1.25 about the middle of the part of the
// picture the window shows (the picture sits at the window's top-left corner): the drawing
// point there stays there and the knot stays in view, wherever the drawing lies and whatever
// its size. Two clicks in and two out give the fitted scale back.
TEST_F(RenderWindowTest, EnlargeAndShrinkZoomAboutTheMiddleOfWhatTheWindowShows) {
    const struct {
        const char* what;
        double x, y, side;
        IntSize screen, window;   // window {0, 0}: as the render sized it
    } cases[] = {
        {"a square far from the origin", 1000, 500, 10, {200, 200}, {0, 0}},
        {"a square fitted at 66 pixels a unit", -0.5, -0.5, 1, {200, 200}, {0, 0}},
        {"a square 3 million units wide", -1.5e6, 2e6, 1e6, {200, 200}, {0, 0}},
        {"a window smaller than the picture", 1000, 500, 10, {300, 200}, {150, 150}},
        {"a window larger than the picture", 1000, 500, 10, {200, 200}, {260, 230}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetRenderState();
        fake.screen = c.screen;
        MakeSquareAt(c.x, c.y, c.side);
        RenderToEnd();
        ASSERT_EQ(Render.RenderFinished, 255);
        if (c.window.width > 0) fake.SetClientSize(5, c.window.width, c.window.height);
        const IntSize shown = {std::min(fake.ClientSize(5).width, Render.RenderWidth),
                               std::min(fake.ClientSize(5).height, Render.RenderHeight)};
        const Vec2 middle = {shown.width / 2.0, shown.height / 2.0};
        const Vec2 atMiddle = DrawingPointAt(middle.x, middle.y);
        const double fitted = Render.RenderScale;
        const int segments = Render.SegmentCount;
        ASSERT_GT(LitPixels(shown.width, shown.height), 0);

        const struct {
            void (*click)();
            double scale;
        } clicks[] = {{cmdAgrandir_MouseUp, 1.25}, {cmdAgrandir_MouseUp, 1.5625},
                      {cmdRetrecir_MouseUp, 1.25}, {cmdRetrecir_MouseUp, 1},
                      {cmdRetrecir_MouseUp, 0.8}};
        for (const auto& click : clicks) {
            SCOPED_TRACE(testing::Message() << "scale " << click.scale << " × fitted");
            const std::vector<uint8_t> before = Render.RenderBitmap;
            click.click();
            EXPECT_TRUE(RenderJobRunning());
            EXPECT_EQ(Render.RenderFinished, 0) << "while the job redraws";
            FinishJob();
            EXPECT_EQ(Render.RenderFinished, 255);
            EXPECT_EQ(Render.SegmentCount, segments);
            EXPECT_DOUBLE_EQ(Render.RenderScale, fitted * click.scale);
            if (click.scale == 1) {
                EXPECT_EQ(Render.RenderScale, fitted) << "exactly";
            }
            const Vec2 nowAt = FramePixel(CurrentRenderFrame(), atMiddle.x, atMiddle.y);
            EXPECT_NEAR(nowAt.x, middle.x, 1e-6);
            EXPECT_NEAR(nowAt.y, middle.y, 1e-6);
            EXPECT_GT(LitPixels(shown.width, shown.height), 0) << "the knot is in view";
            EXPECT_NE(Render.RenderBitmap, before);
        }
    }
}

// Between a ninth and about 87 times the fitted scale, in steps of 1.25; a click beyond does
// nothing, not even a redraw. The largest scale costs no more than the fitted picture: only
// what the picture shows is painted.
TEST_F(RenderWindowTest, ZoomStaysWithinItsLimitsAndTheCostOfAClickStaysBounded) {
    fake.screen = {200, 200};
    MakeSquareAt(-1.5e6, 2e6, 1e6);
    RenderToEnd();
    ASSERT_EQ(Render.RenderFinished, 255);
    const uint64_t renderSteps = Render.jobChecks;   // a check a step
    const double fitted = Render.RenderScale;
    const struct {
        void (*click)();
        int clicks;
        int32_t level;
    } runs[] = {{cmdAgrandir_MouseUp, 25, kLargestZoomLevel},
                {cmdRetrecir_MouseUp, 40, kSmallestZoomLevel},
                {cmdAgrandir_MouseUp, 10, 0}};
    for (const auto& run : runs) {
        SCOPED_TRACE(testing::Message() << "towards level " << run.level);
        uint64_t mostSteps = 0;
        for (int i = 0; i < run.clicks; ++i) {
            Render.jobChecks = 0;
            run.click();
            FinishJob();
            mostSteps = std::max(mostSteps, Render.jobChecks);
        }
        EXPECT_DOUBLE_EQ(Render.RenderScale, fitted * std::pow(1.25, run.level));
        EXPECT_LT(mostSteps, 2 * renderSteps);
        EXPECT_EQ(Render.RenderFinished, 255);
    }
    EXPECT_EQ(Render.RenderScale, fitted);
    for (int i = 0; i < kLargestZoomLevel; ++i) {
        cmdAgrandir_MouseUp();
        FinishJob();
    }
    const std::vector<uint8_t> picture = Render.RenderBitmap;
    cmdAgrandir_MouseUp();
    EXPECT_FALSE(RenderJobRunning()) << "no redraw at the limit";
    EXPECT_EQ(Render.RenderBitmap, picture);
}

// A redraw shows its progress in the title, then the finished title; a redraw stopped by
// closing the window keeps the percentage it reached.
TEST_F(RenderWindowTest, AfterAZoomTheTitleSaysThePictureIsFinished) {
    const std::string drawing = "Fenêtre de rendu - Dessin en cours : ";
    const std::string finished = "Fenêtre de rendu - Dessin des tressalor terminé";
    MakeLatticeOfLines(300, 10);   // over 100 pieces: progress titles while drawing
    RenderToEnd();
    ASSERT_EQ(Render.RenderFinished, 255);
    uint64_t redrawChecks = 0;
    for (void (*click)() : {cmdAgrandir_MouseUp, cmdRetrecir_MouseUp}) {
        fake.windows[5].captions.clear();
        click();
        FinishJob();
        redrawChecks = Render.jobChecks;
        const std::vector<std::string>& titles = fake.windows[5].captions;
        ASSERT_GE(titles.size(), 2u);
        EXPECT_EQ(titles.front().rfind(drawing, 0), 0u) << titles.front();
        EXPECT_EQ(titles.back(), finished);
    }
    Render.holdJobsAtCheck = redrawChecks / 2;
    cmdAgrandir_MouseUp();
    Render.holdJobsAtCheck = 0;
    ASSERT_TRUE(Render.job && Render.job->WaitHeld(30));
    bool cancel = false;
    Win_5_Close(&cancel);
    EXPECT_EQ(fake.windows[5].caption.rfind(drawing, 0), 0u) << fake.windows[5].caption;
}

TEST_F(RenderWindowTest, CopyPutsThePictureOnTheClipboardOrSaysItFailed) {
    RenderSquare();
    cmdCopierRendu_MouseUp();
    EXPECT_EQ(fake.clipboard, Render.RenderBitmap);
    EXPECT_EQ(fake.clipboardWidth, Render.RenderWidth);
    EXPECT_EQ(fake.clipboardHeight, Render.RenderHeight);
    EXPECT_TRUE(fake.messages.empty());
    fake.clipboardWorks = false;
    cmdCopierRendu_MouseUp();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, "La copie de l'image dans le presse-papier a échoué");
    EXPECT_EQ(fake.messages[0].buttons, MessageButtons::Ok);
}

TEST_F(RenderWindowTest, ClosingHidesTheWindowAndStopsTheRender) {
    MakeDrawing({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
    bool cancel = false;
    ASSERT_TRUE(StartHeld(30));
    Win_5_Close(&cancel);
    EXPECT_TRUE(cancel);
    EXPECT_FALSE(RenderJobRunning());
    EXPECT_EQ(Render.jobChecks, 30u);
    EXPECT_EQ(Render.RenderActive, 0);
    EXPECT_EQ(Render.RenderFinished, 0);
    EXPECT_FALSE(fake.windows[5].visible);
    EXPECT_TRUE(fake.windows[5].exists);
    // Closing a finished picture keeps it finished; a new render shows the window again.
    RenderSquare();
    Win_5_Close(&cancel);
    EXPECT_EQ(Render.RenderFinished, 255);
    RenderSquare();
    EXPECT_TRUE(fake.windows[5].visible);
}

}  // namespace
