#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/DrawingFile.h"
#include "model/Tables.h"
#include "model/Texts.h"
#include "model/Undo.h"
#include "shell/FileCommands.h"
#include "shell/Keys.h"
#include "shell/MenuCommands.h"
#include "state/Windows.h"
#include "panel/Panel.h"
#include "state/Settings.h"
#include "panel/Toolbox.h"
#include "support/EditorFixture.h"
#include "support/ScratchFolder.h"
#include "tools/Duplication.h"
#include "tools/Tools.h"
#include "view/Canvas.h"
#include "tools/Snapping.h"
#include "view/View.h"

// Mouse events as the platform delivers them: the position is set first, the handlers read
// it from the platform. Positions are given in drawing units and turned into pixels.
class ToolMouseTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        EnsureCanvasSize();
        ToolSettings.SnapTargets = 0;
    }
    void Put(double x, double y) { fake.mouse[1] = {WorldToScreenX(x), WorldToScreenY(y)}; }
    void Down(double x, double y, int button = kLeftButton) {
        Put(x, y);
        fake.mouseButtons |= button;
        Win_1_MouseDown(button, 0, fake.mouse[1].x, fake.mouse[1].y);
    }
    void Move(double x, double y, int buttons) {
        Put(x, y);
        fake.mouseButtons = buttons;
        Win_1_MouseMove(buttons, 0, fake.mouse[1].x, fake.mouse[1].y);
    }
    void Up(double x, double y, int button = kLeftButton) {
        Put(x, y);
        fake.mouseButtons &= ~button;
        Win_1_MouseUp(button, 0, fake.mouse[1].x, fake.mouse[1].y);
    }
    void Drag(double x1, double y1, double x2, double y2, int button) {
        Down(x1, y1, button);
        Move((x1 + x2) / 2, (y1 + y2) / 2, button);
        Move(x2, y2, button);
        Up(x2, y2, button);
    }
    static void Undo() { Win_1_KeyDown('Z', kCtrlBit); }
};

static std::vector<int32_t> Selected() {
    std::vector<int32_t> out;
    for (int32_t k = 1; k <= Tables.pointCount; ++k) {
        if (Tables.P[k].pointFlags & 1) out.push_back(k);
    }
    return out;
}

TEST_F(ToolMouseTest, ZoneSelectsTheSameWhicheverWayItIsDragged) {
    Tools.CurrentTool = kToolMovePoint;
    const double corners[][4] = {{5, 5, 35, 25}, {35, 25, 5, 5}, {35, 5, 5, 25}};
    for (const auto& c : corners) {
        SCOPED_TRACE(testing::Message() << c[0] << "," << c[1] << " to " << c[2] << "," << c[3]);
        MakeDrawing({{0, 0}, {10, 10}, {30, 20}, {40, 20}, {20, 5}}, {});
        Tools.SelectionZone = {};
        Drag(c[0], c[1], c[2], c[3], kRightButton);
        EXPECT_EQ(Selected(), (std::vector<int32_t>{2, 3, 5}));   // bounds inclusive
        EXPECT_DOUBLE_EQ(Tables.P[3].moveOriginX, 30);
    }
}

TEST_F(ToolMouseTest, FuseZoneWhicheverWayItIsDragged) {
    Tools.CurrentTool = kToolFusePoints;
    for (bool backwards : {false, true}) {
        SCOPED_TRACE(backwards);
        MakeDrawing({{10, 10}, {14, 10}, {50, 50}, {54, 50}}, {});
        if (backwards) {
            Drag(20, 20, 0, 0, kLeftButton);
        } else {
            Drag(0, 0, 20, 20, kLeftButton);
        }
        ASSERT_EQ(Tables.pointCount, 3);
        EXPECT_DOUBLE_EQ(Tables.P[1].x, 12);
        EXPECT_LE(Tools.SelectionZone.corner1X, Tools.SelectionZone.corner2X);
        EXPECT_LE(Tools.SelectionZone.corner1Y, Tools.SelectionZone.corner2Y);
    }
}

TEST_F(ToolMouseTest, GroupDrag) {
    Tools.CurrentTool = kToolMovePoint;
    MakeDrawing({{10, 10}, {20, 10}, {100, 100}}, {{1, 2}});
    Drag(0, 0, 30, 30, kRightButton);              // select 1 and 2
    const int32_t snapshotsAfterSelection = UndoHistory.snapshotCount;
    const double zoneX = Tools.SelectionZone.corner2X;
    Move(15, 15, 0);
    Down(15, 15);                                  // inside the zone: the drag starts
    EXPECT_TRUE(Tools.GroupDragActive);
    Move(25, 20, kLeftButton);
    EXPECT_DOUBLE_EQ(Tables.P[1].x, 20);
    EXPECT_DOUBLE_EQ(Tables.P[2].y, 15);
    EXPECT_DOUBLE_EQ(Tables.P[3].x, 100);
    Up(25, 20);
    EXPECT_FALSE(Tools.GroupDragActive);
    EXPECT_DOUBLE_EQ(Tables.P[2].moveOriginX, 30);
    EXPECT_NEAR(Tools.SelectionZone.corner2X - zoneX, WorldToScreenX(25) - WorldToScreenX(15),
                0.5);   // the zone followed the points

    // A left click outside the zone drops it; the points stay marked.
    Down(200, 200);
    Up(200, 200);
    EXPECT_DOUBLE_EQ(Tools.SelectionZone.corner2X, 0);
    EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 2}));

    EXPECT_EQ(UndoHistory.snapshotCount, snapshotsAfterSelection + 1);
    Undo();   // the drag is one step: back to the selection, before it
    EXPECT_DOUBLE_EQ(Tables.P[1].x, 10);
    EXPECT_DOUBLE_EQ(Tables.P[2].moveOriginX, 20);
    EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 2}));
    Undo();   // back to before the selection
    EXPECT_EQ(Selected(), (std::vector<int32_t>{}));
}

TEST_F(ToolMouseTest, CarryAPoint) {
    Tools.CurrentTool = kToolMovePoint;
    MakeDrawing({{0, 0}, {50, 0}}, {{1, 2}});
    const int32_t snapshots = UndoHistory.snapshotCount;
    Down(49, 9.8);   // 9.85 units away: picked up
    Up(49, 9.8);
    EXPECT_EQ(Tools.CarriedPoint, 2);
    ToolSettings.SnapTargets = PDLG;
    Move(98, 3, 0);   // follows the mouse, snapped
    EXPECT_DOUBLE_EQ(Tables.P[2].x, 100);
    EXPECT_DOUBLE_EQ(Tables.P[2].y, 0);
    EXPECT_EQ(Snap.LastSnapType, 0);   // a carried point leaves the snap type alone
    Down(98, 3);     // put down
    EXPECT_EQ(Tools.CarriedPoint, 0);
    EXPECT_EQ(Tools.HoverPoint, 2);
    EXPECT_EQ(UndoHistory.snapshotCount, snapshots + 1);   // the carry is one step

    Down(110, 0);    // exactly 10 units away: not picked up
    EXPECT_EQ(Tools.CarriedPoint, 0);
}

static std::vector<WorldPosition> Positions() {
    std::vector<WorldPosition> out;
    for (int32_t k = 1; k <= Tables.pointCount; ++k) out.push_back({Tables.P[k].x, Tables.P[k].y});
    return out;
}

static bool operator==(const WorldPosition& a, const WorldPosition& b) {
    return a.x == b.x && a.y == b.y;
}

// Both tables, byte for byte.
static std::vector<uint8_t> DrawingBytes() {
    const size_t lines = size_t(Tables.lineCount) * sizeof(LineRecord);
    const size_t points = size_t(Tables.pointCount) * sizeof(PointRecord);
    std::vector<uint8_t> b(8 + lines + points);
    std::memcpy(&b[0], &Tables.lineCount, 4);
    std::memcpy(&b[4], &Tables.pointCount, 4);
    if (lines > 0) std::memcpy(&b[8], &Tables.L[1], lines);
    if (points > 0) std::memcpy(&b[8 + lines], &Tables.P[1], points);
    return b;
}

// A point is carried (and hovered) when points are removed or renumbered, or the drawing is
// replaced: the tools keep no number of it, and the next move carries nothing.
TEST_F(ToolMouseTest, PointNumbersDoNotOutliveTheirPoints) {
    const std::string file = FreshTestFolder("tools") + "/dessin.Ent";
    MakeDrawing({{200, 200}, {300, 300}, {400, 300}}, {{1, 2}});
    ASSERT_TRUE(SaveDrawing(file));
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"deleted with the delete tool", [&] {
             Tools.CurrentTool = kToolDeletePoints;
             Down(0, 0);
             Up(0, 0);
         }},
        {"fused with the fuse tool", [&] {
             Tools.CurrentTool = kToolFusePoints;
             Drag(-5, -5, 6, 5, kLeftButton);
         }},
        {"fused by the menu command", [] { Win_1_MenuEvent(kItemFuseClosePoints); }},
        {"undone", [] { Undo(); }},
        {"Nouveau", [&] {
             fake.messageAnswers.push_back(MessageAnswer::No);   // the edit not saved
             Win_1_MenuEvent(kItemNouveau);
         }},
        {"Ouvrir", [&] {
             fake.messageAnswers.push_back(MessageAnswer::No);
             fake.dialogAnswers.push_back(file);
             Win_1_MenuEvent(kItemOuvrir);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCurrentFileName("");
        MakeDrawing({{0, 0}, {4, 0}, {50, 0}, {100, 0}}, {{1, 3}, {2, 4}});
        PushSnapshot();   // an earlier edit, for the undo
        Tools.SelectionZone = {};
        Tools.CarriedPoint = Tools.HoverPoint = 0;
        Tools.CurrentTool = kToolMovePoint;
        Move(1, 1, 0);    // hovers point 1
        Down(0, 0);       // picks it up
        Up(0, 0);
        ASSERT_EQ(Tools.CarriedPoint, 1);
        ASSERT_EQ(Tools.HoverPoint, 1);

        c.change();
        Tools.CurrentTool = kToolMovePoint;
        EXPECT_EQ(Tools.CarriedPoint, 0);
        EXPECT_EQ(Tools.HoverPoint, 0);
        const std::vector<WorldPosition> before = Positions();
        Move(30, 30, 0);
        EXPECT_TRUE(Positions() == before) << "a point followed the mouse";
    }
}

// A group drag moves the selected points inside the zone shown, from where they are.
TEST_F(ToolMouseTest, GroupDragMovesTheSelectionFromWhereItIs) {
    // Two selected points fused into one: the fused point moves from its new place.
    MakeDrawing({{10, 10}, {14, 10}, {100, 100}}, {{1, 3}, {2, 3}});
    Tools.CurrentTool = kToolMovePoint;
    Drag(0, 0, 20, 20, kRightButton);
    Tools.CurrentTool = kToolFusePoints;
    Drag(0, 0, 20, 20, kLeftButton);
    ASSERT_EQ(Tables.pointCount, 2);
    ASSERT_DOUBLE_EQ(Tables.P[1].x, 12);
    Tools.CurrentTool = kToolMovePoint;   // the fusion's zone shows as the green zone
    Move(12, 10, 0);
    Down(12, 10);
    Move(22, 20, kLeftButton);
    Up(22, 20);
    EXPECT_DOUBLE_EQ(Tables.P[1].x, 22);
    EXPECT_DOUBLE_EQ(Tables.P[1].y, 20);

    // Points marked by an older selection outside the zone shown stay where they are.
    MakeDrawing({{10, 10}, {14, 10}, {100, 100}}, {{1, 3}, {2, 3}});
    Tools.SelectionZone = {};
    Drag(0, 0, 20, 20, kRightButton);      // marks 1 and 2
    Tools.CurrentTool = kToolFusePoints;
    Drag(90, 90, 110, 110, kLeftButton);   // a zone around point 3 alone: nothing fused
    Tools.CurrentTool = kToolMovePoint;
    const std::vector<WorldPosition> before = Positions();
    const int32_t snapshots = UndoHistory.snapshotCount;
    Move(100, 100, 0);
    Down(100, 100);
    Move(105, 95, kLeftButton);
    Up(105, 95);
    EXPECT_TRUE(Positions() == before) << "a point outside the zone moved";
    EXPECT_EQ(UndoHistory.snapshotCount, snapshots);
}

// The move tool drags with the left button alone.
TEST_F(ToolMouseTest, GroupDragOnlyWithTheLeftButtonAlone) {
    for (int buttons : {kLeftButton | kRightButton, kLeftButton | kMiddleButton}) {
        SCOPED_TRACE(buttons);
        MakeDrawing({{10, 10}, {20, 10}}, {{1, 2}});
        Tools.CurrentTool = kToolMovePoint;
        Tools.SelectionZone = {};
        Drag(0, 0, 30, 30, kRightButton);
        Move(15, 15, 0);
        Down(15, 15);
        ASSERT_TRUE(Tools.GroupDragActive);
        const std::vector<WorldPosition> before = Positions();
        Move(25, 20, buttons);
        EXPECT_TRUE(Positions() == before) << "the points were dragged";
        Up(25, 20);
    }
}

// Each action takes one undo step, which Ctrl+Z takes back whole; an action that changes
// nothing takes none.
TEST_F(ToolMouseTest, OneActionOneUndoStep) {
    struct Case {
        const char* name;
        int32_t tool;
        std::function<void()> before, action;
        int32_t steps;
    };
    auto nothing = [] {};
    const Case cases[] = {
        {"a carry after a line", kToolMovePoint,
         [&] {
             Tools.CurrentTool = kToolCreateLine;
             Down(0, 50);
             Up(0, 50);
             Down(50, 50);
             Up(50, 50);
             Tools.CurrentTool = kToolMovePoint;
         },
         [&] {
             Down(50, 0);
             Up(50, 0);
             Move(60, 10, 0);
             Move(70, 20, 0);
             Down(70, 20);
             Up(70, 20);
         },
         1},
        {"a carry that goes nowhere", kToolMovePoint, nothing,
         [&] {
             Down(50, 0);
             Up(50, 0);
             Move(50, 0, 0);
             Down(50, 0);
             Up(50, 0);
         },
         0},
        {"a group drag", kToolMovePoint, [&] { Drag(-10, -10, 60, 10, kRightButton); },
         [&] {
             Move(20, 0, 0);
             Down(20, 0);
             Move(25, 5, kLeftButton);
             Move(30, 10, kLeftButton);
             Up(30, 10);
         },
         1},
        {"a group drag that goes nowhere", kToolMovePoint,
         [&] { Drag(-10, -10, 60, 10, kRightButton); },
         [&] {
             Move(20, 0, 0);
             Down(20, 0);
             Up(20, 0);
         },
         0},
        {"the same selection again", kToolMovePoint,
         [&] { Drag(-10, -10, 60, 10, kRightButton); },
         [&] {
             Down(100, 100);   // drops the zone; the points stay marked
             Up(100, 100);
             Drag(-10, -10, 60, 10, kRightButton);
         },
         0},
        {"a right click", kToolMovePoint, nothing, [&] {
             Down(30, 30, kRightButton);
             Up(30, 30, kRightButton);
         },
         0},
        {"a point on a line", kToolCreatePoint, nothing, [&] { Down(25, 0); }, 1},
        {"a point tool click off the lines", kToolCreatePoint, nothing, [&] { Down(25, 30); }, 0},
        {"a delete tool click by no point", kToolDeletePoints, nothing, [&] {
             Down(25, 30);
             Up(25, 30);
         },
         0},
        {"a delete drag", kToolDeletePoints, nothing, [&] {
             Down(25, 30);
             Move(50, 1, kLeftButton);
             Move(0, 1, kLeftButton);
             Up(0, 1);
         },
         1},
        {"a fuse zone with nothing to fuse", kToolFusePoints, nothing,
         [&] { Drag(-10, -10, 10, 10, kLeftButton); }, 0},
        {"the fusion command with nothing close", 0, nothing,
         [] { Win_1_MenuEvent(kItemFuseClosePoints); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDrawing({{0, 0}, {50, 0}}, {{1, 2}});
        ToolSettings.PFL = kOn;
        Tools.SelectionZone = {};
        Tools.CarriedPoint = 0;
        Tools.CurrentTool = c.tool;
        c.before();
        const int32_t snapshots = UndoHistory.snapshotCount;
        const std::vector<uint8_t> start = DrawingBytes();
        c.action();
        EXPECT_EQ(UndoHistory.snapshotCount, snapshots + c.steps);
        if (UndoHistory.snapshotCount != snapshots + c.steps) continue;
        if (c.steps == 0) {
            EXPECT_TRUE(DrawingBytes() == start) << "the drawing changed";
            continue;
        }
        EXPECT_FALSE(DrawingBytes() == start) << "the drawing did not change";
        Undo();
        EXPECT_TRUE(DrawingBytes() == start) << "Ctrl+Z did not take the action back whole";
    }

    // With no room for any snapshot, each action that changes the drawing still does, without
    // a step, and says once that it cannot be undone.
    SetUndoBudget(1);
    for (const Case& c : cases) {
        if (c.steps == 0) continue;
        SCOPED_TRACE(std::string(c.name) + ", no room for the step");
        MakeDrawing({{0, 0}, {50, 0}}, {{1, 2}});
        ToolSettings.PFL = kOn;
        Tools.SelectionZone = {};
        Tools.CarriedPoint = 0;
        Tools.CurrentTool = c.tool;
        c.before();
        fake.messages.clear();
        const int32_t snapshots = UndoHistory.snapshotCount;
        const std::vector<uint8_t> start = DrawingBytes();
        c.action();
        EXPECT_EQ(UndoHistory.snapshotCount, snapshots);
        EXPECT_FALSE(DrawingBytes() == start) << "the drawing did not change";
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].text, ModelTexts::kUndoMemoryFull);
    }
}

TEST_F(ToolMouseTest, PickUpDistanceIsInDrawingUnits) {
    Tools.CurrentTool = kToolMovePoint;
    ViewTransform.zoom = 2;
    ASSERT_DOUBLE_EQ(WorldToScreenX(10) - WorldToScreenX(0), 20);   // 10 units, 20 pixels
    MakeDrawing({{0, 0}}, {});
    Down(9.5, 0);   // 19 pixels away at zoom 2
    EXPECT_EQ(Tools.CarriedPoint, 1);
    Down(9.5, 0);
    Down(10.5, 0);
    EXPECT_EQ(Tools.CarriedPoint, 0);
}

// A point number the tool state held may be gone by the time the mouse moves again.
TEST_F(ToolMouseTest, StaleCarriedPointIsDropped) {
    Tools.CurrentTool = kToolMovePoint;
    MakeDrawing({{0, 0}, {50, 0}}, {});
    Tools.CarriedPoint = 5;
    Move(20, 20, 0);
    EXPECT_EQ(Tools.CarriedPoint, 0);
    EXPECT_DOUBLE_EQ(Tables.P[5].x, 0);
    EXPECT_EQ(Tables.pointCount, 2);
}

TEST_F(ToolMouseTest, DeleteDragIsOneUndoStep) {
    Tools.CurrentTool = kToolDeletePoints;
    MakeDrawing({{0, 0}, {10, 0}, {20, 0}, {20, 50}}, {{1, 2}, {2, 3}, {3, 4}});
    const int32_t snapshots = UndoHistory.snapshotCount;
    Down(1, 0);
    Move(11, 1, kLeftButton);
    Move(19, -1, kLeftButton);
    Move(20, 25, 0);   // no button: nothing deleted
    Up(20, 25);
    EXPECT_EQ(Tables.pointCount, 1);
    EXPECT_EQ(Tables.lineCount, 0);
    EXPECT_EQ(UndoHistory.snapshotCount, snapshots + 1);
    Undo();
    EXPECT_EQ(Tables.pointCount, 4);
    EXPECT_EQ(Tables.lineCount, 3);
}

// Ctrl+Z in the middle of a delete drag: what the drag deletes afterwards is a step of its own.
TEST_F(ToolMouseTest, DeletionsAfterAnUndoInsideTheDragCanBeUndone) {
    Tools.CurrentTool = kToolDeletePoints;
    MakeDrawing({{0, 0}, {10, 0}, {20, 0}}, {{1, 2}, {2, 3}});
    Down(0, 0);
    Undo();
    Move(10, 0, kLeftButton);
    Up(10, 0);
    ASSERT_EQ(Tables.pointCount, 2);
    EXPECT_EQ(UndoHistory.snapshotCount, 1);
    Undo();
    EXPECT_EQ(Tables.pointCount, 3);
}

TEST_F(ToolMouseTest, CreatePoint) {
    Tools.CurrentTool = kToolCreatePoint;
    MakeDrawing({{0, 0}}, {});
    Down(2, 2);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, "Forbidden position");
    EXPECT_EQ(fake.messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(Tables.pointCount, 1);

    ToolSettings.DuplicationMode = D_V;
    Down(30, 40);
    ASSERT_EQ(Tables.pointCount, 3);
    EXPECT_DOUBLE_EQ(Tables.P[3].y, -40);

    ToolSettings.SnapTargets = PDLG;
    Move(48, 3, 0);
    EXPECT_DOUBLE_EQ(Tools.CursorPosition.x, 50);
    EXPECT_EQ(Snap.LastSnapType, PDLG);
    EXPECT_EQ(Tools.DuplicatedCount, 2);
}

TEST_F(ToolMouseTest, WrongButtonsAndNoTool) {
    MakeDrawing({{0, 0}, {10, 0}, {5, 8}}, {{1, 2}, {2, 3}});
    for (int32_t tool = 0; tool <= kLastTool + 1; ++tool) {
        SCOPED_TRACE(tool);
        Tools.CurrentTool = tool;
        const int32_t snapshots = UndoHistory.snapshotCount;
        Down(5, 0, kMiddleButton);
        Up(5, 0, kMiddleButton);
        if (tool == 0 || tool == kLastTool + 1) {
            Down(5, 0);
            Move(5, 0, kLeftButton);
            Up(5, 0);
        }
        EXPECT_EQ(Tables.pointCount, 3);
        EXPECT_EQ(Tables.lineCount, 2);
        EXPECT_EQ(UndoHistory.snapshotCount, snapshots);
        EXPECT_EQ(Tools.FirstPointCount, 0);
        EXPECT_TRUE(fake.messages.empty());
    }
}

TEST_F(ToolMouseTest, DuplicationCentre) {
    Tools.CurrentTool = kToolDuplicationCentre;
    Down(7, 8);
    EXPECT_DOUBLE_EQ(Tools.DuplicationCentre.x, 7);
    Move(9, 10, kLeftButton);
    EXPECT_DOUBLE_EQ(Tools.DuplicationCentre.y, 10);
    Move(20, 20, 0);
    EXPECT_DOUBLE_EQ(Tools.DuplicationCentre.x, 9);
    EXPECT_DOUBLE_EQ(Tools.CursorPosition.x, 20);
    // It snaps as the point tool does: near a grid point, exactly on it.
    ToolSettings.SnapTargets = PDLG;
    Down(100.4, -99.5);
    EXPECT_EQ(Tools.DuplicationCentre.x, 100);
    EXPECT_EQ(Tools.DuplicationCentre.y, -100);
    Move(148, 51, kLeftButton);
    EXPECT_EQ(Tools.DuplicationCentre.x, 150);
    EXPECT_EQ(Tools.DuplicationCentre.y, 50);
}

// Escape, or a right click with the line tool or while carrying, cancels what is under way:
// the half-drawn line goes, a carried point goes back where it was picked up, and no undo step
// is left.
TEST_F(ToolMouseTest, CancelDropsTheLineAndPutsTheCarriedPointBack) {
    const struct {
        const char* what;
        int32_t tool;
        bool byEscape;
    } cases[] = {
        {"line, Escape", kToolCreateLine, true},
        {"line, right click", kToolCreateLine, false},
        {"carried point, Escape", kToolMovePoint, true},
        {"carried point, right click", kToolMovePoint, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetUndoHistory();
        MakeDrawing({{0, 0}, {40, 0}}, {{1, 2}});
        PushSnapshot();   // an earlier step, which the cancel must leave alone
        const int32_t steps = UndoHistory.snapshotCount;
        Tools.CurrentTool = c.tool;
        if (c.tool == kToolCreateLine) {
            Down(0, 30);
            Up(0, 30);
            Move(40, 30, 0);
            ASSERT_GT(Tools.FirstPointCount, 0);
        } else {
            Move(40, 0, 0);
            Down(40, 0);
            Up(40, 0);
            Move(70, 20, 0);
            Move(80, 25, 0);
            ASSERT_EQ(Tables.P[2].x, 80);
        }
        if (c.byEscape) {
            Win_1_KeyDown(kKeyEscape, 0);
        } else {
            Down(60, 60, kRightButton);
            Up(60, 60, kRightButton);
        }
        EXPECT_EQ(Tools.FirstPointCount, 0);
        EXPECT_EQ(Tools.CarriedPoint, 0);
        EXPECT_EQ(Tables.P[2].x, 40);
        EXPECT_EQ(Tables.P[2].y, 0);
        EXPECT_EQ(Tables.lineCount, 1);
        EXPECT_EQ(UndoHistory.snapshotCount, steps);
        EXPECT_EQ(Tools.SelectionZone.corner1X, Tools.SelectionZone.corner2X) << "a zone was started";
        // The next click starts afresh: a line needs two clicks again, a point is picked up.
        Move(90, 90, 0);
        EXPECT_EQ(Tables.P[2].x, 40);
    }
}

// The routing table drops them as a move reaches the main window, whatever the tool.
TEST_F(ToolMouseTest, MovesResetTheHoverLooksOfTheSideWindows) {
    Toolbox.PointerOverToolbox = true;
    PlatformEvent e;
    e.kind = EventKind::MouseMove;
    e.window = kMainWindow;
    fake.Deliver(e);
    EXPECT_FALSE(Toolbox.PointerOverToolbox);
}

TEST_F(ToolMouseTest, UndoForgetsTheGesture) {
    Tools.FirstPointCount = 3;
    Tools.GroupDragActive = true;
    Tools.SelectionZone = {1, 2, 3, 4};
    Tools.CarriedPoint = 2;
    Tools.HoverPoint = 3;
    Tools.GroupDragPoints = {1, 2};
    ResetTransientToolState();
    EXPECT_EQ(Tools.FirstPointCount, 0);
    EXPECT_FALSE(Tools.GroupDragActive);
    EXPECT_DOUBLE_EQ(Tools.SelectionZone.corner2Y, 0);
    EXPECT_EQ(Tools.CarriedPoint, 0);
    EXPECT_EQ(Tools.HoverPoint, 0);
    EXPECT_TRUE(Tools.GroupDragPoints.empty());
}

// --- Overlays -------------------------------------------------------------------------------

class ToolOverlayTest : public ToolMouseTest {
protected:
    // The canvas pixel at (x, y) as a platform colour; the canvas is stored bottom-up.
    static Colour CanvasPixel(int x, int y) {
        const size_t row = size_t(CanvasBitmap.height - 1 - y);
        const uint8_t* p = &CanvasBitmap.pixels[(row * CanvasBitmap.width + x) * 4];
        return Rgb(p[2], p[1], p[0]);
    }
    void Draw() {
        FillCanvas(0);
        DrawToolOverlay();
    }
    int SX(double x) { return int(std::lround(WorldToScreenX(x))); }
    int SY(double y) { return int(std::lround(WorldToScreenY(y))); }
};

TEST_F(ToolOverlayTest, PointToolCursor) {
    Tools.CurrentTool = kToolCreatePoint;
    MakeDrawing({{0, 0}}, {});
    Tools.CursorPosition = {2, 0};   // too close: two red circles
    Tools.DuplicatedCount = 1;
    Draw();
    EXPECT_EQ(CanvasPixel(SX(2) + 4, SY(0)), Rgb(255, 0, 0));
    EXPECT_EQ(CanvasPixel(SX(2) + 5, SY(0)), Rgb(255, 0, 0));
    EXPECT_EQ(CanvasPixel(SX(2), SY(0)), Rgb(0, 0, 0));

    Tools.CursorPosition = {100, 100};
    Snap.LastSnapType = PDLG;
    ToolSettings.DuplicationMode = D_H;
    ComputeDuplicatedPositions(100, 100);
    Draw();
    EXPECT_EQ(CanvasPixel(SX(100) + 4, SY(100)), Rgb(255, 255, 100));
    EXPECT_EQ(CanvasPixel(SX(100), SY(100)), Rgb(255, 200, 0));
    EXPECT_EQ(CanvasPixel(SX(-100) + 4, SY(100)), Rgb(100, 100, 100));
}

TEST_F(ToolOverlayTest, ZonesAndEraser) {
    Tools.CurrentTool = kToolMovePoint;
    Tools.SelectionZone = {100, 100, 50, 60};
    fake.mouseButtons = kRightButton;   // being dragged: blue
    Draw();
    const Colour blueFill = CanvasPixel(75, 80);
    EXPECT_GT(ColourBlue(blueFill), 0);
    EXPECT_EQ(ColourRed(blueFill), 0);
    fake.mouseButtons = 0;              // left on the screen: green
    Draw();
    const Colour greenFill = CanvasPixel(75, 80);
    EXPECT_GT(ColourGreen(greenFill), 0);
    EXPECT_EQ(ColourRed(greenFill), 0);
    Tools.GroupDragActive = true;       // hidden while its points are dragged
    Draw();
    EXPECT_EQ(CanvasPixel(75, 80), Rgb(0, 0, 0));

    Tools.CurrentTool = kToolDeletePoints;
    fake.mouse[1] = {300, 200};
    Draw();
    const Colour half = CanvasPixel(300, 200);   // halfway to red, however halves round
    EXPECT_NEAR(ColourRed(half), 127.5, 0.5);
    EXPECT_EQ(half & 0xFFFF00u, 0u);
    EXPECT_EQ(CanvasPixel(310, 200), Rgb(0, 0, 0));
}
