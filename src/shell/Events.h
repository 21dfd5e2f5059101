// Events.h: the routing table, the editor's side of the platform's events. Every event of every
// window reaches the handler of its name (`Win_1_MouseDown`, `ParamOutilsTimer_Timer`,
// `cmdAgrandir_MouseUp` ...); the platform is given it when it starts (EditorMain.cpp), and
// hands it one event at a time.
#pragma once

#include "platform/Platform.h"

// The editor's event sink: one object for the whole program.
EventSink& EditorEvents();
