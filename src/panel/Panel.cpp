// Panel.cpp: the panel's one global state, and the hover looks of the panel and the toolbox
// that a move in the main window drops.
#include "panel/Panel.h"

#include "panel/Toolbox.h"
#include "state/Resources.h"
#include "tools/Tools.h"

PanelState Panel;

PictureId CheckPicture(int32_t index) {
    return index >= 1 && index <= 4 && index <= Resources.pictureCount
               ? Resources.PictureList[index].picture
               : 0;
}
int32_t CheckImageWidth() { return Resources.pictureCount >= 1 ? Resources.PictureList[1].width : 0; }
int32_t CheckImageHeight() {
    return Resources.pictureCount >= 1 ? Resources.PictureList[1].height : 0;
}

void DropSideHoverLooks() {
    if (Toolbox.PointerOverToolbox) {
        ResetToolboxLooks();
        Toolbox.PointerOverToolbox = false;
    }
    if (Panel.PointerOverPanel) ResetPanelLooks();
}
