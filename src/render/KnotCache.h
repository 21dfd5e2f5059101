// KnotCache.h: the knot of the editor's tables, kept up to date edit by edit.
//
// The knot view shows, while the user draws, the knot a render would build from the drawing as
// it is now: a copy of the tables normalised as a render normalises its own (KnotDrawing),
// linked, and cut into pieces, each piece kept once whichever line offered it. Building all
// of that again at every mouse move costs the whole drawing; the cache instead compares the
// tables with what it saw last time and recomputes only around what changed:
//
//   points moved, added or removed, line slots changed     (a byte comparison of the records'
//   (their ends, their kind or their cords' colours)         ends and positions; the kinds
//                                                            and the colours)
//     → the lines at those points                          (their neighbour searches read the
//                                                            lines at their ends)
//     → with the lines that share a point with those       (their corners read the length and
//                                                            midpoint of their neighbours):
//       relinked
//     → those whose link fields changed, with the lines    (a piece reads the crossing and
//       that share a point with them: their pieces          the tangents of the neighbour it
//       offered again                                        arrives at)
//
// A piece and its reversed copy are one piece, kept once with the number of offers that keep
// it; so the pieces kept are the same set as the segment table of a render of the same
// drawing, in another order. A rebuild from scratch happens on the first update, when the
// drawing has been replaced (a large share of it changed) and for damaged drawings (a line
// naming a point that does not exist).
//
// After each update the cache tells what changed for the picture: the boxes of the pieces that
// went and of those that came, or "everything" after a rebuild.
//
// Depends on the pure render (Knotwork.h: normalisation, LinkLine, LinePieces, the curve of a
// piece) and the table record layouts; no global state.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "render/Knotwork.h"

// ---------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------

// An axis-aligned box in drawing units.
struct WorldBox {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool finite = false;   // false: some coordinate is not a finite number (nothing to draw)
};

struct KnotPiece {
    StrandSegment segment;   // with its under end first (CanonicalPiece)
    WorldBox box;            // the hull of the control points of its curve (PieceBox)
    int32_t offers = 0;      // offers of lines that keep it; 0: a free slot
};

// What an update changed, for the picture and for the tests.
struct KnotUpdate {
    bool everything = false;          // rebuilt: any piece may have changed
    bool renormalised = false;        // a fresh copy of the whole drawing was normalised to
                                      // find what changed (repeated lines, self lines or
                                      // points at one position renumber the knot's lines)
    std::vector<WorldBox> changed;    // boxes of the pieces that went and came
    int32_t relinked = 0;             // lines whose links were computed again
    int32_t reoffered = 0;            // lines whose pieces were offered again
    bool coloursChanged = false;      // the colours of some line's cords changed (the pieces
                                      // stay; their look may not)
};

// ---------------------------------------------------------------------------------------------
// Pure helpers
// ---------------------------------------------------------------------------------------------

// The drawing a knot is built from: a copy of `d` normalised and simplified as
// BuildKnotGeometry does its own.
RenderDrawing KnotDrawing(const DrawingView& d);
// A piece turned, when needed, so that it starts at its under end (over0 = 0), or for a piece
// over or under at both ends, at the end whose bits come first: a piece and its reversed copy
// give the same record.
StrandSegment CanonicalPiece(const StrandSegment& s);
// The box of the control points of a piece's curve in its own units: the curve never leaves
// it (both curves it blends lie in the hulls of their control points).
WorldBox PieceBox(const StrandSegment& s);

// ---------------------------------------------------------------------------------------------
// The index of the pieces
// ---------------------------------------------------------------------------------------------

// The pieces' slot numbers by the hash of their value, in one array (open addressing, linear
// probing): a look-up costs a read or two of that array where a node-based map chases a
// pointer per entry. Several pieces may share a hash; the caller tells them apart.
class KnotPieceIndex {
public:
    // Emptied, with room for `count` entries before it grows.
    void Reset(size_t count);
    // The first entry of hash `hash` for which same(id) holds; 0 when none.
    template <typename Same>
    int32_t Find(uint64_t hash, Same same) const;
    void Insert(uint64_t hash, int32_t id);
    // Takes out the entry of `id` under `hash` (nothing when there is none).
    void Erase(uint64_t hash, int32_t id);

private:
    struct Entry {
        uint32_t tag = 0;   // the hash's low bits; the entry's home slot is tag & mask
        int32_t id = 0;     // 0: an empty slot
    };
    void Grow();
    std::vector<Entry> slots_;   // a power of two in size, at most half full
    size_t used_ = 0;
};

template <typename Same>
int32_t KnotPieceIndex::Find(uint64_t hash, Same same) const {
    if (slots_.empty()) return 0;
    const size_t mask = slots_.size() - 1;
    const uint32_t tag = uint32_t(hash);
    for (size_t at = tag & mask; slots_[at].id != 0; at = (at + 1) & mask)
        if (slots_[at].tag == tag && same(slots_[at].id)) return slots_[at].id;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The cache
// ---------------------------------------------------------------------------------------------

class KnotCache {
public:
    // Brings the knot up to date with `tables` and says what changed since the last update.
    void Update(const DrawingView& tables, KnotUpdate& out);
    // Frees everything; the next update rebuilds.
    void Clear();
    // A large drawing is rebuilt on two threads, with the same result as on one (a rebuild on
    // one thread is the tests' reference).
    void SetOneThread(bool one) { oneThread_ = one; }

    bool Built() const { return built_; }
    // The normalised drawing with every line's link fields (1-based, as a render's copy).
    const RenderDrawing& Drawing() const { return drawing_; }
    // Slots 1..size-1; a slot with `offers` 0 is free.
    const std::vector<KnotPiece>& Pieces() const { return pieces_; }
    int32_t PieceCount() const { return liveCount_; }
    // The slots of the pieces line p offers, in the order LinePieces gives them (0: none).
    const std::array<int32_t, 4>& Offered(int32_t p) const { return offered_[size_t(p)]; }

private:
    // Normalised lines and points that differ from `drawing_`, with what they hold now.
    struct Change {
        std::vector<int32_t> lines;                  // slots, increasing
        std::vector<std::pair<int32_t, int32_t>> ends;   // their new start and end
        std::vector<LineKind> kinds;                 // and their kinds
        std::vector<LineCordColours> colours;        // and their cords' colours
        std::vector<int32_t> points;                 // slots, increasing
        std::vector<PointRecord> records;            // their new records
        int32_t lineCount = 0;
        int32_t pointCount = 0;
    };

    void Rebuild(const DrawingView& tables, KnotUpdate& out);
    bool Apply(const Change& change, KnotUpdate& out);   // false: damaged, rebuild instead
    void DiffAll(const RenderDrawing& fresh, Change& change) const;
    // The tables' lines and points counted in (+1) or out (-1) of the figures below.
    void NoteLine(uint64_t ends, int sign);
    void NotePoint(Vec2 position, int sign);
    bool OrderingIsEnough() const;

    int32_t Acquire(const StrandSegment& piece, KnotUpdate& out);
    // The same for a canonical piece and its hash; without `boxed`, the box is left for the
    // caller (a rebuild finds every box afterwards, on two threads).
    int32_t AcquireCanonical(const StrandSegment& c, uint64_t hash, bool boxed, KnotUpdate& out);
    void Release(int32_t id, KnotUpdate& out);
    // The rebuild's steps: the pieces every line offers, kept once; the record of what the
    // tables hold (the next update's reference).
    void OfferEveryLine(bool twoThreads);
    // Room for the pieces of about `lines` lines, their index and the lines' offers, its
    // memory written once (the rebuild's second thread does it while the first copies).
    void ReadyRoom(int32_t lines);
    // drawing_ made of the tables' lines with their ends in order, as normalising them makes
    // it when that only orders ends; false (drawing_ untouched) when a line names a point out
    // of the tables.
    bool CopyOrdered(const DrawingView& tables);
    void RecordTables(const DrawingView& tables);

    bool built_ = false;
    bool damaged_ = false;         // a line names a point out of the drawing: always rebuild
    bool wasOrderedOnly_ = false;  // the last update's normalisation only ordered ends

    // What the tables held at the last update, by their own numbers.
    std::vector<uint64_t> tableEnds_;   // start and end point numbers of each line slot
    std::vector<LineKind> tableKinds_;  // the kind of each line slot
    std::vector<LineCordColours> tableColours_;   // the cords' colours of each line slot
    std::vector<Vec2> tableXY_;         // each point's position
    int32_t tableLines_ = 0;
    int32_t tablePoints_ = 0;
    // What decides whether ordering each line's ends is the whole normalisation: repeated
    // point pairs, lines from a point to itself, points sharing one position.
    std::unordered_map<uint64_t, int32_t> pairs_;
    int32_t repeatedPairs_ = 0;
    int32_t selfLines_ = 0;
    struct ExactPosition {   // the bits of x and y, one zero for both signs
        uint64_t x, y;
        bool operator==(const ExactPosition&) const = default;
    };
    struct PositionHash {
        size_t operator()(const ExactPosition& p) const;
    };
    std::unordered_map<ExactPosition, int32_t, PositionHash> positions_;
    int32_t sharedPositions_ = 0;

    // The normalised, linked drawing and its index: the lines at each point, increasing.
    RenderDrawing drawing_;
    std::vector<std::vector<int32_t>> linesAt_;
    // The pieces, the pieces each line offers (slot numbers, 0: none) and an index by value.
    std::vector<KnotPiece> pieces_ = std::vector<KnotPiece>(1);
    std::vector<int32_t> freeSlots_;
    std::vector<std::array<int32_t, 4>> offered_;
    KnotPieceIndex index_;
    int32_t liveCount_ = 0;
    bool oneThread_ = false;

    // Marks for the sets of one update (a mark equal to `epoch_` means "in the set"); a new
    // set begins with NextEpoch.
    void NextEpoch();
    std::vector<uint32_t> lineMark_, pointMark_;
    uint32_t epoch_ = 0;
};
