// Recovery.cpp: the recovery copy, its lock, and the offer to reopen what a crash left.
//
// RecoveryTimer_Timer → (unsaved and changed) → copy of the tables → worker thread:
// WriteDrawingFile (temporary file, rename) ; OfferRecoveredDrawings → candidates (orphaned
// copies, automatic saves) → Yes/No → ParseDrawing → ReplaceDrawing → name, mark, title.
#include "shell/Recovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>
#include <vector>

#include "model/DrawingBytes.h"
#include "model/DrawingFile.h"
#include "model/Tables.h"
#include "platform/Platform.h"
#include "shell/Texts.h"
#include "view/View.h"

namespace fs = std::filesystem;

RecoveryState Recovery;

namespace {

constexpr int kTimerMs = 2000;
constexpr const char* kCopyPrefix = "recovery-";
constexpr const char* kCopyExtension = ".Ent";
constexpr const char* kLockExtension = ".lock";
// Between the records and the drawing's file name in a copy's trailer.
constexpr const char* kNameMark = "\nTressalor-fichier:";
// The most a trailer may hold: a path, with room to spare.
constexpr size_t kLongestTrailer = 8192;

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Whether the editor that wrote the copy `path` still runs: its lock is held.
bool OwnerRuns(const std::string& copyPath) {
    const std::string lock =
        copyPath.substr(0, copyPath.size() - std::string(kCopyExtension).size()) + kLockExtension;
    const int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);   // releases the lock if this call took it
    return held;
}

void RemoveCopy(const std::string& copyPath) {
    std::error_code ec;
    fs::remove(copyPath, ec);
    if (EndsWith(copyPath, kCopyExtension)) {
        const std::string lock =
            copyPath.substr(0, copyPath.size() - std::string(kCopyExtension).size()) +
            kLockExtension;
        fs::remove(lock, ec);
    }
}

struct Candidate {
    std::string path;
    fs::file_time_type time;
    bool automaticSave;
};

std::vector<Candidate> Candidates() {
    std::vector<Candidate> found;
    std::error_code ec;
    const std::string folder = Plat().UserDataFolder();
    const std::string own = Recovery.stem.empty() ? "" : Recovery.stem + kCopyExtension;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        const std::string path = it->path().string();
        const bool copy = StartsWith(name, kCopyPrefix) && EndsWith(name, kCopyExtension);
        const bool automatic = StartsWith(name, ShellTexts::kAutoSavePrefix) &&
                               EndsWith(name, ShellTexts::kAutoSaveExtension);
        if (!copy && !automatic) continue;
        if (path == own || (copy && OwnerRuns(path))) continue;
        if (std::find(Recovery.declined.begin(), Recovery.declined.end(), path) !=
            Recovery.declined.end())
            continue;
        found.push_back({path, it->last_write_time(ec), automatic});
    }
    std::sort(found.begin(), found.end(),
              [](const Candidate& a, const Candidate& b) { return a.time > b.time; });
    return found;
}

// The whole file, or nothing when it cannot be a drawing of the tables' size with a trailer.
std::vector<uint8_t> ReadCandidate(const std::string& path) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    const uintmax_t largest = 16 + uintmax_t(kTableCapacity) * (sizeof(LineRecord) + sizeof(PointRecord)) +
                              kLongestTrailer;
    if (ec || size > largest) return {};
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::string RecoveryCopyPath() {
    return Recovery.stem.empty() ? std::string() : Recovery.stem + kCopyExtension;
}

void StartRecovery() {
    RecoveryState& r = Recovery;
    if (!r.stem.empty()) return;
    r.stem = Plat().UserDataFolder() + "/" + kCopyPrefix + std::to_string(::getpid()) + "-" +
             std::to_string(std::time(nullptr));
    const std::string lock = r.stem + kLockExtension;
    r.lockFd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (r.lockFd >= 0) ::flock(r.lockFd, LOCK_EX | LOCK_NB);
    Plat().StartTimer(kMainWindow, TimerId::RecoveryTimer, kTimerMs);
}

void WaitForRecoveryWrite() {
    RecoveryState& r = Recovery;
    if (r.writer.joinable()) r.writer.join();
}

void DropRecoveryCopy() {
    RecoveryState& r = Recovery;
    WaitForRecoveryWrite();
    if (r.copyOnDisk) RemoveCopy(r.stem + kCopyExtension);
    r.copyOnDisk = false;
}

void RecoveryTimer_Timer() {
    RecoveryState& r = Recovery;
    if (r.stem.empty() || r.writing) return;
    if (!UnsavedChanges) {
        if (r.copyOnDisk) DropRecoveryCopy();
        return;
    }
    if (r.copyOnDisk && r.writtenRevision == Tables.revision) return;
    WaitForRecoveryWrite();   // finished: `writing` is false

    // The copy is taken here, between two events; the worker writes it while the user goes on.
    const int32_t nL = std::max(0, Tables.lineCount), nP = std::max(0, Tables.pointCount);
    std::vector<LineRecord> lines(Tables.L.begin() + 1, Tables.L.begin() + 1 + nL);
    std::vector<PointRecord> points(Tables.P.begin() + 1, Tables.P.begin() + 1 + nP);
    std::string trailer = kNameMark + CurrentFileName;
    const std::string path = r.stem + kCopyExtension;
    r.writtenRevision = Tables.revision;
    r.copyOnDisk = true;
    r.writing = true;
    r.writer = std::thread([&r, path, lines = std::move(lines), points = std::move(points),
                            trailer = std::move(trailer), nL, nP] {
        if (WriteDrawingFile(path, lines.data(), nL, points.data(), nP, trailer) !=
            SaveFailure::None)
            r.writtenRevision = 0;   // tried again at the next tick
        r.writing = false;
    });
}

void EndRecovery() {
    RecoveryState& r = Recovery;
    DropRecoveryCopy();
    for (const std::string& path : r.declined) RemoveCopy(path);
    r.declined.clear();
    if (r.lockFd >= 0) {
        std::error_code ec;
        fs::remove(r.stem + kLockExtension, ec);
        ::close(r.lockFd);
    }
    r.lockFd = -1;
    r.stem.clear();
}

bool OfferRecoveredDrawings() {
    for (const Candidate& c : Candidates()) {
        const std::vector<uint8_t> bytes = ReadCandidate(c.path);
        ParsedDrawing parsed;
        if (bytes.empty() || !ParseDrawing(bytes.data(), bytes.size(), parsed).empty()) continue;
        // The drawing's own file name, kept after the records of a recovery copy.
        std::string fileName;
        const size_t end = size_t(parsed.pointBytes - bytes.data()) +
                           size_t(parsed.pointCount) * sizeof(PointRecord);
        const std::string trailer(bytes.begin() + std::ptrdiff_t(end), bytes.end());
        if (!c.automaticSave && StartsWith(trailer, kNameMark))
            fileName = trailer.substr(std::string(kNameMark).size());

        const std::string shown = fileName.empty() ? std::string(ShellTexts::kRecoveryUnnamed)
                                                   : fileName;
        const std::string text = c.automaticSave
                                     ? ShellTexts::kRecoveryAutoSave + c.path + ShellTexts::kRecoveryReopen
                                     : ShellTexts::kRecoveryCopy + shown + ShellTexts::kRecoveryReopen;
        if (Plat().MessageBox(text, ShellTexts::kRecoveryCaption, MessageButtons::YesNo) !=
            MessageAnswer::Yes) {
            Recovery.declined.push_back(c.path);
            continue;
        }
        ReplaceDrawing(parsed.lineBytes, parsed.lineCount, parsed.pointBytes, parsed.pointCount);
        CurrentFileName = fileName;
        UnsavedChanges = true;   // it differs from its file, or has none
        RemoveCopy(c.path);      // this editor's own copy takes over at the next tick
        FitViewToDrawing();      // shown whole, as an opened drawing is
        return true;
    }
    return false;
}
