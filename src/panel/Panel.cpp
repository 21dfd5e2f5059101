// Panel.cpp: the panel's one global state.
#include "panel/Panel.h"

PanelState Panel;

void ResetPanelState() { Panel = PanelState{}; }
