// Render.cpp: the editor's render command, its copy of the tables, its stop check and its
// progress titles; the computation is the pure render's (Knotwork.h).
#include "render/Render.h"

#include <algorithm>
#include <cstring>

#include "common/Numbers.h"
#include "render/RibbonRender.h"
#include "render/Texts.h"

RenderState Render;

void ResetRenderState() { Render = RenderState{}; }

// ---------------------------------------------------------------------------------------------
// The copy of the drawing
// ---------------------------------------------------------------------------------------------

RenderDrawing TakeRenderCopy() { return CopyDrawing(LiveTables()); }

std::vector<LineEnds> TakeLineEnds(const RenderDrawing& copy) {
    std::vector<LineEnds> ends(size_t(std::max(0, copy.lineCount)) + 1);
    for (int32_t i = 1; i <= copy.lineCount; ++i)
        ends[size_t(i)] = {copy.L[size_t(i)].startPoint, copy.L[size_t(i)].endPoint};
    return ends;
}

bool StoreLinkFields(const std::vector<LineEnds>& taken, const RenderDrawing& rendered,
                     int32_t upTo) {
    // The same drawing: the same counts, the same point numbers at the ends of every line and
    // the same coordinates to the last bit (SimplifyDrawing changes no point). Anything else (a
    // deletion, a load, "Nouveau" made while the render ran) means the fields describe another
    // drawing: they stay out.
    if (size_t(Tables.lineCount) + 1 != taken.size() || Tables.pointCount != rendered.pointCount)
        return false;
    for (int32_t i = 1; i <= Tables.lineCount; ++i)
        if (Tables.L[i].startPoint != taken[size_t(i)][0] ||
            Tables.L[i].endPoint != taken[size_t(i)][1])
            return false;
    for (int32_t i = 1; i <= rendered.pointCount; ++i)
        if (std::memcmp(&Tables.P[i], &rendered.P[size_t(i)], 16) != 0) return false;
    // The render may have left lines out (SimplifyDrawing): each line it drew gives its fields
    // to the line it came from, with the neighbours it names numbered as in the tables. The
    // lines left out keep theirs.
    auto tableLine = [&](int32_t line) {
        if (rendered.source.empty()) return line;
        const bool known = line >= 1 && size_t(line) < rendered.source.size();
        return known ? rendered.source[size_t(line)] : 0;
    };
    constexpr size_t kLinksFrom = offsetof(LineRecord, linkStartPos);
    constexpr size_t kLinksTo = offsetof(LineRecord, unused);
    constexpr size_t kFieldsFrom = offsetof(LineRecord, crossing1X);
    upTo = std::min(upTo, rendered.lineCount);
    for (int32_t i = 1; i <= upTo; ++i) {
        const int32_t t = tableLine(i);
        if (t < 1 || t > Tables.lineCount) continue;
        auto* to = reinterpret_cast<uint8_t*>(&Tables.L[t]);
        const auto* from = reinterpret_cast<const uint8_t*>(&rendered.L[i]);
        CopyBytes(to + kLinksFrom, from + kLinksFrom, kLinksTo - kLinksFrom);
        CopyBytes(to + kFieldsFrom, from + kFieldsFrom, sizeof(LineRecord) - kFieldsFrom);
        LineRecord& r = Tables.L[t];
        // A line with no neighbour keeps its neighbour fields as they were, in the tables'
        // numbers already.
        const bool linked = r.kindStartPos || r.kindStartNeg || r.kindEndPos || r.kindEndNeg;
        if (rendered.source.empty() || !linked) continue;
        auto renumber = [&](int32_t n) { return n != 0 ? tableLine(n) : 0; };
        r.linkStartPos = renumber(r.linkStartPos);
        r.linkStartNeg = renumber(r.linkStartNeg);
        r.linkEndPos = renumber(r.linkEndPos);
        r.linkEndNeg = renumber(r.linkEndNeg);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The stop check and the titles
// ---------------------------------------------------------------------------------------------

bool RenderMayGoOn(uint64_t generation) {
    return generation == Render.generation && (Render.RenderActive & 1) && Plat().WindowExists(kMainWindow);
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

bool RenderPumpEvents(uint64_t generation, RenderPause& pause) {
    if (RenderEventsDue()) {
        // The handlers may read RenderBitmap or start a render that replaces it and the
        // segment table: no painter may run meanwhile.
        pause.HoldPainters();
        RenderProcessEventsNow();
    }
    return RenderMayGoOn(generation);
}

std::string ProgressTitle(const char* prefix, double percent) {
    return std::string(prefix) + RoundedText(percent, 2) + RenderTexts::kPercent;
}

RenderControl EditorRenderControl(uint64_t generation) {
    RenderControl control;
    control.keepGoing = [generation](RenderPause& pause) {
        return RenderPumpEvents(generation, pause);
    };
    control.progress = [](RenderPhase phase, double percent) {
        const char* prefix = phase == RenderPhase::Links    ? RenderTexts::kLinksTitle
                             : phase == RenderPhase::Curves ? RenderTexts::kCurvesTitle
                                                            : RenderTexts::kDrawingTitle;
        Plat().SetCaption(kRenderWindow, ProgressTitle(prefix, percent));
    };
    return control;
}

// ---------------------------------------------------------------------------------------------
// The picture of the state
// ---------------------------------------------------------------------------------------------

void FillRenderBitmap(uint32_t colour) { FillBitmap(Render.RenderBitmap, colour); }

RenderFrame CurrentRenderFrame() {
    RenderFrame frame;
    frame.width = Render.RenderWidth;
    frame.height = Render.RenderHeight;
    frame.scale = Render.RenderScale;
    frame.offsetX = Render.RenderOffsetX;
    frame.offsetY = Render.RenderOffsetY;
    return frame;
}

bool DrawAllSegments(uint64_t generation, int threads) {
    if (Render.look == RenderLook::Ribbon) return PaintRibbonRender(generation);
    // The table, the bitmap and the mapping are read once here: a render started from the
    // events replaces them, but it also makes the stop check say stop before the painters
    // touch them again.
    StrandTable strands;
    strands.pieces = Render.SegmentTable.data();
    strands.count = int32_t(
        std::min<int64_t>(Render.SegmentCount, int64_t(Render.SegmentTable.size()) - 1));
    strands.lines = Render.renderedLines;
    RenderTarget target;
    target.frame = CurrentRenderFrame();
    target.pixels = Render.RenderBitmap.data();
    target.bytes = Render.RenderBitmap.size();
    return PaintBands(strands, target, EditorRenderControl(generation), threads);
}

// ---------------------------------------------------------------------------------------------
// The command
// ---------------------------------------------------------------------------------------------

void StartRender(RenderLook look) {
    if (Tables.lineCount <= 0) return;
    Render.ProgressStep = ProgressStep(Tables.lineCount);
    if (Render.RenderActive & 1) return;
    // The drawing as the render sees it: normalised as NormaliseLines will leave the tables
    // (the link fields go back to the tables only while they still hold those line ends), then
    // simplified. A drawing that cannot be fitted (no line of any length, too small, too large)
    // gives no picture; leaving before the flags and the tables change keeps everything as it
    // was.
    RenderDrawing copy = TakeRenderCopy();
    NormaliseDrawing(copy);
    const std::vector<LineEnds> taken = TakeLineEnds(copy);
    SimplifyDrawing(copy);
    RenderFrame frame;
    if (!FitPicture(copy.View(), Plat().ScreenSize(), frame)) return;

    Render.RenderActive = 255;
    Render.RenderFinished = 0;
    Render.look = look;
    const uint64_t generation = ++Render.generation;
    RenderRestartPacing();

    NormaliseLines();
    Render.renderedLines = copy.lineCount;
    Render.fittedScale = frame.scale;
    Render.zoomLevel = 0;
    Render.RenderWidth = frame.width;
    Render.RenderHeight = frame.height;
    Render.RenderScale = frame.scale;
    Render.RenderOffsetX = frame.offsetX;
    Render.RenderOffsetY = frame.offsetY;

    Plat().SetClientSize(kRenderWindow, frame.width, frame.height);
    Plat().SetVisible(kRenderWindow, true);
    Plat().BringToFront(kRenderWindow);

    // The render paints in place here, where the window's timer shows the picture growing.
    Render.RenderBitmap = std::vector<uint8_t>(size_t(frame.width) * size_t(frame.height) * 4);
    if (copy.pointCount <= 0) return;
    FillRenderBitmap(0);

    RenderControl control = EditorRenderControl(generation);
    control.progressStep = Render.ProgressStep;   // of the tables before NormaliseLines
    const int32_t linked = LinkLines(copy, control);
    if (generation == Render.generation) StoreLinkFields(taken, copy, linked);
    if (linked < copy.lineCount) return;
    if (!BuildSegments(copy, control, Render.SegmentTable, Render.SegmentCount)) return;
    if (!DrawAllSegments(generation)) return;

    Render.RenderFinished = 255;
    Plat().SetCaption(kRenderWindow, RenderTexts::kFinishedTitle);
}

namespace {

void RenderCommand(RenderLook look) {
    if (Render.RenderActive & 1) {
        const MessageAnswer answer = Plat().MessageBox(
            RenderTexts::kReplaceQuestion, RenderTexts::kReplaceCaption, MessageButtons::YesNo);
        if (answer != MessageAnswer::Yes) return;
        Render.RenderActive = 0;
    }
    StartRender(look);
}

}  // namespace

void RenderSimpleCommand() { RenderCommand(RenderLook::Simple); }
void RenderRibbonCommand() { RenderCommand(RenderLook::Ribbon); }
