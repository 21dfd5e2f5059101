#include <gtest/gtest.h>

#include "support/EditorFixture.h"

class TablesTest : public EditorTest {};

TEST_F(TablesTest, StartEmpty) {
    EXPECT_EQ(Tables.pointCount, 0);
    EXPECT_EQ(Tables.lineCount, 0);
}
