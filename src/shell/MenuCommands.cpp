// MenuCommands.cpp: the commands of the main window's menu, by item number.
#include "shell/MenuCommands.h"

#include "render/Render.h"
#include "tools/Tools.h"

void Win_1_MenuEvent(int item) {
    switch (item) {
        case 330: FuseClosePointsCommand(); break;
        case 500: RenderSimpleCommand(); break;
        default: break;   // the tool items only show the current tool
    }
}

std::string AutoSaveFileName(const std::string&, const std::string&, double) { return ""; }
