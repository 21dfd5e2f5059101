// Toolbox.h: the toolbox `Win_2`, picture buttons drawn by the editor itself.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kToolboxCapacity = 50;

struct ToolboxButton {
    std::string caption;          // text of the status strip
    std::string pressedText;      // status text while pressed (textFlags bit 0)
    std::string releasedText;     // status text while released (textFlags bit 1)
    uint8_t textFlags = 0;
    std::string name;             // control name given when added
    std::string label;            // text of a button without picture
    int32_t left = 0, top = 0, width = 0, height = 0;
    int32_t state = 0;            // 1 pressed, 0 released
    int32_t kind = 0;             // 1 button, 2 row break
    int32_t group = 0;            // radio group
    int32_t normalPicture = 0, hoverPicture = 0, pressedPicture = 0;   // PictureList indices
    uint32_t pictureFlags = 0;    // bit 0: the button has pictures
};

struct ToolboxState {
    ToolboxButton items[kToolboxCapacity + 1];   // 1-based
    int32_t itemCount = 0;
    int32_t contentWidth = 0;
    int32_t contentHeight = 0;
    int32_t cursorX = 0, cursorY = 0;            // layout cursor
    bool layoutStarted = false;                  // first-use flag of the layout
    int32_t stripTop = 0, stripHeight = 0;       // the status strip
    int32_t lastNamed = 0;                       // button last named in the strip, 0 none
    bool PointerOverToolbox = false;
    // Item numbers of the ten buttons.
    int32_t CmdCreatePoint = 0, CmdMovePoint = 0, CmdFusionPoint = 0, CmdDeletePoint = 0,
            CmdCreateLine = 0, CmdMoveView = 0, CmdZoom = 0, CmdGrilleCalage = 0,
            CmdDuplication = 0, CmdLineKind = 0;
};

extern ToolboxState Toolbox;

void BuildToolbox();
int32_t AddToolboxItem(const std::string& name, const std::string& pictureFile,
                       const std::string& label, const std::string& caption, int32_t group,
                       int32_t kind, const std::string& pressedText,
                       const std::string& releasedText);
void ResetToolboxLooks();
void SetToolboxButtonState(int32_t item, int32_t state);

// Handlers.
void Win_2_MouseMove(int button, int shift, double x, double y);
void Win_2_MouseUp(int button, int shift, double x, double y);
void Win_2_LostFocus();
