// The relief built by a job on a worker thread (ReliefJob.h) and "Rendu > Relief..." through the
// fake platform (ReliefCommand.h): the job gives the model BuildRelief gives, stops at once
// when told (by its window, a new request, a drawing replaced, the reset), and the window's
// fields, status and "Enregistrer le modèle..." do what they say. Also built with
// ThreadSanitizer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Tables.h"
#include "render/Geometry.h"
#include "render/Knotwork.h"
#include "render/Relief.h"
#include "render/ReliefJob.h"
#include "render/RibbonRender.h"
#include "shell/EditorState.h"
#include "shell/ReliefCommand.h"
#include "support/EditorFixture.h"
#include "support/GeneratedDrawings.h"

namespace {

class ReliefJobTest : public EditorTest {
protected:
    // Ticks the window until the job has gone (at most `seconds`).
    void TickUntilDone(double seconds = 30) {
        for (int i = 0; i < int(seconds * 500) && ReliefCommandData.job; ++i) {
            if (ReliefCommandData.job->WaitDone(0.002)) fake.reliefHooks.tick();
        }
        ASSERT_EQ(ReliefCommandData.job, nullptr);
    }
};

TEST_F(ReliefJobTest, TheJobBuildsWhatTheFunctionBuilds) {
    MakeLattice(6, 5, 20);
    ReliefParameters p;
    p.baseMm = 2;
    ReliefJob job(CopyDrawing(LiveTables()), p);
    ASSERT_TRUE(job.WaitDone(30));
    ASSERT_EQ(job.Outcome(), ReliefJobOutcome::Built);
    EXPECT_EQ(job.Percent(), 100);
    const KnotGeometry geometry = BuildKnotGeometry(CopyDrawing(LiveTables()));
    ReliefModel direct;
    ASSERT_EQ(BuildRelief({geometry.segments.data(), geometry.segmentCount, geometry.drawing.lineCount}, p, direct),
              ReliefOutcome::Built);
    const ReliefModel& built = job.Model();
    ASSERT_EQ(built.model.solids.size(), direct.model.solids.size());
    for (size_t i = 0; i < direct.model.solids.size(); ++i) {
        EXPECT_EQ(built.model.solids[i].positions, direct.model.solids[i].positions);
        EXPECT_EQ(built.model.solids[i].triangles, direct.model.solids[i].triangles);
    }
}

TEST_F(ReliefJobTest, StopsWhenToldAndSaysSo) {
    MakeLatticeOfLines(40000, 10);
    ReliefJob job(CopyDrawing(LiveTables()), {});
    job.Stop();
    EXPECT_TRUE(job.Done());
    // Stopped on the way, or (on a very fast machine) already through.
    EXPECT_TRUE(job.Outcome() == ReliefJobOutcome::Stopped || job.Outcome() == ReliefJobOutcome::Built);
    MakeDrawing({{0, 0}, {0, 0}}, {{1, 2}});
    ReliefJob empty(CopyDrawing(LiveTables()), {});
    ASSERT_TRUE(empty.WaitDone(10));
    EXPECT_EQ(empty.Outcome(), ReliefJobOutcome::NothingToBuild);
}

TEST_F(ReliefJobTest, TheWindowShowsTheModelAndRebuildsItWhenAParameterChanges) {
    MakeLattice(4, 4, 20);
    RibbonStyle roundTips;
    roundTips.tips = TipShape::Round;
    SaveRibbonStyle(roundTips);
    ReliefCommand();
    ASSERT_TRUE(fake.reliefOpen);
    ASSERT_EQ(fake.reliefFields.size(), 7u);
    EXPECT_EQ(fake.reliefFields[6].number, 1);   // "Pointes" as the ribbon's: "arrondies"
    EXPECT_EQ(ReliefCommandData.parameters.tips, TipShape::Round);
    ASSERT_NE(ReliefCommandData.job, nullptr);
    TickUntilDone();
    EXPECT_EQ(fake.reliefModelsShown, 1);
    ASSERT_NE(ReliefCommandData.model, nullptr);
    const size_t cords = size_t(ReliefCommandData.model->cords);
    EXPECT_EQ(fake.reliefShownSolids, cords);
    EXPECT_NE(fake.reliefStatus.find(std::to_string(fake.reliefShownTriangles)), std::string::npos);

    std::vector<FormField> fields = fake.reliefFields;
    fields[5].number = 1.5;   // a base plate
    fake.reliefHooks.changed(fields);
    EXPECT_EQ(fake.reliefShownSolids, 0u);   // the old model goes while the new one is built
    TickUntilDone();
    EXPECT_EQ(fake.reliefShownSolids, cords + 1);
    EXPECT_EQ(ReliefCommandData.parameters.baseMm, 1.5);

    fields[3].number = 0.5;   // a step lower than thickness and clearance: refused, said
    fake.reliefHooks.changed(fields);
    EXPECT_EQ(ReliefCommandData.job, nullptr);
    EXPECT_EQ(fake.reliefStatus, CheckReliefParameters([] {
                  ReliefParameters p;
                  p.heightMm = 0.5;
                  return p;
              }()));
    EXPECT_EQ(ReliefCommandData.parameters.heightMm, 0);   // the last accepted stay

    // Until tips are chosen in the window, a new ribbon style's tips come to the open window.
    roundTips.tips = TipShape::Pointed;
    SaveRibbonStyle(roundTips);
    ReliefFollowsRibbonStyle();
    EXPECT_EQ(fake.reliefFields[6].number, 0);
    EXPECT_EQ(ReliefCommandData.parameters.tips, TipShape::Pointed);
    ASSERT_NE(ReliefCommandData.job, nullptr);
    TickUntilDone();
    roundTips.tips = TipShape::Round;
    SaveRibbonStyle(roundTips);
    ReliefFollowsRibbonStyle();
    EXPECT_EQ(ReliefCommandData.parameters.tips, TipShape::Round);
    TickUntilDone();
    fields = fake.reliefFields;
    EXPECT_EQ(fields[6].number, 1);
    fields[5].number = 1.5;

    // Tips chosen in the window stay chosen when it opens again, whatever the ribbon's.
    fields[3].number = 0;
    fields[6].number = 0;
    fake.reliefHooks.changed(fields);
    EXPECT_EQ(ReliefCommandData.parameters.tips, TipShape::Pointed);
    TickUntilDone();
    ReliefCommand();
    EXPECT_EQ(fake.reliefFields[6].number, 0);
    TickUntilDone();
}

TEST_F(ReliefJobTest, TheJobStopsWithItsWindowTheDrawingAndTheReset) {
    MakeLatticeOfLines(20000, 10);
    ReliefCommand();
    ASSERT_NE(ReliefCommandData.job, nullptr);
    fake.reliefHooks.closed();
    EXPECT_EQ(ReliefCommandData.job, nullptr);

    ReliefCommand();
    ASSERT_NE(ReliefCommandData.job, nullptr);
    StopReliefJob();   // the drawing was replaced
    EXPECT_EQ(ReliefCommandData.job, nullptr);
    EXPECT_EQ(ReliefCommandData.model, nullptr);
    EXPECT_NE(fake.reliefStatus.find("remplacé"), std::string::npos);

    ReliefCommand();
    ASSERT_NE(ReliefCommandData.job, nullptr);
    ResetEditorState();
    EXPECT_EQ(ReliefCommandData.job, nullptr);
}

TEST_F(ReliefJobTest, SavesTheModelInTheFormatOfTheNameOrOfTheFilter) {
    MakeLattice(3, 3, 20);
    SaveModelCommand();   // nothing yet: said, nothing written
    ASSERT_EQ(fake.messages.size(), 1u);
    ReliefCommand();
    TickUntilDone();
    const struct {
        const char* answer;
        int filter;
        const char* written;
        ModelFormat format;
    } cases[] = {{"/nowhere/knot.glb", 0, "/nowhere/knot.glb", ModelFormat::Glb},
                 {"/nowhere/knot", 1, "/nowhere/knot.3mf", ModelFormat::ThreeMf},
                 {"/nowhere/knot.txt", 2, "/nowhere/knot.txt.obj", ModelFormat::Obj}};
    for (const auto& c : cases) {
        fake.dialogAnswers.push_back(c.answer);
        fake.dialogFilterAnswers.push_back(c.filter);
        SaveModelCommand();
        ASSERT_FALSE(fake.pictureService.models.empty());
        EXPECT_EQ(fake.pictureService.models.back().path, c.written);
        EXPECT_EQ(fake.pictureService.models.back().format, c.format);
    }
    EXPECT_EQ(fake.dialogNames.back(), "Tressalor.stl");
    fake.pictureService.writeWorks = false;
    fake.dialogAnswers.push_back("/nowhere/knot.stl");
    const size_t before = fake.messages.size();
    SaveModelCommand();
    EXPECT_EQ(fake.messages.size(), before + 1);   // the failure is said
}

}  // namespace
