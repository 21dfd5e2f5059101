// Panel.h: the tool-parameter panel `Win_3`, drawn by the editor itself.
//
// Rows (headers, separators, check boxes, radio buttons, sliders) are built from the
// catalogue when a tool is chosen, laid out in a flow of lines, drawn into the window's back
// buffer and driven by the mouse, the keyboard and the 50 ms timer. Every change of a row is
// written into its setting at once (`CommitPanelRow`). Depends on the platform, the settings,
// the resources (check, arrow, knob and header pictures) and the menu's duplication marks.
//
// Files: Panel.cpp (state), Catalogue.cpp (the rows of every tool, the binding to the
// settings), Layout.cpp (row builder, slider specs, number formats), Drawing.cpp (the panel
// and the looks of its rows), Interaction.cpp (mouse, keyboard, timer).
#pragma once

#include <cstdint>
#include <string>

#include "platform/Platform.h"

constexpr int32_t kPanelCapacity = 50;

// Row commands of `AddPanelRow`; the row kinds are the same numbers.
constexpr int32_t kRowSeparator = 2;
constexpr int32_t kRowCaption = 3;
constexpr int32_t kRowCheck = 4;
constexpr int32_t kRowSlider = 5;
constexpr int32_t kRowHeader = 6;

// `NumberKind` of a slider row.
constexpr int32_t kRealSlider = 1;
constexpr int32_t kIntegerSlider = 2;

struct PanelRow {
    std::string HelpText, Key, Label;
    int32_t X = 0, Y = 0, Width = 0, Height = 0;   // hit rectangle, right and bottom excluded
    int32_t Checked = 0;          // check rows: 1 checked
    int32_t Kind = 0;             // kRowSeparator, kRowCheck, kRowSlider, kRowHeader
    int32_t Group = 0;            // 0 for headers and separators
    int32_t GroupSize = 0;        // rows sharing Group (set when drawn): above 1 = radio button
    int32_t IntMin = 0, IntMax = 0, IntValue = 0;
    double RealMin = 0, RealMax = 0, RealValue = 0;
    double Step = 0;              // value change per slider position
    int32_t Steps = 0;            // highest slider position
    int32_t NumberKind = 0;       // kRealSlider, kIntegerSlider
    int32_t Position = 0;         // 0..Steps
    int32_t ValueX = 0, ValueWidth = 0;
    int32_t UpX = 0, UpY = 0, DownX = 0, DownY = 0;
    int32_t CheckY = 0;           // top of the check image
    int32_t TrackLeft = 0, TrackRight = 0, TrackTop = 0, TrackBottom = 0;   // bounds included
    int32_t TrackLength = 0;      // Width - 14: the knob's travel, pixels
};

struct PanelState {
    PanelRow rows[kPanelCapacity + 1];   // 1-based; emptied by every caption command
    int32_t PanelRowCount = 0;
    int32_t cursorX = 8, cursorY = 8;    // layout cursor: where the next check or slider goes
    int32_t panelWidth = 0, panelHeight = 0;   // inner area needed so far
    int32_t helpLeft = 0, helpTop = 0, helpRight = 0, helpBottom = 0;   // the help line
    int32_t FocusedRow = 0;              // keyboard focus, 0 none; reset by DrawToolPanel
    int32_t CaretPos = 0;                // characters of the focused value before the caret cell
    bool CaretVisible = false;           // blink phase, switched by the timer
    double caretToggleTime = 0;          // clock seconds of the last blink switch
    bool PointerOverPanel = false;       // set by pointer moves, cleared by ResetPanelLooks
    int32_t HoverRow = 0;                // row whose help the help line shows
    int32_t MarkedRow = 0;               // row that last received the focus mark
    int32_t HeldArrow = 0;               // r: up arrow of r; r + PanelRowCount: its down arrow
    double holdStart = 0;                // clock seconds when HeldArrow was first seen
};

extern PanelState Panel;

// The check-box pictures of PictureList: 1 Check, 2 Check2, 3 Uncheck, 4 Uncheck2 (0 if absent).
PictureId CheckPicture(int32_t index);
// Size of Check.bmp, which enters the layout of every check row.
int32_t CheckImageWidth();
int32_t CheckImageHeight();

// --- Building (Layout.cpp) -------------------------------------------------------------------
// No rows, window hidden, the line tool's first points forgotten.
void ClearToolPanel();
// One row command; returns the new row's number (0 for the caption, which adds no row).
int32_t AddPanelRow(const std::string& key, const std::string& text, const std::string& help,
                    int32_t group, int32_t command);
// The value text of a slider row, without blanks ("10.00", "8").
std::string FormatRowValue(int32_t row);
// Height of one line of the panel's text (measured on "Texte").
int32_t PanelTextHeight();

// --- Drawing (Drawing.cpp) -------------------------------------------------------------------
void DrawToolPanel();                 // sizes, paints and shows the panel
void DrawSlider(int32_t row);
void DrawValueBox(int32_t row);
// The focus frame: a dotted rectangle, point i of a side set when bit (i mod 16) of `pattern`.
void DrawDottedFrame(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t pattern,
                     Colour colour = Rgb(255, 255, 0));
// The looks the interaction switches between.
void DrawCheckLook(int32_t row, bool pointed);
void DrawValueTextUnfocused(int32_t row, bool pointed);
void DrawStepLook(int32_t row);
void DrawFocusMark(int32_t row);
void DrawFocusMarkRemoved(int32_t row);
void DrawHelpLine(int32_t row);       // 0 empties it

// --- Catalogue and settings (Catalogue.cpp) ----------------------------------------------------
// Adds the caption and rows of a tool's section (tools 1, 3, 4, 7, 8); false for other tools.
bool AddCatalogueSection(int32_t tool);
// Writes a row of the current panel into its setting, with the key's side effect.
void CommitPanelRow(int32_t row, int32_t state);

// --- Interaction (Interaction.cpp) -------------------------------------------------------------
bool PointInRect(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void ApplyTypedValue(int32_t row, const std::string& text);
void ResetPanelLooks();
// A hover look left in the toolbox or the panel goes: the routing table calls it at every mouse
// move in the main window, before the tool's handler.
void DropSideHoverLooks();

// Handlers.
void Win_3_MouseDown(int button, int shift, double x, double y);
void Win_3_MouseMove(int button, int shift, double x, double y);
void Win_3_MouseUp(int button, int shift, double x, double y);
void Win_3_KeyDown(int keyCode, int shift);
void Win_3_KeyPress(int ascii);
void ParamOutilsTimer_Timer();
