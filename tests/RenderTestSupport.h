// RenderTestSupport.h: a fixture for the render tests whose clock moves.
//
// A render hands control to the event loop only when about 15 ms have passed since it last
// did. The fake platform's clock stands still, so a render on it processes no events at all;
// here every reading of the clock advances it by `tick` (16 ms: events at every step).
#pragma once

#include <gtest/gtest.h>

#include "shell/Startup.h"
#include "support/EditorFixture.h"
#include "support/FakePlatform.h"

class TickingPlatform : public FakePlatform {
public:
    double tick = 0.016;   // seconds added at every reading
    double MonotonicSeconds() override { return monotonicSeconds += tick; }
};

// As EditorTest (every shared variable at its start value, the five windows, Win_1 visible),
// on the ticking platform.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetPlatform(&fake);
        ResetSharedState();
        fake.CreateWindow(1, 0, "Tressalor", Rgb(0, 0, 0));
        fake.CreateWindow(4, 1, "Infos", Rgb(210, 210, 210));
        fake.CreateWindow(2, 1, "Outils", Rgb(210, 210, 210));
        fake.CreateWindow(3, 1, "Parametres d'outils", Rgb(210, 210, 210));
        fake.CreateWindow(5, 1, "Fenêtre de rendu", Rgb(0, 0, 0));
        fake.SetVisible(1, true);
    }
    void TearDown() override { SetPlatform(nullptr); }

    TickingPlatform fake;
};
