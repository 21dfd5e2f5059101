// KnotCache.cpp: the knot of the tables, recomputed around what each edit changed.
//
// Update → table rows compared with the last ones seen → the normalised lines and points that
// changed (ends ordered in place, or a fresh KnotDrawing when ordering is not the whole
// normalisation) → Apply: index of the lines at each point brought up to date → lines around
// the changed points relinked (LinkLine) → pieces of the lines around those whose links changed
// offered again (LinePieces → Acquire, then Release of what they offered before).
#include "render/KnotCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

int32_t KnotCache::Acquire(const StrandSegment& piece, KnotUpdate& out) {
    const StrandSegment c = CanonicalPiece(piece);
    const uint64_t h = PieceHash(c);
    for (auto [it, last] = index_.equal_range(h); it != last; ++it)
        if (SamePiece(pieces_[size_t(it->second)].segment, c)) {
            ++pieces_[size_t(it->second)].offers;
            return it->second;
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
    k.box = PieceBox(c);
    k.offers = 1;
    index_.emplace(h, id);
    ++liveCount_;
    if (!out.everything && k.box.finite) out.changed.push_back(k.box);
    return id;
}

void KnotCache::Release(int32_t id, KnotUpdate& out) {
    KnotPiece& k = pieces_[size_t(id)];
    if (--k.offers > 0) return;
    for (auto [it, last] = index_.equal_range(PieceHash(k.segment)); it != last; ++it)
        if (it->second == id) {
            index_.erase(it);
            break;
        }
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

void KnotCache::Clear() { *this = KnotCache{}; }

void KnotCache::NextEpoch() {
    if (++epoch_ != 0) return;
    // Once in four billion updates the marks could be mistaken for new ones: all cleared.
    lineMark_.assign(lineMark_.size(), 0);
    pointMark_.assign(pointMark_.size(), 0);
    epoch_ = 1;
}

void KnotCache::Rebuild(const DrawingView& tables, KnotUpdate& out) {
    Clear();
    out.everything = true;
    out.changed.clear();

    drawing_ = KnotDrawing(tables);
    const int32_t lines = drawing_.lineCount, points = drawing_.pointCount;
    for (int32_t i = 1; i <= lines; ++i) {
        const LineRecord& r = drawing_.L[size_t(i)];
        drawing_.L[size_t(i)] =
            BareLine(r.startPoint, r.endPoint, KindOfLine(r), CordColoursOfLine(r));
    }
    LinkLines(drawing_);

    linesAt_.assign(size_t(points) + 1, {});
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
    const DrawingView view = drawing_.View();
    offered_.assign(size_t(lines) + 1, {0, 0, 0, 0});
    index_.reserve(size_t(lines) * 2 + 16);
    for (int32_t p = 1; p <= lines; ++p) {
        StrandSegment offers[4];
        const int n = LinePieces(view, p, offers);
        for (int k = 0; k < n; ++k) offered_[size_t(p)][size_t(k)] = Acquire(offers[k], out);
    }

    tableLines_ = std::max(0, tables.lineCount);
    tablePoints_ = std::max(0, tables.pointCount);
    tableEnds_.assign(size_t(tableLines_) + 1, 0);
    tableKinds_.assign(size_t(tableLines_) + 1, LineKind::Crossing);
    tableColours_.assign(size_t(tableLines_) + 1, LineCordColours{});
    tableXY_.assign(size_t(tablePoints_) + 1, Vec2{});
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
