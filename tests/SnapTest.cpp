/*
 * Checks how a cursor position is pulled onto grid points, grid lines, drawing points and lines,
 * and how the result is worded and coloured. SnapCursor takes only the position; the enabled
 * targets, the reach PC, the grid shape and the tool come from ToolSettings and Tools, and the
 * drawing from Tables, so the tests fill those first. The case tables set the values they vary
 * before each call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
    // With wantType 0 these repeat x and y: a free cursor keeps its position.
    double wantX, wantY;
    int32_t wantType;
    double pc = 20;
};

// Grid 50 and PC 20 unless a case says otherwise; a drawing with one point (200, 200) and one line
// from (300, 100) to (300, 300); the line tool's first point at (400, 400).
TEST_F(SnapTest, TargetsInOrder) {
    // The reach is inclusive: (70, 0) is exactly 20 from (50, 0) and snaps. Grid indexes round
    // halves upward: 125 / 50 = 2.5 gives 3, so 150, while -2.5 gives -2, so -100; both need PC
    // 25. Since (200, 200) and (400, 400) are also grid points, only the type tells which target
    // won there.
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
    // First points count from 1, as the drawing's points do: entry 1 is the only one in use.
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
    // The point tool ignores drawing points, so this needs the line tool.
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
    // The wording for PD1 depends on the enabled targets, so this comes after the plural was
    // checked above.
    ToolSettings.SnapTargets = 0;
    EXPECT_EQ(SnapTypeText(PD1), "le premier point");
}

TEST_F(SnapTest, StatusText) {
    Tools.CursorPosition = {12.5, -3};
    // BuildStatusText reads the stored snap type and position, so no snap is run. Type 0 has a
    // sentence of its own rather than the word "rien".
    Snap.LastSnapType = 0;
    EXPECT_EQ(BuildStatusText(), "\r\nCurseur libre\r\nx,y = 12.500,-3.000");
    Snap.LastSnapType = PDLG;
    EXPECT_EQ(BuildStatusText(), "\r\nCalage sur un point de la grille\r\nx,y = 12.500,-3.000");
}

// The triangular grid (side 50: rows h = 25√3 apart, odd rows shifted by 25) and the hexagonal
// one (the hexagon of side 50 centred on the origin, its top side at y = h); PC 20 unless said.
TEST_F(SnapTest, TriangularAndHexagonalGrids) {
    const double h = 25 * std::sqrt(3.0);
    // The length of (10, 30) along the direction (1/2, √3/2): 10/2 + 30·√3/2, about 30.98, which
    // puts the foot near (15.49, 26.83).
    const double t60 = 5 + 15 * std::sqrt(3.0);   // (10, 30) along the 60° line through 0
    const double tSide = 5 + 5 * std::sqrt(3.0);  // (40, 10) along the side from (50, 0) up
    struct Case {
        const char* name;
        int32_t shape, targets;
        double x, y, wantX, wantY;
        int32_t wantType;
        double pc = 20;
    };
    // The centre of a triangle lies h / 3, about 14.4, from all three sides, so it needs PC 10 to
    // stay free; the default 20 would reach. At 1e300 no integer could hold the grid index, and
    // the position must come back as it was.
    const Case cases[] = {
        {"triangle: the point of the shifted row", 1, PDLG, 30, 40, 25, h, PDLG},
        {"triangle: the origin", 1, PDLG, 5, -3, 0, 0, PDLG},
        {"triangle: every point out of reach", 1, PDLG, 25, 20, 25, 20, 0},
        {"triangle: a point above its row", 1, PDLG, 25, 30, 25, h, PDLG},
        {"triangle: the 60° line is nearest", 1, LDLG, 10, 30, t60 / 2, t60 * std::sqrt(3.0) / 2, LDLG},
        {"triangle: a horizontal line", 1, LDLG, 60, 40, 60, h, LDLG},
        {"triangle: the centre of a triangle, out of reach", 1, LDLG, 25, h / 3, 25, h / 3, 0, 10},
        {"triangle: grid point first", 1, PDLG | LDLG, 30, 40, 25, h, PDLG},
        {"hexagon: its centre is no point", 2, PDLG, 3, 2, 3, 2, 0},
        {"hexagon: a corner", 2, PDLG, 45, 5, 50, 0, PDLG},
        {"hexagon: the top side", 2, LDLG, 0, 40, 0, h, LDLG},
        {"hexagon: a slanted side", 2, LDLG, 40, 10, 50 - tSide / 2, tSide * std::sqrt(3.0) / 2, LDLG},
        {"hexagon: the centre is far from every side", 2, LDLG, 0, 0, 0, 0, 0},
        {"far away: no grid", 1, PDLG, 1e300, 0, 1e300, 0, 0},
        {"far away: no grid", 2, PDLG | LDLG, 0, -1e300, 0, -1e300, 0},
        {"square: as before", 0, PDLG, 60, 10, 50, 0, PDLG},
    };
    Tools.CurrentTool = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 0 is the square grid, 1 the triangular and 2 the hexagonal; the last case returns to 0.
        ToolSettings.FDLG = c.shape;
        ToolSettings.SnapTargets = c.targets;
        ToolSettings.PC = c.pc;
        const SnapResult s = SnapCursor(c.x, c.y);
        // The square roots round, so the match is within 1e-9, relative to the wanted value once
        // that exceeds 1.
        EXPECT_NEAR(s.x, c.wantX, 1e-9 * std::max(1.0, std::fabs(c.wantX)));
        EXPECT_NEAR(s.y, c.wantY, 1e-9 * std::max(1.0, std::fabs(c.wantY)));
        EXPECT_EQ(s.type, c.wantType);
    }
}
