// The render window: creation, the timer, the buttons and their pictures, zoom, copy, close.
#include <gtest/gtest.h>

#include "render/Render.h"
#include "render/RenderWindow.h"
#include "render/Texts.h"
#include "state/Resources.h"
#include "RenderTestSupport.h"
#include "support/EditorFixture.h"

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
        StartRender();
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

TEST_F(RenderWindowTest, TimerShowsThePictureAlsoDuringARender) {
    FenetreRenduTimer_Timer();   // nothing to show yet
    EXPECT_EQ(fake.windows[5].presents, 0);
    MakeDrawing({{0, 0}, {10, 0}}, {{1, 2}});
    int presentsDuringRender = 0;
    fake.onProcessEvents = [&] {
        FenetreRenduTimer_Timer();
        presentsDuringRender = fake.windows[5].presents;
    };
    StartRender();
    fake.onProcessEvents = nullptr;
    EXPECT_GT(presentsDuringRender, 0);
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

TEST_F(RenderWindowTest, EnlargeAndShrinkLimits) {
    const struct {
        double from, enlarged, shrunk;
    } cases[] = {
        {7.9, 8.0, 7.7}, {8.0, 8.0, 7.8}, {0.25, 0.45, 0.1}, {0.1, 0.3, 0.1}, {1, 1.2, 0.8},
        // A picture already beyond a limit is not moved the wrong way.
        {36, 36, 35.8}, {0.05, 0.25, 0.05},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(EnlargedScale(c.from), c.enlarged, 1e-12) << c.from;
        EXPECT_NEAR(ShrunkScale(c.from), c.shrunk, 1e-12) << c.from;
    }
}

TEST_F(RenderWindowTest, EnlargeRedrawsTheFinishedPictureAboutTheOrigin) {
    fake.screen = {400, 400};
    MakeDrawing({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
    StartRender();
    Render.RenderFinished = 255;
    Render.RenderScale = 5;   // as if shrunk a long way
    FillRenderBitmap(0);
    const std::vector<uint8_t> before = Render.RenderBitmap;
    const int segments = Render.SegmentCount;
    bool finishedDuringRedraw = true;
    fake.onProcessEvents = [&] { finishedDuringRedraw &= Render.RenderFinished == 255; };
    cmdAgrandir_MouseUp();
    fake.onProcessEvents = nullptr;
    EXPECT_FALSE(finishedDuringRedraw);
    EXPECT_DOUBLE_EQ(Render.RenderScale, 5.2);
    EXPECT_EQ(Render.RenderFinished, 255);
    EXPECT_EQ(Render.SegmentCount, segments);
    EXPECT_NE(Render.RenderBitmap, before);
    cmdRetrecir_MouseUp();
    EXPECT_DOUBLE_EQ(Render.RenderScale, 5.0);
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
    int calls = 0;
    fake.onProcessEvents = [&] {
        if (++calls == 30) Win_5_Close(&cancel);
    };
    StartRender();
    fake.onProcessEvents = nullptr;
    EXPECT_TRUE(cancel);
    EXPECT_EQ(calls, 30);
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
