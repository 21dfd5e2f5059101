// RenderWindow.cpp: the render window, the timer that shows the picture and the three picture
// buttons (copy, enlarge, shrink) that appear near the top of the window once it is finished.
#include "render/RenderWindow.h"

#include <algorithm>
#include <cmath>

#include "render/Render.h"
#include "render/Texts.h"
#include "state/Resources.h"
#include "view/Redraw.h"

namespace {

constexpr int kButtonSide = 40;
constexpr int kButtonZone = 128;   // the buttons show while the pointer is above this height

const PictureId* PicturesOf(ButtonId button) {
    switch (button) {
        case ButtonId::cmdCopierRendu: return Resources.CopierRendu;
        case ButtonId::cmdAgrandir: return Resources.Agrandir;
        case ButtonId::cmdRetrecir: return Resources.Retrecir;
    }
    return Resources.CopierRendu;
}

// state: 1 normal, 2 hover, 3 pressed.
void ShowState(ButtonId button, int state) { Plat().SetButtonPicture(button, PicturesOf(button)[state]); }

void ShowButtons(bool visible) {
    for (ButtonId b : {ButtonId::cmdCopierRendu, ButtonId::cmdAgrandir, ButtonId::cmdRetrecir})
        Plat().SetButtonVisible(b, visible);
}

// Hover over one button: it shows state 2, the two others state 1.
void Hover(ButtonId button) {
    for (ButtonId b : {ButtonId::cmdCopierRendu, ButtonId::cmdAgrandir, ButtonId::cmdRetrecir})
        ShowState(b, b == button ? 2 : 1);
}

void ButtonMove(ButtonId button, int buttons) {
    if (buttons != 0) ShowState(button, 3);
    else Hover(button);
}

// The middle of the part of the picture that the window shows: the picture is shown from the
// window's top-left corner at its own size, so a window smaller than the picture shows its
// upper left part, and a larger one all of it.
Vec2 ShownMiddle() {
    const IntSize client = Plat().ClientSize(kRenderWindow);
    const int32_t width = client.width > 0 ? std::min(client.width, Render.RenderWidth)
                                           : Render.RenderWidth;
    const int32_t height = client.height > 0 ? std::min(client.height, Render.RenderHeight)
                                             : Render.RenderHeight;
    return {width / 2.0, height / 2.0};
}

// Redraws the finished picture at zoom level `level`, the drawing point at the middle of what
// the window shows staying there. Nothing changes beyond the limits.
void Rezoom(int32_t level) {
    level = std::clamp(level, kSmallestZoomLevel, kLargestZoomLevel);
    if (level == Render.zoomLevel || !(Render.fittedScale > 0)) return;
    const double scale = ZoomScale(Render.fittedScale, level);
    const Vec2 middle = ShownMiddle();
    // The drawing point at the middle, and the offsets that keep it there at the new scale.
    const double fromX = middle.x - Render.RenderWidth / 2.0;
    const double fromY = middle.y - Render.RenderHeight / 2.0;
    const double x = (fromX - Render.RenderOffsetX) / Render.RenderScale;
    const double y = (fromY - Render.RenderOffsetY) / Render.RenderScale;
    Render.RenderOffsetX = fromX - x * scale;
    Render.RenderOffsetY = fromY - y * scale;
    Render.RenderScale = scale;
    Render.zoomLevel = level;

    FillRenderBitmap(0);   // the picture grows again from black
    StartRedraw();
}

}  // namespace

void CreateRenderWindow() {
    Plat().CreateWindow(kRenderWindow, kMainWindow, RenderTexts::kWindowCaption, Rgb(0, 0, 0));
    Render.RenderBitmap.assign(size_t(std::max(0, Render.RenderWidth)) *
                                   size_t(std::max(0, Render.RenderHeight)) * 4,
                               0);
    Plat().StartTimer(kRenderWindow, TimerId::FenetreRenduTimer, kRenderTimerMs);
    Plat().SetVisible(kRenderWindow, false);
    const struct {
        ButtonId id;
        int x;
        const char* text;
    } buttons[] = {{ButtonId::cmdCopierRendu, 0, RenderTexts::kCopyText},
                   {ButtonId::cmdAgrandir, 40, RenderTexts::kEnlargeText},
                   {ButtonId::cmdRetrecir, 80, RenderTexts::kShrinkText}};
    for (const auto& b : buttons) {
        Plat().CreatePictureButton(kRenderWindow, b.id, b.x, 0, kButtonSide, kButtonSide, b.text);
        ShowState(b.id, 1);
    }
}

namespace {

constexpr Colour kLitCordColour = Rgb(255, 196, 0);

// The centre line of every piece of the lit cord, over the picture shown.
void DrawLitCord() {
    if (Render.litCord < 0 || !Render.SegmentTable || !Render.Cords) return;
    const PieceTable& table = *Render.SegmentTable;
    const std::vector<int32_t>& cordOf = Render.Cords->cordOf;
    const RenderFrame frame = CurrentRenderFrame();
    constexpr int kSteps = 24;
    for (int32_t i = 1; i <= Render.SegmentCount && size_t(i) < table.size() && size_t(i) < cordOf.size(); ++i) {
        if (cordOf[size_t(i)] != Render.litCord) continue;
        const StrandSegment& s = table[size_t(i)];
        CurvePrep c = PrepareSegmentCurve(s.x0, s.y0, s.a0, s.cx, s.cy, s.x1, s.y1, s.a1, s.frac);
        c.N = kSteps;
        c.H = kSteps / 2;
        Vec2 a = SegmentCurve(c, 0).point;
        for (int k = 1; k <= kSteps; ++k) {
            const Vec2 b = SegmentCurve(c, k).point;
            const Vec2 pa = FramePixel(frame, a.x, a.y), pb = FramePixel(frame, b.x, b.y);
            a = b;
            constexpr double kFar = 1 << 20;   // kept well inside an int before converting
            if (!(std::fabs(pa.x) < kFar && std::fabs(pa.y) < kFar && std::fabs(pb.x) < kFar &&
                  std::fabs(pb.y) < kFar))
                continue;
            for (int d = -1; d <= 1; ++d)
                Plat().DrawLine(kRenderWindow, int(std::lround(pa.x)) + d, int(std::lround(pa.y)),
                                int(std::lround(pb.x)) + d, int(std::lround(pb.y)), kLitCordColour);
        }
    }
}

void PresentRenderPicture() {
    if (Render.RenderWidth <= 0 || Render.RenderHeight <= 0) return;
    if (Render.RenderBitmap.size() < size_t(Render.RenderWidth) * Render.RenderHeight * 4) return;
    Plat().PresentBitmap(kRenderWindow, Render.RenderBitmap.data(), Render.RenderWidth, Render.RenderHeight,
                         0, 0);
    DrawLitCord();
    Plat().Refresh(kRenderWindow);
}

// The cord under the pointer at pixel (x, y): lit, its length in the information window.
void LightRenderCord(double x, double y) {
    const RenderFrame frame = CurrentRenderFrame();
    if (!(frame.scale > 0)) return;
    const double worldX = (x - frame.width / 2.0 - frame.offsetX) / frame.scale;
    const double worldY = (y - frame.height / 2.0 - frame.offsetY) / frame.scale;
    const int32_t cord = std::isfinite(worldX) && std::isfinite(worldY)
                             ? RenderCordAt(worldX, worldY, kRenderCordPickPixels / frame.scale)
                             : -1;
    if (cord == Render.litCord) return;
    Render.litCord = cord;
    Render.litLength = RenderCordLength(cord);
    PresentRenderPicture();
    RedrawMainWindow();   // the information window with it
}

}  // namespace

void FenetreRenduTimer_Timer() {
    FollowRenderJob();
    PresentRenderPicture();
}

void Win_5_MouseMove(int, int, double x, double y) {
    if (!(Render.RenderFinished & 1)) return;
    LightRenderCord(x, y);
    if (y >= kButtonZone) {
        ShowButtons(false);
        return;
    }
    ShowButtons(true);
    if (x < 40 && y < 40) Hover(ButtonId::cmdCopierRendu);
    else ShowState(ButtonId::cmdCopierRendu, 1);
    if (x > 40 && x < 80 && y < 40) Hover(ButtonId::cmdAgrandir);
    else ShowState(ButtonId::cmdAgrandir, 1);
    if (x > 80 && x < 120 && y < 40) Hover(ButtonId::cmdRetrecir);
    else ShowState(ButtonId::cmdRetrecir, 1);
}

void Win_5_Close(bool* cancel) {
    if (cancel) *cancel = true;
    Render.RenderActive = 0;
    StopRenderJob();
    Plat().SetVisible(kRenderWindow, false);
}

double ZoomScale(double fittedScale, int32_t level) {
    return fittedScale * std::pow(kZoomFactor, level);
}

void cmdCopierRendu_MouseDown() { ShowState(ButtonId::cmdCopierRendu, 3); }
void cmdCopierRendu_MouseMove(int buttons) { ButtonMove(ButtonId::cmdCopierRendu, buttons); }
void cmdCopierRendu_MouseUp() {
    ShowState(ButtonId::cmdCopierRendu, 1);
    if (!(Render.RenderFinished & 1)) return;
    if (!Plat().CopyBitmapToClipboard(kRenderWindow, Render.RenderBitmap.data(), Render.RenderWidth,
                                      Render.RenderHeight))
        Plat().MessageBox(RenderTexts::kCopyFailed, "", MessageButtons::Ok);
}

void cmdAgrandir_MouseDown() { ShowState(ButtonId::cmdAgrandir, 3); }
void cmdAgrandir_MouseMove(int buttons) { ButtonMove(ButtonId::cmdAgrandir, buttons); }
void cmdAgrandir_MouseUp() {
    ShowState(ButtonId::cmdAgrandir, 1);
    if (!(Render.RenderFinished & 1)) return;
    Rezoom(Render.zoomLevel + 1);
}

void cmdRetrecir_MouseDown() { ShowState(ButtonId::cmdRetrecir, 3); }
void cmdRetrecir_MouseMove(int buttons) { ButtonMove(ButtonId::cmdRetrecir, buttons); }
void cmdRetrecir_MouseUp() {
    ShowState(ButtonId::cmdRetrecir, 1);
    if (!(Render.RenderFinished & 1)) return;
    Rezoom(Render.zoomLevel - 1);
}
