/*
 * Pins down the number helpers: rounding to a 32-bit integer, turning numbers into text, and
 * reading a number back from the start of a text. The cases are plain input and output pairs that
 * share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/Numbers.h"

TEST(NumbersTest, NearestSendsHalvesToEvenAndNeverOverflows) {
    const struct {
        double v;
        int32_t expected;
    } cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},          {-0.5, 0},         {-1.5, -2},
        {2.4999, 2}, {NAN, 0},  {1e300, INT32_MAX}, {-1e300, INT32_MIN}, {INFINITY, INT32_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(Nearest(c.v), c.expected) << c.v;
}

TEST(NumbersTest, TextForms) {
    EXPECT_EQ(NumberText(25.0), " 25");
    EXPECT_EQ(NumberText(-3.0), "-3");
    // The minus sign takes the place of the leading space.
    EXPECT_EQ(NumberText(2.5), " 2.5");
    EXPECT_EQ(NumberText(-0.0), " 0");
    EXPECT_EQ(NumberText(int64_t(0)), " 0");
    EXPECT_EQ(FixedText(1.5, 2), "1.50");
    EXPECT_EQ(FixedText(-2.0, 3), "-2.000");
    EXPECT_EQ(RoundedText(100.0 / 3, 2), "33.33");
    EXPECT_EQ(RoundedText(25.0, 2), "25");
    EXPECT_EQ(RoundedText(12.5, 2), "12.5");
    EXPECT_EQ(Trim("  a b  "), "a b");
}

TEST(NumbersTest, LeadingNumberReadsOnlyPlainDecimals) {
    bool found = false;
    EXPECT_EQ(LeadingNumber("12abc", &found), 12.0);
    EXPECT_TRUE(found);
    EXPECT_EQ(LeadingNumber("  -3.5e1x"), -35.0);
    EXPECT_EQ(LeadingNumber("abc", &found), 0.0);
    EXPECT_FALSE(found);
    EXPECT_EQ(LeadingNumber("inf", &found), 0.0);
    EXPECT_FALSE(found);
}
