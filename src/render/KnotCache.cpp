// KnotCache.cpp: the knot of the tables, recomputed around what each edit changed.
//
// Update → table rows compared with the last ones seen → the normalised lines and points that
// changed (ends ordered in place, or a fresh KnotDrawing when ordering is not the whole
// normalisation) → Apply: index of the lines at each point brought up to date → lines around
// the changed points relinked (LinkLine) → pieces of the lines around those whose links changed
// offered again (LinePieces → Acquire, then Release of what they offered before).
//
// Rebuild (a large drawing on two threads, with the result of one): RecordTables and
// ReadyRoom on the second thread while the first makes the copy (CopyOrdered, or KnotDrawing
// when normalising does more than order ends) → the index of the lines at each point →
// LinkLines (two threads of its own) → OfferEveryLine: blocks of lines, the next block's
// pieces found mostly on the second thread while the first keeps the current block's in line
// order (KnotPieceIndex) → the pieces' boxes, half on each thread.
#include "render/KnotCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

#include "common/Memory.h"
#include "common/Numbers.h"

// ---------------------------------------------------------------------------------------------
// Pieces
// ---------------------------------------------------------------------------------------------

namespace {

uint64_t Scramble(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Every value scrambled in turn: the coordinates of a lattice, whose low bits are all zero,
// must not fall together.
uint64_t Mix(uint64_t h, uint64_t v) { return Scramble(h + v + 0x9e3779b97f4a7c15ull); }

// Of a piece in its canonical direction: equal pieces hash equal.
uint64_t PieceHash(const StrandSegment& c) {
    uint64_t h = 0;
    for (double v : {c.x0, c.y0, c.a0, c.x1, c.y1, c.a1, c.cx, c.cy, c.frac}) h = Mix(h, EqualityBits(v));
    return Mix(h, uint64_t(uint32_t(c.over0)) << 32 | uint32_t(c.over1));
}

uint64_t PackEnds(const LineRecord& line) {
    return uint64_t(uint32_t(line.startPoint)) << 32 | uint32_t(line.endPoint);
}
int32_t StartOf(uint64_t ends) { return int32_t(uint32_t(ends >> 32)); }
int32_t EndOf(uint64_t ends) { return int32_t(uint32_t(ends)); }

// A line's two point numbers as one key, whichever way round.
uint64_t PairKey(int32_t a, int32_t b) {
    const uint32_t x = uint32_t(a), y = uint32_t(b);
    return x < y ? uint64_t(x) << 32 | y : uint64_t(y) << 32 | x;
}

void Widen(WorldBox& box, Vec2 p) {
    box.minX = std::min(box.minX, p.x);
    box.maxX = std::max(box.maxX, p.x);
    box.minY = std::min(box.minY, p.y);
    box.maxY = std::max(box.maxY, p.y);
}

}  // namespace

RenderDrawing KnotDrawing(const DrawingView& d) {
    RenderDrawing drawing = CopyDrawing(d);
    NormaliseDrawing(drawing);
    SimplifyDrawing(drawing);
    return drawing;
}

namespace {

// For a piece whose ends are both over or both under: whether its end comes before its start
// in the order of their bits (one zero for both signs), so that it and its reversed copy are
// turned the same way.
bool EndFirst(const StrandSegment& s) {
    const uint64_t start[3] = {EqualityBits(s.x0), EqualityBits(s.y0), EqualityBits(s.a0)};
    const uint64_t end[3] = {EqualityBits(s.x1), EqualityBits(s.y1), EqualityBits(s.a1)};
    return std::lexicographical_compare(end, end + 3, start, start + 3);
}

}  // namespace

StrandSegment CanonicalPiece(const StrandSegment& s) {
    const bool turn = (s.over0 != 0) == (s.over1 != 0) ? EndFirst(s) : s.over0 != 0;
    if (!turn) return s;
    StrandSegment r = s;
    r.x0 = s.x1;
    r.y0 = s.y1;
    r.a0 = s.a1;
    r.over0 = s.over1;
    r.x1 = s.x0;
    r.y1 = s.y0;
    r.a1 = s.a0;
    r.over1 = s.over0;
    return r;
}

WorldBox PieceBox(const StrandSegment& s) {
    const CurvePrep c =
        PrepareSegmentCurve(s.x0, s.y0, s.a0, s.cx, s.cy, s.x1, s.y1, s.a1, s.frac);
    WorldBox box;
    box.minX = box.maxX = c.P0.x;
    box.minY = box.maxY = c.P0.y;
    // Only the curves the blend weighs: the direct one, the one through the corner, or both.
    if (c.f < 1)
        for (Vec2 p : {c.Q0, c.Q1, c.P1}) Widen(box, p);
    if (c.f > 0)
        for (Vec2 p : {c.QA0, c.QA1, c.C, c.QB0, c.QB1, c.P1}) Widen(box, p);
    box.finite = std::isfinite(box.minX) && std::isfinite(box.maxX) && std::isfinite(box.minY) &&
                 std::isfinite(box.maxY) && std::isfinite(c.f);
    return box;
}

// ---------------------------------------------------------------------------------------------
// The pieces kept
// ---------------------------------------------------------------------------------------------

void KnotPieceIndex::Reset(size_t count) {
    size_t size = 16;
    while (size < 2 * count) size *= 2;
    if (slots_.capacity() < size) {
        slots_.clear();
        slots_.reserve(size);
        BackPages(slots_.data(), size * sizeof(Entry));
    }
    slots_.assign(size, Entry{});
    used_ = 0;
}

void KnotPieceIndex::Grow() {
    std::vector<Entry> old = std::move(slots_);
    slots_.assign(std::max<size_t>(16, 2 * old.size()), Entry{});
    const size_t mask = slots_.size() - 1;
    for (const Entry& e : old) {
        if (e.id == 0) continue;
        size_t at = e.tag & mask;
        while (slots_[at].id != 0) at = (at + 1) & mask;
        slots_[at] = e;
    }
}

void KnotPieceIndex::Insert(uint64_t hash, int32_t id) {
    if (2 * (used_ + 1) > slots_.size()) Grow();
    const size_t mask = slots_.size() - 1;
    const uint32_t tag = uint32_t(hash);
    size_t at = tag & mask;
    while (slots_[at].id != 0) at = (at + 1) & mask;
    slots_[at] = {tag, id};
    ++used_;
}

void KnotPieceIndex::Erase(uint64_t hash, int32_t id) {
    if (slots_.empty()) return;
    const size_t mask = slots_.size() - 1;
    const uint32_t tag = uint32_t(hash);
    size_t hole = tag & mask;
    while (slots_[hole].id != 0 && slots_[hole].id != id) hole = (hole + 1) & mask;
    if (slots_[hole].id == 0) return;
    // The entries after the hole, up to the next empty slot, move back into it unless their
    // home lies after the hole (cyclically): every entry stays reachable from its home.
    for (size_t at = (hole + 1) & mask; slots_[at].id != 0; at = (at + 1) & mask) {
        const size_t home = slots_[at].tag & mask;
        const bool homeAfterHole = hole <= at ? (hole < home && home <= at)
                                              : (hole < home || home <= at);
        if (homeAfterHole) continue;
        slots_[hole] = slots_[at];
        hole = at;
    }
    slots_[hole] = Entry{};
    --used_;
}

int32_t KnotCache::Acquire(const StrandSegment& piece, KnotUpdate& out) {
    const StrandSegment c = CanonicalPiece(piece);
    return AcquireCanonical(c, PieceHash(c), true, out);
}

int32_t KnotCache::AcquireCanonical(const StrandSegment& c, uint64_t h, bool boxed,
                                    KnotUpdate& out) {
    const int32_t found =
        index_.Find(h, [&](int32_t id) { return SamePiece(pieces_[size_t(id)].segment, c); });
    if (found != 0) {
        ++pieces_[size_t(found)].offers;
        return found;
    }
    int32_t id;
    if (!freeSlots_.empty()) {
        id = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        id = int32_t(pieces_.size());
        pieces_.emplace_back();
    }
    KnotPiece& k = pieces_[size_t(id)];
    k.segment = c;
    if (boxed) k.box = PieceBox(c);
    k.offers = 1;
    index_.Insert(h, id);
    ++liveCount_;
    if (boxed && !out.everything && k.box.finite) out.changed.push_back(k.box);
    return id;
}

void KnotCache::Release(int32_t id, KnotUpdate& out) {
    KnotPiece& k = pieces_[size_t(id)];
    if (--k.offers > 0) return;
    index_.Erase(PieceHash(k.segment), id);
    if (!out.everything && k.box.finite) out.changed.push_back(k.box);
    freeSlots_.push_back(id);
    --liveCount_;
}

// ---------------------------------------------------------------------------------------------
// What the tables hold
// ---------------------------------------------------------------------------------------------

size_t KnotCache::PositionHash::operator()(const ExactPosition& p) const {
    return size_t(Mix(Scramble(p.x), p.y));
}

void KnotCache::NoteLine(uint64_t ends, int sign) {
    const int32_t a = StartOf(ends), b = EndOf(ends);
    if (a == b) selfLines_ += sign;
    const uint64_t key = PairKey(a, b);
    const int32_t count = (pairs_[key] += sign);
    if (sign > 0 && count == 2) ++repeatedPairs_;
    if (sign < 0 && count == 1) --repeatedPairs_;
    if (count == 0) pairs_.erase(key);
}

void KnotCache::NotePoint(Vec2 p, int sign) {
    if (std::isnan(p.x) || std::isnan(p.y)) return;   // a position that is no position
    const ExactPosition key{EqualityBits(p.x), EqualityBits(p.y)};
    const int32_t count = (positions_[key] += sign);
    if (sign > 0 && count == 2) ++sharedPositions_;
    if (sign < 0 && count == 1) --sharedPositions_;
    if (count == 0) positions_.erase(key);
}

// With no repeated pair of points, no line from a point to itself and no two points at one
// position, normalising only orders each line's ends, and keeps every line's number.
bool KnotCache::OrderingIsEnough() const {
    return repeatedPairs_ == 0 && selfLines_ == 0 && sharedPositions_ == 0;
}

namespace {

// Line i's ends in the order NormaliseLines gives them (a number out of the drawing reads as a
// point at (0, 0)).
std::pair<int32_t, int32_t> OrderedEnds(const DrawingView& d, int32_t i) {
    static const PointRecord zero{};
    auto point = [&](int32_t n) -> const PointRecord& {
        return n >= 1 && n <= d.pointCount ? d.P[n] : zero;
    };
    const LineRecord& line = d.L[i];
    const PointRecord &s = point(line.startPoint), &e = point(line.endPoint);
    if (s.y < e.y || (s.y == e.y && s.x <= e.x)) return {line.startPoint, line.endPoint};
    return {line.endPoint, line.startPoint};
}

bool SamePosition(const PointRecord& a, const PointRecord& b) {
    return std::memcmp(&a, &b, 2 * sizeof(double)) == 0;
}

// A line record with only its ends, its kind and its cords' colours: every link field is
// computed afresh.
LineRecord BareLine(int32_t start, int32_t end, LineKind kind, const LineCordColours& colours) {
    LineRecord r;
    ClearBytes(&r, sizeof r);
    r.startPoint = start;
    r.endPoint = end;
    SetLineKind(r, kind);
    SetCordColours(r, colours);
    return r;
}

// The colours of a table line as the normalised line holds them: the ends' slots exchanged
// when normalising exchanged its ends.
LineCordColours OrientedColours(const LineRecord& line, int32_t start) {
    LineCordColours c = CordColoursOfLine(line);
    if (start != line.startPoint) {
        std::swap(c.at[0], c.at[2]);
        std::swap(c.at[1], c.at[3]);
    }
    return c;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Rebuilding
// ---------------------------------------------------------------------------------------------

void KnotCache::Clear() {
    const bool one = oneThread_;
    *this = KnotCache{};
    oneThread_ = one;
}

void KnotCache::NextEpoch() {
    if (++epoch_ != 0) return;
    // Once in four billion updates the marks could be mistaken for new ones: all cleared.
    lineMark_.assign(lineMark_.size(), 0);
    pointMark_.assign(pointMark_.size(), 0);
    epoch_ = 1;
}

namespace {

// Room for `n` elements in `v`, the pages of new room backed in one request (a rebuild of a
// large drawing fills tens of megabytes afresh; a fault per page costs more than the filling).
template <typename T>
void ReserveBacked(std::vector<T>& v, size_t n) {
    if (v.capacity() >= n) return;
    v.reserve(n);
    BackPages(v.data(), n * sizeof(T));
}

template <typename T>
void AssignBacked(std::vector<T>& v, size_t n, const T& value) {
    ReserveBacked(v, n);
    v.assign(n, value);
}

// From this many lines on, a rebuild runs on two threads (below, a thread costs more than it
// saves).
constexpr int32_t kSmallestSplitRebuild = 4096;
// Lines whose pieces are found at a time, by one thread while the other keeps those of the
// lines before: about a megabyte of pieces.
constexpr int32_t kOfferBlockLines = 4096;

// The canonical pieces lines first..last offer, with their hashes, as LinePieces orders them.
struct KnotOfferBlock {
    int32_t first = 1, last = 0;
    std::vector<StrandSegment> pieces;   // 4 per line, from line `first`
    std::vector<uint64_t> hashes;
    std::vector<uint8_t> counts;         // per line
};

// The block made ready for lines first..last (nothing found yet).
void SizeOfferBlock(int32_t first, int32_t last, KnotOfferBlock& block) {
    block.first = first;
    block.last = last;
    const size_t lines = size_t(std::max(0, last - first + 1));
    ReserveBacked(block.pieces, 4 * lines);
    ReserveBacked(block.hashes, 4 * lines);
    block.pieces.resize(4 * lines);
    block.hashes.resize(4 * lines);
    block.counts.resize(lines);
}

// The pieces of lines first..last, into their places of `block` (sized for them).
void FindOffers(const DrawingView& view, int32_t first, int32_t last, KnotOfferBlock& block) {
    for (int32_t p = first; p <= last; ++p) {
        const size_t at = 4 * size_t(p - block.first);
        StrandSegment offers[4];
        const int n = LinePieces(view, p, offers);
        block.counts[size_t(p - block.first)] = uint8_t(n);
        for (int k = 0; k < n; ++k) {
            block.pieces[at + size_t(k)] = CanonicalPiece(offers[k]);
            block.hashes[at + size_t(k)] = PieceHash(block.pieces[at + size_t(k)]);
        }
    }
}

// Runs `work` on a second thread; false (nothing started) when no thread can be had.
template <typename Work>
bool StartSecondThread(std::thread& thread, Work work) {
    try {
        thread = std::thread(std::move(work));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace

void KnotCache::ReadyRoom(int32_t lines) {
    const size_t pieces = size_t(lines) * 2 + 16;
    ReserveBacked(pieces_, pieces);
    pieces_.resize(pieces);   // written once, then given back: the room stays
    pieces_.resize(1);
    index_.Reset(pieces);
    AssignBacked(offered_, size_t(lines) + 1, std::array<int32_t, 4>{0, 0, 0, 0});
}

void KnotCache::OfferEveryLine(bool twoThreads) {
    const DrawingView view = drawing_.View();
    const int32_t lines = drawing_.lineCount;
    AssignBacked(offered_, size_t(lines) + 1, std::array<int32_t, 4>{0, 0, 0, 0});
    index_.Reset(size_t(lines) * 2 + 16);
    // Two pieces a line in a lattice: those are backed at once (unless ReadyRoom did).
    ReserveBacked(pieces_, size_t(lines) * 2 + 16);
    KnotUpdate none;
    none.everything = true;   // no boxes to tell: the caller repaints everything
    // Blocks of lines in turn: while this thread keeps the pieces of one block, in line
    // order (so that every piece gets the slot a one-thread rebuild gives it), the second
    // finds those of most of the next block, and this one the rest of it afterwards (keeping
    // costs about half of finding). The threads write apart in the next block, sized before
    // the second starts; its pieces are read here only after that thread has been joined.
    KnotOfferBlock blocks[2];
    SizeOfferBlock(1, std::min(lines, kOfferBlockLines), blocks[0]);
    FindOffers(view, 1, blocks[0].last, blocks[0]);
    for (int k = 0; blocks[k & 1].first <= lines; ++k) {
        const KnotOfferBlock& ready = blocks[k & 1];
        KnotOfferBlock& next = blocks[(k + 1) & 1];
        const int32_t from = ready.last + 1, to = std::min(lines, ready.last + kOfferBlockLines);
        if (from > to) next.first = lines + 1;   // the end
        else SizeOfferBlock(from, to, next);
        int32_t mine = from;   // the lines from here on are found on this thread
        std::thread finder;
        if (from <= to && twoThreads) {
            const int32_t theirs = from + (to - from + 1) * 3 / 4 - 1;
            if (StartSecondThread(finder, [&view, &next, from, theirs] {
                    FindOffers(view, from, theirs, next);
                }))
                mine = theirs + 1;
        }
        for (int32_t p = ready.first; p <= ready.last; ++p) {
            const size_t at = 4 * size_t(p - ready.first);
            for (int j = 0; j < ready.counts[size_t(p - ready.first)]; ++j)
                offered_[size_t(p)][size_t(j)] = AcquireCanonical(
                    ready.pieces[at + size_t(j)], ready.hashes[at + size_t(j)], false, none);
        }
        if (from <= to) FindOffers(view, mine, to, next);
        if (finder.joinable()) finder.join();
    }
    // The boxes, each piece's own: half of them on the second thread.
    const size_t count = pieces_.size(), half = twoThreads ? count / 2 : count;
    auto box = [this](size_t from, size_t to) {
        for (size_t id = from; id < to; ++id) pieces_[id].box = PieceBox(pieces_[id].segment);
    };
    std::thread boxer;
    const bool split = half < count &&
        StartSecondThread(boxer, [&box, half, count] { box(half, count); });
    box(1, split ? half : count);
    if (boxer.joinable()) boxer.join();
}

void KnotCache::RecordTables(const DrawingView& tables) {
    tableLines_ = std::max(0, tables.lineCount);
    tablePoints_ = std::max(0, tables.pointCount);
    AssignBacked(tableEnds_, size_t(tableLines_) + 1, uint64_t(0));
    tableKinds_.assign(size_t(tableLines_) + 1, LineKind::Crossing);
    AssignBacked(tableColours_, size_t(tableLines_) + 1, LineCordColours{});
    AssignBacked(tableXY_, size_t(tablePoints_) + 1, Vec2{});
    pairs_.reserve(size_t(tableLines_));   // counted once, without growing on the way
    positions_.reserve(size_t(tablePoints_));
    for (int32_t i = 1; i <= tableLines_; ++i) {
        tableEnds_[size_t(i)] = PackEnds(tables.L[i]);
        tableKinds_[size_t(i)] = KindOfLine(tables.L[i]);
        tableColours_[size_t(i)] = CordColoursOfLine(tables.L[i]);
        NoteLine(tableEnds_[size_t(i)], +1);
    }
    for (int32_t i = 1; i <= tablePoints_; ++i) {
        tableXY_[size_t(i)] = {tables.P[i].x, tables.P[i].y};
        NotePoint(tableXY_[size_t(i)], +1);
    }
}

bool KnotCache::CopyOrdered(const DrawingView& tables) {
    const int32_t lines = std::max(0, tables.lineCount), points = std::max(0, tables.pointCount);
    for (int32_t i = 1; i <= lines; ++i) {
        const LineRecord& line = tables.L[i];
        if (line.startPoint < 1 || line.startPoint > points || line.endPoint < 1 ||
            line.endPoint > points)
            return false;   // normalising reads such an end as the point at (0, 0)
    }
    drawing_ = RenderDrawing{};
    drawing_.pointCount = points;
    drawing_.lineCount = lines;
    drawing_.P.reserve(size_t(points) + 1);
    BackPages(drawing_.P.data(), (size_t(points) + 1) * sizeof(PointRecord));
    drawing_.P.emplace_back();
    drawing_.P.insert(drawing_.P.end(), tables.P + 1, tables.P + 1 + points);
    drawing_.L.reserve(size_t(lines) + 1);
    BackPages(drawing_.L.data(), (size_t(lines) + 1) * sizeof(LineRecord));
    drawing_.L.emplace_back();
    drawing_.source.resize(size_t(lines) + 1);
    for (int32_t i = 1; i <= lines; ++i) {
        const auto ends = OrderedEnds(tables, i);
        drawing_.L.push_back(BareLine(ends.first, ends.second, KindOfLine(tables.L[i]),
                                      OrientedColours(tables.L[i], ends.first)));
        drawing_.source[size_t(i)] = i;
    }
    return true;
}

void KnotCache::Rebuild(const DrawingView& tables, KnotUpdate& out) {
    Clear();
    out.everything = true;
    out.changed.clear();
    const bool twoThreads = !oneThread_ && std::max(tables.lineCount, 0) >= kSmallestSplitRebuild &&
                            std::thread::hardware_concurrency() >= 2;
    // What the tables hold, recorded on the second thread while this one copies and
    // normalises them: it reads the tables and writes only the table_ members, pairs_ and
    // positions_, which nothing here touches until it has been joined.
    // It then readies the room of the pieces, their index and the lines' offers (members
    // nothing here touches either): the first writes to fresh memory cost more than the
    // filling itself on some systems, and that thread is otherwise idle.
    std::thread recorder;
    const bool recording = twoThreads && StartSecondThread(recorder, [this, &tables] {
        RecordTables(tables);
        ReadyRoom(std::max(tables.lineCount, 0));
    });
    if (!recording) RecordTables(tables);
    // When ordering each line's ends is the whole normalisation, the drawing is the tables'
    // lines with their ends in order, made in one pass; on two threads that is taken for
    // granted until the record says so, and the drawing normalised afresh when it does not.
    const bool ordered = (recording || OrderingIsEnough()) && CopyOrdered(tables);
    if (recorder.joinable()) recorder.join();
    if (!(ordered && OrderingIsEnough())) {
        drawing_ = KnotDrawing(tables);
        for (int32_t i = 1; i <= drawing_.lineCount; ++i) {
            const LineRecord& r = drawing_.L[size_t(i)];
            drawing_.L[size_t(i)] =
                BareLine(r.startPoint, r.endPoint, KindOfLine(r), CordColoursOfLine(r));
        }
    }
    const int32_t lines = drawing_.lineCount, points = drawing_.pointCount;
    AssignBacked(linesAt_, size_t(points) + 1, std::vector<int32_t>{});
    for (int32_t i = 1; i <= lines; ++i) {
        const LineRecord& r = drawing_.L[size_t(i)];
        for (int32_t p : {r.startPoint, r.endPoint}) {
            if (p < 1 || p > points) {
                damaged_ = true;   // the render's index keeps such lines apart; this one cannot
                continue;
            }
            if (linesAt_[size_t(p)].empty() || linesAt_[size_t(p)].back() != i)
                linesAt_[size_t(p)].push_back(i);
        }
    }
    LinkLines(drawing_);   // on two threads of its own when the drawing is large
    OfferEveryLine(twoThreads);
    wasOrderedOnly_ = OrderingIsEnough();
    built_ = true;
    out.relinked = out.reoffered = lines;
}

// ---------------------------------------------------------------------------------------------
// Updating
// ---------------------------------------------------------------------------------------------

void KnotCache::DiffAll(const RenderDrawing& fresh, Change& change) const {
    const int32_t lines = std::max(fresh.lineCount, drawing_.lineCount);
    for (int32_t i = 1; i <= lines; ++i) {
        if (i > fresh.lineCount) {
            change.lines.push_back(i);
            change.ends.emplace_back(0, 0);
            change.kinds.push_back(LineKind::Crossing);
            change.colours.emplace_back();
            continue;
        }
        const LineRecord& n = fresh.L[size_t(i)];
        if (i > drawing_.lineCount || n.startPoint != drawing_.L[size_t(i)].startPoint ||
            n.endPoint != drawing_.L[size_t(i)].endPoint ||
            KindOfLine(n) != KindOfLine(drawing_.L[size_t(i)]) ||
            CordColoursOfLine(n) != CordColoursOfLine(drawing_.L[size_t(i)])) {
            change.lines.push_back(i);
            change.ends.emplace_back(n.startPoint, n.endPoint);
            change.kinds.push_back(KindOfLine(n));
            change.colours.push_back(CordColoursOfLine(n));
        }
    }
    const int32_t points = std::max(fresh.pointCount, drawing_.pointCount);
    for (int32_t p = 1; p <= points; ++p) {
        if (p > fresh.pointCount) {
            change.points.push_back(p);
            change.records.push_back(PointRecord{});
        } else if (p > drawing_.pointCount ||
                   !SamePosition(fresh.P[size_t(p)], drawing_.P[size_t(p)])) {
            change.points.push_back(p);
            change.records.push_back(fresh.P[size_t(p)]);
        }
    }
}

void KnotCache::Update(const DrawingView& tables, KnotUpdate& out) {
    out = KnotUpdate{};
    if (!built_ || damaged_) {
        Rebuild(tables, out);
        return;
    }

    // The table rows that differ from the last ones seen, as raw bytes: a move, a new line, a
    // record moved into a freed slot, an undo that brings other records back.
    const int32_t lines = std::max(0, tables.lineCount), points = std::max(0, tables.pointCount);
    std::vector<int32_t> slots, moved;
    for (int32_t i = 1, n = std::max(lines, tableLines_); i <= n; ++i)
        if (i > lines || i > tableLines_ || PackEnds(tables.L[i]) != tableEnds_[size_t(i)] ||
            KindOfLine(tables.L[i]) != tableKinds_[size_t(i)] ||
            CordColoursOfLine(tables.L[i]) != tableColours_[size_t(i)]) {
            if (i <= lines && i <= tableLines_ &&
                CordColoursOfLine(tables.L[i]) != tableColours_[size_t(i)])
                out.coloursChanged = true;
            slots.push_back(i);
        }
    for (int32_t i = 1, n = std::max(points, tablePoints_); i <= n; ++i)
        if (i > points || i > tablePoints_ ||
            std::memcmp(&tables.P[i].x, &tableXY_[size_t(i)], sizeof(Vec2)) != 0)
            moved.push_back(i);
    if (slots.empty() && moved.empty()) return;
    // A drawing replaced (a load, "Nouveau", an undo across them) is cheaper to build afresh.
    const size_t changes = slots.size() + moved.size();
    if (changes > 64 && 4 * changes > size_t(lines) + size_t(points)) {
        Rebuild(tables, out);
        return;
    }

    for (int32_t i : slots) {
        if (i <= tableLines_) NoteLine(tableEnds_[size_t(i)], -1);
        if (i <= lines) NoteLine(PackEnds(tables.L[i]), +1);
    }
    for (int32_t i : moved) {
        if (i <= tablePoints_) NotePoint(tableXY_[size_t(i)], -1);
        if (i <= points) NotePoint({tables.P[i].x, tables.P[i].y}, +1);
    }
    tableEnds_.resize(size_t(lines) + 1);
    tableKinds_.resize(size_t(lines) + 1);
    tableColours_.resize(size_t(lines) + 1);
    tableXY_.resize(size_t(points) + 1);
    for (int32_t i : slots)
        if (i <= lines) {
            tableEnds_[size_t(i)] = PackEnds(tables.L[i]);
            tableKinds_[size_t(i)] = KindOfLine(tables.L[i]);
            tableColours_[size_t(i)] = CordColoursOfLine(tables.L[i]);
        }
    for (int32_t i : moved)
        if (i <= points) tableXY_[size_t(i)] = {tables.P[i].x, tables.P[i].y};
    tableLines_ = lines;
    tablePoints_ = points;

    Change change;
    const bool orderedOnly = OrderingIsEnough();
    if (orderedOnly && wasOrderedOnly_) {
        // The normalised drawing numbers its lines and points as the tables do: only the
        // changed slots and the lines at moved points (whose ends may swap) can differ.
        change.lineCount = lines;
        change.pointCount = points;
        for (int32_t p : moved) {
            change.points.push_back(p);
            change.records.push_back(p <= points ? tables.P[p] : PointRecord{});
        }
        NextEpoch();
        lineMark_.resize(size_t(std::max(lines, drawing_.lineCount)) + 1, 0);
        std::vector<int32_t> candidates;
        auto consider = [&](int32_t i) {
            if (lineMark_[size_t(i)] == epoch_) return;
            lineMark_[size_t(i)] = epoch_;
            candidates.push_back(i);
        };
        for (int32_t i : slots) consider(i);
        for (int32_t p : moved)
            if (size_t(p) < linesAt_.size())
                for (int32_t i : linesAt_[size_t(p)]) consider(i);
        std::sort(candidates.begin(), candidates.end());
        for (int32_t i : candidates) {
            if (i > lines) {
                change.lines.push_back(i);
                change.ends.emplace_back(0, 0);
                change.kinds.push_back(LineKind::Crossing);
                change.colours.emplace_back();
                continue;
            }
            const auto ends = OrderedEnds(tables, i);
            const LineKind kind = KindOfLine(tables.L[i]);
            const LineCordColours colours = OrientedColours(tables.L[i], ends.first);
            if (i > drawing_.lineCount || ends.first != drawing_.L[size_t(i)].startPoint ||
                ends.second != drawing_.L[size_t(i)].endPoint ||
                kind != KindOfLine(drawing_.L[size_t(i)]) ||
                colours != CordColoursOfLine(drawing_.L[size_t(i)])) {
                change.lines.push_back(i);
                change.ends.push_back(ends);
                change.kinds.push_back(kind);
                change.colours.push_back(colours);
            }
        }
    } else {
        // Repeated lines, self lines or shared positions renumber the normalised drawing:
        // normalise a fresh copy and compare it whole.
        const RenderDrawing fresh = KnotDrawing(tables);
        out.renormalised = true;
        change.lineCount = fresh.lineCount;
        change.pointCount = fresh.pointCount;
        DiffAll(fresh, change);
        const size_t normalisedChanges = change.lines.size() + change.points.size();
        if (normalisedChanges > 64 &&
            4 * normalisedChanges > size_t(fresh.lineCount) + size_t(fresh.pointCount)) {
            Rebuild(tables, out);
            return;
        }
    }
    wasOrderedOnly_ = orderedOnly;
    if (!Apply(change, out)) Rebuild(tables, out);
}

bool KnotCache::Apply(const Change& change, KnotUpdate& out) {
    const int32_t oldLines = drawing_.lineCount, oldPoints = drawing_.pointCount;
    const int32_t lines = change.lineCount, points = change.pointCount;
    const int32_t lineRoom = std::max(oldLines, lines), pointRoom = std::max(oldPoints, points);
    drawing_.L.resize(size_t(lineRoom) + 1);
    drawing_.P.resize(size_t(pointRoom) + 1);
    linesAt_.resize(size_t(pointRoom) + 1);
    offered_.resize(size_t(lineRoom) + 1, {0, 0, 0, 0});
    lineMark_.resize(size_t(lineRoom) + 1, 0);
    pointMark_.resize(size_t(pointRoom) + 1, 0);
    NextEpoch();

    // Points whose position or lines changed.
    std::vector<int32_t> touched;
    auto touch = [&](int32_t p) {
        if (p < 1 || p > points || pointMark_[size_t(p)] == epoch_) return;
        pointMark_[size_t(p)] = epoch_;
        touched.push_back(p);
    };
    for (size_t k = 0; k < change.points.size(); ++k) {
        const int32_t p = change.points[k];
        drawing_.P[size_t(p)] = change.records[k];
        touch(p);
    }
    auto unindex = [&](int32_t line, int32_t p) {
        if (p < 1 || p > pointRoom) return;
        std::vector<int32_t>& at = linesAt_[size_t(p)];
        const auto it = std::lower_bound(at.begin(), at.end(), line);
        if (it != at.end() && *it == line) at.erase(it);
    };
    auto index = [&](int32_t line, int32_t p) {
        std::vector<int32_t>& at = linesAt_[size_t(p)];
        const auto it = std::lower_bound(at.begin(), at.end(), line);
        if (it == at.end() || *it != line) at.insert(it, line);
    };
    for (size_t k = 0; k < change.lines.size(); ++k) {
        const int32_t i = change.lines[k];
        if (i <= oldLines) {
            const LineRecord& old = drawing_.L[size_t(i)];
            unindex(i, old.startPoint);
            unindex(i, old.endPoint);
            touch(old.startPoint);
            touch(old.endPoint);
        }
        if (i <= lines) {
            const auto [a, b] = change.ends[k];
            if (a < 1 || a > points || b < 1 || b > points) return false;
            drawing_.L[size_t(i)] = BareLine(a, b, change.kinds[k], change.colours[k]);
            index(i, a);
            index(i, b);
            touch(a);
            touch(b);
        }
    }
    for (int32_t p = points + 1; p <= oldPoints; ++p)
        if (!linesAt_[size_t(p)].empty()) return false;   // a line names a point that went
    drawing_.lineCount = lines;
    drawing_.pointCount = points;
    const DrawingView view = drawing_.View();

    // The lines at the touched points, and those that share a point with them: relinked.
    std::vector<int32_t> relink;
    auto addRelink = [&](int32_t line) {
        if (lineMark_[size_t(line)] == epoch_) return;
        lineMark_[size_t(line)] = epoch_;
        relink.push_back(line);
    };
    for (int32_t p : touched)
        for (int32_t line : linesAt_[size_t(p)]) addRelink(line);
    const size_t atTouched = relink.size();
    for (size_t k = 0; k < atTouched; ++k) {
        const LineRecord& r = drawing_.L[size_t(relink[k])];
        for (int32_t p : {r.startPoint, r.endPoint})
            for (int32_t line : linesAt_[size_t(p)]) addRelink(line);
    }
    std::vector<int32_t> linksChanged;
    for (int32_t p : relink) {
        LineRecord& record = drawing_.L[size_t(p)];
        LineRecord fresh = BareLine(record.startPoint, record.endPoint, KindOfLine(record),
                                    CordColoursOfLine(record));
        const std::vector<int32_t>& atStart = linesAt_[size_t(record.startPoint)];
        const std::vector<int32_t>& atEnd = linesAt_[size_t(record.endPoint)];
        const int32_t *s0 = atStart.data(), *s1 = s0 + atStart.size();
        const int32_t *e0 = atEnd.data(), *e1 = e0 + atEnd.size();
        const Neighbour found[4] = {
            FindNeighbour(view, s0, s1, p, LineEnd::Start, Sense::Positive),
            FindNeighbour(view, s0, s1, p, LineEnd::Start, Sense::Negative),
            FindNeighbour(view, e0, e1, p, LineEnd::End, Sense::Positive),
            FindNeighbour(view, e0, e1, p, LineEnd::End, Sense::Negative),
        };
        LinkLine(view, p, found, fresh);
        if (std::memcmp(&fresh, &record, sizeof fresh) != 0) {
            CopyBytes(&record, &fresh, sizeof fresh);
            linksChanged.push_back(p);
        }
    }

    // Pieces: every relinked line (its own ends or neighbours may have moved), and the lines
    // that share a point with a line whose links changed (they arrive at its crossing).
    std::vector<int32_t> reoffer = relink;   // all marked with this epoch already
    for (int32_t line : linksChanged) {
        const LineRecord& r = drawing_.L[size_t(line)];
        for (int32_t p : {r.startPoint, r.endPoint})
            for (int32_t other : linesAt_[size_t(p)])
                if (lineMark_[size_t(other)] != epoch_) {
                    lineMark_[size_t(other)] = epoch_;
                    reoffer.push_back(other);
                }
    }
    // New offers are taken before the old ones are given back, so that a piece that stays
    // (offered by another line, or the same line again) is never dropped and added again.
    std::vector<std::array<int32_t, 4>> offers(reoffer.size(), {0, 0, 0, 0});
    for (size_t k = 0; k < reoffer.size(); ++k) {
        StrandSegment pieces[4];
        const int n = LinePieces(view, reoffer[k], pieces);
        for (int j = 0; j < n; ++j) offers[k][size_t(j)] = Acquire(pieces[j], out);
    }
    for (size_t k = 0; k < reoffer.size(); ++k) {
        std::array<int32_t, 4>& held = offered_[size_t(reoffer[k])];
        for (int32_t id : held)
            if (id != 0) Release(id, out);
        held = offers[k];
    }
    for (int32_t i = lines + 1; i <= oldLines; ++i)
        for (int32_t& id : offered_[size_t(i)])
            if (id != 0) {
                Release(id, out);
                id = 0;
            }

    drawing_.L.resize(size_t(lines) + 1);
    drawing_.P.resize(size_t(points) + 1);
    linesAt_.resize(size_t(points) + 1);
    offered_.resize(size_t(lines) + 1);
    out.relinked += int32_t(relink.size());
    out.reoffered += int32_t(reoffer.size());
    return true;
}
