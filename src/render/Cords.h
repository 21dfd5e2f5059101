// Cords.h: the cords of a knot: which half-cords of which lines make one cord, how many cords
// there are, how long each is and what colour each takes.
//
// A line holds four half-cords, one on each side of the line at each end (the slots of
// HalfCordSlot). Inside the line they pair up by its kind: a crossing and a reversed crossing
// carry each side's cord from one end to the other, a wall joins the positive side at the
// start to the negative side at the end, a passage joins the two sides at each end. Between
// lines, the piece a link makes joins a half-cord to the neighbour's half-cord of the same
// corner; a free end's cap joins the two half-cords of that end. A cord is a set of
// half-cords joined that way.
//
// A cord's colour is the one its coloured half-cords hold over the greater part of its
// length (uncoloured parts do not compete): a cord cut in two keeps its colour in both parts,
// and cords joined take the colour that covered more of them.
//
// Pure: a linked drawing in (a render's copy or the knot cache's), plain data out.
// Depends on the render's records and its pieces (Knotwork.h).
#pragma once

#include <cstdint>
#include <vector>

#include "render/Knotwork.h"

struct KnotCords {
    int32_t count = 0;               // cords
    int32_t closed = 0;              // of them closed (every piece joined at both ends)
    std::vector<int32_t> ofHalf;     // 4 × line + slot → cord 0..count-1 (line 0: -1)
    std::vector<uint32_t> colour;    // by cord: CordColour, or 0 for the default look
    int32_t Of(int32_t line, int slot) const { return ofHalf[size_t(4 * line + slot)]; }
};

// The cords of a drawing whose lines 1..lineCount carry their link fields (and, for their
// colours, the colour bytes of the lines they were copied from).
KnotCords FindCords(const DrawingView& linked);
// The length of a piece's centre line, in its own units.
double PieceLength(const StrandSegment& piece);
// The distance from (x, y) to a piece's centre line, in its units.
double DistanceToPiece(const StrandSegment& piece, double x, double y);
// Calls `piece(slot, pieceIndex)` for each of the four half-cords of line p that starts one of
// the pieces LinePieces(d, p) gives, with that piece's index in its output (a free end's
// negative half-cord starts none: its cap is offered by the positive one).
template <typename F>
void ForEachOfferedPiece(const DrawingView& d, int32_t p, F piece);
// The half-cord at the other end of the piece that half-cord `slot` of line p starts; false
// for a half-cord that starts none (a free end's negative one).
bool PieceOtherEnd(const DrawingView& d, int32_t p, int slot, int32_t& line, int& otherSlot);
// The cord of every piece of a segment table built from the same drawing (1-based, -1 for a
// piece no line offers), found by value.
std::vector<int32_t> CordsOfPieces(const DrawingView& linked, const KnotCords& cords,
                                   const std::vector<StrandSegment>& table, int32_t count);
// The colour of every piece of such a table: its cord's (CordColour), or 0 when the cord has
// none or no line offers the piece.
std::vector<uint32_t> PieceColours(const KnotCords& cords, const std::vector<int32_t>& cordOf);

// The same in one go for a linked drawing and its segment table: empty when no line of the
// drawing holds a colour (the pictures then look as the style says).
std::vector<uint32_t> ColoursOfPieces(const DrawingView& linked,
                                      const std::vector<StrandSegment>& table, int32_t count);

// The cords of a render's pieces, kept with its segment table.
struct PieceCords {
    KnotCords cords;
    std::vector<int32_t> cordOf;      // by piece, 1-based; -1 for a piece no line offers
    std::vector<uint32_t> colours;    // by piece: CordColour, or 0; empty when none is coloured
};
// With `firstOffer` (from BuildSegments), the pieces' cords are read from it instead of found
// by value.
PieceCords CordsOfRender(const DrawingView& linked, const std::vector<StrandSegment>& table,
                         int32_t count, const std::vector<int32_t>* firstOffer = nullptr);

// ---------------------------------------------------------------------------------------------

inline bool FreeEnd(const DrawingView& d, int32_t p, int slot) {
    const LineRecord& r = d.L[p];
    const int32_t kinds[4] = {r.kindStartPos, r.kindStartNeg, r.kindEndPos, r.kindEndNeg};
    const int32_t links[4] = {r.linkStartPos, r.linkStartNeg, r.linkEndPos, r.linkEndNeg};
    return kinds[slot] == kLinkNone || links[slot] < 1 || links[slot] > d.lineCount;
}

template <typename F>
void ForEachOfferedPiece(const DrawingView& d, int32_t p, F piece) {
    int index = 0;
    for (int slot = 0; slot < 4; ++slot) {
        if (FreeEnd(d, p, slot) && (slot & 1) != 0) continue;
        piece(slot, index++);
    }
}
