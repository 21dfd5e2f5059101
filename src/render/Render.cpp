// Render.cpp: the editor's render commands, its copy of the tables, and the render job as the
// interface thread sees it; the computation is the pure render's (Knotwork.h), on the job's
// worker (RenderJob.cpp).
#include "render/Render.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/Numbers.h"
#include "render/KnotCache.h"
#include "render/RibbonRender.h"
#include "render/Texts.h"

RenderState Render;

void ResetRenderState() { Render = RenderState{}; }

// ---------------------------------------------------------------------------------------------
// The copy of the drawing
// ---------------------------------------------------------------------------------------------

RenderDrawing TakeRenderCopy() { return CopyDrawing(LiveTables()); }

std::vector<LineEndPair> TakeLineEnds(const RenderDrawing& copy) {
    std::vector<LineEndPair> ends(size_t(std::max(0, copy.lineCount)) + 1);
    for (int32_t i = 1; i <= copy.lineCount; ++i)
        ends[size_t(i)] = {copy.L[size_t(i)].startPoint, copy.L[size_t(i)].endPoint};
    return ends;
}

bool StoreLinkFields(const std::vector<LineEndPair>& taken, const RenderDrawing& rendered,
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

// ---------------------------------------------------------------------------------------------
// The job, seen from the interface thread
// ---------------------------------------------------------------------------------------------

namespace {

void StartJob(RenderJobWork work) {
    work.holdAtCheck = Render.holdJobsAtCheck;
    Render.job = std::make_unique<RenderJob>(std::move(work));
    Plat().StartTimer(kRenderWindow, TimerId::FenetreRenduTimer, kRenderJobTimerMs);
}

// What the job published since the last look: its titles in their order, and its link fields
// once its link phase has ended.
void TakePublished(RenderJob& job) {
    for (const std::string& title : job.TakeTitles()) Plat().SetCaption(kRenderWindow, title);
    if (Render.linksStored) return;
    const int32_t linked = job.LinkedLines();
    if (linked < 0) return;
    Render.linksStored = true;
    StoreLinkFields(Render.takenEnds, job.LinkedDrawing(), linked);
}

// The job is done (or stopped and joined): its picture, as far as it got, and its pieces come
// in; a finished picture gets the flag and the final title.
void EndRenderJob() {
    std::unique_ptr<RenderJob> job = std::move(Render.job);
    job->Stop();   // joins the worker, done or stopped by now
    Render.jobChecks = job->Checks();
    TakePublished(*job);
    Render.linksStored = true;
    if (job->Pieces()) {
        Render.SegmentTable = job->Pieces();
        Render.SegmentCount = job->PieceCount();
        Render.Cords = job->Cords();
    }
    std::vector<uint8_t> bitmap = job->TakeBitmap();
    if (bitmap.size() == size_t(Render.RenderWidth) * size_t(Render.RenderHeight) * 4)
        Render.RenderBitmap = std::move(bitmap);
    if (job->Finished()) {
        Render.RenderFinished = 255;
        Plat().SetCaption(kRenderWindow, RenderTexts::kFinishedTitle);
    }
    Plat().StartTimer(kRenderWindow, TimerId::FenetreRenduTimer, kRenderTimerMs);
}

}  // namespace

void FollowRenderJob() {
    RenderJob* job = Render.job.get();
    if (!job) return;
    // Read first: everything the job published before it was done is there to take.
    const bool done = job->Done();
    if (done) {
        EndRenderJob();
        return;
    }
    TakePublished(*job);
    job->TakePicture(Render.RenderBitmap);
    job->WantPicture();   // the painters' rows for the next tick
}

void StopRenderJob() {
    if (!Render.job) return;
    Render.job->Stop();
    EndRenderJob();
}

bool RenderJobRunning() { return Render.job != nullptr; }

bool WaitForRenderJob(double seconds) { return !Render.job || Render.job->WaitDone(seconds); }

// ---------------------------------------------------------------------------------------------
// The commands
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
    auto copy = std::make_unique<RenderDrawing>(TakeRenderCopy());
    NormaliseDrawing(*copy);
    std::vector<LineEndPair> taken = TakeLineEnds(*copy);
    SimplifyDrawing(*copy);
    RenderFrame frame;
    if (!FitPicture(copy->View(), Plat().ScreenSize(), frame)) return;

    StopRenderJob();   // none runs while no render is active; this keeps it so
    Render.RenderActive = 255;
    Render.RenderFinished = 0;
    Render.look = look;

    NormaliseLines();
    Render.renderedLines = copy->lineCount;
    Render.fittedScale = frame.scale;
    Render.zoomLevel = 0;
    Render.RenderWidth = frame.width;
    Render.RenderHeight = frame.height;
    Render.RenderScale = frame.scale;
    Render.RenderOffsetX = frame.offsetX;
    Render.RenderOffsetY = frame.offsetY;
    Render.SegmentTable = nullptr;
    Render.SegmentCount = 0;
    Render.Cords = nullptr;
    Render.litCord = -1;
    Render.takenEnds = std::move(taken);
    Render.linksStored = false;

    Plat().SetClientSize(kRenderWindow, frame.width, frame.height);
    Plat().SetVisible(kRenderWindow, true);
    Plat().BringToFront(kRenderWindow);

    // Black until the job's rows come.
    Render.RenderBitmap = std::vector<uint8_t>(size_t(frame.width) * size_t(frame.height) * 4);
    if (copy->pointCount <= 0) return;

    RenderJobWork work;
    work.look = look;
    work.frame = frame;
    work.progressStep = Render.ProgressStep;   // of the tables before NormaliseLines
    work.drawing = std::move(copy);
    if (look == RenderLook::Ribbon) {
        work.style = CurrentRibbonStyle();
        work.pictures = &Plat().Pictures();
    }
    StartJob(std::move(work));
}

void StartRedraw() {
    if (!Render.SegmentTable) return;
    StopRenderJob();
    Render.RenderFinished = 0;
    RenderJobWork work;
    work.look = Render.look;
    work.frame = CurrentRenderFrame();
    work.pieces = Render.SegmentTable;
    work.pieceCount = Render.SegmentCount;
    work.renderedLines = Render.renderedLines;
    work.cords = Render.Cords;
    if (Render.look == RenderLook::Ribbon) {
        work.style = CurrentRibbonStyle();
        work.pictures = &Plat().Pictures();
    }
    StartJob(std::move(work));
}

namespace {

void RenderCommand(RenderLook look) {
    if (Render.RenderActive & 1) {
        const MessageAnswer answer = Plat().MessageBox(
            RenderTexts::kReplaceQuestion, RenderTexts::kReplaceCaption, MessageButtons::YesNo);
        if (answer != MessageAnswer::Yes) return;
        Render.RenderActive = 0;
        StopRenderJob();
    }
    StartRender(look);
}

}  // namespace

void RenderSimpleCommand() { RenderCommand(RenderLook::Simple); }
void RenderRibbonCommand() { RenderCommand(RenderLook::Ribbon); }

int32_t RenderCordAt(double x, double y, double reach) {
    if (!Render.SegmentTable || !Render.Cords) return -1;
    const PieceTable& table = *Render.SegmentTable;
    const PieceCords& cords = *Render.Cords;
    double best = reach;
    int32_t cord = -1;
    for (int32_t i = 1; i <= Render.SegmentCount && size_t(i) < table.size() &&
                        size_t(i) < cords.cordOf.size();
         ++i) {
        const StrandSegment& s = table[size_t(i)];
        const WorldBox box = PieceBox(s);   // the curve never leaves it
        if (!box.finite || x < box.minX - best || x > box.maxX + best || y < box.minY - best ||
            y > box.maxY + best)
            continue;
        const double d = DistanceToPiece(s, x, y);
        if (d < best) {
            best = d;
            cord = cords.cordOf[size_t(i)];
        }
    }
    return cord;
}

double RenderCordLength(int32_t cord) {
    if (!Render.SegmentTable || !Render.Cords || cord < 0) return 0;
    const PieceTable& table = *Render.SegmentTable;
    const PieceCords& cords = *Render.Cords;
    double length = 0;
    for (int32_t i = 1; i <= Render.SegmentCount && size_t(i) < table.size() &&
                        size_t(i) < cords.cordOf.size();
         ++i)
        if (cords.cordOf[size_t(i)] == cord) length += PieceLength(table[size_t(i)]);
    return length;
}
