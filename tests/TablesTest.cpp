#include <gtest/gtest.h>

#include <vector>

#include "support/EditorFixture.h"

class TablesTest : public EditorTest {};

namespace {

std::vector<std::pair<int, int>> Lines() {
    std::vector<std::pair<int, int>> out;
    for (int i = 1; i <= Tables.lineCount; ++i)
        out.emplace_back(Tables.L[i].startPoint, Tables.L[i].endPoint);
    return out;
}

bool SlotIsZero(const void* record, size_t n) {
    const auto* b = static_cast<const uint8_t*>(record);
    for (size_t i = 0; i < n; ++i)
        if (b[i]) return false;
    return true;
}

}  // namespace

TEST_F(TablesTest, RemoveMovesTheLastRecordInAndClearsItsSlot) {
    MakeDrawing({{0, 0}, {1, 1}, {2, 2}}, {{1, 2}, {2, 3}, {3, 1}});
    Tables.L[3].tangent1 = 7.5;   // a renderer field travels with the record
    RemoveLineRecord(1);
    EXPECT_EQ(Tables.lineCount, 2);
    EXPECT_EQ(Lines(), (std::vector<std::pair<int, int>>{{3, 1}, {2, 3}}));
    EXPECT_EQ(double(Tables.L[1].tangent1), 7.5);   // a copy: the field is not aligned
    EXPECT_TRUE(SlotIsZero(&Tables.L[3], sizeof(LineRecord)));

    RemovePointRecord(3);   // the last one: simply cleared
    EXPECT_EQ(Tables.pointCount, 2);
    EXPECT_TRUE(SlotIsZero(&Tables.P[3], sizeof(PointRecord)));
    RemovePointRecord(1);
    EXPECT_EQ(Tables.pointCount, 1);
    EXPECT_EQ(Tables.P[1].x, 1.0);
    EXPECT_TRUE(SlotIsZero(&Tables.P[2], sizeof(PointRecord)));
}

TEST_F(TablesTest, EndOrderByYThenXWithExactComparisons) {
    struct Case {
        double sx, sy, ex, ey;
        bool swapped;
    } cases[] = {
        {0, 10, 0, 0, true},      // start below end
        {0, 0, 0, 10, false},
        {5, 3, 1, 3, true},       // same y: the smaller x starts
        {1, 3, 5, 3, false},
        {2, 2, 2, 2, false},      // same position keeps its order
        {0, 1e-300, 9, 0, true},  // no tolerance
    };
    for (const Case& c : cases) {
        MakeDrawing({{c.sx, c.sy}, {c.ex, c.ey}}, {{1, 2}});
        OrderLineEnds(1);
        EXPECT_EQ(Tables.L[1].startPoint, c.swapped ? 2 : 1) << c.sx << "," << c.sy;
    }
}

TEST_F(TablesTest, OrderByXLooksAtXAlone) {
    MakeDrawing({{5, 0}, {1, 9}, {3, 9}, {3, 0}}, {{1, 2}, {3, 4}, {2, 3}});
    OrderLineEndsByX();
    // 1→2 runs leftwards: exchanged; 3→4 has equal x: kept although it starts below.
    EXPECT_EQ(Lines(), (std::vector<std::pair<int, int>>{{2, 1}, {3, 4}, {2, 3}}));
}

TEST_F(TablesTest, NormaliseKeepsOneOfEveryPointPair) {
    // Copies of 1-2 in both orders, the last line being one of them; the lower number stays.
    MakeDrawing({{0, 0}, {10, 0}, {0, 10}},
                {{2, 1}, {1, 3}, {1, 2}, {3, 1}, {2, 1}, {1, 2}});
    NormaliseLines();
    EXPECT_EQ(Lines(), (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}}));
    for (int i = Tables.lineCount + 1; i <= 6; ++i)
        EXPECT_TRUE(SlotIsZero(&Tables.L[i], sizeof(LineRecord)));

    // Same positions but other point numbers are not duplicates; the last line is ordered too.
    MakeDrawing({{0, 0}, {10, 0}, {0, 0}, {10, 0}}, {{1, 2}, {4, 3}});
    NormaliseLines();
    EXPECT_EQ(Lines(), (std::vector<std::pair<int, int>>{{1, 2}, {3, 4}}));
}

TEST_F(TablesTest, RemoveSelfLinesAlsoWhenTheMovedLineIsOne) {
    MakeDrawing({{0, 0}, {1, 0}, {2, 0}}, {{1, 2}, {2, 2}, {2, 3}, {3, 3}});
    RemoveSelfLines();
    EXPECT_EQ(Lines(), (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}}));

    MakeDrawing({{0, 0}}, {{1, 1}, {1, 1}, {1, 1}});
    RemoveSelfLines();
    EXPECT_EQ(Tables.lineCount, 0);
}

TEST_F(TablesTest, EmptyTablesStayEmpty) {
    NormaliseLines();
    RemoveSelfLines();
    OrderLineEndsByX();
    EXPECT_EQ(Tables.lineCount, 0);
    EXPECT_EQ(Tables.pointCount, 0);
}

TEST_F(TablesTest, AppendStopsAtCapacity) {
    Tables.pointCount = kTableCapacity - 1;
    EXPECT_EQ(AppendPoint(1, 2), kTableCapacity);
    EXPECT_EQ(AppendPoint(3, 4), 0);
    EXPECT_EQ(Tables.pointCount, kTableCapacity);
    Tables.lineCount = kTableCapacity;
    EXPECT_EQ(AppendLine(1, 2), 0);
    EXPECT_EQ(Tables.lineCount, kTableCapacity);
}
