// RenderTestSupport.h: a fixture for the render tests whose clock moves.
//
// A render hands control to the event loop only when about 15 ms have passed since it last
// did. The fake platform's clock stands still unless told, so a render on it processes no
// events at all; here every reading of the clock advances it by `fake.tick` (16 ms: events at
// every step).
#pragma once

#include <gtest/gtest.h>

#include "support/EditorFixture.h"
#include "support/FakePlatform.h"

// EditorTest (every shared variable at its start value, the five windows, Win_1 visible) with
// a clock that moves.
class RenderFixture : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        fake.tick = 0.016;
    }
};
