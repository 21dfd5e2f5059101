// fuzz_typed_value: what a user types into the value boxes of the panel.
// The first byte chooses the tool whose panel is open; the rest is typed into it as it comes:
// printable bytes as characters, the others as the editing keys (Tab, Backspace, Delete, the
// arrows, Return). The whole input is also given at once to every slider row. Whatever is
// typed, every slider keeps its value within its bounds and its knob on its track, and the
// settings stay finite.
#include "FuzzSupport.h"
#include "common/Numbers.h"
#include "panel/Panel.h"
#include "state/Settings.h"
#include "panel/Toolbox.h"

#include <cmath>
#include <string>

namespace {

void Send(EventKind kind, int window, int key, int button = 0, double x = 0, double y = 0) {
    PlatformEvent e;
    e.kind = kind;
    e.window = window;
    e.key = key;
    e.button = button;
    e.x = x;
    e.y = y;
    FuzzPlatform().Deliver(e);
}

void ChooseTool(uint8_t choice) {
    // The tools with a panel section: point, fusion, deletion, line, duplication centre.
    const int32_t items[] = {Toolbox.CmdCreatePoint, Toolbox.CmdFusionPoint,
                             Toolbox.CmdDeletePoint, Toolbox.CmdCreateLine,
                             Toolbox.CmdDuplication};
    const int32_t item = items[choice % 5];
    if (item < 1 || item > Toolbox.itemCount) return;
    const ToolboxButton& b = Toolbox.items[item];
    Send(EventKind::MouseUp, 2, 0, kLeftButton, b.left + b.width / 2.0, b.top + b.height / 2.0);
}

void CheckRows() {
    for (int32_t row = 1; row <= Panel.PanelRowCount; ++row) {
        const PanelRow& r = Panel.rows[row];
        if (r.Kind != kRowSlider) continue;
        FUZZ_CHECK(r.Position >= 0 && r.Position <= r.Steps);
        if (r.NumberKind == kIntegerSlider) {
            FUZZ_CHECK(r.IntValue >= r.IntMin && r.IntValue <= r.IntMax);
        } else {
            FUZZ_CHECK(std::isfinite(r.RealValue));
            FUZZ_CHECK(r.RealValue >= r.RealMin && r.RealValue <= r.RealMax);
        }
    }
    const ToolSettingsState& s = ToolSettings;
    for (double v : {s.PC, s.SDF, s.DMEP, s.DMDF, s.LMF, s.DS}) FUZZ_CHECK(std::isfinite(v));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FakePlatform& fake = FuzzPlatform();
    if (size == 0) return 0;
    // Choosing a tool redraws much of the editor: only when the input asks for another one.
    static int lastChoice = -1;
    if (data[0] % 5 != lastChoice) {
        lastChoice = data[0] % 5;
        ChooseTool(data[0]);
    }
    static const int keys[] = {kKeyTab, kKeyBackspace, kKeyDelete, kKeyLeft, kKeyRight,
                               kKeyReturn, kKeyUp, kKeyDown};
    for (size_t i = 1; i < size; ++i) {
        const uint8_t c = data[i];
        if (c >= 32 && c < 127) Send(EventKind::KeyPress, 3, c);
        else if (c < 8) Send(EventKind::KeyDown, 3, keys[c]);
        else Send(EventKind::KeyPress, 3, c);
        CheckRows();
    }
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    bool found = true;
    const double v = LeadingNumber(text, &found);
    FUZZ_CHECK(found || v == 0);
    FUZZ_CHECK(!std::isnan(v));
    for (int32_t row = 1; row <= Panel.PanelRowCount; ++row) {
        if (Panel.rows[row].Kind == kRowSlider) ApplyTypedValue(row, text);
    }
    CheckRows();
    ForgetCalls(fake);
    return 0;
}
