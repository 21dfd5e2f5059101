// EditorFixture.h: a fixture with every shared variable at its start value and a fake
// platform holding the five windows (Win_1 800 × 600, visible), without the bitmaps.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "model/Tables.h"
#include "support/FakePlatform.h"

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    FakePlatform fake;
};

// Replaces the drawing: points at the given positions, lines between point numbers.
void MakeDrawing(std::initializer_list<std::pair<double, double>> points,
                 std::initializer_list<std::pair<int, int>> lines);
