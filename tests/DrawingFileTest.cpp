#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "model/DrawingFile.h"
#include "shell/FileCommands.h"
#include "shell/Keys.h"
#include "model/Tables.h"
#include "model/Texts.h"
#include "model/Undo.h"
#include "shell/EditorState.h"
#include "support/EditorFixture.h"
#include "support/FileSizeLimit.h"
#include "support/ScratchFolder.h"
#include "support/TestBitmaps.h"
#include "common/Numbers.h"
#include "view/Information.h"

namespace fs = std::filesystem;

namespace {

class DrawingFileTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        dir = FreshTestFolder("files");
    }
    std::string PathOf(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
};

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void PutInt(std::vector<uint8_t>& bytes, size_t at, int32_t v) { std::memcpy(&bytes[at], &v, 4); }

// A valid file image: nL lines and nP points, line k joining points 1 and 2.
std::vector<uint8_t> FileImage(int32_t nL, int32_t nP) {
    std::vector<uint8_t> bytes(16 + size_t(nL) * 256 + size_t(nP) * 64, 0);
    PutInt(bytes, 0, nL);
    PutInt(bytes, 4, 256);
    PutInt(bytes, 8, nP);
    PutInt(bytes, 12, 64);
    for (int k = 0; k < nL; ++k) {
        PutInt(bytes, 16 + size_t(k) * 256, 1);
        PutInt(bytes, 16 + size_t(k) * 256 + 4, 2);
    }
    for (int k = 0; k < nP; ++k) {
        const double x = k * 10.0, y = -k * 5.0;
        std::memcpy(&bytes[16 + size_t(nL) * 256 + size_t(k) * 64], &x, 8);
        std::memcpy(&bytes[16 + size_t(nL) * 256 + size_t(k) * 64 + 8], &y, 8);
    }
    return bytes;
}

// Both tables as bytes, the records above the counts included (a refused load touches none).
std::vector<uint8_t> FirstRecordsBytes() {
    std::vector<uint8_t> bytes(8 + 10 * 256 + 10 * 64);
    std::memcpy(&bytes[0], &Tables.lineCount, 4);
    std::memcpy(&bytes[4], &Tables.pointCount, 4);
    std::memcpy(&bytes[8], &Tables.L[1], 10 * 256);
    std::memcpy(&bytes[8 + 10 * 256], &Tables.P[1], 10 * 64);
    return bytes;
}

}  // namespace

TEST_F(DrawingFileTest, RoundTripKeepsEveryByteOfEveryRecord) {
    MakeDrawing({{0, 0}, {100, 0}, {100, 100}, {-3.25, 7.5}}, {{1, 2}, {2, 3}, {3, 4}});
    // Fill the unused bytes and the renderer's fields with noise; the drawing stays valid.
    std::mt19937 noise(7);
    for (int i = 1; i <= 4; ++i) {
        auto* bytes = reinterpret_cast<uint8_t*>(&Tables.P[i]);
        for (size_t b = 16; b < 64; ++b) bytes[b] = uint8_t(noise());
    }
    for (int i = 1; i <= 3; ++i) {
        auto* bytes = reinterpret_cast<uint8_t*>(&Tables.L[i]);
        for (size_t b = 8; b < 256; ++b) bytes[b] = uint8_t(noise());
    }
    const std::vector<uint8_t> before = FirstRecordsBytes();
    const std::string path = PathOf("dessin.Ent");

    ASSERT_TRUE(SaveDrawing(path));
    const std::vector<uint8_t> file = ReadFile(path);
    ASSERT_EQ(file.size(), 16u + 3 * 256 + 4 * 64);
    const int32_t header[4] = {3, 256, 4, 64};
    EXPECT_EQ(std::memcmp(file.data(), header, 16), 0);
    EXPECT_EQ(std::memcmp(&file[16], &Tables.L[1], 3 * 256), 0);
    EXPECT_EQ(std::memcmp(&file[16 + 3 * 256], &Tables.P[1], 4 * 64), 0);
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "no temporary file is left behind";

    MakeDrawing({{9, 9}}, {});
    ASSERT_TRUE(LoadDrawing(path));
    EXPECT_EQ(FirstRecordsBytes(), before);
}

TEST_F(DrawingFileTest, EmptyDrawingIsASixteenByteFile) {
    const std::string path = PathOf("vide.Ent");
    ASSERT_TRUE(SaveDrawing(path));
    const int32_t header[4] = {0, 256, 0, 64};
    const std::vector<uint8_t> file = ReadFile(path);
    ASSERT_EQ(file.size(), 16u);
    EXPECT_EQ(std::memcmp(file.data(), header, 16), 0);

    MakeDrawing({{1, 2}, {3, 4}}, {{1, 2}});
    ASSERT_TRUE(LoadDrawing(path));
    EXPECT_EQ(Tables.pointCount, 0);
    EXPECT_EQ(Tables.lineCount, 0);
}

TEST_F(DrawingFileTest, RefusedFilesLeaveTheTablesAlone) {
    using namespace ModelTexts;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string message;
    };
    auto with = [](std::vector<uint8_t> bytes, size_t at, int32_t v) {
        PutInt(bytes, at, v);
        return bytes;
    };
    auto withDouble = [](std::vector<uint8_t> bytes, size_t at, double v) {
        std::memcpy(&bytes[at], &v, 8);
        return bytes;
    };
    const std::vector<uint8_t> good = FileImage(2, 3);   // lines at 16, points at 528
    std::vector<uint8_t> truncated = good;
    truncated.pop_back();
    const Case cases[] = {
        {"line size not 256", with(good, 4, 255), kWrongLineFormat},
        {"point size not 64", with(good, 12, 65), kWrongPointFormat},
        {"empty file", {}, kFileTooShort},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 12), kFileTooShort},
        {"body cut short", truncated, kFileTooShort},
        {"counts beyond the file", with(good, 0, 50), kFileTooShort},
        {"negative line count", with(good, 0, -1), kBadLineCount},
        {"line count above capacity", with(good, 0, 100001), kBadLineCount},
        {"negative point count", with(good, 8, -3), kBadPointCount},
        {"point count above capacity", with(good, 8, 2000000000), kBadPointCount},
        {"line end 0", with(good, 16 + 256 + 4, 0),
         std::string(kBadLineEndsStart) + "2" + kBadLineEnds},
        {"line end past the points", with(good, 16, 4),
         std::string(kBadLineEndsStart) + "1" + kBadLineEnds},
        {"lines without points", with(good, 8, 0),
         std::string(kBadLineEndsStart) + "1" + kBadLineEnds},
        {"NaN x", withDouble(good, 528 + 64, nan),
         std::string(kBadPointPositionStart) + "2" + kBadPointPosition},
        {"infinite y", withDouble(good, 528 + 2 * 64 + 8, -inf),
         std::string(kBadPointPositionStart) + "3" + kBadPointPosition},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDrawing({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}});
        RemoveLineRecord(4);   // a cleared record above the count must stay cleared too
        const std::vector<uint8_t> before = FirstRecordsBytes();
        const std::string path = PathOf("mauvais.Ent");
        WriteFile(path, c.bytes);
        fake.messages.clear();

        // The model says why and shows nothing; "Ouvrir" shows it, and keeps no undo step.
        const DrawingFileOutcome loaded = LoadDrawing(path);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(loaded.message, c.message + path);
        EXPECT_TRUE(fake.messages.empty());
        EXPECT_FALSE(OpenDrawingFile(path, /*snapshotFirst=*/true));
        EXPECT_EQ(UndoHistory.snapshotCount, 0);
        EXPECT_EQ(FirstRecordsBytes(), before);
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].text, c.message + path);
        EXPECT_EQ(fake.messages[0].caption, "");
        EXPECT_EQ(fake.messages[0].buttons, MessageButtons::Ok);
    }
}

// What is not a regular file is refused before it is opened: reading a FIFO with no writer
// would block the editor for good. The drawing on show stays as it was.
TEST_F(DrawingFileTest, UnreadableOrSpecialFileIsRefused) {
    const std::string fifo = PathOf("tube.Ent");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    MakeDrawing({{0, 0}, {10, 0}}, {{1, 2}});
    const std::vector<uint8_t> before = FirstRecordsBytes();
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {PathOf("absent.Ent"), ModelTexts::kCannotRead},
        {dir.string(), ModelTexts::kNotARegularFile},
        {fifo, ModelTexts::kNotARegularFile},
        {"/dev/null", ModelTexts::kNotARegularFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        fake.messages.clear();
        EXPECT_EQ(LoadDrawing(c.path).message, c.message + c.path);
        EXPECT_FALSE(OpenDrawingAtStart(c.path));   // the command line's drawing
        fake.dialogAnswers = {c.path};
        OpenCommand();                               // a name typed in the dialog
        EXPECT_EQ(FirstRecordsBytes(), before);
        ASSERT_EQ(fake.messages.size(), c.path == PathOf("absent.Ent") ? 1u : 2u);
        for (const auto& m : fake.messages) EXPECT_EQ(m.text, c.message + c.path);
    }
}

TEST_F(DrawingFileTest, OverwriteQuestionAndItsNo) {
    const std::string path = PathOf("existant.Ent");
    WriteFile(path, {1, 2, 3});
    MakeDrawing({{0, 0}}, {});

    fake.messageAnswers.push_back(MessageAnswer::No);
    EXPECT_FALSE(SaveDrawingAsking(path));
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, "Ecraser le fichier existant ?");
    EXPECT_EQ(fake.messages[0].caption, "hein ?");
    EXPECT_EQ(fake.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(ReadFile(path), (std::vector<uint8_t>{1, 2, 3}));

    fake.messageAnswers.push_back(MessageAnswer::Yes);
    EXPECT_TRUE(SaveDrawingAsking(path));
    EXPECT_EQ(ReadFile(path).size(), 16u + 64);
    EXPECT_EQ(fake.messages.size(), 2u);

    // The model itself never asks.
    WriteFile(path, {1, 2, 3});
    EXPECT_TRUE(SaveDrawing(path));
    EXPECT_EQ(fake.messages.size(), 2u);
    EXPECT_EQ(ReadFile(path).size(), 16u + 64);
}

TEST_F(DrawingFileTest, FailedWriteKeepsTheOldFile) {
    // A file size limit stands in for a full disk: writes past it fail with EFBIG.
    const std::string path = PathOf("ancien.Ent");
    WriteFile(path, FileImage(0, 1));
    const std::vector<uint8_t> old = ReadFile(path);
    MakeDrawing({{0, 0}, {1, 1}, {2, 2}}, {{1, 2}, {2, 3}});   // 16 + 512 + 192 bytes

    fake.messageAnswers.push_back(MessageAnswer::Yes);
    bool saved_ok = false;
    {
        const FileSizeLimit fullDisk(300);
        ASSERT_TRUE(fullDisk.set());
        saved_ok = SaveDrawingAsking(path);
    }

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(ReadFile(path), old);
    ASSERT_EQ(fake.messages.size(), 2u);
    EXPECT_EQ(fake.messages[1].text, ModelTexts::kWriteFailed + path);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "the temporary file is removed";
}

// Every failed save says why, naming the path, and leaves the old file as it was. The
// permission cases run as a user without root rights (root ignores file modes): in a child
// that gives them up when the test runs as root. The child works in the test's folder by
// relative names: the temporary folder above it may be private to the test's user (mode
// 0700), which the unprivileged child could not go through.
TEST_F(DrawingFileTest, FailedSavesSayWhyAndKeepTheOldFile) {
    fs::permissions(dir, fs::perms::all);   // the unprivileged child works in it too
    const std::string readOnly = "lecture-seule.Ent";
    WriteFile(PathOf(readOnly), {1, 2, 3});
    fs::permissions(PathOf(readOnly),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const fs::path closedFolder = dir / "ferme";
    fs::create_directories(closedFolder);
    fs::permissions(closedFolder, fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::group_read | fs::perms::others_read |
                                      fs::perms::group_exec | fs::perms::others_exec);
    WriteFile(PathOf("fichier"), {0});
    MakeDrawing({{0, 0}, {1, 1}}, {{1, 2}});
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {readOnly, ModelTexts::kSaveReadOnly},
        {"ferme/dessin.Ent", ModelTexts::kSaveFolderRefuses},
        {"fichier/dessin.Ent", ModelTexts::kSaveFolderRefuses},
        {".", ModelTexts::kSaveIsAFolder},
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Plain checks: the child reports through its exit status only.
        if (::chdir(dir.c_str()) != 0) ::_exit(91);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(90);
        int failures = 0;
        for (size_t k = 0; k < std::size(cases); ++k) {
            fake.messages.clear();
            fake.messageAnswers = {MessageAnswer::Yes};   // overwrite: yes
            const bool saved = SaveDrawingAsking(cases[k].path);
            const bool told = !fake.messages.empty() &&
                              fake.messages.back().text == cases[k].message + cases[k].path;
            if (saved || !told) failures |= 1 << k;
        }
        if (ReadFile(readOnly) != std::vector<uint8_t>{1, 2, 3}) failures |= 1 << 5;
        if (!fs::is_empty("ferme")) failures |= 1 << 6;
        ::_exit(failures);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "bits: failed cases (5: the read-only file changed, "
                                         "6: a file was left in the closed folder, 90: no "
                                         "unprivileged user, 91: the test's folder refused)";
    fs::permissions(closedFolder, fs::perms::owner_all);
}

TEST_F(DrawingFileTest, OpenCommandLoadsTitlesAndRedraws) {
    const std::string path = PathOf("ouvert.Ent");
    WriteFile(path, FileImage(1, 2));
    const int presents = fake.windows[1].presents;

    fake.dialogAnswers.push_back(path);
    OpenCommand();
    EXPECT_EQ(fake.dialogTitles.back(), "Ouvrir un fichier");
    EXPECT_EQ(fake.dialogFolders.back(), "");   // no drawing's file yet: the current folder
    EXPECT_EQ(Tables.lineCount, 1);
    EXPECT_EQ(Tables.pointCount, 2);
    EXPECT_EQ(CurrentFileName, path);
    EXPECT_EQ(fake.windows[1].caption, "Tressalor - " + path);
    EXPECT_EQ(fake.windows[1].presents, presents + 1);

    // A file that does not exist, or a cancelled dialog: nothing at all. The dialog opens
    // in the folder of the drawing's file.
    fake.dialogAnswers.push_back(PathOf("absent.Ent"));
    OpenCommand();
    OpenCommand();
    EXPECT_EQ(fake.dialogFolders.back(), dir.string());
    EXPECT_EQ(fake.windows[1].presents, presents + 1);
    EXPECT_TRUE(fake.messages.empty());

    // A refused file: the message, the old name and title, and a redraw all the same.
    const std::string bad = PathOf("mauvais.Ent");
    WriteFile(bad, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    fake.dialogAnswers.push_back(bad);
    OpenCommand();
    EXPECT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(CurrentFileName, path);
    EXPECT_EQ(fake.windows[1].caption, "Tressalor - " + path);
    EXPECT_EQ(fake.windows[1].presents, presents + 2);
}

TEST_F(DrawingFileTest, SaveCommandsAndTheirTitles) {
    MakeDrawing({{0, 0}, {5, 5}}, {{1, 2}});
    // No name yet: "Sauver" is "Sauver sous...".
    const std::string path = PathOf("nouveau.Ent");
    fake.dialogAnswers.push_back(path);
    SaveCommand();
    EXPECT_EQ(fake.dialogTitles.back(), "Sauver un fichier");
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(CurrentFileName, path);
    EXPECT_EQ(fake.windows[1].caption, "Tressalor - " + path);

    // With a name, "Sauver" asks every time; No leaves the file as it was.
    const std::vector<uint8_t> old = ReadFile(path);
    AppendPoint(9, 9);
    fake.messageAnswers.push_back(MessageAnswer::No);
    SaveCommand();
    EXPECT_EQ(fake.messages.back().text, "Ecraser le fichier existant ?");
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(fake.dialogTitles.size(), 1u);

    // A cancelled "Sauver sous..." changes nothing; the dialog opens in the drawing's folder.
    SaveAsCommand();
    EXPECT_EQ(CurrentFileName, path);
    EXPECT_EQ(fake.dialogFolders.back(), dir.string());
    // A name typed without an extension gets ".Ent"; one with an extension keeps it.
    for (const char* typed : {"sans-extension", "avec.ent"}) {
        fake.dialogAnswers.push_back(PathOf(typed));
        SaveAsCommand();
    }
    EXPECT_TRUE(fs::exists(PathOf("sans-extension.Ent")));
    EXPECT_TRUE(fs::exists(PathOf("avec.ent")));
    EXPECT_EQ(CurrentFileName, PathOf("avec.ent"));
}

TEST_F(DrawingFileTest, QuickSaveWritesTestEntAndKeepsTheTitle) {
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    SetCurrentFileName("");
    MakeDrawing({{1, 1}}, {});
    for (int ascii : {'S', 's', 'x'}) {
        fake.messageAnswers.push_back(MessageAnswer::Yes);
        Win_1_KeyPress(ascii);
    }
    fs::current_path(previous);
    EXPECT_EQ(ReadFile((dir / "test.ent").string()).size(), 16u + 64);
    EXPECT_EQ(fake.messages.size(), 1u);   // the second press asked before overwriting
    EXPECT_EQ(CurrentFileName, "");
    EXPECT_EQ(fake.windows[1].caption, "Tressalor");
}

// The information window says where S wrote (the full path), or why it did not.
TEST_F(DrawingFileTest, QuickSaveSaysWhereItWroteOrWhyNot) {
    const std::string path = PathOf("test.ent");
    enum class Before { Nothing, FileThere, FolderThere };
    struct Case {
        const char* name;
        Before before;
        MessageAnswer answer;      // to the overwrite question, when asked
        const char* notice;
        std::string box;           // the message box after it, if any
        size_t fileSize;           // 0: no file
    };
    const Case cases[] = {
        {"new file", Before::Nothing, MessageAnswer::Ok, "Sauvé : ", "", 16 + 64},
        {"overwritten", Before::FileThere, MessageAnswer::Yes, "Sauvé : ", "", 16 + 64},
        {"kept", Before::FileThere, MessageAnswer::No, "Pas sauvé, fichier gardé : ", "", 3},
        {"a folder of that name", Before::FolderThere, MessageAnswer::Ok,
         "Pas sauvé, c'est un dossier : ", ModelTexts::kSaveIsAFolder + path, 0},
    };
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    fake.SetVisible(4, true);
    MakeDrawing({{1, 1}}, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(path);
        if (c.before == Before::FileThere) WriteFile(path, {1, 2, 3});
        if (c.before == Before::FolderThere) fs::create_directory(path);
        fake.messages.clear();
        fake.messageAnswers = {c.answer};
        const size_t drawn = fake.texts.size();
        Win_1_KeyPress('S');
        EXPECT_EQ(NoticeText(c.notice, path), InformationNotice.text);
        std::string painted;   // the lines drawn on Win_4, blanks at their ends dropped
        for (size_t i = drawn; i < fake.texts.size(); ++i)
            if (fake.texts[i].window == 4) painted += Trim(fake.texts[i].text);
        EXPECT_NE(std::string::npos, painted.find(c.notice + path)) << painted;
        const size_t boxes = (c.before == Before::FileThere ? 1 : 0) + (c.box.empty() ? 0 : 1);
        ASSERT_EQ(boxes, fake.messages.size());
        if (!c.box.empty()) {
            EXPECT_EQ(c.box, fake.messages.back().text);
        }
        if (c.fileSize > 0) {
            EXPECT_EQ(c.fileSize, ReadFile(path).size());
        }
    }
    fs::current_path(previous);
    EXPECT_EQ("", CurrentFileName);
}

TEST_F(DrawingFileTest, DrawingNamedAtStart) {
    const std::string path = PathOf("depart.Ent");
    WriteFile(path, FileImage(1, 2));
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    const bool opened = OpenDrawingAtStart("depart.Ent");
    fs::current_path(previous);
    EXPECT_TRUE(opened);
    EXPECT_EQ(Tables.lineCount, 1);
    EXPECT_EQ(CurrentFileName, path);   // the full path, as the dialog would give it
    EXPECT_EQ(fake.windows[1].caption, "Tressalor - " + path);
    EXPECT_GE(fake.windows[1].presents, 1);

    ResetEditorState();
    EXPECT_FALSE(OpenDrawingAtStart(PathOf("absent.Ent")));
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, ModelTexts::kCannotRead + PathOf("absent.Ent"));
    EXPECT_EQ(Tables.pointCount, 0);
    EXPECT_EQ(CurrentFileName, "");
}

TEST_F(DrawingFileTest, StoredDrawingLoadsAndSavesToTheSameBytes) {
    // A drawing kept in the repository: the format must not drift.
    const std::string stored = std::string(TRESSALOR_TEST_DATA) + "/treillis.Ent";
    ASSERT_TRUE(LoadDrawing(stored));
    EXPECT_EQ(Tables.pointCount, 12);
    EXPECT_EQ(Tables.lineCount, 20);
    EXPECT_EQ(Tables.P[6].pointFlags, 1);
    const std::string copy = PathOf("copie.Ent");
    ASSERT_TRUE(SaveDrawing(copy));
    EXPECT_EQ(ReadFile(copy), ReadFile(stored));
}

TEST_F(DrawingFileTest, DialogFiltersAreThePairsUpToTheFirstEmptyOne) {
    const std::string slots[] = {"Fichier Tressalor V5", "*.Ent", "Autres fichiers...un peu risqué.",
                                 "*.*"};
    for (int i = 0; i < 4; ++i) FileTypeFilters[i] = slots[i];
    FileTypeFilters[6] = "after the end";
    const Platform::FileFilters filters = DialogFilters();
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0], std::make_pair(slots[0], slots[1]));
    EXPECT_EQ(filters[1], std::make_pair(slots[2], slots[3]));
}

TEST_F(DrawingFileTest, SavingThroughALinkKeepsTheLinkAndThePermissions) {
    const std::string real = PathOf("vrai.Ent");
    const std::string link = PathOf("lien.Ent");
    WriteFile(real, {1});
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(real, link);
    MakeDrawing({{1, 1}}, {});
    fake.messageAnswers.push_back(MessageAnswer::Yes);
    ASSERT_TRUE(SaveDrawingAsking(link));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(real).size(), 16u + 64);
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}
