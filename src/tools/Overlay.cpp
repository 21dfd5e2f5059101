// Overlay.cpp: what the current tool draws over the main window's picture, above the lines:
// the cursor marks, the copies, the zones, the carried point, the eraser.
#include <algorithm>

#include "common/Numbers.h"
#include "model/Tables.h"
#include "platform/Platform.h"
#include "state/Settings.h"
#include "tools/Duplication.h"
#include "tools/Placement.h"
#include "tools/Tools.h"
#include "view/Canvas.h"
#include "view/Redraw.h"
#include "tools/Snapping.h"
#include "view/View.h"

namespace {

constexpr Colour kGrey = Rgb(100, 100, 100);

// Drawing units go through the view's transform and come out as whole pixels. The zone corners are
// already window pixels, so they are rounded without these two helpers.
int ScreenX(double x) { return Nearest(WorldToScreenX(x)); }
int ScreenY(double y) { return Nearest(WorldToScreenY(y)); }

struct ZonePixels {
    int x1, y1, x2, y2;
};

// A zone may be dragged in either direction, so corner 1 need not be the upper left one. Taking
// the minimum and maximum of each axis puts it in order: corners (120, 80) and (40, 200) give x1 =
// 40, y1 = 80, x2 = 120, y2 = 200.
ZonePixels OrderedZonePixels() {
    const auto& z = Tools.SelectionZone;
    const int ax = Nearest(z.corner1X), ay = Nearest(z.corner1Y);
    const int bx = Nearest(z.corner2X), by = Nearest(z.corner2Y);
    return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

// The zone being dragged, with the points it would take.
void DrawBlueZone() {
    const ZonePixels z = OrderedZonePixels();
    SetDrawColour(Rgb(0, 100, 255));
    BlendRectangle(z.x1, z.y1, z.x2, z.y2, 0.2);
    SetDrawColour(Rgb(0, 200, 255));
    BlendRectangleOutline(z.x1, z.y1, z.x2, z.y2, 0.75);
    // Drawn last, so that the points inside show above the tinted fill and the outline.
    SetDrawColour(Rgb(0, 0, 255));
    DrawPointsInRectangle(z.x1, z.y1, z.x2, z.y2);
}

// The zone that holds the selected points of the move tool.
void DrawGreenZone() {
    const ZonePixels z = OrderedZonePixels();
    SetDrawColour(Rgb(0, 255, 100));
    BlendRectangle(z.x1, z.y1, z.x2, z.y2, 0.2);
    SetDrawColour(Rgb(255, 200, 0));
    BlendRectangleOutline(z.x1, z.y1, z.x2, z.y2, 0.75);
}

// Circles of radius 4 at the copies of the cursor, the cursor itself (copy 1) excepted.
void DrawCopies() {
    SetDrawColour(kGrey);
    for (int32_t k = 2; k <= Tools.DuplicatedCount; ++k) {
        DrawCircle(ScreenX(Tools.DuplicatedPositions[k].x),
                   ScreenY(Tools.DuplicatedPositions[k].y), 4);
    }
}

// Shows how a click would be received at the snapped cursor. Too close to a point, it draws two
// red rings and returns, so neither the snap colour nor the copies appear; otherwise the ring
// takes the colour of the last snap.
void CreatePointOverlay() {
    if (!Tools.CursorMarkShown) return;
    const int cx = ScreenX(Tools.CursorPosition.x);
    const int cy = ScreenY(Tools.CursorPosition.y);
    if (IsTooCloseToPoint(Tools.CursorPosition.x, Tools.CursorPosition.y)) {
        SetDrawColour(Rgb(255, 0, 0));
        DrawCircle(cx, cy, 4);
        DrawCircle(cx, cy, 5);
        return;
    }
    SetDrawColour(SnapTypeColour(Snap.LastSnapType));
    DrawCircle(cx, cy, 4);
    SetDrawColour(Rgb(255, 200, 0));
    FillDisk(cx, cy, 2);
    DrawCopies();
}

// The branches exclude each other, in order of precedence: the zone being dragged, the standing
// zone, the carried point, then the hovered one.
void MovePointOverlay() {
    // An equality, not a mask test: with the left button held as well, this branch is passed over.
    // FusePointsOverlay tests its button with a mask and so ignores the others.
    if (Plat().MouseButtons() == kRightButton) {
        DrawBlueZone();
    } else if (Tools.SelectionZone.HasArea()) {
        // During a group drag nothing is drawn, but the branch is still taken, so no carried or
        // hovered point is marked either.
        if (!Tools.GroupDragActive) DrawGreenZone();
    } else if (Tools.CarriedPoint > 0 && Tools.CarriedPoint <= Tables.pointCount) {
        // The test above keeps the number within 1 to pointCount, so a number larger than the
        // present table is never used as an index.
        const PointRecord& p = Tables.P[Tools.CarriedPoint];
        SetDrawColour(Rgb(0, 255, 0));
        DrawCircle(ScreenX(p.x), ScreenY(p.y), 7);
    } else if (Tools.HoverPoint > 0 && Tools.HoverPoint <= Tables.pointCount) {
        const PointRecord& p = Tables.P[Tools.HoverPoint];
        SetDrawColour(Rgb(0, 200, 100));
        DrawCircle(ScreenX(p.x), ScreenY(p.y), 6);
    }
}

void FusePointsOverlay() {
    if ((Plat().MouseButtons() & kLeftButton) != 0) DrawBlueZone();
}

void DeletePointsOverlay() {
    const MousePoint m = Plat().MousePosition(1);
    SetDrawColour(Rgb(255, 0, 0));
    // DS is in drawing units, hence the zoom, and one more pixel keeps the disk visible when the
    // product is tiny. With DS = 10 and a zoom of 2 the radius is 21 pixels.
    BlendDisk(Nearest(m.x), Nearest(m.y), Nearest(ToolSettings.DS * ViewTransform.zoom + 1),
              0.5);
}

void CreateLineOverlay() {
    const Colour snapColour = SnapTypeColour(Snap.LastSnapType);
    if (Tools.CursorMarkShown) {
        const int cx = ScreenX(Tools.CursorPosition.x);
        const int cy = ScreenY(Tools.CursorPosition.y);
        SetDrawColour(snapColour);
        FillDisk(cx, cy, 3);
        SetDrawColour(Rgb(0, 0, 0));
        DrawCircle(cx, cy, 4);
        DrawCopies();
    }
    // The first click's points are drawn even while the cursor mark is hidden; only the lines
    // towards the cursor wait for it.
    if (Tools.FirstPointCount == 0) return;
    SetDrawColour(kGrey);
    for (int32_t k = 1; k <= Tools.FirstPointCount; ++k) {
        DrawCircle(ScreenX(Tools.FirstPoints[k].x), ScreenY(Tools.FirstPoints[k].y), 4);
    }
    // The lines the second click would make, to the cursor's copies.
    if (!Tools.CursorMarkShown) return;
    SetDrawColour(snapColour);
    // The two counts can differ when the duplication changes between the clicks. With 4 first
    // points and 2 copies, only 2 lines are drawn, and no entry beyond either count is read.
    // Unlike DrawCopies, the loop starts at 1, because the line to the cursor itself is wanted.
    const int32_t pairs = std::min(Tools.FirstPointCount, Tools.DuplicatedCount);
    for (int32_t k = 1; k <= pairs; ++k) {
        DrawLine(ScreenX(Tools.FirstPoints[k].x), ScreenY(Tools.FirstPoints[k].y),
                 ScreenX(Tools.DuplicatedPositions[k].x), ScreenY(Tools.DuplicatedPositions[k].y));
    }
}

}  // namespace

// Reached through the redraw hook set in RegisterToolRedrawHooks. It only reads the tool state,
// which the mouse handling must have updated before the redraw.
void DrawToolOverlay() {
    if (Placement.active) {   // the part being placed, instead of the tool's marks
        DrawPlacementOverlay();
        return;
    }
    switch (Tools.CurrentTool) {
        case kToolCreatePoint: CreatePointOverlay(); break;
        case kToolMovePoint: MovePointOverlay(); break;
        case kToolFusePoints: FusePointsOverlay(); break;
        case kToolDeletePoints: DeletePointsOverlay(); break;
        case kToolCreateLine: CreateLineOverlay(); break;
        default: break;   // the view tools and the duplication centre draw nothing
    }
}
