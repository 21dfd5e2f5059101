// EditorState.h: the map of the editor's state, and the one call that resets it.
//
// Every object the editor changes while it runs is listed below, layer by layer, each in the
// header of the subsystem that owns it. Each is a plain struct (or a plain value) whose
// definition holds its start values, so a fresh one is its reset; a subsystem that runs a
// thread or holds a file stops them first (ResetEditorState). Nothing else in the core
// library is mutable: scripts/check-state lists the writable objects of the built library and
// fails on any that is missing here (constant tables, named k..., and the few objects below
// that hold no state of the editor are the exceptions it knows).
//
// Not listed, because they are not the editor's state: the platform (the desktop behind
// Plat(), given at start, with its windows, the user's settings and the clipboard), the
// render job's own copy of the drawing (it lives in the job, owned by `Render.job`), and
// facts of the machine read once (which instructions the processor has).
#pragma once

#include <new>
#include <type_traits>

#include "model/DrawingFile.h"
#include "model/Tables.h"
#include "model/Undo.h"
#include "panel/Panel.h"
#include "panel/Toolbox.h"
#include "render/Render.h"
#include "shell/EditCommands.h"
#include "shell/FileCommands.h"
#include "shell/MenuCommands.h"
#include "shell/PictureCommands.h"
#include "shell/RecentFiles.h"
#include "shell/Recovery.h"
#include "state/Resources.h"
#include "state/Settings.h"
#include "state/Windows.h"
#include "tools/Duplication.h"
#include "tools/Placement.h"
#include "tools/Snapping.h"
#include "tools/Tools.h"
#include "view/Background.h"
#include "view/Canvas.h"
#include "view/Information.h"
#include "view/KnotView.h"
#include "view/Redraw.h"
#include "view/View.h"

// Calls `visit` on every object of the editor's state, lower layers first.
template <class Visit>
void VisitEditorState(Visit&& visit) {
    // state/: what several layers share
    visit(ToolSettings);       // the settings of the tools and the panel (snapping targets,
                               // grid, duplication mode and centre, distances, line kinds)
    visit(Resources);          // interface bitmaps, cursors, the panel's picture list
    visit(ResourcePack);       // the resource pack while start-up reads it (its index, its file)
    visit(Windows);            // the menus' handles, the side windows' measured sizes

    // model/: the drawing
    visit(Tables);             // points and lines, their counts, the revision (full capacity
                               // in zero pages: a reset maps fresh ones, AllocateTables)
    visit(UndoHistory);        // the snapshots, the redo list, the memory budget, document ids
    visit(CurrentFileName);    // the drawing's file, empty when unnamed
    visit(UnsavedChanges);     // quitting or opening asks first

    // view/: the main window's picture
    visit(ViewTransform);      // zoom level and offset
    visit(ViewDragStart);      // where a drag of the view started
    visit(Background);         // the picture to trace over: its pixels, place, opacity, layer
    visit(BackgroundDrag);     // where a drag of that picture started (view tool with Ctrl)
    visit(CanvasBitmap);       // the main window's pixels and the current drawing colour
    visit(InformationNotice);  // a message the information window keeps for a few seconds
    visit(KnotView);           // the knot under the graph: its cache of the knot, its layer
    visit(MainPicture);        // what the last redraw did (it may follow the pointer)
    visit(ToolRedrawHooks);    // what the redraw asks of the tools above it (set again by the
                               // reset: RegisterToolRedrawHooks)

    // render/: the render window
    visit(Render);             // the picture, its titles and zoom, the running job

    // tools/: the main window's mouse
    visit(Tools);              // the current tool, its marks, the points it holds, a drag
    visit(Snap);               // the last snapped position and what it snapped to
    visit(EditBatchIndex);     // the index an edit batch keeps while it runs (none between events)
    visit(Placement);          // a pasted part following the mouse until a click drops it

    // panel/: the side windows
    visit(Panel);              // the tool parameter window's rows and sliders
    visit(Toolbox);            // the toolbox's buttons and their looks

    // shell/: commands, files, start and end
    visit(FileTypeFilters);    // the filters of the drawing dialogs
    visit(PictureCommands);    // the last picture's folder
    visit(RecentFiles);        // the paths the "Fichiers récents" submenu shows
    visit(MenuCommands);       // the end of the program already asked about unsaved changes
    visit(EditCommands);       // the dialogs' last angle, factor and centre; what the
                               // clipboard offers; the "Édition" items' enabled states
    visit(Recovery);           // this editor's recovery copy: its name, lock file and writer thread
}

// A fresh value in place of `state`: assigned when its type allows it, otherwise (atomics,
// threads) destroyed and made again; a type that holds a thread has stopped it before.
template <class T>
void MakeFresh(T& state) {
    if constexpr (std::is_array_v<T>) {
        for (auto& element : state) MakeFresh(element);
    } else if constexpr (std::is_move_assignable_v<T>) {
        state = T{};
    } else {
        state.~T();
        ::new (static_cast<void*>(&state)) T{};
    }
}

// Every object above at its start value, the tables allocated and zero; a running render job
// and the recovery's writer are stopped, the recovery's files removed. Asks nothing of the
// platform. What start-up and every test begin with.
void ResetEditorState();
