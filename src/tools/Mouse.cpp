// Mouse.cpp: the main window's mouse handlers, one small set per tool.
//
// Win_1_MouseDown / Win_1_MouseMove / Win_1_MouseUp → the tool's row of kToolHandlers.
// A typical press of the point tool: SnapCursor → IsTooCloseToPoint → BeginUndoStep →
// ComputeDuplicatedPositions → CreatePointsAtDuplicatedPositions → EndUndoStep →
// RedrawMainWindow.
// The handlers read the mouse position from the platform, not from their x and y, and
// ignore the shift state but for the move tool's zone (Shift adds to the marks). While a
// pasted part follows the mouse (tools/Placement.h) the events are its own. `button` is the button pressed or released (1 left, 2 right), or
// for a move the set of buttons held (bit 0 left, bit 1 right).
#include <algorithm>
#include <cmath>
#include <iterator>

#include "common/Numbers.h"
#include "model/Tables.h"
#include "model/Undo.h"
#include "platform/Platform.h"
#include "state/Settings.h"
#include "tools/CordColours.h"
#include "tools/Duplication.h"
#include "tools/Fusion.h"
#include "tools/LineKinds.h"
#include "tools/Lines.h"
#include "tools/Placement.h"
#include "tools/Texts.h"
#include "tools/Tools.h"
#include "view/Background.h"
#include "view/KnotView.h"
#include "view/Redraw.h"
#include "tools/Snapping.h"
#include "view/View.h"

namespace {

MousePoint Mouse() { return Plat().MousePosition(1); }

WorldPosition WorldOfMouse() {
    const MousePoint m = Mouse();
    return {ScreenToWorldX(m.x), ScreenToWorldY(m.y)};
}

bool HeldLeft(int buttons) { return (buttons & kLeftButton) != 0; }

struct OrderedZone {
    double x1, y1, x2, y2;   // x1 ≤ x2, y1 ≤ y2
};

// The zone with its corners in order, whichever way it was dragged. The stored corners keep
// their roles: corner 1 stays where the drag began.
OrderedZone Ordered() {
    const auto& z = Tools.SelectionZone;
    return {std::min(z.corner1X, z.corner2X), std::min(z.corner1Y, z.corner2Y),
            std::max(z.corner1X, z.corner2X), std::max(z.corner1Y, z.corner2Y)};
}

// A point number the tool state still holds may be stale: another tool, an undo, a load or
// "Nouveau" can have removed that point since. Such a number counts as none.
int32_t LivePoint(int32_t& k) {
    if (k > Tables.pointCount || k < 0) k = 0;
    return k;
}

// The point and line tools follow the mouse with the snapped cursor and its copies.
void FollowWithSnappedCursor() {
    const WorldPosition w = WorldOfMouse();
    const SnapResult s = SnapCursor(w.x, w.y);
    Tools.CursorPosition = {s.x, s.y};
    Snap.LastSnapType = s.type;
    ComputeDuplicatedPositions(s.x, s.y);
    RedrawMainWindow();
}

// --- Tool 1, create point -------------------------------------------------------------------

void CreatePointDown(int button, int) {
    if (button != kLeftButton) return;
    const WorldPosition w = WorldOfMouse();
    const SnapResult s = SnapCursor(w.x, w.y);
    if (IsTooCloseToPoint(s.x, s.y)) {
        Plat().MessageBox(ToolTexts::kForbiddenPosition, "", MessageButtons::Ok);
        return;
    }
    const ActionStep step = BeginUndoStep();   // none when every copy was refused
    ComputeDuplicatedPositions(s.x, s.y);
    CreatePointsAtDuplicatedPositions();
    EndUndoStep(step);
    TakeTableFullReport();
    RedrawMainWindow();
}

void CreatePointMove(int, int) { FollowWithSnappedCursor(); }

// --- Tool 2, move point ---------------------------------------------------------------------

// Whether the mouse pixel lies in the zone (corners to the nearest integer, bounds inclusive).
bool MouseInZone(const MousePoint& m) {
    const OrderedZone z = Ordered();
    const int32_t mx = Nearest(m.x), my = Nearest(m.y);
    return mx >= Nearest(z.x1) && mx <= Nearest(z.x2) && my >= Nearest(z.y1) && my <= Nearest(z.y2);
}

// The zone in drawing units.
OrderedZone WorldZone() {
    const OrderedZone z = Ordered();
    return {ScreenToWorldX(z.x1), ScreenToWorldY(z.y1), ScreenToWorldX(z.x2), ScreenToWorldY(z.y2)};
}

bool InWorldZone(const PointRecord& p, const OrderedZone& w) {
    return p.x >= w.x1 && p.x <= w.x2 && p.y >= w.y1 && p.y <= w.y2;
}

// A group drag moves the selected points that lie in the zone shown, from where they are when
// it begins: marks left from an older selection outside the zone stay where they are, and a
// point moved since its selection (by a fusion) moves on from its new place.
void BeginGroupDrag(const MousePoint& m) {
    Tools.GroupDragActive = true;
    Tools.GroupDragStepTaken = false;
    Tools.GroupDragStartWorld = Tools.CursorPosition;
    Tools.GroupDragStartMouseX = Nearest(m.x);
    Tools.GroupDragStartMouseY = Nearest(m.y);
    Tools.GroupDragPoints.clear();
    Tools.GroupDragOrigins.clear();
    const OrderedZone w = WorldZone();
    for (int32_t k = 1; k <= Tables.pointCount; ++k) {
        const PointRecord& p = Tables.P[k];
        if ((p.pointFlags & 1) == 0 || !InWorldZone(p, w)) continue;
        Tools.GroupDragPoints.push_back(k);
        Tools.GroupDragOrigins.push_back({p.x, p.y});
    }
}

// The dragged points follow the mouse; the first move that changes a position takes the
// drag's undo step.
void DragGroupBy(double dx, double dy) {
    for (size_t j = 0; j < Tools.GroupDragPoints.size(); ++j) {
        const int32_t k = Tools.GroupDragPoints[j];
        if (k > Tables.pointCount) continue;
        PointRecord& p = Tables.P[k];
        const double x = Tools.GroupDragOrigins[j].x + dx, y = Tools.GroupDragOrigins[j].y + dy;
        if (p.x == x && p.y == y) continue;
        if (!Tools.GroupDragStepTaken) {
            SnapshotBeforeChange();
            Tools.GroupDragStepTaken = true;
        }
        p.x = x;
        p.y = y;
    }
}

void MovePointDown(int button, int shift) {
    if (button == kRightButton && LivePoint(Tools.CarriedPoint) > 0) {
        CancelGesture();   // a right click while carrying puts the point back
        return;
    }
    if (button == kRightButton) {
        // A new zone begins here; it exists once the mouse has moved. With Shift it adds its
        // points to those marked already.
        Tools.CursorPosition = WorldOfMouse();
        const MousePoint m = Mouse();
        Tools.ZoneAddsToMarks = (shift & kShiftBit) != 0;
        Tools.ZoneBefore = Tools.ZoneAddsToMarks && Tools.SelectionZone.HasArea() ? Tools.SelectionZone
                                                                 : ToolState::ScreenZone{};
        Tools.SelectionZone = {m.x, m.y, m.x, m.y};
        return;
    }
    if (button != kLeftButton) return;
    const MousePoint m = Mouse();
    if (Tools.SelectionZone.HasArea()) {
        if (MouseInZone(m)) {
            BeginGroupDrag(m);
        } else {
            // The zone is dropped; its points stay marked until the next selection.
            Tools.GroupDragActive = false;
            Tools.SelectionZone = {};
        }
    } else {
        const WorldPosition w = WorldOfMouse();
        if (LivePoint(Tools.CarriedPoint) != 0) {
            // Put down: a point put back where it was picked up leaves no step.
            if (Tools.CarryStepTaken) EndTentativeSnapshot(Tools.CarryStep);
            Tools.CarryStepTaken = false;
            Tools.CarriedPoint = 0;
            Tools.HoverPoint = NearestPointWithin(w.x, w.y, kPickUpDistance);
        } else {
            Tools.CarriedPoint = NearestPointWithin(w.x, w.y, kPickUpDistance);
            Tools.CarryStepTaken = false;
            if (Tools.CarriedPoint != 0)
                Tools.CarryOrigin = {Tables.P[Tools.CarriedPoint].x, Tables.P[Tools.CarriedPoint].y};
        }
    }
    RedrawMainWindow();
}

void MovePointMove(int buttons, int) {
    if (buttons == kRightButton) {
        Tools.CursorPosition = WorldOfMouse();
        const MousePoint m = Mouse();
        Tools.SelectionZone.corner2X = m.x;
        Tools.SelectionZone.corner2Y = m.y;
    } else if (buttons == 0 && LivePoint(Tools.CarriedPoint) > 0) {
        const WorldPosition w = WorldOfMouse();
        const SnapResult s = SnapCursor(w.x, w.y);   // a carried point leaves LastSnapType be
        Tools.CursorPosition = {s.x, s.y};
        PointRecord& p = Tables.P[Tools.CarriedPoint];
        if (p.x != s.x || p.y != s.y) {
            // The carry is one undo step, taken when the point first leaves its place.
            if (!Tools.CarryStepTaken) {
                Tools.CarryStep = BeginUndoStep().serial;
                Tools.CarryStepTaken = true;
            }
            p.x = s.x;
            p.y = s.y;
        }
    } else if (buttons == 0) {
        Tools.CursorPosition = WorldOfMouse();
        Tools.HoverPoint =
            NearestPointWithin(Tools.CursorPosition.x, Tools.CursorPosition.y, kPickUpDistance);
    } else if (buttons == kLeftButton) {   // the left button alone drags
        Tools.CursorPosition = WorldOfMouse();
        if (Tools.GroupDragActive) {
            DragGroupBy(Tools.CursorPosition.x - Tools.GroupDragStartWorld.x,
                        Tools.CursorPosition.y - Tools.GroupDragStartWorld.y);
        }
    }
    RedrawMainWindow();
}

void MovePointUp(int, int) {
    if (Tools.GroupDragActive) {
        if (Tools.GroupDragStepTaken) {   // inside the step the drag took
            for (const int32_t k : Tools.GroupDragPoints) {
                if (k > Tables.pointCount) continue;
                PointRecord& p = Tables.P[k];
                p.moveOriginX = p.x;
                p.moveOriginY = p.y;
            }
        }
        Tools.GroupDragActive = false;
        Tools.GroupDragPoints.clear();
        Tools.GroupDragOrigins.clear();
        const MousePoint m = Mouse();
        const int32_t dx = Nearest(m.x - Tools.GroupDragStartMouseX);
        const int32_t dy = Nearest(m.y - Tools.GroupDragStartMouseY);
        // The zone follows the points it carried.
        auto& z = Tools.SelectionZone;
        z.corner1X += dx;
        z.corner1Y += dy;
        z.corner2X += dx;
        z.corner2Y += dy;
        RedrawMainWindow();
    } else if (Tools.SelectionZone.HasArea()) {
        const ActionStep step = BeginUndoStep();   // none when the marks stay as they were
        const OrderedZone w = WorldZone();
        const bool adding = Tools.ZoneAddsToMarks;
        for (int32_t k = 1; k <= Tables.pointCount; ++k) {
            PointRecord& p = Tables.P[k];
            if (InWorldZone(p, w)) {
                p.moveOriginX = p.x;
                p.moveOriginY = p.y;
                p.pointFlags |= 1;
            } else if (!adding) {
                p.pointFlags &= ~1;
            }
        }
        EndUndoStep(step);
        // Added to an earlier zone: the zone shown holds both, so that a drag moves them all.
        const auto& before = Tools.ZoneBefore;
        if (adding && before.corner1X != before.corner2X && before.corner1Y != before.corner2Y) {
            const OrderedZone z = Ordered();
            auto& zone = Tools.SelectionZone;
            zone.corner1X = std::min({z.x1, before.corner1X, before.corner2X});
            zone.corner1Y = std::min({z.y1, before.corner1Y, before.corner2Y});
            zone.corner2X = std::max({z.x2, before.corner1X, before.corner2X});
            zone.corner2Y = std::max({z.y2, before.corner1Y, before.corner2Y});
        }
        Tools.ZoneAddsToMarks = false;
        Tools.ZoneBefore = {};
        RedrawMainWindow();   // the marks and the zone that holds them
    }
}

// --- Tool 3, fuse points in a zone ----------------------------------------------------------

void FusePointsDown(int button, int) {
    if (button != kLeftButton) return;
    const MousePoint m = Mouse();
    Tools.SelectionZone = {m.x, m.y, m.x, m.y};
    RedrawMainWindow();
}

void FusePointsMove(int buttons, int) {
    Tools.CursorPosition = WorldOfMouse();
    if (HeldLeft(buttons)) {
        const MousePoint m = Mouse();
        Tools.SelectionZone.corner2X = m.x;
        Tools.SelectionZone.corner2Y = m.y;
    }
    RedrawMainWindow();
}

void FusePointsUp(int button, int) {
    if (button != kLeftButton) return;
    const ActionStep step = BeginUndoStep();   // none when nothing was fused
    const MousePoint m = Mouse();
    auto& z = Tools.SelectionZone;
    z.corner2X = m.x;
    z.corner2Y = m.y;
    if (z.corner2X < z.corner1X) std::swap(z.corner1X, z.corner2X);
    if (z.corner2Y < z.corner1Y) std::swap(z.corner1Y, z.corner2Y);
    FusePointsInZone(ScreenToWorldX(z.corner1X), ScreenToWorldY(z.corner1Y),
                     ScreenToWorldX(z.corner2X), ScreenToWorldY(z.corner2Y),
                     IsOn(ToolSettings.FTPZ));
    EndUndoStep(step);
    RedrawMainWindow();
}

// --- Tool 4, delete points ------------------------------------------------------------------

// Deletes the points near the mouse; the first deletion of a press or drag takes its undo
// step, so that one step restores everything one drag deleted and a press that deletes
// nothing takes none.
void DeleteNearMouse() {
    const MousePoint m = Mouse();
    const WorldPosition w = WorldOfMouse();
    if (NearestPointWithin(w.x, w.y, ToolSettings.DS) == 0) return;
    if (!Tools.DeleteStepTaken) {
        SnapshotBeforeChange();
        Tools.DeleteStepTaken = true;
    }
    DeletePointsNear(m.x, m.y);
}

void DeletePointsDown(int button, int) {
    if (button != kLeftButton) return;
    Tools.DeleteStepTaken = false;
    DeleteNearMouse();
    Tools.CursorPosition = WorldOfMouse();
    RedrawMainWindow();
}

void DeletePointsMove(int buttons, int) {
    if (HeldLeft(buttons)) DeleteNearMouse();
    Tools.CursorPosition = WorldOfMouse();
    RedrawMainWindow();
}

void DeletePointsUp(int, int) { Tools.DeleteStepTaken = false; }

// --- Tool 5, move the view ------------------------------------------------------------------

// With Ctrl held the press takes the background picture instead of the view: the drag moves it
// under the drawing (with Shift too, scales it about the press), and its new place is
// remembered when the button is released.
void MoveViewDown(int button, int shift) {
    if (button != kLeftButton) return;
    const MousePoint m = Mouse();
    if ((shift & kCtrlBit) && BackgroundShown()) StartBackgroundDrag(m.x, m.y, shift & kShiftBit);
    else StartViewDrag(m.x, m.y);
}

void MoveViewMove(int buttons, int) {
    Tools.CursorPosition = WorldOfMouse();
    if (buttons == kLeftButton) {
        const MousePoint m = Mouse();
        if (BackgroundDrag.active) DragBackgroundTo(m.x, m.y);
        else DragViewTo(m.x, m.y);
    }
}

void MoveViewUp(int button, int) {
    if (button != kLeftButton) return;
    EndBackgroundDrag();
    RedrawMainWindow();   // takes the offset label away
}

// --- Tool 6, zoom ---------------------------------------------------------------------------

void ZoomUp(int button, int) {
    const MousePoint m = Mouse();
    ZoomAt(m.x, m.y, button);
}

// --- Tool 7, create line --------------------------------------------------------------------

void CreateLineDown(int button, int) {
    if (button == kRightButton) {
        CancelGesture();
        return;
    }
    if (button != kLeftButton) return;
    const WorldPosition w = WorldOfMouse();
    if (Tools.FirstPointCount == 0) {
        const SnapResult s = SnapCursor(w.x, w.y);
        ComputeDuplicatedPositions(s.x, s.y);
        StoreFirstPoints();
        return;
    }
    const ActionStep step = BeginUndoStep();   // none when no line was made
    const SnapResult s = SnapCursor(w.x, w.y);
    ComputeDuplicatedPositions(s.x, s.y);
    StoreEndPoints();
    CreatePendingLines();
    EndUndoStep(step);
    TakeTableFullReport();
    Tools.FirstPointCount = 0;
    Tools.EndPointCount = 0;
    RedrawMainWindow();
}

// --- Tool 8, place the duplication centre ---------------------------------------------------

// The centre snaps as the point tool does, so that it can sit exactly on a grid point.
void DuplicationCentreDown(int button, int) {
    if (button != kLeftButton) return;
    const WorldPosition w = WorldOfMouse();
    const SnapResult s = SnapCursor(w.x, w.y);
    Tools.DuplicationCentre = {s.x, s.y};
    RedrawMainWindow();
}

void DuplicationCentreMove(int buttons, int) {
    const WorldPosition w = WorldOfMouse();
    const SnapResult s = SnapCursor(w.x, w.y);
    Tools.CursorPosition = {s.x, s.y};
    Snap.LastSnapType = s.type;
    if (HeldLeft(buttons)) Tools.DuplicationCentre = Tools.CursorPosition;
    RedrawMainWindow();
}

// --- "Couleur de cordon", over any tool -----------------------------------------------------

void CordColourDown(int button) {
    if (button != kLeftButton && button != kRightButton) return;
    const WorldPosition w = WorldOfMouse();
    const double reach = CordPickPixels() * std::fabs(ScreenToWorldX(1) - ScreenToWorldX(0));
    uint32_t colour = 0;
    if (button == kRightButton) {
        if (!ColourCordAt(w.x, w.y, reach, 0)) return;
    } else if (ColourCordWithDialog(kMainWindow, w.x, w.y, reach, kFirstCordColour, colour) !=
               CordDialogOutcome::Coloured) {
        return;
    }
    RedrawMainWindow();
}

// --- Tool 9, line kind -----------------------------------------------------------------------

void LineKindDown(int button, int) {
    if (button != kLeftButton && button != kRightButton) return;
    const WorldPosition w = WorldOfMouse();
    const double reach = kLinePickPixels * std::fabs(ScreenToWorldX(1) - ScreenToWorldX(0));
    const LineKind kind = button == kLeftButton && IsLineKind(ToolSettings.TDL)
                              ? LineKind(ToolSettings.TDL)
                              : LineKind::Crossing;
    if (ApplyLineKindAt(w.x, w.y, reach, kind)) RedrawMainWindow();
}

}  // namespace

bool CancelGesture() {
    bool cancelled = false;
    if (Tools.FirstPointCount > 0 || Tools.EndPointCount > 0) {
        Tools.FirstPointCount = 0;
        Tools.EndPointCount = 0;
        cancelled = true;
    }
    const int32_t carried = LivePoint(Tools.CarriedPoint);
    if (carried > 0) {
        Tables.P[carried].x = Tools.CarryOrigin.x;
        Tables.P[carried].y = Tools.CarryOrigin.y;
        // The tables are as before the carry again: its step goes back.
        if (Tools.CarryStepTaken) EndTentativeSnapshot(Tools.CarryStep);
        Tools.CarryStepTaken = false;
        Tools.CarriedPoint = 0;
        cancelled = true;
    }
    return cancelled;
}

namespace {

// --- The table of tools ---------------------------------------------------------------------

using Handler = void (*)(int button, int shift);
struct ToolHandlers {
    Handler down, move, up;   // nullptr: the event does nothing with this tool
};

const ToolHandlers kToolHandlers[] = {
    {nullptr, nullptr, nullptr},                                // 0: no tool chosen yet
    {CreatePointDown, CreatePointMove, nullptr},                // 1
    {MovePointDown, MovePointMove, MovePointUp},                // 2
    {FusePointsDown, FusePointsMove, FusePointsUp},             // 3
    {DeletePointsDown, DeletePointsMove, DeletePointsUp},       // 4
    {MoveViewDown, MoveViewMove, MoveViewUp},                   // 5
    {nullptr, nullptr, ZoomUp},                                 // 6
    {CreateLineDown, CreatePointMove, nullptr},                 // 7: moves as tool 1
    {DuplicationCentreDown, DuplicationCentreMove, nullptr},    // 8
    {LineKindDown, nullptr, nullptr},                           // 9
};
static_assert(std::size(kToolHandlers) == kLastTool + 1);

const ToolHandlers* CurrentHandlers() {
    const int32_t tool = Tools.CurrentTool;
    if (tool < kToolCreatePoint || tool > kLastTool) return nullptr;
    return &kToolHandlers[tool];
}

}  // namespace

void Win_1_MouseDown(int button, int shift, double, double) {
    Placement.releaseAfterDrop = false;
    if (Placement.active) {   // a pasted part follows the mouse: the press is for it
        PlacementMouseDown(button);
        return;
    }
    if (Tools.CordColourMode && KnotView.on) {
        CordColourDown(button);
        return;
    }
    const ToolHandlers* h = CurrentHandlers();
    if (h && h->down) h->down(button, shift);
}

void Win_1_MouseMove(int button, int shift, double, double) {
    Tools.CursorMarkShown = true;
    const uint64_t redraws = MainPicture.redraws;
    if (Placement.active) {
        FollowPlacement();
        return;
    }
    // The cord under the pointer is lit in the knot view, its length in the information
    // window; a redraw by the tool shows it, else one for it alone.
    bool litChanged = false;
    if (KnotView.on) {
        const WorldPosition w = WorldOfMouse();
        const double reach = CordPickPixels() * std::fabs(ScreenToWorldX(1) - ScreenToWorldX(0));
        litChanged = SetKnotViewPointer(true, w.x, w.y, reach);
    }
    const ToolHandlers* h = CurrentHandlers();
    if (h && h->move) h->move(button, shift);
    if (litChanged && MainPicture.redraws == redraws) RedrawMainWindow();
    // Points shown near the pointer go with it, whatever the tool does with the move.
    if (MainPicture.followsPointer && MainPicture.redraws == redraws) RedrawMainWindow();
}

void Win_1_MouseUp(int button, int shift, double, double) {
    if (Placement.releaseAfterDrop || Placement.active) {   // the drop's own release
        Placement.releaseAfterDrop = false;
        return;
    }
    const ToolHandlers* h = CurrentHandlers();
    if (h && h->up) h->up(button, shift);
}
