// Tools.cpp: the tool state and the small services every tool shares.
#include "tools/Tools.h"

#include <cmath>
#include <cstring>

#include "model/Tables.h"
#include "model/Undo.h"
#include "platform/Platform.h"
#include "tools/Snapping.h"
#include "tools/Texts.h"
#include "view/Redraw.h"

ToolState Tools;

namespace {
void (*mainWindowMoveHook)() = nullptr;
}

void ResetToolState() { Tools = ToolState{}; }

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
    Tools.SelectionZone = {};
    ForgetPointReferences();
    // A gesture that goes on after an undo (a delete drag) takes a step of its own again.
    Tools.CarryStepTaken = Tools.GroupDragStepTaken = Tools.DeleteStepTaken = false;
}

void ForgetPointReferences() {
    Tools.CarriedPoint = 0;
    Tools.HoverPoint = 0;
    Tools.GroupDragActive = false;
    Tools.GroupDragPoints.clear();
    Tools.GroupDragOrigins.clear();
}

namespace {

const void* NewestSnapshot() {
    const int32_t n = UndoHistory.snapshotCount;
    return n > 0 ? UndoHistory.entries[n].block.get() : nullptr;
}

// The tables hold exactly what the newest snapshot holds.
bool TablesAsInNewestSnapshot() {
    const UndoEntry& e = UndoHistory.entries[UndoHistory.snapshotCount];
    const uint8_t* in = e.block.get();
    int32_t nL = 0, nP = 0;
    std::memcpy(&nL, in, 4);
    std::memcpy(&nP, in + 4, 4);
    if (nL != Tables.lineCount || nP != Tables.pointCount) return false;
    const size_t lineBytes = size_t(nL) * sizeof(LineRecord);
    const size_t pointBytes = size_t(nP) * sizeof(PointRecord);
    return (nL == 0 || std::memcmp(in + 8, &Tables.L[1], lineBytes) == 0) &&
           (nP == 0 || std::memcmp(in + 8 + lineBytes, &Tables.P[1], pointBytes) == 0);
}

}  // namespace

UndoStep BeginUndoStep() {
    const void* before = NewestSnapshot();
    PushSnapshot();
    const void* taken = NewestSnapshot();
    // A refused snapshot (memory full) leaves an older one newest: that one is not ours.
    return {taken != before ? taken : nullptr, UndoHistory.snapshotCount};
}

void EndUndoStep(const UndoStep& step) {
    // Events processed during the action (a fusion's) may have undone or added steps: only
    // our own snapshot, still the newest, is taken back.
    if (!step.block || NewestSnapshot() != step.block ||
        UndoHistory.snapshotCount != step.count)
        return;
    if (TablesAsInNewestSnapshot()) PopSnapshot();   // puts back the same bytes
}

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

void SetMainWindowMoveHook(void (*hook)()) { mainWindowMoveHook = hook; }

void RunMainWindowMoveHook() {
    if (mainWindowMoveHook) mainWindowMoveHook();
}
