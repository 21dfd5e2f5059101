// DrawingFile.cpp: reading and writing drawing files.
//
// LoadDrawing: ReadDrawingBytes → ParseDrawing (model/DrawingBytes.h) → ReplaceDrawing, or the
// refusal shown with the path.
// SaveDrawing: overwrite question → temporary file beside the target → write, flush, sync →
// rename over the target.
#include "model/DrawingFile.h"

#include <bit>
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
#include "platform/Platform.h"

static_assert(std::endian::native == std::endian::little,
              "records are written as they lie in memory: little-endian only");

std::string CurrentFileName;

namespace fs = std::filesystem;

namespace {

constexpr int32_t kLineRecordSize = int32_t(sizeof(LineRecord));
constexpr int32_t kPointRecordSize = int32_t(sizeof(PointRecord));

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

bool Refuse(const std::string& text, const std::string& path) {
    Plat().MessageBox(text + path, "", MessageButtons::Ok);
    return false;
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

// A new file beside `target` that did not exist before (never someone else's file).
FileHandle CreateTemporaryBeside(const fs::path& target, std::string* name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate =
            target.string() + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        std::FILE* f = std::fopen(candidate.c_str(), "wbx");
        if (f) {
            *name = candidate;
            return FileHandle(f);
        }
        std::error_code ec;
        if (!fs::exists(candidate, ec)) break;   // not a name clash: the folder refuses us
    }
    return nullptr;
}

bool WriteAll(std::FILE* f, const void* data, size_t n) {
    return n == 0 || std::fwrite(data, 1, n, f) == n;
}

bool WriteTables(std::FILE* f) {
    const int32_t header[4] = {Tables.lineCount, kLineRecordSize, Tables.pointCount,
                               kPointRecordSize};
    if (!WriteAll(f, header, sizeof header)) return false;
    if (Tables.lineCount > 0 &&
        !WriteAll(f, &Tables.L[1], size_t(Tables.lineCount) * sizeof(LineRecord)))
        return false;
    if (Tables.pointCount > 0 &&
        !WriteAll(f, &Tables.P[1], size_t(Tables.pointCount) * sizeof(PointRecord)))
        return false;
    return std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------------------------

bool LoadDrawing(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string refusal = ReadDrawingBytes(path, bytes);
    ParsedDrawing parsed;
    if (refusal.empty()) refusal = ParseDrawing(bytes.data(), bytes.size(), parsed);
    if (!refusal.empty()) return Refuse(refusal, path);
    ReplaceDrawing(parsed.lineBytes, parsed.lineCount, parsed.pointBytes, parsed.pointCount);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------------------------

bool SaveDrawing(const std::string& path) {
    using namespace ModelTexts;
    std::error_code ec;
    if (fs::exists(path, ec)) {
        if (Plat().MessageBox(kOverwriteQuestion, kOverwriteCaption, MessageButtons::YesNo) !=
            MessageAnswer::Yes)
            return false;
    }

    const fs::path target = SaveTarget(path);
    std::string temporary;
    FileHandle file = CreateTemporaryBeside(target, &temporary);
    if (!file) return false;   // cannot be opened for writing: no message, as before

    bool written = WriteTables(file.get());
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
        return Refuse(kWriteFailed, path);
    }
    return true;
}
