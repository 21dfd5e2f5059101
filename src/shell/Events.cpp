// Events.cpp: the routing table. Every event of every window reaches the handler of its name.
#include "shell/BackgroundCommands.h"
#include "shell/Events.h"

#include "model/DrawingFile.h"
#include "shell/CordCommands.h"
#include "shell/EditCommands.h"
#include "shell/FileCommands.h"
#include "model/Undo.h"
#include "shell/Keys.h"
#include "panel/Panel.h"
#include "platform/Platform.h"
#include "render/RenderWindow.h"
#include "shell/MenuCommands.h"
#include "shell/Recovery.h"
#include "panel/Toolbox.h"
#include "shell/Windows.h"
#include "tools/Tools.h"
#include "view/View.h"

namespace {

// Runs the three picture buttons through one table: the control's number picks the row, the
// event's kind picks the function in it. Route sends only ButtonDown, ButtonMove and ButtonUp
// here, so the default case is never reached from there.
void RouteButton(const PlatformEvent& e) {
    using Down = void (*)();
    using Move = void (*)(int);
    struct Handlers {
        Down down;
        Move move;
        Down up;
    };
    // The row number is the control's value, so the rows must stay in the order of the control
    // ids: control 2 gives the cmdAgrandir handlers, control 3 the cmdRetrecir ones. Row 0 only
    // fills the place of value 0 and holds null pointers.
    static const Handlers table[4] = {
        {nullptr, nullptr, nullptr},
        {cmdCopierRendu_MouseDown, cmdCopierRendu_MouseMove, cmdCopierRendu_MouseUp},
        {cmdAgrandir_MouseDown, cmdAgrandir_MouseMove, cmdAgrandir_MouseUp},
        {cmdRetrecir_MouseDown, cmdRetrecir_MouseMove, cmdRetrecir_MouseUp},
    };
    const int index = int(e.control);
    // Keeps the lookup inside the table and away from the null row: 0, 4 or a negative value is
    // dropped without a call. A new button needs its row, the array size and this upper bound
    // changed together.
    if (index < 1 || index > 3) return;
    const Handlers& h = table[index];
    switch (e.kind) {
        case EventKind::ButtonDown: h.down(); break;
        case EventKind::ButtonMove: h.move(e.button); break;
        case EventKind::ButtonUp: h.up(); break;
        default: break;
    }
}

// Works in two stages: events that belong to no particular window are handled and return first,
// then the window picks a second switch on the event's kind. A pair without a case is silently
// ignored.
void Route(const PlatformEvent& e) {
    bool ignored = false;
    // Gives the close handlers a pointer they can always write through. When the event carries no
    // cancel flag, the answer lands in the local and is lost on return.
    bool* cancel = e.cancel ? e.cancel : &ignored;
    switch (e.kind) {
        case EventKind::ButtonDown:
        case EventKind::ButtonMove:
        // Returns before the window switch, so a button event never reaches the menu refresh at
        // the end of the main window's case.
        case EventKind::ButtonUp: RouteButton(e); return;
        case EventKind::Timer:
            if (e.timer == TimerId::ParamOutilsTimer) ParamOutilsTimer_Timer();
            else if (e.timer == TimerId::FenetreRenduTimer) FenetreRenduTimer_Timer();
            else if (e.timer == TimerId::RecoveryTimer) RecoveryTimer_Timer();
            return;
        case EventKind::ClipboardChange: ClipboardChanged(); return;
        default: break;
    }
    switch (e.window) {
        case kMainWindow:
            switch (e.kind) {
                case EventKind::Load: Win_1_Load(); break;
                case EventKind::MouseDown: Win_1_MouseDown(e.button, e.shift, e.x, e.y); break;
                case EventKind::MouseMove:
                    // A hover look left in the toolbox or the panel goes as soon as the
                    // pointer is back in the main window.
                    DropSideHoverLooks();
                    Win_1_MouseMove(e.button, e.shift, e.x, e.y);
                    break;
                case EventKind::MouseUp: Win_1_MouseUp(e.button, e.shift, e.x, e.y); break;
                case EventKind::KeyDown: Win_1_KeyDown(e.key, e.shift); break;
                case EventKind::KeyPress: Win_1_KeyPress(e.key); break;
                case EventKind::MenuItem: Win_1_MenuEvent(e.item); break;
                case EventKind::Resize: Win_1_ReSize(); break;
                case EventKind::Close:
                    // The close box loses no work: it asks, or saves a never-named drawing.
                    if (!MayCloseMainWindow()) {
                        *cancel = true;
                        // Leaves only the inner switch: Win_1_Close is skipped and the window
                        // stays.
                        break;
                    }
                    Win_1_Close();
                    break;
                default: break;
            }
            // The "Édition" items follow what a click, a key or a command changed.
            if (e.kind == EventKind::MouseDown || e.kind == EventKind::MouseUp ||
                e.kind == EventKind::KeyDown || e.kind == EventKind::MenuItem)
                RefreshEditMenu();
            break;
        case kToolboxWindow:
            switch (e.kind) {
                case EventKind::MouseMove: Win_2_MouseMove(e.button, e.shift, e.x, e.y); break;
                case EventKind::MouseUp: Win_2_MouseUp(e.button, e.shift, e.x, e.y); break;
                case EventKind::LostFocus: Win_2_LostFocus(); break;
                case EventKind::Resize: Win_2_ReSize(); break;
                // Here the handler itself decides whether the close is refused, through the
                // pointer; for the main window Route sets the flag.
                case EventKind::Close: Win_2_Close(cancel); break;
                default: break;
            }
            break;
        case kPanelWindow:
            switch (e.kind) {
                case EventKind::MouseDown: Win_3_MouseDown(e.button, e.shift, e.x, e.y); break;
                case EventKind::MouseMove: Win_3_MouseMove(e.button, e.shift, e.x, e.y); break;
                case EventKind::MouseUp: Win_3_MouseUp(e.button, e.shift, e.x, e.y); break;
                case EventKind::KeyDown: Win_3_KeyDown(e.key, e.shift); break;
                case EventKind::KeyPress: Win_3_KeyPress(e.key); break;
                case EventKind::Close: Win_3_Close(cancel); break;
                default: break;
            }
            break;
        case kInfoWindow:
            if (e.kind == EventKind::Close) Win_4_Close(cancel);
            break;
        case kRenderWindow:
            switch (e.kind) {
                case EventKind::MouseMove: Win_5_MouseMove(e.button, e.shift, e.x, e.y); break;
                case EventKind::MouseDown: RenderWindowMouseDown(e.button, e.x, e.y); break;
                case EventKind::Close: Win_5_Close(cancel); break;
                default: break;
            }
            break;
        default: break;
    }
}

class Router : public EventSink {
public:
    void Handle(const PlatformEvent& event) override {
        Route(event);
        // Whatever changed the drawing's file (opening, a new drawing, an undo across them)
        // brings the background picture remembered for it.
        if (Plat().WindowExists(kMainWindow)) SyncBackgroundWithDrawing();
    }
};

}  // namespace

EventSink& EditorEvents() {
    // Made on the first call and kept until the program ends, so the returned reference stays
    // valid. Router has no fields: everything it changes lives in the subsystems.
    static Router router;
    return router;
}
