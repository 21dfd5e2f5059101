// Placement.cpp: a part following the mouse, and its joining into the drawing.
#include "tools/Placement.h"

#include <cmath>
#include <utility>
#include <vector>

#include "common/Numbers.h"
#include "model/Tables.h"
#include "model/Undo.h"
#include "platform/Platform.h"
#include "state/Settings.h"
#include "tools/Duplication.h"
#include "tools/Fusion.h"
#include "tools/Lines.h"
#include "tools/Marks.h"
#include "tools/Snapping.h"
#include "view/Canvas.h"
#include "view/Redraw.h"
#include "view/View.h"

// Shared by the mouse handling and the overlay. The difference between `at` and `reference` is the
// shift applied to the part, both when it is shown and when it is joined, so the two agree.
PlacementState Placement;

// A first pass finds the box, a second the point nearest its middle. For points (0, 0), (10, 0)
// and (4, 3) the middle is (5, 1.5), the squared distances are 27.25, 27.25 and 3.25, and the
// third point is returned.
WorldPosition PartReference(const DrawingRecords& part) {
    if (part.pointCount <= 0) return {};
    double x1 = part.P[1].x, y1 = part.P[1].y, x2 = x1, y2 = y1;
    for (int32_t k = 2; k <= part.pointCount; ++k) {
        x1 = std::min(x1, part.P[size_t(k)].x);
        y1 = std::min(y1, part.P[size_t(k)].y);
        x2 = std::max(x2, part.P[size_t(k)].x);
        y2 = std::max(y2, part.P[size_t(k)].y);
    }
    // Each bound is halved before the sum, so that two very large coordinates do not overflow when
    // added.
    const double mx = x1 / 2 + x2 / 2, my = y1 / 2 + y2 / 2;
    int32_t best = 1;
    double bestDistance = 0;
    for (int32_t k = 1; k <= part.pointCount; ++k) {
        const double dx = part.P[size_t(k)].x - mx, dy = part.P[size_t(k)].y - my;
        const double d = dx * dx + dy * dy;
        if (k == 1 || d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    return {part.P[size_t(best)].x, part.P[size_t(best)].y};
}

// The old placement is dropped before the new part is looked at, so even an empty part ends it.
void BeginPlacement(DrawingRecords part) {
    CancelPlacement();
    if (part.pointCount <= 0) return;
    // Must come before the move below, which takes the records out of `part`.
    Placement.reference = PartReference(part);
    Placement.part = std::move(part);
    Placement.active = true;
    // Gives `at` its first value; it needs `active` already set, or it would return at once.
    FollowPlacement();
}

void FollowPlacement() {
    if (!Placement.active) return;
    const MousePoint m = Plat().MousePosition(kMainWindow);
    // SnapCursor looks at the current tool: graph points and first points attract the part only
    // while the line tool is chosen.
    const SnapResult s = SnapCursor(ScreenToWorldX(m.x), ScreenToWorldY(m.y));
    Placement.at = {s.x, s.y};
    // The status text and the snap colour are built from these two shared values, so they must
    // follow the part too.
    Tools.CursorPosition = Placement.at;
    Snap.LastSnapType = s.type;
    RedrawMainWindow();
}

// Safe to call with nothing under way, as ResetTransientToolState does. It does not redraw, and it
// leaves releaseAfterDrop as it is, since the release of the button is still to come.
bool CancelPlacement() {
    if (!Placement.active) return false;
    Placement.active = false;
    Placement.part = DrawingRecords{};
    return true;
}

void PlacementMouseDown(int button) {
    if (!Placement.active) return;
    Placement.releaseAfterDrop = true;
    if (button == kLeftButton) {
        FollowPlacement();   // where the press is, should no move have told it
        // The snapshot has to be taken before JoinPart touches the tables. If the join adds
        // nothing new, EndUndoStep finds them unchanged and takes the step back.
        const ActionStep step = BeginUndoStep();
        // With the reference at (5, 5) and now shown at (105, 45), the part moves by (100, 40).
        JoinPart(Placement.part, Placement.at.x - Placement.reference.x,
                 Placement.at.y - Placement.reference.y);
        EndUndoStep(step);
        // Only now may the part be emptied: JoinPart reads it by reference.
        CancelPlacement();
        ZoneAroundMarks();
        // Comes after the undo step is closed, so what was joined before the tables filled up can
        // still be undone as one step.
        TakeTableFullReport();
    } else {
        CancelPlacement();
    }
    RedrawMainWindow();
}

namespace {

// The copies of the duplication mode in force of a position, in their order.
std::vector<WorldPosition> CopiesOf(double x, double y) {
    // The results land in the shared Tools.DuplicatedPositions, which the next call overwrites.
    // Returning a vector lets the copies of both ends of a line be held together. Slot 0 of the
    // array is unused, so its copy 1, the position itself, becomes element 0 here.
    ComputeDuplicatedPositions(x, y);
    return std::vector<WorldPosition>(Tools.DuplicatedPositions + 1,
                                      Tools.DuplicatedPositions + 1 + Tools.DuplicatedCount);
}

}  // namespace

// Lines go in first, then the points that no line brought, then the clean-up of repeated lines and
// the fusion. A full table stops the loops but keeps what was already added.
bool JoinPart(const DrawingRecords& part, double dx, double dy) {
    Tools.TableFull = false;
    ClearMarks();
    // Taken before anything is added, so that RemoveRepeatedLines can be given the lines as they
    // stood.
    const LineEnds before = TakeLineEnds();
    std::vector<bool> onLine(size_t(part.pointCount) + 1, false);
    {
        EditBatch batch;   // closed before the fusion, which changes the tables its own way
        for (int32_t i = 1; i <= part.lineCount && !Tools.TableFull; ++i) {
            const LineRecord& line = part.L[size_t(i)];
            const int32_t s = line.startPoint, e = line.endPoint;
            // A line with an end outside the part is skipped before its ends are noted in onLine,
            // so a valid end still enters as a lone point below.
            if (s < 1 || s > part.pointCount || e < 1 || e > part.pointCount) continue;
            onLine[size_t(s)] = onLine[size_t(e)] = true;
            const PointRecord& a = part.P[size_t(s)];
            const PointRecord& b = part.P[size_t(e)];
            const std::vector<WorldPosition> from = CopiesOf(a.x + dx, a.y + dy);
            const std::vector<WorldPosition> to = CopiesOf(b.x + dx, b.y + dy);
            const LineKind kind = KindOfLine(line);
            for (size_t k = 0; k < from.size() && k < to.size(); ++k) {
                const int32_t f = FindOrAddLineOfKind(from[k].x, from[k].y, to[k].x, to[k].y, kind);
                // Tested before f, so that a stop for lack of room is not taken for a line of no
                // length. The break leaves the copies; the outer loop's condition then ends the
                // lines.
                if (Tools.TableFull) break;
                if (f == 0) {   // both ends at one place: the point alone
                    const int32_t n = FindOrAddPoint(from[k].x, from[k].y);
                    if (n > 0) MarkPoint(n);
                    continue;
                }
                // The ends are marked before the split below cuts the line.
                MarkPoint(Tables.L[f].startPoint);
                MarkPoint(Tables.L[f].endPoint);
                if (IsOn(ToolSettings.IA)) {
                    SplitAtIntersections(f);
                    if (Tools.TableFull) break;
                }
            }
        }
        for (int32_t k = 1; k <= part.pointCount && !Tools.TableFull; ++k) {
            if (onLine[size_t(k)]) continue;
            const PointRecord& p = part.P[size_t(k)];
            for (const WorldPosition& c : CopiesOf(p.x + dx, p.y + dy)) {
                const int32_t n = FindOrAddPoint(c.x, c.y);
                if (n == 0) {
                    NoteTableFull();
                    break;
                }
                MarkPoint(n);
            }
        }
    }
    // A line of the part laid along a line that was there is cut into the same pieces: each
    // piece is kept once.
    RemoveRepeatedLines(before);
    ForgetPointReferences();
    // Fusion is left out after an interrupted join. The flag stays set for the caller to report.
    if (!Tools.TableFull && IsOn(ToolSettings.FADPP)) FuseClosePoints();
    return Tools.TableFull;
}

void DrawPlacementOverlay() {
    if (!Placement.active) return;
    const DrawingRecords& part = Placement.part;
    const double dx = Placement.at.x - Placement.reference.x;
    const double dy = Placement.at.y - Placement.reference.y;
    auto sx = [](double x) { return Nearest(WorldToScreenX(x)); };
    auto sy = [](double y) { return Nearest(WorldToScreenY(y)); };
    // The copies of the duplication mode first, in grey, then the part itself above them.
    const bool copies = ToolSettings.DuplicationMode != D_NONE;
    // Pass 0 draws the copies and pass 1 the part; without duplication only pass 1 runs.
    for (int pass = copies ? 0 : 1; pass < 2; ++pass) {
        SetDrawColour(pass == 0 ? Rgb(110, 110, 110) : Rgb(0, 220, 255));
        for (int32_t i = 1; i <= part.lineCount; ++i) {
            const LineRecord& line = part.L[size_t(i)];
            if (line.startPoint < 1 || line.startPoint > part.pointCount || line.endPoint < 1 ||
                line.endPoint > part.pointCount)
                continue;
            const PointRecord& a = part.P[size_t(line.startPoint)];
            const PointRecord& b = part.P[size_t(line.endPoint)];
            if (pass == 1) {
                DrawLine(sx(a.x + dx), sy(a.y + dy), sx(b.x + dx), sy(b.y + dy));
                continue;
            }
            const std::vector<WorldPosition> from = CopiesOf(a.x + dx, a.y + dy);
            const std::vector<WorldPosition> to = CopiesOf(b.x + dx, b.y + dy);
            // Starts at 1 because element 0 is the part itself, which pass 1 draws.
            for (size_t k = 1; k < from.size() && k < to.size(); ++k)
                DrawLine(sx(from[k].x), sy(from[k].y), sx(to[k].x), sy(to[k].y));
        }
        if (pass == 1) {
            for (int32_t k = 1; k <= part.pointCount; ++k)
                FillDisk(sx(part.P[size_t(k)].x + dx), sy(part.P[size_t(k)].y + dy), 2);
        }
    }
    // The reference point, where the snapped cursor is.
    SetDrawColour(SnapTypeColour(Snap.LastSnapType));
    DrawCircle(sx(Placement.at.x), sy(Placement.at.y), 5);
}
