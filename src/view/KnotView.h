// KnotView.h: "Vue tressée": the knot drawn under the graph of the main window while the user
// draws.
//
// The knot of the tables (render/KnotCache) is painted into a layer of its own, as large as the
// canvas and kept between redraws. Each redraw brings the knot up to date with the tables,
// repaints the layer only where pieces went or came, moves it with a pan by whole pixels and
// paints only the strips that came in (all of it when the zoom, the window or the band
// changed, when the view moved by part of a pixel, or when the knot was rebuilt), and lays
// the layer over the grid, under the centre marker, the points and the lines, which stay
// drawn and editable above it. Off, it costs nothing and the picture is the one without it.
//
// Call flow: RedrawMainWindow → DrawKnotView → KnotCache::Update → (MoveKnotLayer) →
// RepaintLayer (dirty boxes → merged rectangles, with the strips a pan uncovered → the pieces
// that reach each → PaintKnotPieces, a large area on two threads) → ComposeKnotLayer.
// Depends on the canvas, the view transform, the tables, the grid spacing and the knot cache.
#pragma once

#include <cstdint>
#include <vector>

#include "render/Cords.h"
#include "render/KnotCache.h"
#include "view/KnotPaint.h"

// What the last redraw with the view shown did (for the tests and the benchmarks).
struct KnotViewWork {
    bool wholeLayer = false;     // the whole layer was repainted
    int64_t pixelsPainted = 0;   // pixels of the layer repainted
    int32_t piecesPainted = 0;   // pieces painted (a piece reaching two rectangles counts twice)
    int32_t painters = 0;        // threads that painted them (the most of one repaint)
    KnotUpdate update;           // what the knot's update changed
};

struct KnotViewState {
    bool on = false;                  // shown; set by the shell (menu, key T, user settings)
    bool graphHidden = false;         // the lines and points left out so that the knot is
                                      // seen alone; set by the shell (menu, key G), false
                                      // again whenever the view is hidden
    KnotCache cache;                  // the knot of the tables while shown; freed when hidden
    std::vector<uint8_t> layer;       // width × height × 4, bottom-up, premultiplied (KnotPaint)
    int32_t width = 0;                // of the layer
    int32_t height = 0;
    KnotMapping mapping;              // the view the layer was painted at
    KnotBandStyle style;              // and the band
    bool painted = false;             // the layer shows the knot as of the last redraw
    KnotViewWork last;                // what the last redraw did
    // The cords of the knot, brought up to date with it (UpdateKnotCords), and the cord of
    // each piece slot of the cache (-1 for a free slot).
    KnotCords cords;
    std::vector<int32_t> pieceCord;
    bool cordsKnown = false;          // cords and pieceCord describe the cache's knot
    // The cord under the pointer, drawn lit; -1 none. Set by the tools (SetKnotViewPointer),
    // -1 again when the pointer leaves the main window or the knot changes under it.
    int32_t litCord = -1;
    double litLength = 0;             // its length, drawing units
    uint64_t cordsFound = 0;          // +1 whenever the cords are found afresh (their numbers
                                      // may change)
    std::vector<uint32_t> paintedColours;   // by cord: the colours the layer was painted with,
    int32_t paintedLit = -1;                //   the cord it showed lit
    uint64_t paintedCords = 0;              //   and the cords' numbering then (cordsFound)
    std::vector<WorldBox> litBoxes;         // the boxes of the pieces painted lit
    KnotUpdate pending;               // what updates made between two redraws (the pointer's
                                      // cord, the box of the view) changed: the next redraw
                                      // repaints it
};

extern KnotViewState KnotView;

// Hidden, with the cache and the layer freed.
void ResetKnotView();
// Shows or hides the view (does not redraw). Hiding frees the cache and the layer.
void SetKnotViewShown(bool shown);
// Called by RedrawMainWindow after the grid: brings the knot and its layer up to date and lays
// the layer onto the canvas. Nothing when the view is hidden or the canvas empty.
void DrawKnotView();
// The mapping of the main window's view (the one WorldToScreenX/Y apply).
KnotMapping MainWindowMapping();
// The box of the knot's pieces in drawing units, brought up to date with the tables first
// (the next redraw then repaints the whole layer if that changed it); false when the view is
// hidden or the knot has nothing to draw.
bool KnotViewBox(WorldBox& box);
// Repaints the whole layer from the knot as it is (the tests compare it with what the
// repaints of parts left).
void RepaintWholeKnotLayer();

// --- Cords ---------------------------------------------------------------------------------
// Brings the knot and its cords up to date with the tables (nothing when the view is hidden).
void UpdateKnotCords();
// The cord whose centre line passes nearest (x, y), drawing units, within `reach`; -1 none.
// The knot must be up to date (UpdateKnotCords).
int32_t KnotCordAt(double x, double y, double reach);
// The length of a cord's centre line, drawing units.
double KnotCordLength(int32_t cord);
// The pointer at (x, y) in drawing units over the main window (`inside` false: it left):
// lights the cord under it. Returns whether the cord lit changed (the caller redraws).
bool SetKnotViewPointer(bool inside, double x, double y, double reach);
// How far from a cord's centre line, in window pixels, the pointer still picks it: anywhere on
// its band, and a little around a thin one.
constexpr double kCordPickPixels = 10;
double CordPickPixels();
