// Tools.h: the editing tools' state and the main window's mouse handlers.
//
// One tool is active at a time (`CurrentTool`); a press, a move and a release of the mouse in
// the main window do what that tool does. Depends on the tables, the undo history, the view
// and snapping, and on the toolbox and panel (their hover looks are reset on every move).
#pragma once

#include <cstdint>

// `CurrentTool` values.
constexpr int32_t kToolCreatePoint = 1;
constexpr int32_t kToolMovePoint = 2;
constexpr int32_t kToolFusePoints = 3;
constexpr int32_t kToolDeletePoints = 4;
constexpr int32_t kToolMoveView = 5;
constexpr int32_t kToolZoom = 6;
constexpr int32_t kToolCreateLine = 7;
constexpr int32_t kToolDuplicationCentre = 8;

constexpr int32_t kMaxDuplicatedPositions = 200;

struct WorldPosition {
    double x = 0;
    double y = 0;
};

struct ToolState {
    int32_t CurrentTool = 0;          // 0: no tool chosen yet
    WorldPosition CursorPosition;     // last handled mouse position (snapped for tools 1, 7)
    struct {
        double corner1X = 0, corner1Y = 0, corner2X = 0, corner2Y = 0;   // window pixels
    } SelectionZone;
    int32_t CarriedPoint = 0;         // point following the mouse with tool 2, 0 none
    int32_t HoverPoint = 0;           // point under the mouse with tool 2, 0 none
    bool GroupDragActive = false;
    WorldPosition GroupDragStartWorld;
    int32_t GroupDragStartMouseX = 0;
    int32_t GroupDragStartMouseY = 0;

    // Duplication (point creation and line tools).
    WorldPosition DuplicationCentre;
    WorldPosition DuplicatedPositions[kMaxDuplicatedPositions + 1];   // 1-based
    int32_t DuplicatedCount = 0;

    // Line tool: the two clicks.
    WorldPosition FirstPoints[kMaxDuplicatedPositions + 1];           // 1-based
    int32_t FirstPointCount = 0;
    WorldPosition EndPoints[kMaxDuplicatedPositions + 1];
    int32_t EndPointCount = 0;
};

extern ToolState Tools;

void ResetToolState();

// The point nearest to (x, y) closer than `limit`, lowest number on a tie; 0 when none.
int32_t NearestPointWithin(double x, double y, double limit);

// Undo forgets the tools' transient state (first points, zone, carried point, group drag).
void ResetTransientToolState();

// Step 7 of the main window's redraw: what the current tool draws over the picture.
void DrawToolOverlay();

// Handlers of the main window's mouse.
void Win_1_MouseDown(int button, int shift, double x, double y);
void Win_1_MouseMove(int button, int shift, double x, double y);
void Win_1_MouseUp(int button, int shift, double x, double y);

// Handler of the menu item "Fusionner les points proches".
void FuseClosePointsCommand();
