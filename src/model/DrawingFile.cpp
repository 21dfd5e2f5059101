// DrawingFile.cpp: reading and writing drawing files.
//
// LoadDrawing: ReadDrawingFile (model/DrawingBytes.h) → ReplaceDrawing, or the refusal with
// the path.
// SaveDrawing → WriteDrawingFile: refuse a folder or a read-only file → temporary file beside
// the target → write, flush, sync → rename over the target; or the failure with the path.
#include "model/DrawingFile.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>   // fsync: the renamed file must be on disk before it replaces the old one

#include "model/DrawingBytes.h"
#include "model/Tables.h"
#include "model/Texts.h"

static_assert(std::endian::native == std::endian::little,
              "records are written as they lie in memory: little-endian only");

std::string CurrentFileName;
bool UnsavedChanges = false;

namespace fs = std::filesystem;

namespace {

DrawingFileOutcome Refused(const std::string& text, const std::string& path) {
    return DrawingFileOutcome{false, text + path};
}

// Where the bytes of `path` really live: a link is saved through, not replaced.
fs::path SaveTarget(const std::string& path) {
    std::error_code ec;
    if (fs::is_symlink(path, ec)) {
        fs::path resolved = fs::weakly_canonical(path, ec);
        if (!ec) return resolved;
    }
    return fs::path(path);
}

// A new file beside `target` that did not exist before (never someone else's file). Null,
// with errno kept, when the folder refuses it.
FileHandle CreateTemporaryBeside(const fs::path& target, std::string* name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate =
            target.string() + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        std::FILE* f = std::fopen(candidate.c_str(), "wbx");
        if (f) {
            *name = candidate;
            return FileHandle(f);
        }
        if (errno != EEXIST) break;   // not a name clash: the folder refuses us
    }
    return nullptr;
}

bool WriteAll(std::FILE* f, const void* data, size_t n) {
    return n == 0 || std::fwrite(data, 1, n, f) == n;
}

bool WriteRecords(std::FILE* f, const LineRecord* lines, int32_t nL, const PointRecord* points,
                  int32_t nP, const std::string& trailer) {
    const int32_t header[4] = {nL, kLineRecordSize, nP, kPointRecordSize};
    return WriteAll(f, header, sizeof header) &&
           WriteAll(f, lines, size_t(nL) * sizeof(LineRecord)) &&
           WriteAll(f, points, size_t(nP) * sizeof(PointRecord)) &&
           WriteAll(f, trailer.data(), trailer.size()) && std::fflush(f) == 0 &&
           ::fsync(::fileno(f)) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------------------------

DrawingFileOutcome LoadDrawing(const std::string& path) {
    DrawingRecords drawing;
    const std::string refusal = ReadDrawingFile(path, drawing);
    if (!refusal.empty()) return Refused(refusal, path);
    ReplaceDrawing(drawing);
    return DrawingFileOutcome{};
}

void ReplaceDrawing(const DrawingRecords& drawing) {
    ReplaceDrawing(drawing.L.data() + 1, drawing.lineCount, drawing.P.data() + 1,
                   drawing.pointCount);
}

// ---------------------------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------------------------

SaveFailure WriteDrawingFile(const std::string& path, const LineRecord* lines, int32_t nL,
                             const PointRecord* points, int32_t nP, const std::string& trailer) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return SaveFailure::IsAFolder;
    const fs::path target = SaveTarget(path);
    // The rename below needs only the folder's permission: a read-only file would be replaced
    // although its owner protected it.
    if (fs::exists(target, ec) && ::access(target.c_str(), W_OK) != 0) return SaveFailure::ReadOnly;

    std::string temporary;
    FileHandle file = CreateTemporaryBeside(target, &temporary);
    if (!file) return SaveFailure::FolderRefuses;
    bool written = WriteRecords(file.get(), lines, nL, points, nP, trailer);
    written = (std::fclose(file.release()) == 0) && written;
    if (written) {
        // The new file keeps the old one's permissions.
        const fs::file_status old = fs::status(target, ec);
        if (!ec && fs::exists(old)) fs::permissions(temporary, old.permissions(), ec);
        fs::rename(temporary, target, ec);
        written = !ec;
    }
    if (!written) {
        fs::remove(temporary, ec);
        return SaveFailure::WriteFailed;
    }
    return SaveFailure::None;
}

const char* SaveFailureText(SaveFailure failure) {
    switch (failure) {
        case SaveFailure::None: return "";
        case SaveFailure::IsAFolder: return ModelTexts::kSaveIsAFolder;
        case SaveFailure::ReadOnly: return ModelTexts::kSaveReadOnly;
        case SaveFailure::FolderRefuses: return ModelTexts::kSaveFolderRefuses;
        case SaveFailure::WriteFailed: return ModelTexts::kWriteFailed;
    }
    return ModelTexts::kWriteFailed;
}

DrawingFileOutcome SaveDrawing(const std::string& path) {
    const int32_t nL = std::max(0, Tables.lineCount), nP = std::max(0, Tables.pointCount);
    const SaveFailure failure = WriteDrawingFile(path, Tables.L.data() + 1, nL, Tables.P.data() + 1, nP);
    if (failure != SaveFailure::None) return Refused(SaveFailureText(failure), path);
    return DrawingFileOutcome{};
}
