// The recovery copy: written after a change, removed after a save and at the normal end,
// offered and restored at the next start (also after the editor was killed), never taken
// from an editor that still runs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/DrawingBytes.h"
#include "model/DrawingFile.h"
#include "model/Tables.h"
#include "model/Undo.h"
#include "shell/FileCommands.h"
#include "shell/Recovery.h"
#include "support/EditorFixture.h"
#include "support/ScratchFolder.h"
#include "support/TestBitmaps.h"

namespace fs = std::filesystem;

namespace {

class RecoveryTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        folder = FreshTestFolder("recovery");
        fake.userDataFolder = folder.string();
    }
    void TearDown() override {
        EndRecovery();
        EditorTest::TearDown();
    }

    // An edit as a tool makes it: a snapshot first, then the change.
    void Edit(double x) {
        PushSnapshot();
        AppendPoint(x, 2 * x);
    }
    void Tick() {
        RecoveryTimer_Timer();
        WaitForRecoveryWrite();
    }
    std::vector<std::string> Files(const char* prefix) {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path().string());
        return found;
    }
    std::vector<uint8_t> Drawing() {
        std::vector<uint8_t> b(size_t(Tables.pointCount) * sizeof(PointRecord));
        if (!b.empty()) std::memcpy(b.data(), &Tables.P[1], b.size());
        return b;
    }
    // A child editor that edits a named drawing, lets its copy be written, and is killed.
    void KilledEditor(const std::string& name) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            StartRecovery();
            MakeDrawing({{1, 2}, {3, 4}}, {{1, 2}});
            CurrentFileName = name;
            Edit(7);
            Tick();
            ::kill(::getpid(), SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
    }

    fs::path folder;
};

}  // namespace

TEST_F(RecoveryTest, CopyFollowsTheChangesAndGoesWithASaveAndTheNormalEnd) {
    StartRecovery();
    MakeDrawing({{0, 0}}, {});
    Tick();
    EXPECT_TRUE(Files("recovery-").size() == 1) << "only the lock: nothing unsaved yet";
    Edit(5);
    Tick();
    const std::string copy = RecoveryCopyPath();
    DrawingRecords read;
    ASSERT_EQ(ReadDrawingFile(copy, read), "");
    ASSERT_EQ(read.pointCount, 2);
    EXPECT_EQ(read.P[2].x, 5);
    Edit(6);
    Tick();
    ASSERT_EQ(ReadDrawingFile(copy, read), "");
    EXPECT_EQ(read.pointCount, 3);

    ASSERT_TRUE(SaveDrawingTo((folder / "dessin.Ent").string()));
    EXPECT_FALSE(fs::exists(copy)) << "a save removes the copy";
    Edit(8);
    Tick();
    EXPECT_TRUE(fs::exists(copy));
    EndRecovery();
    EXPECT_TRUE(Files("recovery-").empty()) << "the normal end removes the copy and the lock";
}

TEST_F(RecoveryTest, AKilledEditorsDrawingIsOfferedAndRestoredWithItsName) {
    const std::string name = (folder / "noeud.Ent").string();
    KilledEditor(name);
    ASSERT_EQ(Files("recovery-").size(), 2u);   // its copy and its lock, no longer held
    MakeDrawing({{9, 9}}, {});

    fake.messageAnswers = {MessageAnswer::Yes};
    ASSERT_TRUE(OfferRecoveredDrawings());
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(fake.messages[0].caption, "Dessin retrouvé");
    EXPECT_NE(fake.messages[0].text.find(name), std::string::npos);
    ASSERT_EQ(Tables.pointCount, 3);
    EXPECT_EQ(Tables.P[3].x, 7);
    EXPECT_EQ(Tables.lineCount, 1);
    EXPECT_EQ(CurrentFileName, name);
    EXPECT_TRUE(UnsavedChanges);
    EXPECT_EQ(fake.windows[1].caption, "Tressalor - " + name + " *");
    EXPECT_TRUE(Files("recovery-").empty()) << "the restored copy is taken over";

    // No keeps the copy, unasked again, until this editor ends normally.
    KilledEditor(name);
    fake.messages.clear();
    fake.messageAnswers = {MessageAnswer::No};
    const std::vector<uint8_t> before = Drawing();
    EXPECT_FALSE(OfferRecoveredDrawings());
    EXPECT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(Drawing(), before);
    EXPECT_FALSE(OfferRecoveredDrawings());
    EXPECT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(Files("recovery-").size(), 2u);
    EndRecovery();
    EXPECT_TRUE(Files("recovery-").empty());
}

TEST_F(RecoveryTest, ACopyWhoseEditorStillRunsIsNotTaken) {
    // Another editor's copy, its lock held (as that editor holds it while it runs).
    MakeDrawing({{1, 1}}, {});
    const std::string stem = (folder / "recovery-999999-1").string();
    ASSERT_EQ(WriteDrawingFile(stem + ".Ent", &Tables.L[1], 0, &Tables.P[1], 1), SaveFailure::None);
    const int lock = ::open((stem + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    StartRecovery();   // this editor's own lock and copy are never offered either
    Edit(3);
    Tick();
    EXPECT_FALSE(OfferRecoveredDrawings());
    EXPECT_TRUE(fake.messages.empty());
    ::close(lock);   // that editor is gone
    fake.messageAnswers = {MessageAnswer::No};
    EXPECT_FALSE(OfferRecoveredDrawings());
    EXPECT_EQ(fake.messages.size(), 1u);
}

TEST_F(RecoveryTest, AnAutomaticSaveIsOfferedAsAnUnnamedDrawing) {
    MakeDrawing({{4, 4}, {5, 5}}, {{1, 2}});
    const std::string saved = (folder / "Tressalor_AutoSaveBeforeQuit_15_12_2026_10_00_00_050.TMP").string();
    ASSERT_TRUE(SaveDrawing(saved));
    const std::vector<uint8_t> drawing = Drawing();
    MakeDrawing({}, {});
    fake.messageAnswers = {MessageAnswer::Yes};
    ASSERT_TRUE(OfferRecoveredDrawings());
    EXPECT_NE(fake.messages[0].text.find(saved), std::string::npos);
    EXPECT_EQ(Drawing(), drawing);
    EXPECT_EQ(CurrentFileName, "");
    EXPECT_TRUE(UnsavedChanges);
    EXPECT_FALSE(fs::exists(saved));
}
