#include "shell/EditorState.h"

void ResetEditorState() {
    // The recovery's writer is joined and its files go before its state does; the render job
    // needs nothing first: a fresh `Render` drops it, and its end stops and joins its worker.
    EndRecovery();
    VisitEditorState([](auto& state) {
        using T = std::remove_reference_t<decltype(state)>;
        if constexpr (std::is_same_v<T, DrawingTables>) {
            AllocateTables();   // fresh zero pages at full capacity, the counts 0
            state.revision = T{}.revision;
        } else {
            MakeFresh(state);
        }
    });
    // The view reaches the tools above it only through these hooks.
    RegisterToolRedrawHooks();
}
