#include <gtest/gtest.h>

#include "model/Tables.h"
#include "state/Settings.h"
#include "support/EditorFixture.h"
#include "tools/Tools.h"
#include "tools/Snapping.h"

class SnapTest : public EditorTest {};

struct SnapCase {
    const char* name;
    int32_t targets;
    int32_t tool;
    double x, y;
    double wantX, wantY;
    int32_t wantType;
    double pc = 20;
};

// Grid 50 and PC 20 unless a case says otherwise; a drawing with one point (200, 200) and one line
// from (300, 100) to (300, 300); the line tool's first point at (400, 400).
TEST_F(SnapTest, TargetsInOrder) {
    const SnapCase cases[] = {
        {"grid point within reach", PDLG, 1, 60, 10, 50, 0, PDLG},
        {"grid point exactly PC away", PDLG, 1, 70, 0, 50, 0, PDLG},
        {"grid point out of reach", PDLG, 1, 75, 25, 75, 25, 0},
        {"grid line tie goes horizontal", LDLG, 1, 70, 30, 70, 50, LDLG},
        {"grid point fails, grid line", PDLG | LDLG, 1, 70, 30, 70, 50, LDLG},
        {"vertical grid line nearer", LDLG, 1, 55, 20, 50, 20, LDLG},
        {"grid index at an exact half", PDLG, 1, 125, 0, 150, 0, PDLG, 25},
        {"negative half goes upward", PDLG, 1, -125, 0, -100, 0, PDLG, 25},
        {"graph line beats grid point", LDG | PDLG, 1, 310, 152, 300, 152, LDG},
        {"graph line foot clamps to an end", LDG, 1, 310, 90, 300, 100, LDG},
        {"graph point ignored by point tool", PDJ | PDLG, 1, 205, 205, 200, 200, PDLG},
        {"graph point for line tool", PDJ | PDLG, 7, 212, 212, 200, 200, PDJ},
        {"first point for line tool", PD1 | PDLG, 7, 410, 409, 400, 400, PD1},
        {"first point ignored by point tool", PD1, 1, 410, 409, 410, 409, 0},
        {"nothing enabled", 0, 7, 201, 201, 201, 201, 0},
    };
    MakeDrawing({{200, 200}, {300, 100}, {300, 300}}, {{2, 3}});
    Tools.FirstPoints[1] = {400, 400};
    Tools.FirstPointCount = 1;
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(c.name);
        ToolSettings.SnapTargets = c.targets;
        ToolSettings.PC = c.pc;
        Tools.CurrentTool = c.tool;
        const SnapResult s = SnapCursor(c.x, c.y);
        EXPECT_DOUBLE_EQ(s.x, c.wantX);
        EXPECT_DOUBLE_EQ(s.y, c.wantY);
        EXPECT_EQ(s.type, c.wantType);
    }
}

TEST_F(SnapTest, TiesGoToTheLowestNumber) {
    // Two points at the same distance: the first one wins; two lines alike: the first line.
    MakeDrawing({{0, 10}, {0, -10}, {-10, 0}, {10, -30}, {10, 30}}, {{3, 2}, {4, 5}});
    ToolSettings.SnapTargets = PDJ;
    Tools.CurrentTool = kToolCreateLine;
    SnapResult s = SnapCursor(0, 0);
    EXPECT_EQ(s.type, PDJ);
    EXPECT_DOUBLE_EQ(s.y, 10);

    MakeDrawing({{-10, -10}, {-10, 10}, {10, -10}, {10, 10}}, {{1, 2}, {3, 4}});
    ToolSettings.SnapTargets = LDG;
    s = SnapCursor(0, 0);
    EXPECT_EQ(s.type, LDG);
    EXPECT_DOUBLE_EQ(s.x, -10);
}

TEST_F(SnapTest, TextsAndColours) {
    EXPECT_EQ(SnapTypeText(0), "rien");
    EXPECT_EQ(SnapTypeText(LDG), "une ligne du graphe");
    EXPECT_EQ(SnapTypeText(PD1), "un des premiers points");
    EXPECT_EQ(SnapTypeText(3), "je ne sais quoi...");
    EXPECT_EQ(SnapTypeColour(PDLG), Rgb(255, 255, 100));
    EXPECT_EQ(SnapTypeColour(PD1), Rgb(255, 0, 200));
    EXPECT_EQ(SnapTypeColour(32), Rgb(255, 255, 255));
    ToolSettings.SnapTargets = 0;
    EXPECT_EQ(SnapTypeText(PD1), "le premier point");
}

TEST_F(SnapTest, StatusText) {
    Tools.CursorPosition = {12.5, -3};
    Snap.LastSnapType = 0;
    EXPECT_EQ(BuildStatusText(), "\r\nCurseur libre\r\nx,y = 12.500,-3.000");
    Snap.LastSnapType = PDLG;
    EXPECT_EQ(BuildStatusText(), "\r\nCalage sur un point de la grille\r\nx,y = 12.500,-3.000");
}
