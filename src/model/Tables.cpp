#include "model/Tables.h"

#include <algorithm>
#include <cassert>
#include <set>
#include <unordered_map>

DrawingTables Tables;

void AllocateTables() {
    // Fresh zero pages rather than the old ones written over: nothing is touched until used.
    Tables.P = PointTable(size_t(kTableCapacity) + 1);
    Tables.L = LineTable(size_t(kTableCapacity) + 1);
    Tables.pointCount = 0;
    Tables.lineCount = 0;
}

void ClearDrawing() {
    // Only the records in use are written, so that clearing a small drawing costs little.
    if (Tables.lineCount > 0) ClearBytes(&Tables.L[1], size_t(Tables.lineCount) * sizeof(LineRecord));
    if (Tables.pointCount > 0)
        ClearBytes(&Tables.P[1], size_t(Tables.pointCount) * sizeof(PointRecord));
    Tables.lineCount = 0;
    Tables.pointCount = 0;
    ++Tables.revision;
}

void ReplaceDrawing(const void* lineRecords, int32_t lineCount, const void* pointRecords,
                    int32_t pointCount) {
    assert(lineCount >= 0 && lineCount <= kTableCapacity && pointCount >= 0 &&
           pointCount <= kTableCapacity && "ReplaceDrawing: callers check the counts");
    // No stale record may stay above the new counts.
    if (Tables.lineCount > lineCount)
        ClearBytes(&Tables.L[size_t(lineCount) + 1],
                   size_t(Tables.lineCount - lineCount) * sizeof(LineRecord));
    if (Tables.pointCount > pointCount)
        ClearBytes(&Tables.P[size_t(pointCount) + 1],
                   size_t(Tables.pointCount - pointCount) * sizeof(PointRecord));
    if (lineCount > 0) CopyBytes(&Tables.L[1], lineRecords, size_t(lineCount) * sizeof(LineRecord));
    if (pointCount > 0)
        CopyBytes(&Tables.P[1], pointRecords, size_t(pointCount) * sizeof(PointRecord));
    Tables.lineCount = lineCount;
    Tables.pointCount = pointCount;
    ++Tables.revision;
}

void CopyBytes(void* destination, const void* source, size_t n) {
    std::memmove(destination, source, n);
}

void ClearBytes(void* address, size_t n) { std::memset(address, 0, n); }

void RemovePointRecord(int32_t i) {
    const int32_t last = Tables.pointCount;
    assert(i >= 1 && i <= last && "RemovePointRecord: no such point");
    if (i != last) CopyBytes(&Tables.P[i], &Tables.P[last], sizeof(PointRecord));
    ClearBytes(&Tables.P[last], sizeof(PointRecord));
    Tables.pointCount = last - 1;
}

void RemoveLineRecord(int32_t i) {
    const int32_t last = Tables.lineCount;
    assert(i >= 1 && i <= last && "RemoveLineRecord: no such line");
    if (i != last) CopyBytes(&Tables.L[i], &Tables.L[last], sizeof(LineRecord));
    ClearBytes(&Tables.L[last], sizeof(LineRecord));
    Tables.lineCount = last - 1;
}

bool LineEndsInOrder(int32_t i) {
    const PointRecord& s = Tables.P[Tables.L[i].startPoint];
    const PointRecord& e = Tables.P[Tables.L[i].endPoint];
    const double sy = s.y, ey = e.y;
    return sy < ey || (sy == ey && s.x <= e.x);
}

void OrderLineEnds(int32_t i) {
    if (LineEndsInOrder(i)) return;
    ExchangeLineEnds(Tables.L[i]);
}

namespace {

// A line's two point numbers as one unordered key: two lines are duplicates when their keys
// are equal, whichever way round they are stored.
uint64_t PairKey(const LineRecord& line) {
    const uint32_t a = uint32_t(line.startPoint), b = uint32_t(line.endPoint);
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

}  // namespace

// Each line, in table order, keeps its number and removes every later copy of itself; a
// removal moves the last line into the freed slot, which is looked at again. Comparing every
// pair would cost the square of the number of lines, so the same removals are replayed from
// the slots that hold each repeated pair: scanning slot j upwards, the next copy it meets is
// always the lowest such slot above it, since the slots in between hold other pairs and a
// move only ever fills the slot being looked at.
void NormaliseLines(const PointRecord* P, int32_t pointCount, LineRecord* L, int32_t& lineCount) {
    const PointRecord zero{};
    auto point = [&](int32_t n) -> const PointRecord& {
        return n >= 1 && n <= pointCount ? P[n] : zero;
    };
    auto orderEnds = [&](int32_t i) {
        LineRecord& line = L[i];
        const double sy = point(line.startPoint).y, ey = point(line.endPoint).y;
        if (sy < ey || (sy == ey && point(line.startPoint).x <= point(line.endPoint).x)) return;
        ExchangeLineEnds(line);
    };
    auto removeLine = [&](int32_t i) {   // the last line moves into the freed slot
        const int32_t last = lineCount;
        if (i != last) CopyBytes(&L[i], &L[last], sizeof(LineRecord));
        ClearBytes(&L[last], sizeof(LineRecord));
        lineCount = last - 1;
    };

    std::unordered_map<uint64_t, std::set<int32_t>> copies;   // pairs held by 2 lines or more
    {
        std::unordered_map<uint64_t, int32_t> firstSlot;
        firstSlot.reserve(size_t(std::max(0, lineCount)));
        for (int32_t i = 1; i <= lineCount; ++i) {
            const auto [it, added] = firstSlot.try_emplace(PairKey(L[i]), i);
            if (added) continue;
            std::set<int32_t>& slots = copies[it->first];
            slots.insert(it->second);
            slots.insert(i);
        }
    }
    for (int32_t i = 1; i <= lineCount - 1; ++i) {
        orderEnds(i);
        if (copies.empty()) continue;
        const auto found = copies.find(PairKey(L[i]));
        if (found == copies.end()) continue;
        std::set<int32_t>& later = found->second;
        later.erase(i);   // nothing below i holds the pair: earlier lines removed their copies
        while (!later.empty()) {
            const int32_t j = *later.begin();
            later.erase(later.begin());
            const int32_t last = lineCount;
            if (last != j) {
                const auto moved = copies.find(PairKey(L[last]));
                if (moved != copies.end()) {
                    moved->second.erase(last);
                    moved->second.insert(j);   // the same pair as i: looked at again at once
                }
            }
            removeLine(j);
        }
        copies.erase(found);
    }
    if (lineCount > 0) orderEnds(lineCount);
}

void NormaliseLines() {
    NormaliseLines(Tables.P.data(), Tables.pointCount, Tables.L.data(), Tables.lineCount);
}

void RemoveSelfLines() {
    int32_t i = 1;
    while (i <= Tables.lineCount) {
        if (Tables.L[i].startPoint == Tables.L[i].endPoint) {
            RemoveLineRecord(i);
        } else {
            ++i;
        }
    }
}

void OrderLineEndsByX() {
    for (int32_t i = 1; i <= Tables.lineCount; ++i) {
        LineRecord& line = Tables.L[i];
        if (Tables.P[line.startPoint].x > Tables.P[line.endPoint].x) ExchangeLineEnds(line);
    }
}

int32_t AppendPoint(double x, double y) {
    if (Tables.pointCount >= kTableCapacity) return 0;
    const int32_t n = ++Tables.pointCount;
    ClearBytes(&Tables.P[n], sizeof(PointRecord));
    Tables.P[n].x = x;
    Tables.P[n].y = y;
    return n;
}

int32_t AppendLine(int32_t startPoint, int32_t endPoint) {
    if (Tables.lineCount >= kTableCapacity) return 0;
    const int32_t n = ++Tables.lineCount;
    ClearBytes(&Tables.L[n], sizeof(LineRecord));
    Tables.L[n].startPoint = startPoint;
    Tables.L[n].endPoint = endPoint;
    return n;
}

LineKind KindOfLine(const LineRecord& line) {
    uint8_t bytes[kKindBytes];
    std::memcpy(bytes, reinterpret_cast<const uint8_t*>(&line) + kKindTagOffset, kKindBytes);
    if (std::memcmp(bytes, kKindTag, sizeof kKindTag) != 0) return LineKind::Crossing;
    const uint8_t kind = bytes[4];
    if (uint8_t(~kind) != bytes[5] || !IsLineKind(kind)) return LineKind::Crossing;
    return LineKind(kind);
}

void SetLineKind(LineRecord& line, LineKind kind) {
    uint8_t* at = reinterpret_cast<uint8_t*>(&line) + kKindTagOffset;
    if (kind == LineKind::Crossing) {
        if (std::memcmp(at, kKindTag, sizeof kKindTag) != 0) return;
        if (CordColoursOfLine(line).Any()) {
            // The tag stays while the line's cords are coloured: it guards the colours too.
            at[4] = uint8_t(LineKind::Crossing);
            at[5] = uint8_t(~at[4]);
        } else {
            ClearBytes(at, kKindBytes);
        }
        return;
    }
    uint8_t bytes[kKindBytes] = {kKindTag[0], kKindTag[1], kKindTag[2], kKindTag[3],
                                 uint8_t(kind), uint8_t(~uint8_t(kind))};
    std::memcpy(at, bytes, kKindBytes);
}

bool IsLineKind(int32_t value) { return value >= 0 && value < kLineKindCount; }

// ---------------------------------------------------------------------------------------------
// Colours of the cords
// ---------------------------------------------------------------------------------------------

namespace {

// A check of the sixteen colour bytes that zero bytes, or bytes of another program, are
// unlikely to pass: each byte weighed by its place, the sum turned.
uint16_t ColourCheck(const uint8_t* bytes) {
    uint32_t sum = 0x5a3c;
    for (int k = 0; k < 16; ++k) sum = (sum * 31 + uint32_t(bytes[k]) * uint32_t(k + 7)) & 0xffff;
    return uint16_t(~sum);
}

bool HasKindTag(const LineRecord& line) {
    return std::memcmp(reinterpret_cast<const uint8_t*>(&line) + kKindTagOffset, kKindTag,
                       sizeof kKindTag) == 0;
}

}  // namespace

LineCordColours CordColoursOfLine(const LineRecord& line) {
    LineCordColours colours;
    if (!HasKindTag(line)) return colours;
    uint8_t bytes[kCordColourBytes];
    std::memcpy(bytes, reinterpret_cast<const uint8_t*>(&line) + kCordColourOffset, sizeof bytes);
    if (ColourCheck(bytes) != uint16_t(bytes[16] | bytes[17] << 8)) return colours;
    for (int k = 0; k < 4; ++k)
        if (bytes[4 * k] > 1) return LineCordColours{};
    for (int k = 0; k < 4; ++k) {
        const uint8_t* c = bytes + 4 * k;
        if (c[0] == 1) colours.at[k] = CordColour(uint32_t(c[1]) | uint32_t(c[2]) << 8 | uint32_t(c[3]) << 16);
    }
    return colours;
}

void SetCordColours(LineRecord& line, const LineCordColours& colours) {
    uint8_t* at = reinterpret_cast<uint8_t*>(&line);
    if (!colours.Any()) {
        if (!CordColoursOfLine(line).Any()) return;   // nothing of ours to take away
        ClearBytes(at + kCordColourOffset, kCordColourBytes);
        if (KindOfLine(line) == LineKind::Crossing) ClearBytes(at + kKindTagOffset, kKindBytes);
        return;
    }
    if (!HasKindTag(line)) {
        const uint8_t tagged[kKindBytes] = {kKindTag[0], kKindTag[1], kKindTag[2], kKindTag[3],
                                            0, 0xff};
        std::memcpy(at + kKindTagOffset, tagged, kKindBytes);
    }
    uint8_t bytes[kCordColourBytes] = {};
    for (int k = 0; k < 4; ++k) {
        const uint32_t c = colours.at[k];
        if (c == 0) continue;
        bytes[4 * k] = 1;
        bytes[4 * k + 1] = uint8_t(c);
        bytes[4 * k + 2] = uint8_t(c >> 8);
        bytes[4 * k + 3] = uint8_t(c >> 16);
    }
    const uint16_t check = ColourCheck(bytes);
    bytes[16] = uint8_t(check);
    bytes[17] = uint8_t(check >> 8);
    std::memcpy(at + kCordColourOffset, bytes, sizeof bytes);
}

void ExchangeLineEnds(LineRecord& line) {
    std::swap(line.startPoint, line.endPoint);
    LineCordColours c = CordColoursOfLine(line);
    if (!c.Any()) return;
    std::swap(c.at[0], c.at[2]);
    std::swap(c.at[1], c.at[3]);
    SetCordColours(line, c);
}

void MirrorCordColours(LineRecord& line) {
    LineCordColours c = CordColoursOfLine(line);
    if (!c.Any()) return;
    std::swap(c.at[0], c.at[1]);
    std::swap(c.at[2], c.at[3]);
    SetCordColours(line, c);
}
