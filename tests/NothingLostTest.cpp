// Nothing lost: a full disk while the user saves, through the same events the user sends.
//
// A file-size limit stands in for the full disk (writes past it fail with EFBIG once SIGXFSZ
// is ignored); it works for any user, unlike a tiny tmpfs. Each scenario runs in a forked child
// so that the limit never reaches the test program itself; the child reports what it found.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "model/DrawingFile.h"
#include "shell/FileCommands.h"
#include "model/Tables.h"
#include "shell/EditorState.h"
#include "shell/Startup.h"
#include "shell/Windows.h"
#include "support/EditorFixture.h"
#include "support/FakePlatform.h"
#include "support/ScratchFolder.h"
#include "support/TestBitmaps.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> TablesImage() {
    std::vector<uint8_t> b(8);
    std::memcpy(&b[0], &Tables.lineCount, 4);
    std::memcpy(&b[4], &Tables.pointCount, 4);
    const auto* l = reinterpret_cast<const uint8_t*>(&Tables.L[1]);
    const auto* p = reinterpret_cast<const uint8_t*>(&Tables.P[1]);
    b.insert(b.end(), l, l + size_t(Tables.lineCount) * sizeof(LineRecord));
    b.insert(b.end(), p, p + size_t(Tables.pointCount) * sizeof(PointRecord));
    return b;
}

// Runs `scenario` in a child whose files cannot grow past `limit` bytes; returns what the
// child reported ("" when every check held).
std::string OnFullDisk(rlim_t limit, const std::function<std::string()>& scenario) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(pipeFds[0]);
        signal(SIGXFSZ, SIG_IGN);
        rlimit r{limit, limit};
        std::string report = setrlimit(RLIMIT_FSIZE, &r) == 0 ? scenario() : "no file-size limit";
        if (report.empty()) report = "ok";
        [[maybe_unused]] ssize_t n = write(pipeFds[1], report.data(), report.size());
        close(pipeFds[1]);
        _exit(0);
    }
    close(pipeFds[1]);
    std::string report;
    char buffer[512];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) report.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the child died (signal " + std::to_string(WTERMSIG(status)) + ")";
    return report == "ok" ? "" : report;
}

// The checks of a child, collected as text.
struct Report {
    std::ostringstream text;
    void Check(bool ok, const std::string& what) {
        if (!ok) text << what << "\n";
    }
    std::string str() const { return text.str(); }
};

class NothingLostTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPlatform(&fake);
        folder = FreshFolder("nothing-lost");
        fake.programFolder = folder + "/program";
        fake.userDataFolder = folder + "/data";
        WriteInterfaceFolder(fake.programFolder);
        fs::create_directories(fake.userDataFolder);
        ASSERT_TRUE(StartUp());
        previousFolder = fs::current_path();
        fs::current_path(folder);   // the quick save writes test.ent here
    }
    void TearDown() override {
        fs::current_path(previousFolder);
        ResetEditorState();
        SetPlatform(nullptr);
    }
    void Menu(int item) {
        PlatformEvent e;
        e.kind = EventKind::MenuItem;
        e.window = 1;
        e.item = item;
        fake.Deliver(e);
    }
    void Char(int c) {
        PlatformEvent e;
        e.kind = EventKind::KeyPress;
        e.window = 1;
        e.key = c;
        fake.Deliver(e);
    }
    // A drawing of `n` points in a row joined one after the other.
    static void Row(int n) {
        MakeDrawing({}, {});
        for (int k = 0; k < n; ++k) AppendPoint(10.0 * k, 5.0 * k);
        for (int k = 1; k < n; ++k) AppendLine(k, k + 1);
    }
    size_t FilesIn(const std::string& dir) {
        size_t n = 0;
        for (const auto& e : fs::directory_iterator(dir)) n += e.is_regular_file() ? 1 : 0;
        return n;
    }

    FakePlatform fake;
    std::string folder;
    fs::path previousFolder;
};

TEST_F(NothingLostTest, SauverOnAFullDiskKeepsTheOldFileAndTheDrawing) {
    // The drawing comes from a file; it grows; "Sauver" meets a full disk at several depths.
    const std::string path = folder + "/dessin.Ent";
    Row(3);
    ASSERT_TRUE(SaveDrawing(path));
    SetCurrentFileName(path);
    const std::vector<uint8_t> old = ReadAll(path);
    Row(12);   // 16 + 11 × 256 + 12 × 64 bytes: larger than every limit below
    const std::vector<uint8_t> drawing = TablesImage();
    for (rlim_t limit : {rlim_t(0), rlim_t(10), rlim_t(16), rlim_t(700), rlim_t(3000)}) {
        SCOPED_TRACE(limit);
        EXPECT_EQ("", OnFullDisk(limit, [&] {
                      Report r;
                      fake.messageAnswers = {MessageAnswer::Yes};   // overwrite: yes
                      Menu(kItemSauver);
                      r.Check(ReadAll(path) == old, "the old file changed");
                      r.Check(FilesIn(folder) == 1, "a temporary file was left behind");
                      r.Check(fake.messages.size() == 2, "the failure was not reported");
                      r.Check(TablesImage() == drawing, "the drawing in memory changed");
                      r.Check(CurrentFileName == path, "the file name changed");
                      return r.str();
                  }));
    }
    // With room again the same command writes the drawing.
    fake.messageAnswers = {MessageAnswer::Yes};
    Menu(kItemSauver);
    EXPECT_EQ(ReadAll(path).size(), drawing.size() + 8);
}

TEST_F(NothingLostTest, QuickSaveOnAFullDiskKeepsTheOldTestEnt) {
    Row(2);
    ASSERT_TRUE(SaveDrawing(folder + "/test.ent"));
    const std::vector<uint8_t> old = ReadAll(folder + "/test.ent");
    Row(20);
    EXPECT_EQ("", OnFullDisk(600, [&] {
                  Report r;
                  fake.messageAnswers = {MessageAnswer::Yes};
                  Char('S');
                  r.Check(ReadAll(folder + "/test.ent") == old, "test.ent changed");
                  r.Check(fake.messages.size() == 2, "the failure was not reported");
                  return r.str();
              }));
}

TEST_F(NothingLostTest, QuitterOnAFullDiskAsksAndKeepsTheWindowOnNo) {
    // A never-saved drawing with changes: the automatic save fails in the data folder; the
    // user is asked, and No keeps the editor open with the drawing.
    Row(10);
    UnsavedChanges = true;
    const std::vector<uint8_t> drawing = TablesImage();
    EXPECT_EQ("", OnFullDisk(100, [&] {
                  Report r;
                  fake.messageAnswers = {MessageAnswer::No};
                  Menu(kItemQuitter);
                  r.Check(fake.WindowExists(1), "the main window closed");
                  r.Check(TablesImage() == drawing, "the drawing in memory changed");
                  r.Check(FilesIn(fake.programFolder) == 0 && FilesIn(fake.userDataFolder) == 0,
                          "a partial automatic save was left behind");
                  r.Check(!fake.messages.empty() &&
                              fake.messages.back().buttons == MessageButtons::YesNo,
                          "the user was not asked");
                  return r.str();
              }));
}

TEST_F(NothingLostTest, TheCloseBoxSavesANeverSavedDrawing) {
    // Closing the main window by its close box ends the program like "Quitter" does: a drawing
    // that was never saved must reach a file in the data folder. On a full disk it asks first,
    // and No keeps the window.
    Row(4);
    UnsavedChanges = true;
    fs::remove_all(fake.programFolder + "/Textures");   // the program folder holds nothing else
    bool cancel = false;
    PlatformEvent e;
    e.kind = EventKind::Close;
    e.window = 1;
    e.cancel = &cancel;
    EXPECT_EQ("", OnFullDisk(40, [&] {
                  Report r;
                  fake.messageAnswers = {MessageAnswer::No};
                  fake.Deliver(e);
                  r.Check(cancel, "the close was not cancelled");
                  r.Check(fake.WindowExists(1) && fake.WindowExists(2), "windows were closed");
                  return r.str();
              }));
    fake.Deliver(e);
    const size_t saved = FilesIn(fake.programFolder) + FilesIn(fake.userDataFolder);
    EXPECT_EQ(saved, 1u) << "the close box closed the editor without the automatic save";
}

}  // namespace
