// Panel.cpp: the panel's one global state.
#include "panel/Panel.h"

#include "shell/Resources.h"

PanelState Panel;

void ResetPanelState() { Panel = PanelState{}; }

PictureId CheckPicture(int32_t index) {
    return index >= 1 && index <= 4 && index <= Resources.pictureCount
               ? Resources.PictureList[index].picture
               : 0;
}
int32_t CheckImageWidth() { return Resources.pictureCount >= 1 ? Resources.PictureList[1].width : 0; }
int32_t CheckImageHeight() {
    return Resources.pictureCount >= 1 ? Resources.PictureList[1].height : 0;
}
