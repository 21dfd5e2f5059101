// DrawingBytes.h: the one reader of drawing files ("*.Ent"), without the platform.
//
// A file is a 16-byte header (nL, 256, nP, 64; 32-bit little-endian) followed by nL line
// records of 256 bytes and nP point records of 64 bytes; bytes after them are ignored. "Ouvrir",
// the drawing of the command line, `--render` and the fuzz target all read through here, so
// they accept and refuse exactly the same files. A refusal is the French text the user is
// shown, to be followed by the file's path.
//
// Depends on the record layouts of the tables (model/Tables.h) only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/Tables.h"

// The record sizes a file's header announces.
inline constexpr int32_t kLineRecordSize = int32_t(sizeof(LineRecord));
inline constexpr int32_t kPointRecordSize = int32_t(sizeof(PointRecord));

// A C file closed when its handle goes (the reader and the writer of drawing files).
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// A checked drawing inside a byte buffer: the records lie there byte for byte, possibly
// unaligned, so they are copied out whole (ReplaceDrawing, DrawingRecords).
struct ParsedDrawing {
    int32_t lineCount = 0;
    int32_t pointCount = 0;
    const uint8_t* lineBytes = nullptr;    // lineCount × 256 bytes
    const uint8_t* pointBytes = nullptr;   // pointCount × 64 bytes
};

// A drawing of its own, numbered from 1 like the tables (slot 0 holds zeros).
struct DrawingRecords {
    std::vector<LineRecord> L;
    std::vector<PointRecord> P;
    int32_t lineCount = 0;
    int32_t pointCount = 0;
};

// The bytes of a drawing file checked in this order: the header's record sizes, both counts
// within 0..100000, the records all present, every line's ends naming existing points, every
// point's coordinates finite. Returns the empty text and fills `out` (pointing into `bytes`),
// or returns the refusal text and leaves `out` alone.
std::string ParseDrawing(const uint8_t* bytes, size_t size, ParsedDrawing& out);

// The same check of bytes from elsewhere (the clipboard), the drawing copied into records of
// its own. Returns the empty text or the refusal text, `out` then untouched.
std::string DrawingOfBytes(const uint8_t* bytes, size_t size, DrawingRecords& out);
// The bytes of a drawing file holding these records (header, lines, points), as a save
// writes them.
std::vector<uint8_t> DrawingBytesOf(const DrawingRecords& drawing);

// The bytes of the file at `path` that a drawing can use: the header and at most the records
// it announces, so a header that promises more than the file holds costs nothing. Only a
// regular file is read: a folder, a FIFO or a device is refused without being opened, since
// reading one could block for good. Returns the empty text or the refusal text.
std::string ReadDrawingBytes(const std::string& path, std::vector<uint8_t>& bytes);

// The drawing of a file in records of their own, accepted and refused as ReadDrawingBytes then
// ParseDrawing accept and refuse it (the records of a sound file are read into place, without
// a copy of the whole file first). Returns the empty text or the refusal text, `out` then
// untouched.
std::string ReadDrawingFile(const std::string& path, DrawingRecords& out);
