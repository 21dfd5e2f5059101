// Marks.h: the selection, that is the marked points (bit 0 of `pointFlags`), and what the
// editing commands do to it: mark all or none, move, turn, flip, scale, delete, and take out
// the marked part of the drawing as a drawing of its own.
//
// The move tool's zone marks points; Shift with the zone adds to the marks; Ctrl+A marks every
// point and Escape clears them. The marks live in the point records, so undo and redo bring
// them back with the drawing, and every change of them is an undo step like any other.
// A point's `moveOriginX/Y` is its position when it was last marked or moved as marked.
//
// These procedures change the tables only; the commands around them (shell/EditCommands.h)
// take the undo step and redraw. Depends on the tables, the view (the zone is in pixels) and
// the tool state.
#pragma once

#include <cstdint>

#include "model/DrawingBytes.h"
#include "tools/Tools.h"

// --- The marks ----------------------------------------------------------------------------------
bool IsMarked(const PointRecord& p);
int32_t MarkedPointCount();
// Marks point k (its move origin is where it is now).
void MarkPoint(int32_t k);
// Marks every point, or clears every mark; the tables are left alone when nothing changes.
void MarkAllPoints();
void ClearMarks();
// The move tool's zone becomes the box of the marked points on the screen (a few pixels
// wider), so that a drag inside it moves them; no zone when nothing is marked.
void ZoneAroundMarks();

// --- Geometry of the marks ------------------------------------------------------------------
// The middle of the box of the marked points; (0, 0) when none is marked.
WorldPosition MarkedCentre();

// A map of the plane: (x, y) → (xx·x + xy·y + tx, yx·x + yy·y + ty), applied about a centre
// so that the centre stays where it is.
struct PlaneMap {
    double xx = 1, xy = 0, yx = 0, yy = 1;
};
PlaneMap RotationMap(double degrees);   // counter-clockwise on the screen; exact at multiples of 90
PlaneMap ScaleMap(double factor);
PlaneMap FlipMap(bool horizontal);      // horizontal: left and right exchange (x mirrored)

// Moves every marked point by the map about `centre` (lines follow their points; nothing is
// cut), and its move origin with it. Returns whether a position changed.
bool MapMarkedPoints(const PlaneMap& map, WorldPosition centre);
// Moves every marked point by (dx, dy). Returns whether a position changed.
bool MoveMarkedPoints(double dx, double dy);

// --- Taking out and deleting ----------------------------------------------------------------
// The marked points and every line whose two ends are marked, as a drawing numbered from 1
// (points and lines in the order of the tables; the lines' records whole, kinds included, with
// their ends renumbered). The copies' marks are cleared.
DrawingRecords MarkedPart();
// Removes the marked points and every line that uses one of them; the others keep their order.
// Returns whether anything was removed.
bool DeleteMarkedPoints();
