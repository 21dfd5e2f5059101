// Tables.h: the drawing, a planar graph held in two tables.
//
// The point table `P` and the line table `L` are numbered from 1 (slot 0 is never used) with a
// count each; records above the count carry no meaning. Both records are fixed to the byte:
// drawing files and undo snapshots copy them whole, and the renderer keeps its per-line
// working results inside the line records. Depends on nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "common/Memory.h"

// ---------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------

#pragma pack(push, 1)
struct PointRecord {                // 64 bytes
    double x;                       // world units
    double y;                       // world units, grows downward on the screen
    uint8_t unused[28];             // no meaning; stored and copied with the record
    double moveOriginX;             // x when the point was selected for moving (move tool)
    double moveOriginY;             // y when the point was selected for moving
    int32_t pointFlags;             // bit 0: selected for moving
};

struct LineRecord {                 // 256 bytes
    int32_t startPoint;             // point number at one end
    int32_t endPoint;               // point number at the other end
    int32_t linkStartPos;           // renderer: neighbour lines (0 none)
    int32_t linkStartNeg;
    int32_t linkEndPos;
    int32_t linkEndNeg;
    uint8_t unused[36];             // no meaning; stored and copied with the record
    double crossing1X, crossing1Y;  // renderer: crossing points and strand tangents
    double tangent1;
    double crossing2X, crossing2Y;
    double tangent2;
    int32_t kindStartPos, kindStartNeg, kindEndPos, kindEndNeg;  // renderer: link kinds
    double capStartX, capStartY;    // renderer: cap points
    double capEndX, capEndY;
    double cornerStartPosX, cornerStartPosY;  // renderer: corner points
    double cornerStartNegX, cornerStartNegY;
    double cornerEndPosX, cornerEndPosY;
    double cornerEndNegX, cornerEndNegY;
    int32_t turnFlags;              // renderer
    double weightStartPos, weightStartNeg, weightEndPos, weightEndNeg;  // renderer
};
#pragma pack(pop)

static_assert(sizeof(PointRecord) == 64);
static_assert(offsetof(PointRecord, x) == 0 && offsetof(PointRecord, y) == 8);
static_assert(offsetof(PointRecord, moveOriginX) == 44 && offsetof(PointRecord, moveOriginY) == 52);
static_assert(offsetof(PointRecord, pointFlags) == 60);
static_assert(std::is_trivially_copyable_v<PointRecord>);

static_assert(sizeof(LineRecord) == 256);
static_assert(offsetof(LineRecord, endPoint) == 4 && offsetof(LineRecord, linkEndNeg) == 20);
static_assert(offsetof(LineRecord, crossing1X) == 60 && offsetof(LineRecord, crossing1Y) == 68);
static_assert(offsetof(LineRecord, tangent1) == 76 && offsetof(LineRecord, crossing2X) == 84);
static_assert(offsetof(LineRecord, tangent2) == 100 && offsetof(LineRecord, kindStartPos) == 108);
static_assert(offsetof(LineRecord, kindEndNeg) == 120 && offsetof(LineRecord, capStartX) == 124);
static_assert(offsetof(LineRecord, capEndX) == 140 && offsetof(LineRecord, cornerStartPosX) == 156);
static_assert(offsetof(LineRecord, cornerStartNegX) == 172 && offsetof(LineRecord, cornerEndPosX) == 188);
static_assert(offsetof(LineRecord, cornerEndNegX) == 204 && offsetof(LineRecord, cornerEndNegY) == 212);
static_assert(offsetof(LineRecord, turnFlags) == 220 && offsetof(LineRecord, weightStartPos) == 224);
static_assert(offsetof(LineRecord, weightEndNeg) == 248);
static_assert(std::is_trivially_copyable_v<LineRecord>);

// ---------------------------------------------------------------------------------------------
// Kinds of line
//
// A line's kind says how the four half-cords it holds (one on each side at each end) are
// joined. It lives in the bytes of the line record that nothing else uses: a tag of four bytes
// at the start of them, then the kind and its complement. Any other content of those bytes
// (older files, an older build's leftovers) reads as a crossing, and a crossing is stored by
// leaving the bytes as they are, so that a drawing without kinds keeps its bytes.
// ---------------------------------------------------------------------------------------------

enum class LineKind : uint8_t {
    Crossing = 0,           // the two cords cross at the midpoint, the second one on top
    ReversedCrossing = 1,   // the same joins, the first cord on top
    Wall = 2,               // each cord runs along its own side; none crosses the line
    Passage = 3,            // each cord turns back across the line on its end's side
};
constexpr int kLineKindCount = 4;

constexpr size_t kKindTagOffset = 24;                 // in the line record
constexpr uint8_t kKindTag[4] = {'T', 'r', 'K', 'd'};
constexpr size_t kKindBytes = 6;                      // tag, kind, complement of the kind

// The kind the record holds: a crossing unless the tag and the kind's check are both there.
LineKind KindOfLine(const LineRecord& line);
// Stores the kind; a crossing clears the tagged bytes if the record has them and otherwise
// leaves the record untouched.
void SetLineKind(LineRecord& line, LineKind kind);
bool IsLineKind(int32_t value);   // 0..kLineKindCount-1
static_assert(kKindTagOffset == offsetof(LineRecord, unused) &&
              kKindBytes <= sizeof(LineRecord::unused));

// ---------------------------------------------------------------------------------------------
// Colours of the cords
//
// A line holds four half-cords, one on each side of the line at each end; the cord a user
// colours passes through some of them. Each half-cord's colour lives in the line record's
// unused bytes after the kind, behind the same tag: a flag and red, green, blue for each of
// the four, then a check of those sixteen bytes. Without the tag, or with a check that fails,
// the line reads as uncoloured; a line with neither colour nor kind keeps its bytes. The
// slots follow the record's ends: whatever exchanges a line's two ends exchanges them too
// (ExchangeLineEnds), and a mirror image exchanges the two sides (MirrorCordColours).
// ---------------------------------------------------------------------------------------------

// A half-cord's colour: 0 for none, else kCordColourSet | red | green << 8 | blue << 16.
constexpr uint32_t kCordColourSet = 0x1000000;
constexpr uint32_t CordColour(uint32_t rgb) { return kCordColourSet | (rgb & 0xffffff); }

// The four half-cords of a line, in the order of the link fields: at the start on the
// positive side, at the start on the negative side, at the end positive, at the end negative.
struct LineCordColours {
    uint32_t at[4] = {0, 0, 0, 0};
    bool operator==(const LineCordColours&) const = default;
    bool Any() const { return (at[0] | at[1] | at[2] | at[3]) != 0; }
};
constexpr int HalfCordSlot(bool atStart, bool positive) { return (atStart ? 0 : 2) + (positive ? 0 : 1); }

constexpr size_t kCordColourOffset = kKindTagOffset + kKindBytes;   // in the line record
constexpr size_t kCordColourBytes = 18;                              // 4 × (flag, r, g, b), check
static_assert(kCordColourOffset + kCordColourBytes <=
              offsetof(LineRecord, unused) + sizeof(LineRecord::unused));

LineCordColours CordColoursOfLine(const LineRecord& line);
// Stores the four colours; none at all clears the colour bytes (and the tag too when the line
// is a plain crossing), so that the record reads as it did before it was coloured.
void SetCordColours(LineRecord& line, const LineCordColours& colours);
// Exchanges the line's start and end point numbers, and the colours of their half-cords.
void ExchangeLineEnds(LineRecord& line);
// The colours of the positive and the negative sides exchanged (a mirrored line's cords).
void MirrorCordColours(LineRecord& line);

// ---------------------------------------------------------------------------------------------
// The tables
// ---------------------------------------------------------------------------------------------

constexpr int32_t kTableCapacity = 100000;   // highest record number of `P` and of `L`

// Both tables at full capacity from the start, in zero pages: the records a drawing never
// reached cost no memory.
using PointTable = std::vector<PointRecord, ZeroPagesAllocator<PointRecord>>;
using LineTable = std::vector<LineRecord, ZeroPagesAllocator<LineRecord>>;

struct DrawingTables {
    PointTable P;                 // slots 0..kTableCapacity, slot 0 unused; all zero at start
    LineTable L;                  // the same for lines
    int32_t pointCount = 0;       // records 1..pointCount are the drawing
    int32_t lineCount = 0;
    uint64_t revision = 0;        // +1 at every snapshot (before a change) and every replacement
};

extern DrawingTables Tables;

// Both tables at full capacity in fresh zero pages (the old ones returned), both counts 0.
void AllocateTables();

// The only places that empty or replace the whole drawing (load, undo, "Nouveau", start-up,
// the render mode, the tests). Afterwards every record above the counts is zero again.
void ClearDrawing();
// `lineCount` line records then `pointCount` point records, copied byte for byte from the two
// blocks (which may be unaligned: file and snapshot bytes); both counts 0..kTableCapacity,
// and the caller has checked the records (a line's ends name existing points).
void ReplaceDrawing(const void* lineRecords, int32_t lineCount, const void* pointRecords,
                    int32_t pointCount);

// Whole-record moves: records are never copied field by field.
void CopyBytes(void* destination, const void* source, size_t n);
void ClearBytes(void* address, size_t n);

// ---------------------------------------------------------------------------------------------
// Table operations
// ---------------------------------------------------------------------------------------------

void RemovePointRecord(int32_t i);   // last record moves into slot i; last slot cleared
void RemoveLineRecord(int32_t i);
bool LineEndsInOrder(int32_t i);     // start has the smaller y, or equal y and x not larger
void OrderLineEnds(int32_t i);       // exchanges the ends of line i when out of order
void NormaliseLines();               // orders every line's ends and removes duplicate lines
// The same on any drawing numbered from 1 (a render's own copy): a line naming a point that
// does not exist sees it at (0, 0).
void NormaliseLines(const PointRecord* P, int32_t pointCount, LineRecord* L, int32_t& lineCount);
void RemoveSelfLines();              // removes every line that joins a point to itself
void OrderLineEndsByX();             // exchanges the ends of every line whose start x is larger

// Appending: each returns the new record's number, or 0 when the table is full (nothing
// changes then; the caller reports it).
int32_t AppendPoint(double x, double y);
int32_t AppendLine(int32_t startPoint, int32_t endPoint);
