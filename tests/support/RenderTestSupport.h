// RenderTestSupport.h: a fixture for the render tests.
//
// A render runs as a job on a worker thread; the fixture starts one and, as the event loop
// would, ticks the render window's timer until it is done (RenderToEnd), so that a test reads
// the finished picture, its pieces and the tables as the user finds them; or it holds the job
// at a chosen check (StartHeld) for the test to act meanwhile.
#pragma once

#include <gtest/gtest.h>

#include "render/Render.h"
#include "support/EditorFixture.h"
#include "support/FakePlatform.h"

// EditorTest (every shared variable at its start value, the five windows, Win_1 visible) with
// the render job's helpers; no job outlives the test.
class RenderFixture : public EditorTest {
protected:
    void TearDown() override {
        ResetRenderState();
        EditorTest::TearDown();
    }

    // StartRender, and the job followed to its end.
    void RenderToEnd(RenderLook look = RenderLook::Simple) {
        StartRender(look);
        FinishJob();
    }
    // The job running now followed to its end.
    void FinishJob() { ASSERT_TRUE(fake.FinishRenderJob()); }
    // StartRender with the job held at its check `at` (1: the first; one a line of the link and
    // curve phases, then one before each piece and after each painted step): true once the
    // worker waits there, for the test to act on the interface thread meanwhile.
    bool StartHeld(uint64_t at, RenderLook look = RenderLook::Simple) {
        Render.holdJobsAtCheck = at;
        StartRender(look);
        Render.holdJobsAtCheck = 0;
        return Render.job && Render.job->WaitHeld(30);
    }
};
