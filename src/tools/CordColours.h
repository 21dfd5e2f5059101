// CordColours.h: colouring a cord by hand: every half-cord of the cord nearest a point takes
// the colour, in the line records of the tables, in one undo step.
//
// The cord is found in a knot built afresh from the tables (the knot view's cache need not be
// shown), so that a click in the render window, mapped to drawing units, finds it the same way.
// Depends on the tables, the undo steps of the tools and the pure render (cords, links).
#pragma once

#include <cstdint>

// The cord nearest (x, y), drawing units, within `reach`: whether there is one, and the colour
// it shows now (CordColour, or 0 for the default look).
bool CordColourAt(double x, double y, double reach, uint32_t& colour);
// Gives `colour` (CordColour, or 0 for the default look) to every half-cord of that cord: one
// undo step, none when nothing changes. Returns whether a cord was found.
bool ColourCordAt(double x, double y, double reach, uint32_t colour);

// "Couleur de cordon" on the cord nearest (x, y): the platform's colour dialog (over window
// `owner`), opened on the cord's colour (else `shown`), and the cord takes the colour chosen
// or, with "Couleur par défaut", the default look. `colour` receives what it took.
constexpr uint32_t kFirstCordColour = 0x3440c8;   // vermilion (red low), for an uncoloured cord
enum class CordDialogOutcome { NoCord, Cancelled, Coloured };
CordDialogOutcome ColourCordWithDialog(int owner, double x, double y, double reach,
                                       uint32_t shown, uint32_t& colour);
