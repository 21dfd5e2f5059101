// Render.cpp: the render command, the fitting of the drawing into RenderBitmap, the private
// copy of the drawing and the stop test shared by the three phases.
#include "render/Render.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/Numbers.h"
#include "render/Texts.h"

RenderState Render;

void ResetRenderState() { Render = RenderState{}; }

namespace {

constexpr int32_t kLargestBitmapSide = 16384;   // bounds the allocation whatever the screen says

struct RenderBox {
    double minX = 0, maxX = 0, minY = 0, maxY = 0;   // widened by the margin
    bool usable = false;   // finite, with room on both axes
};

// The box of the points that lines use, widened on every side by the longest line.
RenderBox ComputeRenderBox(const DrawingView& d) {
    RenderBox box;
    if (d.lineCount < 1) return box;
    const double margin = LongestLine(d);
    Vec2 first = LineStart(d, 1);
    box.minX = box.maxX = first.x;
    box.minY = box.maxY = first.y;
    for (int32_t i = 1; i <= d.lineCount; ++i)
        for (Vec2 p : {LineStart(d, i), LineEndPoint(d, i)}) {
            box.minX = std::min(box.minX, p.x);
            box.maxX = std::max(box.maxX, p.x);
            box.minY = std::min(box.minY, p.y);
            box.maxY = std::max(box.maxY, p.y);
        }
    box.minX -= margin;
    box.maxX += margin;
    box.minY -= margin;
    box.maxY += margin;
    // All lines of length 0 leave an empty box, and coordinates that are not finite (or so
    // large that their squares overflow) a box of NaN or infinity: nothing can be fitted.
    const double w = box.maxX - box.minX, h = box.maxY - box.minY;
    box.usable = std::isfinite(margin) && std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0 &&
                 std::isfinite(box.minX + box.maxX) && std::isfinite(box.minY + box.maxY);
    return box;
}

int32_t BitmapSide(int32_t v) { return std::clamp(v, 1, kLargestBitmapSide); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The copy of the drawing
// ---------------------------------------------------------------------------------------------

DrawingView RenderDrawing::View() const {
    DrawingView d;
    d.P = P.data();
    d.L = L.data();
    d.pointCount = pointCount;
    d.lineCount = lineCount;
    return d;
}

RenderDrawing TakeRenderCopy() {
    RenderDrawing copy;
    copy.pointCount = std::max(0, Tables.pointCount);
    copy.lineCount = std::max(0, Tables.lineCount);
    copy.P.assign(size_t(copy.pointCount) + 1, PointRecord{});
    copy.L.assign(size_t(copy.lineCount) + 1, LineRecord{});
    if (copy.pointCount > 0)
        CopyBytes(&copy.P[1], &Tables.P[1], size_t(copy.pointCount) * sizeof(PointRecord));
    if (copy.lineCount > 0)
        CopyBytes(&copy.L[1], &Tables.L[1], size_t(copy.lineCount) * sizeof(LineRecord));
    return copy;
}

bool StoreLinkFields(const RenderDrawing& copy, int32_t upTo) {
    // The same drawing: the same counts, the same point numbers at the ends of every line and
    // the same coordinates to the last bit. Anything else (a deletion, a load, "Nouveau" made
    // while the render ran) means the fields describe another drawing: they stay out.
    if (Tables.lineCount != copy.lineCount || Tables.pointCount != copy.pointCount) return false;
    for (int32_t i = 1; i <= copy.lineCount; ++i)
        if (std::memcmp(&Tables.L[i], &copy.L[i], 8) != 0) return false;
    for (int32_t i = 1; i <= copy.pointCount; ++i)
        if (std::memcmp(&Tables.P[i], &copy.P[i], 16) != 0) return false;
    constexpr size_t kLinksFrom = offsetof(LineRecord, linkStartPos);
    constexpr size_t kLinksTo = offsetof(LineRecord, unused);
    constexpr size_t kFieldsFrom = offsetof(LineRecord, crossing1X);
    upTo = std::min(upTo, copy.lineCount);
    for (int32_t i = 1; i <= upTo; ++i) {
        auto* to = reinterpret_cast<uint8_t*>(&Tables.L[i]);
        const auto* from = reinterpret_cast<const uint8_t*>(&copy.L[i]);
        CopyBytes(to + kLinksFrom, from + kLinksFrom, kLinksTo - kLinksFrom);
        CopyBytes(to + kFieldsFrom, from + kFieldsFrom, sizeof(LineRecord) - kFieldsFrom);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Shared helpers of the phases
// ---------------------------------------------------------------------------------------------

bool RenderMayGoOn(uint64_t generation) {
    return generation == Render.generation && (Render.RenderActive & 1) && Plat().WindowExists(1);
}

void RenderRestartPacing() { Render.eventsAt = Plat().MonotonicSeconds(); }

bool RenderEventsDue() {
    const double now = Plat().MonotonicSeconds();
    // A clock that went back (or reads NaN) counts as due: the loop must not go deaf.
    return !(now - Render.eventsAt < kEventInterval && now >= Render.eventsAt);
}

void RenderProcessEventsNow() {
    Plat().ProcessEvents();
    // From the end of the processing: a long handler must not leave the next one due at once.
    Render.eventsAt = Plat().MonotonicSeconds();
}

bool RenderPumpEvents(uint64_t generation) {
    if (RenderEventsDue()) RenderProcessEventsNow();
    return RenderMayGoOn(generation);
}

std::string ProgressTitle(const char* prefix, double percent) {
    return std::string(prefix) + RoundedText(percent, 2) + RenderTexts::kPercent;
}

void FillRenderBitmap(uint32_t colour) {
    const uint8_t pixel[4] = {uint8_t(ColourBlue(colour)), uint8_t(ColourGreen(colour)),
                              uint8_t(ColourRed(colour)), 0};
    std::vector<uint8_t>& bitmap = Render.RenderBitmap;
    for (size_t i = 0; i + 4 <= bitmap.size(); i += 4) std::memcpy(&bitmap[i], pixel, 4);
}

Vec2 ToRenderPixel(double x, double y) {
    return {Render.RenderWidth / 2.0 + Render.RenderOffsetX + x * Render.RenderScale,
            Render.RenderHeight / 2.0 + Render.RenderOffsetY + y * Render.RenderScale};
}

// ---------------------------------------------------------------------------------------------
// The command
// ---------------------------------------------------------------------------------------------

void StartRender() {
    if (Tables.lineCount <= 0) return;
    const int32_t byHundred = Tables.lineCount / 100;
    Render.ProgressStep = byHundred > 100 ? byHundred : 100;
    if (Render.RenderActive & 1) return;
    // A drawing that cannot be fitted (every line of length 0, coordinates not finite) gives
    // no picture; leaving before the flags change keeps the render window as it was.
    if (!ComputeRenderBox(LiveTables()).usable) return;

    Render.RenderActive = 255;
    Render.RenderFinished = 0;
    const uint64_t generation = ++Render.generation;
    RenderRestartPacing();

    NormaliseLines();
    RenderDrawing copy = TakeRenderCopy();
    const DrawingView view = copy.View();
    Render.renderedLines = copy.lineCount;

    const RenderBox box = ComputeRenderBox(view);
    const double boxWidth = box.maxX - box.minX, boxHeight = box.maxY - box.minY;
    const double aspect = boxWidth / boxHeight;
    const IntSize screen = Plat().ScreenSize();
    int32_t width = BitmapSide(screen.width);
    int32_t height = BitmapSide(Nearest(width / aspect));
    if (screen.height < height) {
        height = BitmapSide(screen.height);
        width = BitmapSide(Nearest(height * aspect));
    }
    Render.RenderWidth = width;
    Render.RenderHeight = height;
    Render.RenderScale = std::min(width / boxWidth, height / boxHeight);
    Render.RenderOffsetX = -Render.RenderScale * (box.minX + box.maxX) / 2;
    Render.RenderOffsetY = -Render.RenderScale * (box.minY + box.maxY) / 2;

    Plat().SetClientSize(5, width, height);
    Plat().SetVisible(5, true);
    Plat().BringToFront(5);

    Render.RenderBitmap = std::vector<uint8_t>(size_t(width) * size_t(height) * 4);
    if (copy.pointCount <= 0) return;
    FillRenderBitmap(0);

    const int32_t linked = RunLinkPhase(copy, generation);
    if (generation == Render.generation) StoreLinkFields(copy, linked);
    if (linked < copy.lineCount) return;
    if (!RunSegmentPhase(copy, generation)) return;
    if (!DrawAllSegments(generation)) return;

    Render.RenderFinished = 255;
    Plat().SetCaption(5, RenderTexts::kFinishedTitle);
}

void RenderSimpleCommand() {
    if (Render.RenderActive & 1) {
        const MessageAnswer answer = Plat().MessageBox(
            RenderTexts::kReplaceQuestion, RenderTexts::kReplaceCaption, MessageButtons::YesNo);
        if (answer != MessageAnswer::Yes) return;
        Render.RenderActive = 0;
    }
    StartRender();
}
