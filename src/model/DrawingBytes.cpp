// DrawingBytes.cpp: checking the bytes of a drawing file and reading them from disk.
//
// ReadDrawingBytes (regular file only; header, then at most the announced records) →
// ParseDrawing (sizes → counts → length → line ends → positions). ReadDrawingFile accepts
// and refuses the same files, reading the records of a sound file straight into its records.
#include "model/DrawingBytes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <system_error>

#include "common/Bytes.h"
#include "common/Memory.h"
#include "model/Texts.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kHeaderBytes = 16;
// The announced size of the records, or 0 when the header is not a valid one (the parse then
// says why from the header alone).
size_t AnnouncedRecordBytes(const uint8_t* header, size_t size) {
    if (size < kHeaderBytes) return 0;
    const int32_t nL = ReadI32LE(header), nP = ReadI32LE(header + 8);
    if (ReadI32LE(header + 4) != kLineRecordSize || ReadI32LE(header + 12) != kPointRecordSize ||
        nL < 0 || nL > kTableCapacity || nP < 0 || nP > kTableCapacity)
        return 0;
    return size_t(nL) * sizeof(LineRecord) + size_t(nP) * sizeof(PointRecord);
}

// The checks of the records themselves, in the file's order: every line's ends name existing
// points, then every point's coordinates are finite.
std::string CheckRecords(const uint8_t* lines, int32_t nL, const uint8_t* points, int32_t nP) {
    using namespace ModelTexts;
    for (int32_t i = 1; i <= nL; ++i) {
        const uint8_t* record = lines + size_t(i - 1) * sizeof(LineRecord);
        const int32_t start = ReadI32LE(record + offsetof(LineRecord, startPoint));
        const int32_t end = ReadI32LE(record + offsetof(LineRecord, endPoint));
        if (start < 1 || start > nP || end < 1 || end > nP)
            return kBadLineEndsStart + std::to_string(i) + kBadLineEnds;
    }
    for (int32_t i = 1; i <= nP; ++i) {
        const uint8_t* record = points + size_t(i - 1) * sizeof(PointRecord);
        const double x = ReadF64LE(record + offsetof(PointRecord, x));
        const double y = ReadF64LE(record + offsetof(PointRecord, y));
        if (!std::isfinite(x) || !std::isfinite(y))
            return kBadPointPositionStart + std::to_string(i) + kBadPointPosition;
    }
    return "";
}

// Opens a drawing file for reading: a regular file only.
std::string OpenDrawing(const std::string& path, FileHandle& file, uintmax_t& fileSize) {
    using namespace ModelTexts;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return kCannotRead;
    if (!fs::is_regular_file(status)) return kNotARegularFile;
    fileSize = fs::file_size(path, ec);
    if (ec) return kCannotRead;
    file.reset(std::fopen(path.c_str(), "rb"));
    if (!file) return kCannotRead;
    return "";
}

// Appends `count` records read from the file to `records`, through a small buffer, so that
// each record's memory is written once (not zeroed first, then read into); false when the
// file gives fewer.
template <class Record>
bool AppendRecords(std::FILE* file, std::vector<Record>& records, size_t count) {
    Record buffer[256];   // 64 KB of lines, 16 KB of points
    while (count > 0) {
        const size_t n = std::min(count, std::size(buffer));
        if (std::fread(buffer, sizeof(Record), n, file) != n) return false;
        records.insert(records.end(), buffer, buffer + n);
        count -= n;
    }
    return true;
}

}  // namespace

std::string ParseDrawing(const uint8_t* bytes, size_t size, ParsedDrawing& out) {
    using namespace ModelTexts;
    if (size < 8) return kFileTooShort;
    if (ReadI32LE(bytes + 4) != kLineRecordSize) return kWrongLineFormat;
    if (size < kHeaderBytes) return kFileTooShort;
    if (ReadI32LE(bytes + 12) != kPointRecordSize) return kWrongPointFormat;
    const int32_t nL = ReadI32LE(bytes);
    const int32_t nP = ReadI32LE(bytes + 8);
    if (nL < 0 || nL > kTableCapacity) return kBadLineCount;
    if (nP < 0 || nP > kTableCapacity) return kBadPointCount;
    const size_t lineBytes = size_t(nL) * sizeof(LineRecord);
    const size_t pointBytes = size_t(nP) * sizeof(PointRecord);
    if (size - kHeaderBytes < lineBytes + pointBytes) return kFileTooShort;

    const uint8_t* lines = bytes + kHeaderBytes;
    const uint8_t* points = lines + lineBytes;
    std::string refusal = CheckRecords(lines, nL, points, nP);
    if (!refusal.empty()) return refusal;
    out = ParsedDrawing{nL, nP, lines, points};
    return "";
}

std::string ReadDrawingBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    using namespace ModelTexts;
    FileHandle file;
    uintmax_t fileSize = 0;
    if (std::string refusal = OpenDrawing(path, file, fileSize); !refusal.empty()) return refusal;

    // The header first; then no more than the records it announces and the file holds.
    bytes.assign(size_t(std::min<uintmax_t>(fileSize, kHeaderBytes)), 0);
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return kCannotRead;
    const size_t announced = AnnouncedRecordBytes(bytes.data(), bytes.size());
    const size_t body = size_t(std::min<uintmax_t>(announced, fileSize - bytes.size()));
    if (body > 0) {
        const size_t have = bytes.size();
        bytes.resize(have + body);
        if (std::fread(bytes.data() + have, 1, body, file.get()) != body) return kCannotRead;
    }
    return "";
}

std::string ReadDrawingFile(const std::string& path, DrawingRecords& out) {
    using namespace ModelTexts;
    FileHandle file;
    uintmax_t fileSize = 0;
    if (std::string refusal = OpenDrawing(path, file, fileSize); !refusal.empty()) return refusal;
    uint8_t header[kHeaderBytes];
    const size_t headerSize = size_t(std::min<uintmax_t>(fileSize, kHeaderBytes));
    if (std::fread(header, 1, headerSize, file.get()) != headerSize) return kCannotRead;
    const size_t announced = AnnouncedRecordBytes(header, headerSize);
    if (announced == 0 || fileSize - headerSize < announced) {
        // No records, or a header or a length that the parse refuses: read as bytes, and
        // let ParseDrawing say what it says of every file.
        std::vector<uint8_t> bytes;
        std::string refusal = ReadDrawingBytes(path, bytes);
        if (!refusal.empty()) return refusal;
        return DrawingOfBytes(bytes.data(), bytes.size(), out);
    }
    // A sound header and all its records in the file: they are read straight into their
    // tables (a large drawing takes its memory once, not twice), then checked there as
    // ParseDrawing checks them in a file's bytes.
    DrawingRecords read;
    read.lineCount = ReadI32LE(header);
    read.pointCount = ReadI32LE(header + 8);
    read.L.reserve(size_t(read.lineCount) + 1);
    BackPages(read.L.data(), (size_t(read.lineCount) + 1) * sizeof(LineRecord));
    read.P.reserve(size_t(read.pointCount) + 1);
    read.L.push_back(LineRecord{});   // slot 0
    read.P.push_back(PointRecord{});
    if (!AppendRecords(file.get(), read.L, size_t(read.lineCount)) ||
        !AppendRecords(file.get(), read.P, size_t(read.pointCount)))
        return kCannotRead;
    const auto* lines = reinterpret_cast<const uint8_t*>(read.L.data() + 1);
    const auto* points = reinterpret_cast<const uint8_t*>(read.P.data() + 1);
    if (std::string refusal = CheckRecords(lines, read.lineCount, points, read.pointCount);
        !refusal.empty())
        return refusal;
    out = std::move(read);
    return "";
}

std::string DrawingOfBytes(const uint8_t* bytes, size_t size, DrawingRecords& out) {
    ParsedDrawing parsed;
    std::string refusal = ParseDrawing(bytes, size, parsed);
    if (!refusal.empty()) return refusal;
    out.lineCount = parsed.lineCount;
    out.pointCount = parsed.pointCount;
    out.L.assign(size_t(parsed.lineCount) + 1, LineRecord{});
    out.P.assign(size_t(parsed.pointCount) + 1, PointRecord{});
    if (parsed.lineCount > 0)
        std::memcpy(&out.L[1], parsed.lineBytes, size_t(parsed.lineCount) * sizeof(LineRecord));
    if (parsed.pointCount > 0)
        std::memcpy(&out.P[1], parsed.pointBytes, size_t(parsed.pointCount) * sizeof(PointRecord));
    return "";
}

std::vector<uint8_t> DrawingBytesOf(const DrawingRecords& d) {
    static_assert(std::endian::native == std::endian::little,
                  "records are written as they lie in memory: little-endian only");
    const size_t lineBytes = size_t(d.lineCount) * sizeof(LineRecord);
    const size_t pointBytes = size_t(d.pointCount) * sizeof(PointRecord);
    std::vector<uint8_t> bytes(kHeaderBytes + lineBytes + pointBytes);
    const int32_t header[4] = {d.lineCount, kLineRecordSize, d.pointCount, kPointRecordSize};
    std::memcpy(bytes.data(), header, kHeaderBytes);
    if (lineBytes > 0) std::memcpy(bytes.data() + kHeaderBytes, &d.L[1], lineBytes);
    if (pointBytes > 0) std::memcpy(bytes.data() + kHeaderBytes + lineBytes, &d.P[1], pointBytes);
    return bytes;
}
