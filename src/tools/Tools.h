// Tools.h: the editing tools' state and the main window's mouse handlers.
//
// One tool is active at a time (`CurrentTool`); a press, a move and a release of the mouse in
// the main window do what that tool does. Depends on the tables, the undo history, the view
// and snapping.
//
// The operations the handlers call live beside them, one file per concern:
//   tools/Duplication.h  symmetric copies of a position, point creation and splitting
//   tools/Lines.h        the line tool's two clicks, intersections
//   tools/Fusion.h       fusion and deletion of points
//   tools/LineKinds.h    the kind of a line and of its copies
//   tools/Mouse.cpp      the three handlers;  tools/Overlay.cpp  what each tool draws
#pragma once

#include <cstdint>
#include <vector>

// `CurrentTool` values.
constexpr int32_t kToolCreatePoint = 1;
constexpr int32_t kToolMovePoint = 2;
constexpr int32_t kToolFusePoints = 3;
constexpr int32_t kToolDeletePoints = 4;
constexpr int32_t kToolMoveView = 5;
constexpr int32_t kToolZoom = 6;
constexpr int32_t kToolCreateLine = 7;
constexpr int32_t kToolDuplicationCentre = 8;
constexpr int32_t kToolLineKind = 9;
constexpr int32_t kLastTool = kToolLineKind;

constexpr int32_t kMaxDuplicatedPositions = 200;

// Pick-up and hover distance of the move tool, drawing units (whatever the zoom).
constexpr double kPickUpDistance = 10.0;

struct WorldPosition {
    double x = 0;
    double y = 0;
};

struct ToolState {
    int32_t CurrentTool = 0;          // 0: no tool chosen yet; set by ApplyToolButton
    WorldPosition CursorPosition;     // last handled mouse position (snapped for tools 1, 7
                                      // and a carried point), drawing units; never reset
    bool CursorMarkShown = true;      // the point and line tools draw their marks at
                                      // CursorPosition: cleared with the drawing it was
                                      // snapped on (ResetTransientToolState), set again by
                                      // the next mouse move in the main window
    struct ScreenZone {
        double corner1X = 0, corner1Y = 0, corner2X = 0, corner2Y = 0;   // window pixels
        // A zone of no width or no height is no zone: nothing to draw, nothing selected.
        bool HasArea() const { return corner1X != corner2X && corner1Y != corner2Y; }
    };
    ScreenZone SelectionZone;         // tools 2 and 3; cleared by undo and a click outside;
                                      // a right press of tool 2 starts it afresh; the edit
                                      // commands set it around the marked points
    bool ZoneAddsToMarks = false;     // Shift held at the right press that began the zone:
                                      // its points are added to the marks
    ScreenZone ZoneBefore;            // the zone shown when that press began (its release
                                      // shows both)
    // Point numbers: dropped (ForgetPointReferences) whenever points are removed or the
    // drawing is replaced.
    int32_t CarriedPoint = 0;         // point following the mouse with tool 2, 0 none
    int32_t HoverPoint = 0;           // point under the mouse with tool 2, 0 none
    bool GroupDragActive = false;     // selected points follow the left drag of tool 2
    WorldPosition GroupDragStartWorld;   // CursorPosition when the group drag began
    int32_t GroupDragStartMouseX = 0;    // mouse pixel when the group drag began
    int32_t GroupDragStartMouseY = 0;
    // The points a group drag moves (selected and inside the zone when it began) and their
    // positions then; set by the press that begins it, emptied when it ends.
    std::vector<int32_t> GroupDragPoints;
    std::vector<WorldPosition> GroupDragOrigins;

    // Undo steps of gestures that change the drawing bit by bit: set by the first change of
    // the gesture (which takes the step), cleared when the next gesture begins and by undo.
    bool CarryStepTaken = false;      // the carried point has moved since it was picked up
    uint64_t CarryStep = 0;           // the carry's tentative undo step, once it has moved
    WorldPosition CarryOrigin;        // where the carried point was picked up
    bool GroupDragStepTaken = false;  // the group drag has moved its points
    bool DeleteStepTaken = false;     // the delete tool's press or drag has deleted a point

    // Duplication (point creation and line tools).
    WorldPosition DuplicationCentre;  // placed by tool 8, (0, 0) after "Nouveau"
    WorldPosition DuplicatedPositions[kMaxDuplicatedPositions + 1];   // 1-based
    int32_t DuplicatedCount = 0;

    // Line tool: the two clicks.
    WorldPosition FirstPoints[kMaxDuplicatedPositions + 1];           // 1-based
    int32_t FirstPointCount = 0;      // > 0: the first click is made; 0 after the second
    WorldPosition EndPoints[kMaxDuplicatedPositions + 1];
    int32_t EndPointCount = 0;

    // "Couleur de cordon" (menu of the shell): while set and the knot view shown, a left click
    // in the main window colours the cord under it (the colour dialog), a right click gives it
    // the default look, whatever the tool.
    bool CordColourMode = false;

    // Set by the creators when `P` or `L` is full: the operation under way stops and the
    // user is told once (TakeTableFullReport). Never left set between two events.
    bool TableFull = false;
};

extern ToolState Tools;

// The point nearest to (x, y) closer than `limit`, lowest number on a tie; 0 when none.
int32_t NearestPointWithin(double x, double y, double limit);

// Forgets the tools' transient state (first points, zone, carried and hovered point, group
// drag): what undo and every replacement of the drawing call, since these refer to the drawing
// that went.
void ResetTransientToolState();
// The cursor's marks go from the picture until the next mouse move in the main window says
// where the pointer is: what a change of the view or of the drawing that no mouse move made
// calls (ResetTransientToolState does it too).
void HideCursorMarkUntilMouseMoves();
// Forgets every point number the tools hold (the carried and the hovered point, the group
// drag's points): what every change that removes or renumbers points calls, so that no number
// names another point afterwards.
void ForgetPointReferences();

// --- Undo steps -----------------------------------------------------------------------------
// One user action, one step. An action that may turn out to change nothing opens its step with
// BeginUndoStep (a snapshot) and closes it with EndUndoStep, which takes the snapshot back when
// the tables are still exactly what it holds: such an action leaves no step. When memory
// refuses a snapshot, both say so in a box (the action goes ahead, without its undo step).
struct ActionStep {
    uint64_t serial = 0;   // the tentative snapshot taken, 0 when none could be
};
ActionStep BeginUndoStep();
void EndUndoStep(const ActionStep& step);
// An action that certainly changes the drawing: PushSnapshot, and the box when it is refused.
void SnapshotBeforeChange();

// Escape, or a right click with the line tool or while a point is carried: the half-drawn
// line goes, and a carried point goes back where it was picked up, without an undo step.
// Returns whether there was anything to cancel.
bool CancelGesture();

// What the current tool draws over the main window's picture, above the lines.
void DrawToolOverlay();

// --- Hooks ------------------------------------------------------------------------------------
// Registers the tools with the main window's redraw (duplication centre, overlay, snapping
// status). Start-up and the tests' reset call it.
void RegisterToolRedrawHooks();

// Handlers of the main window's mouse.
void Win_1_MouseDown(int button, int shift, double x, double y);
void Win_1_MouseMove(int button, int shift, double x, double y);
void Win_1_MouseUp(int button, int shift, double x, double y);

// Handler of the menu item "Fusionner les points proches".
void FuseClosePointsCommand();

// --- Full tables ----------------------------------------------------------------------------
// Called by a creator whose append failed: marks the operation as stopped.
void NoteTableFull();
// Shows the "tables full" message if an append failed since the last call, and clears the mark.
void TakeTableFullReport();
