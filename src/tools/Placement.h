// Placement.h: a part of a drawing that follows the mouse until a click drops it into the
// drawing: what "Coller" and "Dupliquer" paste, and what "Nouveau motif..." inserts.
//
// The part keeps its own records (numbered from 1). Its reference point, the point of the part
// nearest the middle of its box, follows the mouse snapped as a point being placed is
// (SnapCursor), so that a part cut from the grid lands on the grid. While it follows, the
// mouse does nothing else in the main window: a left click drops it, a right click or Escape
// cancels it, and the drawing stays as it was until the drop.
//
// Dropping joins the part as drawn lines join the drawing (JoinPart): each line's ends are
// found or added as the line tool's are, then cut where they cross other lines when `IA` is
// on; the copies of the duplication mode in force come with it; lines repeated by the join are
// kept once; close points fuse when `FADPP` is on. The points of the part, copies included,
// become the marks. One undo step.
//
// Call flow: BeginPlacement → (mouse moves) FollowPlacement → SnapCursor → RedrawMainWindow;
// left press → DropPlacement → BeginUndoStep → JoinPart → EndUndoStep → RedrawMainWindow.
// Depends on the tables, the tool state, snapping, duplication, lines and fusion.
#pragma once

#include <cstdint>

#include "model/DrawingBytes.h"
#include "tools/Tools.h"

struct PlacementState {
    bool active = false;           // a part follows the mouse
    DrawingRecords part;           // its records, numbered from 1
    WorldPosition reference;       // its reference point, in the part's own coordinates
    WorldPosition at;              // where the reference point is now (snapped), drawing units
    bool releaseAfterDrop = false; // the release of the press that dropped or cancelled it
                                   // belongs to no tool
};

extern PlacementState Placement;

// The reference point of a part: the point nearest the middle of its box (lowest number on
// a tie); (0, 0) for a part without points.
WorldPosition PartReference(const DrawingRecords& part);

// The part follows the mouse from now on (from where the mouse is); a placement under way is
// given up. A part without points is not placed.
void BeginPlacement(DrawingRecords part);
// The reference point goes where the mouse is, snapped; redraws.
void FollowPlacement();
// Left press: the part joins the drawing where it is shown (one undo step), its points become
// the marks; right press: cancelled. Redraws either way.
void PlacementMouseDown(int button);
// Escape, a tool's reset, a replaced drawing: the part goes, nothing changed. Returns whether
// a part was following the mouse.
bool CancelPlacement();

// Joins the part moved by (dx, dy) into the tables as described above, without an undo step
// or a redraw; the marks become the part's points. Returns whether the tables were full
// (TakeTableFullReport tells the user).
bool JoinPart(const DrawingRecords& part, double dx, double dy);

// The part as it would land, in the overlay colour (called by the tools' overlay).
void DrawPlacementOverlay();
