// DrawingFile.cpp: reading and writing drawing files.
//
// LoadDrawing: read the header → check sizes and counts → read the body (never more than the
// file holds) → check every line's ends and every point's position → copy into the tables.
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

#include "model/Tables.h"
#include "model/Texts.h"
#include "platform/Platform.h"

static_assert(std::endian::native == std::endian::little,
              "records are written as they lie in memory: little-endian only");

std::string CurrentFileName;

namespace fs = std::filesystem;

namespace {

constexpr int32_t kHeaderBytes = 16;
constexpr int32_t kLineRecordSize = int32_t(sizeof(LineRecord));
constexpr int32_t kPointRecordSize = int32_t(sizeof(PointRecord));
constexpr size_t kReadChunk = size_t(1) << 16;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

bool Refuse(const std::string& text, const std::string& path) {
    Plat().MessageBox(text + path, "", MessageButtons::Ok);
    return false;
}

int32_t ReadInt32(const uint8_t* bytes) {
    int32_t v;
    std::memcpy(&v, bytes, 4);
    return v;
}

// Reads up to `wanted` bytes; the buffer grows only with what the file really gives, so a
// header that promises more than the file holds costs no more than one chunk.
// `known`: the file is known to hold `wanted` bytes, so they are read in one piece.
std::vector<uint8_t> ReadUpTo(std::FILE* f, size_t wanted, bool known = false) {
    std::vector<uint8_t> data;
    while (data.size() < wanted) {
        const size_t have = data.size();
        const size_t chunk = known ? wanted - have : std::min(kReadChunk, wanted - have);
        data.resize(have + chunk);
        const size_t got = std::fread(data.data() + have, 1, chunk, f);
        data.resize(have + got);
        if (got < chunk) break;
    }
    return data;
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
    using namespace ModelTexts;
    std::error_code ec;
    if (fs::is_directory(path, ec)) return Refuse(kCannotRead, path);
    FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file) return Refuse(kCannotRead, path);

    std::vector<uint8_t> header = ReadUpTo(file.get(), kHeaderBytes);
    if (std::ferror(file.get())) return Refuse(kCannotRead, path);
    if (header.size() < 8) return Refuse(kFileTooShort, path);
    if (ReadInt32(&header[4]) != kLineRecordSize) return Refuse(kWrongLineFormat, path);
    if (header.size() < 16) return Refuse(kFileTooShort, path);
    if (ReadInt32(&header[12]) != kPointRecordSize) return Refuse(kWrongPointFormat, path);
    const int32_t nL = ReadInt32(&header[0]);
    const int32_t nP = ReadInt32(&header[8]);
    if (nL < 0 || nL > kTableCapacity) return Refuse(kBadLineCount, path);
    if (nP < 0 || nP > kTableCapacity) return Refuse(kBadPointCount, path);

    const size_t lineBytes = size_t(nL) * sizeof(LineRecord);
    const size_t pointBytes = size_t(nP) * sizeof(PointRecord);
    // A plain file tells its size: a short one is refused before anything is allocated, and
    // a whole one is read in one piece.
    const size_t needed = lineBytes + pointBytes;
    bool sizeKnown = false;
    if (fs::is_regular_file(path, ec)) {
        const uintmax_t fileSize = fs::file_size(path, ec);
        if (!ec && fileSize < kHeaderBytes + needed) return Refuse(kFileTooShort, path);
        sizeKnown = !ec;
    }
    std::vector<uint8_t> body = ReadUpTo(file.get(), needed, sizeKnown);
    if (std::ferror(file.get())) return Refuse(kCannotRead, path);
    if (body.size() < needed) return Refuse(kFileTooShort, path);

    // Every check before the first byte of the tables changes.
    for (int32_t i = 1; i <= nL; ++i) {
        const uint8_t* record = body.data() + size_t(i - 1) * sizeof(LineRecord);
        const int32_t start = ReadInt32(record + offsetof(LineRecord, startPoint));
        const int32_t end = ReadInt32(record + offsetof(LineRecord, endPoint));
        if (start < 1 || start > nP || end < 1 || end > nP)
            return Refuse(kBadLineEndsStart + std::to_string(i) + kBadLineEnds, path);
    }
    for (int32_t i = 1; i <= nP; ++i) {
        const uint8_t* record = body.data() + lineBytes + size_t(i - 1) * sizeof(PointRecord);
        double x, y;
        std::memcpy(&x, record + offsetof(PointRecord, x), 8);
        std::memcpy(&y, record + offsetof(PointRecord, y), 8);
        if (!std::isfinite(x) || !std::isfinite(y))
            return Refuse(kBadPointPositionStart + std::to_string(i) + kBadPointPosition, path);
    }

    ReplaceDrawing(body.data(), nL, body.data() + lineBytes, nP);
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
