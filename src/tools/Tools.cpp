// Tools.cpp: the tool state and the small services every tool shares.
#include "tools/Tools.h"

#include <cmath>
#include <cstring>

#include "model/Tables.h"
#include "model/Texts.h"
#include "model/Undo.h"
#include "platform/Platform.h"
#include "tools/Placement.h"
#include "tools/Snapping.h"
#include "tools/Texts.h"
#include "view/Redraw.h"

ToolState Tools;

int32_t NearestPointWithin(double x, double y, double limit) {
    int32_t best = 0;
    double bestDistance = 0;
    for (int32_t k = 1; k <= Tables.pointCount; ++k) {
        const double dx = Tables.P[k].x - x;
        const double dy = Tables.P[k].y - y;
        const double d = std::sqrt(dx * dx + dy * dy);
        // Strictly nearer only: the lowest number keeps a tie.
        if (best == 0 || d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    if (best == 0 || !(bestDistance < limit)) return 0;
    return best;
}

void ResetTransientToolState() {
    Tools.FirstPointCount = 0;
    CancelPlacement();
    HideCursorMarkUntilMouseMoves();
    Tools.SelectionZone = {};
    ForgetPointReferences();
    // A gesture that goes on after an undo (a delete drag) takes a step of its own again.
    Tools.CarryStepTaken = Tools.GroupDragStepTaken = Tools.DeleteStepTaken = false;
    Tools.ZoneAddsToMarks = false;
    Tools.ZoneBefore = {};
}

void HideCursorMarkUntilMouseMoves() { Tools.CursorMarkShown = false; }

void ForgetPointReferences() {
    Tools.CarriedPoint = 0;
    Tools.HoverPoint = 0;
    Tools.GroupDragActive = false;
    Tools.GroupDragPoints.clear();
    Tools.GroupDragOrigins.clear();
}

namespace {

// The change about to be made cannot be undone: the model keeps no snapshot of it.
void SayUndoMemoryFull() { Plat().MessageBox(ModelTexts::kUndoMemoryFull, "", MessageButtons::Ok); }

}  // namespace

ActionStep BeginUndoStep() {
    const ActionStep step{BeginTentativeSnapshot()};
    if (step.serial == 0) SayUndoMemoryFull();
    return step;
}

void SnapshotBeforeChange() {
    if (!PushSnapshot()) SayUndoMemoryFull();
}

void EndUndoStep(const ActionStep& step) { EndTentativeSnapshot(step.serial); }

void NoteTableFull() { Tools.TableFull = true; }

void TakeTableFullReport() {
    if (!Tools.TableFull) return;
    Tools.TableFull = false;
    Plat().MessageBox(ToolTexts::kTablesFull, "", MessageButtons::Ok);
}

void RegisterToolRedrawHooks() {
    RedrawHooks hooks;
    hooks.duplicationCentre = [](double* x, double* y) {
        *x = Tools.DuplicationCentre.x;
        *y = Tools.DuplicationCentre.y;
    };
    hooks.drawToolOverlay = DrawToolOverlay;
    hooks.statusText = BuildStatusText;
    SetRedrawHooks(hooks);
}

