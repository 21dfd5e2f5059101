// Settings.h: the global tool settings and the switch convention.
//
// Every setting starts from the values below at each run and changes only through the
// parameter panel, the toolbox's grid button and the menu; nothing is stored between runs.
// A switch is one byte, 255 for on and 0 for off; readers test the lowest bit.
#pragma once

#include <cstdint>

constexpr uint8_t kOn = 255;
constexpr uint8_t kOff = 0;
inline bool IsOn(uint8_t sw) { return (sw & 1) != 0; }
inline uint8_t Switch(bool on) { return on ? kOn : kOff; }

// Snapping targets (bits of `SnapTargets`).
constexpr int32_t PDJ = 1;    // points of the graph (line tool only)
constexpr int32_t LDG = 2;    // lines of the graph
constexpr int32_t PDLG = 4;   // grid points
constexpr int32_t LDLG = 8;   // grid lines
constexpr int32_t PD1 = 16;   // first points of the line being drawn (line tool only)

// Duplication modes.
constexpr int32_t D_NONE = 0;
constexpr int32_t D_H = 1;
constexpr int32_t D_V = 2;
constexpr int32_t D_HV = 3;
constexpr int32_t D_DIAGO = 4;
constexpr int32_t D_KALEIDOSCOPE = 8;

struct ToolSettingsState {
    int32_t TDLGDC = 50;       // snapping grid spacing, drawing units
    double PC = 20.0;          // snapping threshold, drawing units
    double SDF = 10.0;         // fusion threshold, drawing units
    double DMEP = 4.0;         // minimal distance between a new point and the others
    double DMDF = 0.05;        // point-to-line distance below which a line is split
    double LMF = 5.0;          // minimal length of a line made by a split
    double DS = 3.0;           // radius of the deletion zone, drawing units
    int32_t KN = 8;            // rotations of the kaleidoscope
    uint8_t IA = kOn;          // automatic intersections on line creation
    uint8_t FADPP = kOff;      // fuse close points after each line creation
    uint8_t PFL = kOn;         // a point placed on a line splits it
    uint8_t FTPZ = kOff;       // fusion tool merges every point of its zone into one
    uint8_t ELSStored = kOff;  // `ELS` stored inverted: this byte means "superposition allowed"
    int32_t SnapTargets = PDLG;            // bit set of PDJ, LDG, PDLG, LDLG, PD1
    int32_t DuplicationMode = D_NONE;      // D_NONE, D_H, D_V, D_HV, D_DIAGO, D_KALEIDOSCOPE
    uint8_t GridVisible = kOn;             // the snapping grid is drawn
    int32_t FDLG = 0;          // shape of the snapping grid (GridShape: 0 square,
                               // 1 triangular, 2 hexagonal)
    int32_t TDL = 2;           // the kind of line the line-kind tool gives (LineKind: 0
                               // crossing, 1 reversed, 2 wall, 3 passage)
};

extern ToolSettingsState ToolSettings;

// `ELS` as every reader and the panel see it: on by default.
inline bool ElsOn() { return !IsOn(ToolSettings.ELSStored); }
inline void SetEls(bool on) { ToolSettings.ELSStored = Switch(!on); }
