// The monkey: seeded random sequences of real events through the routing table, as a user
// who never stops clicking would send them: tool choices in the toolbox, presses, moves and
// releases of every button in the main window, Ctrl+Z and other keys, menu items, clicks and
// keys in the panel, renders (whose jobs run beside the events, followed by the render window's
// timer), loads of generated files, closed windows and resized windows.
//
// After every event the tables hold together (counts within capacity, every line naming
// existing points, every position finite) and the undo history adds up. Ctrl+Z puts back its
// snapshot byte for byte. The events are cut into episodes; when every change of an episode
// went through the history, undoing back to the episode's start gives its first drawing byte
// for byte.
//
// A failure prints its seed and step. Replay one seed with
//   TRESSALOR_MONKEY_SEED=<seed> TRESSALOR_MONKEY_STEPS=<steps>
//       ./build/tressalor_tests --gtest_filter='MonkeyTest.*'
// and run long with TRESSALOR_MONKEY_SEEDS=<first>-<last> (fuzz/monkey does that).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/DrawingFile.h"
#include "shell/FileCommands.h"
#include "model/Tables.h"
#include "model/Undo.h"
#include "panel/Panel.h"
#include "panel/Selection.h"
#include "render/Render.h"
#include "state/Settings.h"
#include "shell/EditorState.h"
#include "shell/Startup.h"
#include "panel/Toolbox.h"
#include "shell/Windows.h"
#include "support/FakePlatform.h"
#include "support/ScratchFolder.h"
#include "support/TestBitmaps.h"
#include "tools/Tools.h"
#include "view/View.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Settings from the environment
// ---------------------------------------------------------------------------------------------

long EnvNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

struct SeedRange {
    uint64_t first, last;
};

SeedRange Seeds() {
    if (const char* one = std::getenv("TRESSALOR_MONKEY_SEED"); one && *one) {
        const uint64_t s = std::strtoull(one, nullptr, 10);
        return {s, s};
    }
    if (const char* range = std::getenv("TRESSALOR_MONKEY_SEEDS"); range && *range) {
        char* dash = nullptr;
        const uint64_t a = std::strtoull(range, &dash, 10);
        const uint64_t b = dash && *dash == '-' ? std::strtoull(dash + 1, nullptr, 10) : a;
        return {a, b < a ? a : b};
    }
    return {1, 3};   // the short run of ./test
}

// ---------------------------------------------------------------------------------------------
// Table bytes: the drawing as a snapshot block holds it (nL, nP, lines, points)
// ---------------------------------------------------------------------------------------------

std::vector<uint8_t> DrawingBytes() {
    const int32_t nL = Tables.lineCount, nP = Tables.pointCount;
    std::vector<uint8_t> b(8 + size_t(nL) * sizeof(LineRecord) + size_t(nP) * sizeof(PointRecord));
    std::memcpy(&b[0], &nL, 4);
    std::memcpy(&b[4], &nP, 4);
    if (nL > 0) std::memcpy(&b[8], &Tables.L[1], size_t(nL) * sizeof(LineRecord));
    if (nP > 0)
        std::memcpy(&b[8 + size_t(nL) * sizeof(LineRecord)], &Tables.P[1],
                    size_t(nP) * sizeof(PointRecord));
    return b;
}

std::vector<uint8_t> BlockBytes(int32_t entry) {
    const UndoEntry& e = UndoHistory.entries[entry];
    if (!e.block || e.size < 8) return {};
    return std::vector<uint8_t>(e.block.get(), e.block.get() + e.size);
}

// ---------------------------------------------------------------------------------------------
// The monkey
// ---------------------------------------------------------------------------------------------

class Monkey {
public:
    Monkey(FakePlatform& fake, uint64_t seed, const std::string& folder)
        : fake_(fake), rng_(seed), seed_(seed), folder_(folder) {}

    // Runs `steps` events; returns "" or the description of the first failure.
    std::string Run(long steps) {
        StartEpisode();
        for (step_ = 1; step_ <= steps; ++step_) {
            if (!fake_.WindowExists(1)) return Fail("the main window was closed");
            OneStep();
            if (!failure_.empty()) return failure_;
            if (step_ % kEpisodeSteps == 0) endDue_ = true;
            if (endDue_ && pending_.empty()) {   // a gesture under way ends first
                endDue_ = false;
                EndEpisode();
                if (!failure_.empty()) return failure_;
                StartEpisode();
            }
        }
        return "";
    }

    long undoChecks = 0, episodesChecked = 0, episodesBroken = 0;
    long loads = 0, filesLoaded = 0;
    long toolSteps[kLastTool + 1] = {};   // events handled with each tool current
    int32_t mostPoints = 0, mostLines = 0;

private:
    static constexpr long kEpisodeSteps = 150;
    static constexpr int32_t kMaxPoints = 400;   // beyond it the monkey starts a new drawing

    // --- Randomness ------------------------------------------------------------------------
    uint64_t Next() { return rng_(); }
    int Below(int n) { return n <= 0 ? 0 : int(Next() % uint64_t(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    double Uniform(double a, double b) {
        return a + (b - a) * double(Next() >> 11) * (1.0 / 9007199254740992.0);
    }

    // --- Logging -----------------------------------------------------------------------------
    void Log(const std::string& what) {
        log_.push_back("step " + std::to_string(step_) + ": " + what);
        if (log_.size() > 25) log_.pop_front();
    }
    std::string Fail(const std::string& what) {
        if (!failure_.empty()) return failure_;
        std::ostringstream s;
        s << "monkey seed " << seed_ << " failed at step " << step_ << ": " << what
          << "\n  replay: TRESSALOR_MONKEY_SEED=" << seed_ << " TRESSALOR_MONKEY_STEPS=" << step_
          << " ./build/tressalor_tests --gtest_filter='MonkeyTest.*'\n  last events:\n";
        for (const std::string& l : log_) s << "    " << l << "\n";
        failure_ = s.str();
        return failure_;
    }

    // --- Sending events as the real platform does ------------------------------------------
    // A window that is gone sends nothing; the mouse position and the held buttons are known
    // to the platform before the handler runs.
    void Send(PlatformEvent e) {
        if (e.window >= 1 && e.window <= 5 && e.kind != EventKind::Close &&
            !fake_.WindowExists(e.window))
            return;
        if (e.kind == EventKind::MouseDown || e.kind == EventKind::MouseMove ||
            e.kind == EventKind::MouseUp) {
            fake_.mouse[e.window] = MousePoint{e.x, e.y};
            if (e.kind == EventKind::MouseDown) fake_.mouseButtons |= e.button;
            if (e.kind == EventKind::MouseUp) fake_.mouseButtons &= ~e.button;
            if (e.kind == EventKind::MouseMove) fake_.mouseButtons = e.button;
        }
        fake_.Deliver(e);
    }
    static PlatformEvent Mouse(EventKind kind, int window, int button, int shift, double x,
                               double y) {
        PlatformEvent e;
        e.kind = kind;
        e.window = window;
        e.button = button;
        e.shift = shift;
        e.x = x;
        e.y = y;
        return e;
    }
    static PlatformEvent Key(EventKind kind, int window, int key, int shift) {
        PlatformEvent e;
        e.kind = kind;
        e.window = window;
        e.key = key;
        e.shift = shift;
        return e;
    }

    // A position in a window: mostly inside, now and then on or beyond its edge; in the main
    // window often on an existing point or on a line's middle, where the tools do most.
    MousePoint Where(int window) {
        const IntSize size = fake_.ClientSize(window);
        const double w = size.width > 0 ? size.width : 100, h = size.height > 0 ? size.height : 100;
        if (window == 1 && Tables.pointCount > 0 && Chance(35)) {
            const int32_t k = 1 + Below(Tables.pointCount);
            double x = Tables.P[k].x, y = Tables.P[k].y;
            if (Tables.lineCount > 0 && Chance(30)) {
                const LineRecord& l = Tables.L[1 + Below(Tables.lineCount)];
                x = (Tables.P[l.startPoint].x + Tables.P[l.endPoint].x) / 2;
                y = (Tables.P[l.startPoint].y + Tables.P[l.endPoint].y) / 2;
            }
            return {WorldToScreenX(x) + Uniform(-3, 3), WorldToScreenY(y) + Uniform(-3, 3)};
        }
        if (Chance(5)) return {Uniform(-50, w + 50), Uniform(-50, h + 50)};
        if (Chance(30)) return {double(Below(int(w))), double(Below(int(h)))};
        return {Uniform(0, w), Uniform(0, h)};
    }
    int AnyButton() {
        const int r = Below(10);
        return r < 7 ? kLeftButton : r < 9 ? kRightButton : kMiddleButton;
    }
    int AnyShift() { return Chance(80) ? 0 : Below(8); }

    // --- Generated drawing files ---------------------------------------------------------
    // Mostly sound drawings; some with a line joining a point to itself or repeated lines,
    // some refused on purpose (wrong record size, a short body, a line to a missing point).
    std::string GeneratedFile(bool* sound) {
        const int32_t nP = Below(40), nL = nP >= 1 ? Below(2 * nP + 1) : 0;
        std::vector<uint8_t> b(16 + size_t(nL) * 256 + size_t(nP) * 64, 0);
        auto put32 = [&](size_t at, int32_t v) { std::memcpy(&b[at], &v, 4); };
        put32(0, nL);
        put32(4, 256);
        put32(8, nP);
        put32(12, 64);
        for (int32_t i = 0; i < nL; ++i) {
            put32(16 + size_t(i) * 256, 1 + Below(nP));
            put32(16 + size_t(i) * 256 + 4, 1 + Below(nP));
            for (int k = 8; k < 256; k += 7) b[16 + size_t(i) * 256 + k] = uint8_t(Next());
        }
        for (int32_t i = 0; i < nP; ++i) {
            const size_t at = 16 + size_t(nL) * 256 + size_t(i) * 64;
            const double x = Uniform(-400, 400), y = Uniform(-300, 300);
            std::memcpy(&b[at], &x, 8);
            std::memcpy(&b[at + 8], &y, 8);
            for (int k = 16; k < 44; k += 5) b[at + k] = uint8_t(Next());
        }
        *sound = true;
        switch (Below(12)) {
            case 0: put32(4, 255); *sound = false; break;
            case 1: put32(12, 65); *sound = false; break;
            case 2:
                if (b.size() > 16) {
                    b.resize(16 + Below(int(b.size()) - 16));
                    *sound = false;
                }
                break;
            case 3:
                if (nL > 0) {
                    put32(16, nP + 1 + Below(5));
                    *sound = false;
                }
                break;
            default: break;
        }
        const std::string path = folder_ + "/generated-" + std::to_string(files_++ % 8) + ".Ent";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            std::fwrite(b.data(), 1, b.size(), f);
            std::fclose(f);
        }
        lastFile_ = b;
        return path;
    }

    // --- Steps ---------------------------------------------------------------------------
    void OneStep() {
        const std::vector<uint8_t> before = DrawingBytes();
        const int32_t countBefore = UndoHistory.snapshotCount;
        const int32_t linesBefore = Tables.lineCount, pointsBefore = Tables.pointCount;
        std::vector<uint8_t> newest;
        bool undo = false, load = false, soundFile = false, fuse = false;
        std::string file;

        if (!pending_.empty()) {
            const PlatformEvent e = pending_.front();
            pending_.pop_front();
            Log(Describe(e));
            Send(e);
        } else {
            int r = Below(1000);
            // Every other episode keeps to what the history records: no loads (they take no
            // snapshot), no undo past the episode's start.
            if (historyEpisode_) {
                if (r >= 650 && r < 680) r = 100;
                if (r >= 480 && r < 560 && UndoHistory.snapshotCount <= episodeStart_) r = 100;
            }
            if (r < 80) ChooseTool();
            else if (r < 480) StartGesture();
            else if (r < 560) {
                undo = UndoHistory.snapshotCount > 0;
                if (undo) newest = BlockBytes(UndoHistory.snapshotCount);
                Log("Ctrl+Z");
                Send(Key(EventKind::KeyDown, 1, 90, kCtrlBit));
            } else if (r < 580) OtherKey();
            else if (r < 650) {
                const int item = AnyMenuItem();
                fuse = item == kItemFuseClosePoints;
                MenuItem(item);
            } else if (r < 680) {
                file = GeneratedFile(&soundFile);
                load = true;
                ++loads;
                fake_.dialogAnswers.push_back(file);
                fake_.messageAnswers.push_back(MessageAnswer::No);   // the drawing not saved first
                Log("Ouvrir " + file + (soundFile ? " (sound)" : " (refused)"));
                Send(MenuEvent(kItemOuvrir));
            } else if (r < 800) PanelEvent();
            else if (r < 815) RenderWindowEvent();
            else if (r < 835) ToolboxHover();
            else if (r < 843) CloseSideWindow();
            else if (r < 850) ResizeMain();
            else if (r < 860) {
                Log("Rendu simple");
                if (Chance(50)) fake_.messageAnswers.push_back(MessageAnswer::Yes);
                Send(MenuEvent(kItemRenduSimple));
            } else StartGesture();
        }
        fake_.messageAnswers.clear();
        fake_.dialogAnswers.clear();
        ForgetCalls();

        CheckTables();
        CheckHistory();
        if (!failure_.empty()) return;
        if (Tools.CurrentTool >= 0 && Tools.CurrentTool <= kLastTool) ++toolSteps[Tools.CurrentTool];
        mostPoints = std::max(mostPoints, Tables.pointCount);
        mostLines = std::max(mostLines, Tables.lineCount);

        // Ctrl+Z puts the newest snapshot back byte for byte and clears what lies above it.
        if (undo) {
            ++undoChecks;
            if (UndoHistory.snapshotCount != countBefore - 1)
                Fail("Ctrl+Z did not take one snapshot");
            else if (DrawingBytes() != newest)
                Fail("Ctrl+Z did not restore its snapshot byte for byte");
            for (int32_t i = Tables.lineCount + 1; i <= linesBefore && failure_.empty(); ++i)
                if (Tables.L[i].startPoint != 0 || Tables.L[i].endPoint != 0)
                    Fail("a line above the restored count survived Ctrl+Z");
            for (int32_t i = Tables.pointCount + 1; i <= pointsBefore && failure_.empty(); ++i)
                if (Tables.P[i].x != 0 || Tables.P[i].y != 0)
                    Fail("a point above the restored count survived Ctrl+Z");
        }
        // A refused file changes nothing; a loaded one is in the tables as it was written.
        if (load) {
            if (!soundFile && DrawingBytes() != before) Fail("a refused file changed the drawing");
            if (soundFile && CurrentFileName == file) {
                const std::vector<uint8_t> now = DrawingBytes();
                ++filesLoaded;
                if (now.size() != lastFile_.size() - 8 ||
                    std::memcmp(now.data() + 8, lastFile_.data() + 16, now.size() - 8) != 0)
                    Fail("the loaded drawing differs from its file");
            }
        }
        // The fusion of close points promises no line from a point to itself, and no
        // repeated line.
        if (fuse) {
            for (int32_t i = 1; i <= Tables.lineCount && failure_.empty(); ++i) {
                if (Tables.L[i].startPoint == Tables.L[i].endPoint)
                    Fail("a line joins a point to itself after the fusion");
            }
        }
        if (!failure_.empty()) return;

        // The episode can be undone whole while the oldest snapshot it took holds the drawing
        // it started with: loads, a carried point and a render's clean-up change the drawing
        // outside the history, and the history may drop its oldest snapshots.
        const int32_t countAfter = UndoHistory.snapshotCount;
        if (countAfter < episodeStart_) {
            Cut("undo below the episode");
        } else if (countAfter == episodeStart_) {
            if (DrawingBytes() != episodeBytes_) Cut("change without snapshot");
        } else if (BlockBytes(episodeStart_ + 1) != episodeBytes_) {
            Cut("first snapshot is not the episode's drawing");
        }
        if (countAfter >= kUndoCapacity) Cut("history full");

        // Keep the drawing small enough for tens of thousands of steps.
        if (Tables.pointCount > kMaxPoints) {
            Log("Nouveau (the drawing grew large)");
            fake_.messageAnswers.push_back(MessageAnswer::No);   // not saved first
            Send(MenuEvent(kItemNouveau));
            if (Tables.pointCount > kMaxPoints) {
                // Before "Nouveau" exists: empty the tables by hand, as a fresh start.
                MakeEmpty();
            }
            intact_ = false;
        }
    }

    void Cut(const char* why) {
        if (intact_ && std::getenv("TRESSALOR_MONKEY_VERBOSE"))
            std::printf("episode cut at step %ld: %s after %s\n", step_, why,
                        log_.empty() ? "" : log_.back().c_str());
        intact_ = false;
    }

    void MakeEmpty() { ClearDrawing(); }

    void StartEpisode() {
        episodeBytes_ = DrawingBytes();
        episodeStart_ = UndoHistory.snapshotCount;
        intact_ = true;
        historyEpisode_ = !historyEpisode_;
    }

    // Undo back to the episode's start and compare; then the drawing goes on from where the
    // episode left it (put back by hand: there is no redo).
    void EndEpisode() {
        if (!intact_) {
            ++episodesBroken;
            return;
        }
        const std::vector<uint8_t> reached = DrawingBytes();
        int guard = kUndoCapacity + 1;
        while (UndoHistory.snapshotCount > episodeStart_ && guard-- > 0)
            Send(Key(EventKind::KeyDown, 1, 90, kCtrlBit));
        ++episodesChecked;
        if (DrawingBytes() != episodeBytes_) {
            Fail("undoing the whole episode did not give its first drawing back");
            return;
        }
        int32_t nL, nP;
        std::memcpy(&nL, &reached[0], 4);
        std::memcpy(&nP, &reached[4], 4);
        ReplaceDrawing(&reached[8], nL, &reached[8 + size_t(nL) * sizeof(LineRecord)], nP);
        PlatformEvent e;
        e.kind = EventKind::Resize;   // a redraw of what was put back
        e.window = 1;
        Send(e);
    }

    void ChooseTool() {
        std::vector<int32_t> buttons;
        for (int32_t k = 1; k <= Toolbox.itemCount; ++k)
            if (Toolbox.items[k].kind == 1) buttons.push_back(k);
        if (!buttons.empty()) {
            const ToolboxButton& b = Toolbox.items[buttons[size_t(Below(int(buttons.size())))]];
            const double x = b.left + b.width / 2.0, y = b.top + b.height / 2.0;
            Log("toolbox " + b.name);
            Send(Mouse(EventKind::MouseMove, 2, 0, 0, x, y));
            Send(Mouse(EventKind::MouseUp, 2, kLeftButton, 0, x, y));
        } else {
            // No toolbox yet: the tool is chosen as the toolbox would choose it.
            Tools.CurrentTool = 1 + Below(kLastTool);
            Log("tool " + std::to_string(Tools.CurrentTool));
        }
    }

    // A press, a few moves with the button held and (mostly) a release, one event a step.
    void StartGesture() {
        const int button = AnyButton(), shift = AnyShift();
        MousePoint p = Where(1);
        if (Chance(15)) {   // a move without a button: hover, rubber lines
            pending_.push_back(Mouse(EventKind::MouseMove, 1, 0, shift, p.x, p.y));
            return;
        }
        pending_.push_back(Mouse(EventKind::MouseDown, 1, button, shift, p.x, p.y));
        const int moves = Below(6);
        for (int k = 0; k < moves; ++k) {
            const MousePoint q = Chance(50) ? Where(1)
                                            : MousePoint{p.x + Uniform(-40, 40), p.y + Uniform(-40, 40)};
            p = q;
            pending_.push_back(Mouse(EventKind::MouseMove, 1, button, shift, p.x, p.y));
        }
        if (Chance(92)) pending_.push_back(Mouse(EventKind::MouseUp, 1, button, shift, p.x, p.y));
        const PlatformEvent first = pending_.front();
        pending_.pop_front();
        Log(Describe(first));
        Send(first);
    }

    void OtherKey() {
        static const int keys[] = {90, 83, 'A', kKeyDelete, kKeyEscape, kKeyReturn, kKeyLeft,
                                   kKeyBackspace, '0', 17, 16};
        if (Chance(50)) {
            const int key = keys[Below(int(std::size(keys)))];
            const int shift = Chance(50) ? 0 : Below(8);
            if (key == 90 && (shift & kCtrlBit)) return;   // Ctrl+Z has its own step
            Log("key " + std::to_string(key) + " shift " + std::to_string(shift));
            Send(Key(EventKind::KeyDown, 1, key, shift));
        } else {
            // Characters: "S" and "s" save test.ent in the current folder (the monkey's).
            static const char chars[] = "Ss zZ1.-";
            const int c = chars[Below(int(sizeof chars - 1))];
            Log(std::string("char ") + char(c));
            Send(Key(EventKind::KeyPress, 1, c, 0));
        }
    }

    static PlatformEvent MenuEvent(int item) {
        PlatformEvent e;
        e.kind = EventKind::MenuItem;
        e.window = 1;
        e.item = item;
        return e;
    }
    int AnyMenuItem() {
        std::vector<int> items;
        for (const auto& [menu, entries] : fake_.menus)
            for (const auto& entry : entries)
                if (entry.item != 0 && entry.item != kItemQuitter && entry.item != kItemOuvrir)
                    items.push_back(entry.item);
        if (items.empty()) return kItemFuseClosePoints;
        return items[size_t(Below(int(items.size())))];
    }
    void MenuItem(int item) {
        // "Sauver sous..." gets a file of the monkey's folder; questions get Yes or the default.
        if (item == kItemSauverSous || item == kItemSauver)
            fake_.dialogAnswers.push_back(folder_ + "/saved-" + std::to_string(Below(3)) + ".Ent");
        if (Chance(50)) fake_.messageAnswers.push_back(MessageAnswer::Yes);
        Log("menu " + std::to_string(item));
        Send(MenuEvent(item));
    }

    void PanelEvent() {
        const int r = Below(10);
        if (r < 4) {
            const MousePoint p = Where(3);
            const int button = Chance(85) ? kLeftButton : kRightButton;
            Log("panel click " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
            Send(Mouse(EventKind::MouseDown, 3, button, 0, p.x, p.y));
            if (Chance(30)) {
                const MousePoint q = Where(3);
                Send(Mouse(EventKind::MouseMove, 3, button, 0, q.x, q.y));
            }
            Send(Mouse(EventKind::MouseUp, 3, button, 0, p.x, p.y));
        } else if (r < 5) {
            const MousePoint p = Where(3);
            Log("panel move");
            Send(Mouse(EventKind::MouseMove, 3, 0, 0, p.x, p.y));
        } else if (r < 7) {
            static const int keys[] = {kKeyBackspace, kKeyDelete, kKeyLeft, kKeyRight, kKeyUp,
                                       kKeyDown, kKeyReturn, kKeyTab, kKeyEscape};
            const int key = keys[Below(int(std::size(keys)))];
            Log("panel key " + std::to_string(key));
            Send(Key(EventKind::KeyDown, 3, key, Chance(80) ? 0 : kShiftBit));
        } else if (r < 9) {
            static const char chars[] = "0123456789.-e+ x";
            const int c = chars[Below(int(sizeof chars - 1))];
            Log(std::string("panel char ") + char(c));
            Send(Key(EventKind::KeyPress, 3, c, 0));
        } else {
            fake_.monotonicSeconds += 0.05 * (1 + Below(20));
            fake_.secondsSinceMidnight += 0.05;
            PlatformEvent e;
            e.kind = EventKind::Timer;
            e.timer = TimerId::ParamOutilsTimer;
            Log("panel timer");
            Send(e);
        }
    }

    void RenderWindowEvent() {
        PlatformEvent e;
        const int r = Below(5);
        if (r == 0) {
            e.kind = EventKind::Timer;
            e.timer = TimerId::FenetreRenduTimer;
            Log("render timer");
            Send(e);
        } else if (r == 1) {
            const MousePoint p = Where(5);
            Log("render window move");
            Send(Mouse(EventKind::MouseMove, 5, 0, 0, p.x, p.y));
        } else {
            e.control = ButtonId(1 + Below(3));
            Log("render button " + std::to_string(int(e.control)));
            e.kind = EventKind::ButtonDown;
            Send(e);
            e.kind = EventKind::ButtonMove;
            e.button = kLeftButton;
            Send(e);
            e.kind = EventKind::ButtonUp;
            Send(e);
        }
    }

    void ToolboxHover() {
        if (Chance(20)) {
            PlatformEvent e;
            e.kind = EventKind::LostFocus;
            e.window = 2;
            Log("toolbox lost focus");
            Send(e);
            return;
        }
        const MousePoint p = Where(2);
        Log("toolbox move");
        Send(Mouse(EventKind::MouseMove, 2, 0, 0, p.x, p.y));
    }

    void CloseSideWindow() {
        bool cancel = false;
        PlatformEvent e;
        e.kind = EventKind::Close;
        e.window = 2 + Below(4);
        e.cancel = &cancel;
        Log("close window " + std::to_string(e.window));
        Send(e);
        if (!cancel && e.window != 1 && fake_.WindowExists(e.window) == false) {
            // The side windows are hidden, never destroyed, while the main window lives.
            Fail("closing a side window destroyed it");
        }
    }

    void ResizeMain() {
        const int w = 1 + Below(900), h = 1 + Below(700);
        fake_.SetClientSize(1, Chance(5) ? 1 : w, Chance(5) ? 1 : h);
        PlatformEvent e;
        e.kind = EventKind::Resize;
        e.window = 1;
        Log("resize " + std::to_string(w) + "x" + std::to_string(h));
        Send(e);
    }

    // --- Checks --------------------------------------------------------------------------
    void CheckTables() {
        const int32_t nL = Tables.lineCount, nP = Tables.pointCount;
        if (nL < 0 || nL > kTableCapacity || nP < 0 || nP > kTableCapacity) {
            Fail("a count is out of range: " + std::to_string(nL) + " lines, " +
                 std::to_string(nP) + " points");
            return;
        }
        for (int32_t i = 1; i <= nL; ++i) {
            const LineRecord& l = Tables.L[i];
            if (l.startPoint < 1 || l.startPoint > nP || l.endPoint < 1 || l.endPoint > nP) {
                Fail("line " + std::to_string(i) + " names point " + std::to_string(l.startPoint) +
                     " and " + std::to_string(l.endPoint) + " of " + std::to_string(nP));
                return;
            }
        }
        for (int32_t i = 1; i <= nP; ++i) {
            if (!std::isfinite(Tables.P[i].x) || !std::isfinite(Tables.P[i].y)) {
                Fail("point " + std::to_string(i) + " is not at a finite position");
                return;
            }
        }
        if (Tools.CurrentTool < 0 || Tools.CurrentTool > kLastTool) Fail("no such tool");
    }

    void CheckHistory() {
        const int32_t n = UndoHistory.snapshotCount;
        if (n < 0 || n > kUndoCapacity) {
            Fail("snapshot count out of range");
            return;
        }
        int64_t sum = 0;
        for (int32_t k = 1; k <= n; ++k) {
            const UndoEntry& e = UndoHistory.entries[k];
            if (!e.block) {
                Fail("snapshot " + std::to_string(k) + " has no block");
                return;
            }
            int32_t nL, nP;
            std::memcpy(&nL, e.block.get(), 4);
            std::memcpy(&nP, e.block.get() + 4, 4);
            if (e.size != 8 + 256 * int64_t(nL) + 64 * int64_t(nP)) {
                Fail("snapshot " + std::to_string(k) + " size does not match its counts");
                return;
            }
            sum += e.size;
        }
        for (const UndoEntry& e : UndoHistory.redo) sum += e.size;
        if (sum != UndoHistory.snapshotBytes) Fail("snapshotBytes is not the sum of the blocks");
    }

    void ForgetCalls() {
        fake_.messages.clear();
        fake_.texts.clear();
        fake_.pictureDraws.clear();
        fake_.dialogTitles.clear();
    }

    static std::string Describe(const PlatformEvent& e) {
        static const char* kinds[] = {"Load",    "MouseDown", "MouseMove", "MouseUp",
                                      "KeyDown", "KeyPress",  "MenuItem",  "Resize",
                                      "LostFocus", "Close",   "Timer",     "ButtonDown",
                                      "ButtonMove", "ButtonUp"};
        std::ostringstream s;
        s << "Win_" << e.window << " " << kinds[int(e.kind)] << " button " << e.button << " shift "
          << e.shift << " at " << e.x << "," << e.y << " (tool " << Tools.CurrentTool << ")";
        return s.str();
    }

private:
    FakePlatform& fake_;
    std::mt19937_64 rng_;
    uint64_t seed_;
    std::string folder_;
    long step_ = 0;
    std::deque<PlatformEvent> pending_;
    std::deque<std::string> log_;
    std::string failure_;
    std::vector<uint8_t> episodeBytes_;
    int32_t episodeStart_ = 0;
    bool intact_ = true;
    bool historyEpisode_ = false;
    bool endDue_ = false;
    int files_ = 0;
    std::vector<uint8_t> lastFile_;
};

class MonkeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPlatform(&fake);
        fake.tick = 0.004;   // a clock that moves as the editor works
        folder = FreshFolder("monkey");
        fake.programFolder = folder;
        fake.userDataFolder = folder;
        WriteInterfaceFolder(folder);
        fake.screen = IntSize{480, 360};            // keeps the render bitmaps small
        fake.physicalMemory = 256ull * 1024 * 1024;   // an undo budget the monkey can reach
        ASSERT_TRUE(StartUp());
        fake.SetClientSize(1, 480, 360);
        previousFolder = getcwd(nullptr, 0);
        ASSERT_EQ(chdir(folder.c_str()), 0);    // the quick save writes into the current folder
    }
    void TearDown() override {
        if (previousFolder) {
            [[maybe_unused]] int ignored = chdir(previousFolder);
            std::free(previousFolder);
        }
        ResetEditorState();
        SetPlatform(nullptr);
    }
    FakePlatform fake;
    std::string folder;
    char* previousFolder = nullptr;
};

TEST_F(MonkeyTest, RandomEventsKeepTheDrawingSoundAndUndoable) {
    const SeedRange seeds = Seeds();
    const long steps = EnvNumber("TRESSALOR_MONKEY_STEPS", 1500);
    for (uint64_t seed = seeds.first; seed <= seeds.last; ++seed) {
        if (seed != seeds.first) {
            TearDown();
            SetUp();
        }
        Monkey monkey(fake, seed, folder);
        const std::string failure = monkey.Run(steps);
        if (!failure.empty()) {
            ADD_FAILURE() << failure;
            return;
        }
        std::printf("monkey seed %llu: %ld steps, %ld undo checks, %ld episodes undone whole "
                    "(%ld cut by changes outside the history), %ld of %ld files loaded\n",
                    (unsigned long long)seed, steps, monkey.undoChecks, monkey.episodesChecked,
                    monkey.episodesBroken, monkey.filesLoaded, monkey.loads);
        std::printf("  events by tool (none, 1..8):");
        for (long n : monkey.toolSteps) std::printf(" %ld", n);
        std::printf("; at most %d points and %d lines\n", monkey.mostPoints, monkey.mostLines);
    }
}

}  // namespace
