// Panel.h: the tool-parameter panel `Win_3`, drawn by the editor itself.
//
// Rows (headers, separators, check boxes, radio buttons, sliders) are built from the
// catalogue when a tool is chosen, laid out in a flow of lines, drawn into the window and
// driven by the mouse, the keyboard and the 50 ms timer. Depends on the platform, the
// settings and the resources (check, arrow, knob and header pictures).
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kPanelCapacity = 50;

constexpr int32_t kRowSeparator = 2;
constexpr int32_t kRowCaption = 3;
constexpr int32_t kRowCheck = 4;
constexpr int32_t kRowSlider = 5;
constexpr int32_t kRowHeader = 6;

struct PanelRow {
    std::string HelpText, Key, Label;
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
    int32_t Checked = 0;
    int32_t Kind = 0;
    int32_t Group = 0;
    int32_t GroupSize = 0;
    int32_t IntMin = 0, IntMax = 0, IntValue = 0;
    double RealMin = 0, RealMax = 0, RealValue = 0;
    double Step = 0;
    int32_t Steps = 0;
    int32_t NumberKind = 0;       // 1 real, 2 integer
    int32_t Position = 0;
    int32_t ValueX = 0, ValueWidth = 0;
    int32_t UpX = 0, UpY = 0, DownX = 0, DownY = 0;
    int32_t CheckY = 0;
    int32_t TrackLeft = 0, TrackRight = 0, TrackTop = 0, TrackBottom = 0;
    int32_t TrackLength = 0;
};

struct PanelState {
    PanelRow rows[kPanelCapacity + 1];   // 1-based
    int32_t PanelRowCount = 0;
    int32_t cursorX = 8, cursorY = 8;    // layout cursor
    int32_t panelWidth = 0, panelHeight = 0;
    int32_t helpLeft = 0, helpTop = 0, helpRight = 0, helpBottom = 0;
    int32_t FocusedRow = 0;
    int32_t CaretPos = 0;
    bool CaretVisible = false;
    double caretToggleTime = 0;
    bool PointerOverPanel = false;
    int32_t HoverRow = 0;
    int32_t MarkedRow = 0;
    int32_t HeldArrow = 0;
    double holdStart = 0;
};

extern PanelState Panel;

void ResetPanelState();
void ClearToolPanel();
int32_t AddPanelRow(const std::string& key, const std::string& text, const std::string& help,
                    int32_t group, int32_t command);
void DrawToolPanel();
void ResetPanelLooks();

// Handlers.
void Win_3_MouseDown(int button, int shift, double x, double y);
void Win_3_MouseMove(int button, int shift, double x, double y);
void Win_3_MouseUp(int button, int shift, double x, double y);
void Win_3_KeyDown(int keyCode, int shift);
void Win_3_KeyPress(int ascii);
void ParamOutilsTimer_Timer();
