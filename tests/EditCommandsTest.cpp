// The "Édition" menu through the real handlers: the menu items, the keys and the mouse of the
// main window, the fake's clipboard and form dialogs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "model/DrawingBytes.h"
#include "model/DrawingFile.h"
#include "model/Tables.h"
#include "model/Texts.h"
#include "model/Undo.h"
#include "shell/EditCommands.h"
#include "shell/Keys.h"
#include "shell/MenuCommands.h"
#include "shell/PatternCommand.h"
#include "shell/Windows.h"
#include "state/Settings.h"
#include "state/Windows.h"
#include "support/EditorFixture.h"
#include "support/GeneratedDrawings.h"
#include "support/ScratchFolder.h"
#include "tools/Lines.h"
#include "tools/Marks.h"
#include "tools/Placement.h"
#include "tools/Tools.h"
#include "view/Canvas.h"
#include "view/KnotView.h"
#include "view/View.h"

namespace {

// Runs edit commands end to end: a test builds a small drawing in the global tables, marks points
// with a right-button zone or Ctrl+A, and sends a menu event or key to the main window's handlers.
// It then reads back the tables, the undo count, the menu states and the messages the fake
// recorded. A paste has two phases: Placement holds the part while it follows the mouse, and a
// click writes it into the tables or a cancel drops it. Drawings are compared by their file bytes
// where numbering must be kept, and by position where it may differ.
constexpr const char* kOurType = "application/x-tressalor";

// The mouse helpers take world positions and convert them with the current view, so zoom and
// offset must be set before they are called. They update the fake's mouse state before calling the
// handler, so code that polls the mouse and code that reads the handler's arguments see the same
// thing.
class EditCommandsTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        EnsureCanvasSize();
        BuildMenu();
        ToolSettings.SnapTargets = 0;   // the part lands exactly under the mouse
        // Zone needs the move tool. A test that switches to the line tool has to switch back
        // before it marks by zone.
        Tools.CurrentTool = kToolMovePoint;
    }
    // Sends no event. A menu or key command carries no mouse position, so a test calls this first
    // when the command depends on where the mouse is.
    void Put(double x, double y) { fake.mouse[1] = {WorldToScreenX(x), WorldToScreenY(y)}; }
    void Down(double x, double y, int button = kLeftButton, int shift = 0) {
        Put(x, y);
        // The pressed button joins those already held, and Up takes it out before its handler
        // runs, so a release is reported with that button no longer down.
        fake.mouseButtons |= button;
        Win_1_MouseDown(button, shift, fake.mouse[1].x, fake.mouse[1].y);
    }
    // Replaces the whole button state instead of adding to it: a drag has to pass its button again
    // here, or it becomes a plain move with nothing held.
    void Move(double x, double y, int buttons = 0) {
        Put(x, y);
        fake.mouseButtons = buttons;
        Win_1_MouseMove(buttons, 0, fake.mouse[1].x, fake.mouse[1].y);
    }
    void Up(double x, double y, int button = kLeftButton) {
        Put(x, y);
        fake.mouseButtons &= ~button;
        Win_1_MouseUp(button, 0, fake.mouse[1].x, fake.mouse[1].y);
    }
    void Click(double x, double y, int button = kLeftButton) {
        Down(x, y, button);
        Up(x, y, button);
    }
    // A zone of the move tool from (x1, y1) to (x2, y2), with Shift or not.
    void Zone(double x1, double y1, double x2, double y2, int shift = 0) {
        // Shift goes with the press alone; the move and the release report none. Adding to the
        // marks must therefore be decided from the press.
        Down(x1, y1, kRightButton, shift);
        Move(x2, y2, kRightButton);
        Up(x2, y2, kRightButton);
    }
    // Refreshes the menu after the command so that Enabled can be read straight away. Tests that
    // use keys have to refresh it themselves. It is static so that lambdas without a capture can
    // call it.
    static void Menu(int item) {
        Win_1_MenuEvent(item);
        RefreshEditMenu();
    }
    // Pastes what the clipboard holds and drops it with its reference point at (x, y).
    void PasteAt(double x, double y) {
        Put(x, y);
        Menu(kItemColler);
        // The move event comes before the click, so the part has followed the mouse to (x, y) by
        // the time it is dropped.
        Move(x, y);
        Click(x, y);
    }
    // Reads the state stored with the menu item, which is as fresh as the last refresh of the
    // menu. The item must exist, since the result of the search is used directly.
    bool Enabled(int item) const { return fake.FindItem(item)->enabled; }
};

// Bit 0 of pointFlags is the mark. Records count from 1, and the numbers come out ascending, so
// the result compares directly with a written list.
std::vector<int32_t> Marked() {
    std::vector<int32_t> out;
    for (int32_t k = 1; k <= Tables.pointCount; ++k)
        if (Tables.P[k].pointFlags & 1) out.push_back(k);
    return out;
}

// The bytes of the drawing as a file would hold them.
std::vector<uint8_t> DrawingFileBytes() {
    DrawingRecords d;
    d.lineCount = Tables.lineCount;
    d.pointCount = Tables.pointCount;
    // Record 0 is copied along with the used ones, hence the + 1: with 3 lines, records 0 to 3 are
    // taken and line i stays at index i.
    d.L.assign(Tables.L.begin(), Tables.L.begin() + Tables.lineCount + 1);
    d.P.assign(Tables.P.begin(), Tables.P.begin() + Tables.pointCount + 1);
    return DrawingBytesOf(d);
}

using Segment = std::tuple<double, double, double, double>;

// The lines as segments between positions, ends in a fixed order: drawings compare whatever
// their numbering.
std::multiset<Segment> Segments() {
    // A multiset, so that two lines on the same ends count twice and an unwanted duplicate shows
    // up as a difference.
    std::multiset<Segment> out;
    for (int32_t i = 1; i <= Tables.lineCount; ++i) {
        const PointRecord& a = Tables.P[Tables.L[i].startPoint];
        const PointRecord& b = Tables.P[Tables.L[i].endPoint];
        const Segment s{a.x, a.y, b.x, b.y}, r{b.x, b.y, a.x, a.y};
        // Tuples compare element by element, so a line and its reverse give the same entry: (100,
        // 100)-(0, 0) and (0, 0)-(100, 100) both become (0, 0, 100, 100).
        out.insert(std::min(s, r));
    }
    return out;
}

// Coincident points are counted separately, and coordinates must match exactly, with no tolerance.
std::multiset<std::pair<double, double>> Positions() {
    std::multiset<std::pair<double, double>> out;
    for (int32_t k = 1; k <= Tables.pointCount; ++k) out.insert({Tables.P[k].x, Tables.P[k].y});
    return out;
}

// An L of two lines: (0,0)-(100,0)-(100,100), and a lone point far off.
void MakeCorner() { MakeDrawing({{0, 0}, {100, 0}, {100, 100}, {-150, -150}}, {{1, 2}, {2, 3}}); }

}  // namespace

// --- The selection ------------------------------------------------------------------------------

TEST_F(EditCommandsTest, ShiftAddsToTheZoneCtrlASelectsAllAndEscapeClears) {
    MakeCorner();
    Zone(-10, -10, 10, 10);
    EXPECT_EQ(Marked(), (std::vector<int32_t>{1}));
    Zone(90, 90, 110, 110);   // without Shift: the new zone alone
    EXPECT_EQ(Marked(), (std::vector<int32_t>{3}));
    Zone(90, -10, 110, 10, kShiftBit);
    EXPECT_EQ(Marked(), (std::vector<int32_t>{2, 3}));
    // The zone shown holds both, so that a drag moves both.
    Move(100, 50);
    // (100, 50) lies in neither zone as drawn: one covers y from 90 to 110, the other y from -10
    // to 10. The press starts a drag of both points just because the zone was widened to span
    // them.
    Down(100, 50);
    Move(110, 50, kLeftButton);
    Up(110, 50);
    EXPECT_EQ(Tables.P[2].x, 110);
    EXPECT_EQ(Tables.P[3].x, 110);

    // Taken here so that the zones and the drag above do not count. Changing the marks is itself
    // an undo step, as the next checks expect.
    const int32_t steps = UndoHistory.snapshotCount;
    Win_1_KeyDown('A', kCtrlBit);
    EXPECT_EQ(Marked(), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(UndoHistory.snapshotCount, steps + 1);
    Win_1_KeyDown('A', kCtrlBit);   // all marked already: no step
    EXPECT_EQ(UndoHistory.snapshotCount, steps + 1);

    Win_1_KeyDown(kKeyEscape, 0);
    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(UndoHistory.snapshotCount, steps + 2);
    Win_1_KeyDown(kKeyEscape, 0);   // nothing left to clear
    EXPECT_EQ(UndoHistory.snapshotCount, steps + 2);
}

// Escape undoes one thing per press: with a line begun, it drops the first click and keeps the
// four marks, and the next press clears them.
TEST_F(EditCommandsTest, EscapeCancelsALineBeforeItClearsTheMarks) {
    MakeCorner();
    Win_1_KeyDown('A', kCtrlBit);
    Tools.CurrentTool = kToolCreateLine;
    Click(0, 50);   // the first click of a line
    // Without a pending first click the first Escape would go straight to the marks, and the order
    // under test would not be exercised.
    ASSERT_GT(Tools.FirstPointCount, 0);
    Win_1_KeyDown(kKeyEscape, 0);
    EXPECT_EQ(Tools.FirstPointCount, 0);
    EXPECT_EQ(Marked().size(), 4u);
    Win_1_KeyDown(kKeyEscape, 0);
    EXPECT_TRUE(Marked().empty());
}

// --- Each command, with and without marks --------------------------------------------------

TEST_F(EditCommandsTest, EachCommandTakesOneStepWithMarksAndNoneWithout) {
    struct Case {
        const char* name;
        std::function<void()> run;
        bool changes;   // with marks: the drawing changes (one step), else it stays
    };
    // The dialogs' answer: 2 (degrees or factor) about the selection's centre.
    std::vector<FormField> answer(2);
    answer[0].number = 2;
    answer[1].kind = FormFieldKind::Choice;
    // The item, code and shift are captured by value, because the arguments are gone by the time a
    // case is run.
    auto menu = [](int item) { return [item] { Win_1_MenuEvent(item); }; };
    auto key = [](int code, int shift) { return [code, shift] { Win_1_KeyDown(code, shift); }; };
    const Case cases[] = {
        {"Couper", menu(kItemCouper), true},
        {"Ctrl+X", key('X', kCtrlBit), true},
        {"Copier", menu(kItemCopier), false},
        {"Supprimer", menu(kItemSupprimer), true},
        {"Suppr", key(kKeyDelete, 0), true},
        {"Retourner horizontalement", menu(kItemRetournerH), true},
        {"Retourner verticalement", menu(kItemRetournerV), true},
        {"Faire pivoter...", menu(kItemFairePivoter), true},
        {"Mettre à l'échelle...", menu(kItemMettreALEchelle), true},
        {"flèche droite", key(kKeyRight, 0), true},
        {"Shift+flèche haut", key(kKeyUp, kShiftBit), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool marked : {false, true}) {
            MakeCorner();
            ResetUndoHistory();
            if (marked) {
                Zone(-10, -10, 110, 110);   // the corner, not the lone point
                // Marking by zone takes a step of its own, so the history is emptied again. The
                // count checked below is then the command's alone.
                ResetUndoHistory();
            }
            RefreshEditMenu();
            EXPECT_EQ(Enabled(kItemCouper), marked);
            EXPECT_EQ(Enabled(kItemRetournerH), marked);
            // Assigned, not appended: commands without a dialog leave the answer unused, and it
            // must not pile up for a later case.
            fake.formAnswers = {answer};
            const std::vector<uint8_t> before = DrawingFileBytes();
            c.run();
            const bool changed = DrawingFileBytes() != before;
            // Copier with marks expects no change (true and false), Couper with marks expects one
            // (true and true), and without marks nothing may change.
            EXPECT_EQ(changed, marked && c.changes);
            EXPECT_EQ(UndoHistory.snapshotCount, changed ? 1 : 0);
            EXPECT_TRUE(fake.messages.empty());
            // Runs without a change stop here, since they left no step to undo.
            if (!changed) continue;
            const std::vector<uint8_t> after = DrawingFileBytes();
            // Undo goes through the key and redo through the menu. Both must restore the exact
            // bytes, numbering and order included, not just the same picture.
            Win_1_KeyDown('Z', kCtrlBit);
            EXPECT_EQ(DrawingFileBytes(), before);
            Menu(kItemRetablir);
            EXPECT_EQ(DrawingFileBytes(), after);
        }
    }
}

TEST_F(EditCommandsTest, DeleteRemovesTheMarkedPointsAndTheirLinesKeepingTheOthersInOrder) {
    MakeDrawing({{0, 0}, {100, 0}, {200, 0}, {300, 0}}, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
    SetLineKind(Tables.L[3], LineKind::Wall);
    Zone(90, -10, 110, 10);   // point 2
    Win_1_KeyDown(kKeyDelete, 0);
    ASSERT_EQ(Tables.pointCount, 3);
    EXPECT_EQ(Positions(), (std::multiset<std::pair<double, double>>{{0, 0}, {200, 0}, {300, 0}}));
    ASSERT_EQ(Tables.lineCount, 2);
    EXPECT_EQ(Tables.L[1].startPoint, 2);   // the old 3-4, its kind kept
    EXPECT_EQ(Tables.L[1].endPoint, 3);
    EXPECT_EQ(KindOfLine(Tables.L[1]), LineKind::Wall);
    EXPECT_EQ(Tables.L[2].startPoint, 3);
    EXPECT_EQ(Tables.L[2].endPoint, 1);
    // Whole records are compared with zero, so no byte of a freed record may keep its old content.
    uint8_t zero[sizeof(LineRecord)] = {};
    EXPECT_EQ(std::memcmp(&Tables.L[3], zero, sizeof(LineRecord)), 0);   // nothing left above
    EXPECT_EQ(std::memcmp(&Tables.P[4], zero, sizeof(PointRecord)), 0);
}

// --- Transforms ---------------------------------------------------------------------------------

TEST_F(EditCommandsTest, QuarterTurnsAndFlipsAreExactOnTheGrid) {
    MakeDrawing({{0, 0}, {50, 0}, {50, 150}, {-100, 50}}, {{1, 2}, {2, 3}, {3, 4}});
    Win_1_KeyDown('A', kCtrlBit);
    const std::vector<uint8_t> start = DrawingFileBytes();
    Menu(kItemFairePivoter);   // no answer scripted: the dialog is cancelled
    EXPECT_EQ(DrawingFileBytes(), start);
    std::vector<FormField> answer(2);
    answer[0].number = 90;
    answer[1].kind = FormFieldKind::Choice;
    answer[1].number = 0;   // about the selection's centre
    // A quarter turn leaves the middle of the selection's box where it was, so the four turns
    // share one centre and add up to a full circle.
    for (int turn = 1; turn <= 4; ++turn) {
        fake.formAnswers.push_back(answer);
        Menu(kItemFairePivoter);
        if (turn == 1) {
            // The box (-100..50, 0..150) turns about (-25, 75): (50, 0), up and right of it,
            // goes up and left, to (-100, 0): counter-clockwise on the screen, y downward.
            EXPECT_EQ(Tables.P[2].x, -100);
            EXPECT_EQ(Tables.P[2].y, 0);
        }
    }
    EXPECT_EQ(DrawingFileBytes(), start);
    EXPECT_EQ(UndoHistory.snapshotCount, 1 + 4);   // Ctrl+A, then a step a turn
    // Five dialogs were opened: the cancelled one, which took no step, and one for each of the
    // four turns.
    ASSERT_EQ(fake.formTitles.size(), 5u);
    EXPECT_EQ(fake.formTitles.back(), "Faire pivoter la sélection");

    // The flip mirrors x about the box's middle, -25, so x becomes -50 - x: 0 goes to -50, 50 to
    // -100 and -100 to 50. The y values stay.
    Menu(kItemRetournerH);
    EXPECT_EQ(Positions(), (std::multiset<std::pair<double, double>>{
                               {-50, 0}, {-100, 0}, {-100, 150}, {50, 50}}));
    Menu(kItemRetournerH);
    Menu(kItemRetournerV);
    Menu(kItemRetournerV);
    EXPECT_EQ(DrawingFileBytes(), start);
}

// A point goes to centre + factor × (point - centre). For (100, 0) and factor 2, about (50, 50)
// that is (50 + 100, 50 - 100) = (150, -50), and about (10, 10) it is (10 + 180, 10 - 20) = (190,
// -10).
TEST_F(EditCommandsTest, ScaleAboutEitherCentre) {
    const struct {
        int centre;                 // the dialog's choice
        double expectX, expectY;    // where (100, 0) goes
    } cases[] = {
        {0, 150, -50},   // about the selection's centre (50, 50), factor 2
        {1, 190, -10},   // about the duplication centre (10, 10)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.centre);
        MakeDrawing({{0, 0}, {100, 0}, {100, 100}}, {{1, 2}, {2, 3}});
        Tools.DuplicationCentre = {10, 10};
        Win_1_KeyDown('A', kCtrlBit);
        std::vector<FormField> answer(2);
        answer[0].number = 2;
        answer[1].kind = FormFieldKind::Choice;
        answer[1].number = c.centre;
        fake.formAnswers.push_back(answer);
        Menu(kItemMettreALEchelle);
        EXPECT_EQ(Tables.P[2].x, c.expectX);
        EXPECT_EQ(Tables.P[2].y, c.expectY);
        EXPECT_EQ(double(Tables.P[2].moveOriginX), c.expectX);   // a later drag starts from here
    }
}

// Point 1 starts at (0, 0), so its position afterwards is the displacement itself. Shift
// multiplies the step by ten: 50 becomes 500 with the grid shown, and half a unit becomes 5
// without it. Up is negative because y grows downward.
TEST_F(EditCommandsTest, ArrowsMoveByAGridStepOrAPixel) {
    const struct {
        bool grid;
        int key, shift;
        double dx, dy;
    } cases[] = {
        {true, kKeyRight, 0, 50, 0},       // TDLGDC = 50
        {true, kKeyUp, kShiftBit, 0, -500},
        {false, kKeyLeft, 0, -0.5, 0},     // a pixel at zoom 2
        {false, kKeyDown, kShiftBit, 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        MakeCorner();
        // Set before the zone is drawn, so that the helpers and the handlers convert with the same
        // zoom.
        ViewTransform.zoom = 2;
        ToolSettings.GridVisible = c.grid ? kOn : kOff;
        Zone(-10, -10, 10, 10);
        Win_1_KeyDown(c.key, c.shift);
        EXPECT_EQ(Tables.P[1].x, c.dx);
        EXPECT_EQ(Tables.P[1].y, c.dy);
        EXPECT_EQ(Tables.P[2].x, 100);   // not marked
    }
}

// --- The clipboard ----------------------------------------------------------------------------------

TEST_F(EditCommandsTest, CopyPutsTheMarkedPartAsADrawingAndAsPictures) {
    MakeCorner();
    SetLineKind(Tables.L[1], LineKind::Passage);
    Zone(-10, -10, 110, 10);   // points 1 and 2, so the first line only
    Win_1_KeyDown('C', kCtrlBit);
    // The order counts: the drawing's own type comes first, and the check of the copied part below
    // reads item 0.
    EXPECT_EQ(fake.ClipboardTypes(), (std::vector<std::string>{kOurType, "image/svg+xml", "image/png"}));
    // The pictures are made when a program asks for them: the part's ribbons, one line.
    EXPECT_TRUE(fake.pictureService.written.empty());
    // The PNG is asked for first although the SVG is offered first, so the pictures written below
    // stand in the order of the requests.
    for (const char* type : {"image/png", "image/svg+xml"}) {
        std::vector<uint8_t> picture;
        EXPECT_TRUE(fake.ClipboardBytes(type, picture)) << type;
    }
    ASSERT_EQ(fake.pictureService.written.size(), 2u);
    EXPECT_EQ(fake.pictureService.written[0].format, PictureFormat::Png);
    EXPECT_FALSE(fake.pictureService.written[0].picture.paths.empty());
    EXPECT_EQ(fake.pictureService.written[1].picture.paths.size(),
              fake.pictureService.written[0].picture.paths.size());
    // Ctrl+C went through the key handler, so the menu is brought up to date here for the check of
    // Coller below.
    RefreshEditMenu();

    DrawingRecords part;
    const std::vector<uint8_t>& bytes = fake.clipboardItems[0].bytes;
    ASSERT_EQ(DrawingOfBytes(bytes.data(), bytes.size(), part), "");
    ASSERT_EQ(part.pointCount, 2);
    ASSERT_EQ(part.lineCount, 1);
    EXPECT_EQ(KindOfLine(part.L[1]), LineKind::Passage);
    EXPECT_EQ(part.P[2].x, 100);
    EXPECT_EQ(part.P[1].pointFlags & 1, 0);   // the copy carries no marks
    EXPECT_TRUE(Enabled(kItemColler));

    // Points alone: the drawing, and no picture of nothing.
    Zone(-160, -160, -140, -140);
    Win_1_KeyDown('C', kCtrlBit);
    EXPECT_EQ(fake.ClipboardTypes(), (std::vector<std::string>{kOurType}));
}

// A cut is a copy followed by a removal, and the removal has to wait until the clipboard has
// accepted the copy. Otherwise the part would be lost from both places.
TEST_F(EditCommandsTest, ARefusedClipboardCutsNothing) {
    MakeCorner();
    Win_1_KeyDown('A', kCtrlBit);
    fake.clipboardWorks = false;
    const std::vector<uint8_t> before = DrawingFileBytes();
    Win_1_KeyDown('X', kCtrlBit);
    EXPECT_EQ(DrawingFileBytes(), before);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, "Le presse-papiers n'a pas accepté la copie.");
}

// While a part is being placed it lives in Placement and not in the tables, so cancelling has
// nothing to take back: the bytes and the step count stay as they were before the paste.
TEST_F(EditCommandsTest, PasteThenCancelLeavesTheDrawingAndTakesNoStep) {
    MakeCorner();
    Zone(-10, -10, 110, 110);
    Menu(kItemCopier);
    const std::vector<uint8_t> before = DrawingFileBytes();
    const int32_t steps = UndoHistory.snapshotCount;
    const std::function<void()> cancels[] = {
        [] { Win_1_KeyDown(kKeyEscape, 0); },
        [this] { Click(300, 300, kRightButton); },
    };
    for (const auto& cancel : cancels) {
        Put(200, 200);
        Menu(kItemColler);
        // On the second round this also shows that a cancelled paste leaves the clipboard usable
        // for another one.
        ASSERT_TRUE(Placement.active);
        Move(250, 220);
        cancel();
        EXPECT_FALSE(Placement.active);
        EXPECT_EQ(DrawingFileBytes(), before);   // the marks too
        EXPECT_EQ(UndoHistory.snapshotCount, steps);
    }
}

TEST_F(EditCommandsTest, ADropLandsUnderTheMouseAndItsPointsBecomeTheSelection) {
    MakeCorner();
    Zone(-10, -10, 110, 110);   // the corner, not the lone point
    Win_1_KeyDown('C', kCtrlBit);
    const int32_t steps = UndoHistory.snapshotCount;
    // The reference point is the part's point nearest the middle of its box, (50, 50): all
    // three are as near, so the lowest number, (0, 0).
    PasteAt(300, 0);
    EXPECT_FALSE(Placement.active);
    // The new points, the new lines and the changed marks together make a single step, so one
    // Ctrl+Z takes back the whole drop.
    EXPECT_EQ(UndoHistory.snapshotCount, steps + 1);
    EXPECT_EQ(Tables.pointCount, 7);
    EXPECT_EQ(Tables.lineCount, 4);
    std::multiset<std::pair<double, double>> marked;
    for (int32_t k : Marked()) marked.insert({Tables.P[k].x, Tables.P[k].y});
    // The reference point (0, 0) lands on (300, 0), so the part moves by 300 in x: (100, 0) goes
    // to (400, 0) and (100, 100) to (400, 100).
    EXPECT_EQ(marked, (std::multiset<std::pair<double, double>>{{300, 0}, {400, 0}, {400, 100}}));
    // The release of the dropping click belongs to no tool: the zone stays around the drop.
    EXPECT_EQ(Marked().size(), 3u);
    Win_1_KeyDown('Z', kCtrlBit);
    EXPECT_EQ(Tables.pointCount, 4);
    Win_1_KeyDown('Y', kCtrlBit);
    EXPECT_EQ(Tables.pointCount, 7);

    // Dupliquer: a copy at once, no clipboard needed, the same landing.
    Win_1_KeyDown('D', kCtrlBit);
    ASSERT_TRUE(Placement.active);
    Move(300, 300);
    Click(300, 300);
    // 7 + 3: Dupliquer took the three points of the first drop, so the redo had brought back their
    // marks as well.
    EXPECT_EQ(Tables.pointCount, 10);
}

// A drop joins the drawing as the same lines drawn by hand with the line tool would: the same
// cuts, the same copies of a duplication mode.
TEST_F(EditCommandsTest, ADropJoinsTheDrawingAsTheSameLinesDrawnByHand) {
    struct Case {
        const char* name;
        int32_t mode;   // duplication mode during the drop
    };
    const Case cases[] = {{"sans duplication", D_NONE}, {"miroir horizontal", D_H},
                          {"kaléidoscope x 4", D_KALEIDOSCOPE}};
    // The drawing: a square frame; the part: a cross of two lines and a line along the frame.
    auto frame = [] {
        // Both halves of a case start from this same frame, as the first half cuts it and adds to
        // it.
        MakeDrawing({{-100, -100}, {100, -100}, {100, 100}, {-100, 100}},
                    {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
    };
    // The first two lines cross the frame's sides and each other. The third lies on the side y =
    // 100 and ends at (50, 100), where the second line crosses that side.
    const double partLines[][4] = {{-150, 0, 150, 0}, {50, -150, 50, 150}, {-50, 100, 50, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolSettings.DuplicationMode = c.mode;
        ToolSettings.KN = 4;
        Tools.DuplicationCentre = {0, 0};

        // By hand: the line tool, line after line.
        frame();
        Tools.CurrentTool = kToolCreateLine;
        for (const auto& l : partLines) {
            Click(l[0], l[1]);
            Click(l[2], l[3]);
        }
        // Kept before the tables are cleared, because the pasted version is built in the same
        // tables.
        const auto byHand = Segments();
        const auto handPoints = Positions();

        // The same lines pasted: made elsewhere, copied, pasted onto the frame.
        ClearDrawing();
        // Off while the part is made and copied, then on again before the paste, so any copies
        // come from the drop.
        ToolSettings.DuplicationMode = D_NONE;
        for (const auto& l : partLines) {
            // Made 1000 to the right by appending records directly, with no cutting, so the part
            // goes onto the clipboard as three plain lines.
            const int32_t a = AppendPoint(l[0] + 1000, l[1]);
            const int32_t b = AppendPoint(l[2] + 1000, l[3]);
            AppendLine(a, b);
        }
        Tools.CurrentTool = kToolMovePoint;
        Win_1_KeyDown('A', kCtrlBit);
        Win_1_KeyDown('C', kCtrlBit);
        frame();
        ToolSettings.DuplicationMode = c.mode;
        DrawingRecords part;
        ASSERT_EQ(ClipboardDrawing(part), "");
        const WorldPosition r = PartReference(part);
        // Taking 1000 off undoes the shift. The part's box has its middle at (1000, 0), its
        // nearest points are (950, 100) and (1050, 100), and the lower number wins, so the mouse
        // goes to (-50, 100), where that end was drawn by hand.
        PasteAt(r.x - 1000, r.y);
        EXPECT_EQ(Segments(), byHand);
        EXPECT_EQ(Positions(), handPoints);
        // The frame alone has four lines. This rules out both versions agreeing because neither
        // added anything.
        EXPECT_GT(Tables.lineCount, 4);
    }
}

// The clipboard's bytes have the layout of a file: four 32-bit numbers (line count, line record
// size, point count, point record size), then the line records, then the point records. A refusal
// must start no placement, leave the drawing alone and give one message.
TEST_F(EditCommandsTest, AMalformedClipboardIsRefusedLikeAMalformedFile) {
    auto header = [](int32_t nL, int32_t lineSize, int32_t nP, int32_t pointSize) {
        std::vector<uint8_t> b(16);
        const int32_t h[4] = {nL, lineSize, nP, pointSize};
        std::memcpy(b.data(), h, 16);
        return b;
    };
    std::vector<uint8_t> badEnd = header(1, 256, 1, 64);
    badEnd.resize(16 + 256 + 64, 0);
    const int32_t ends[2] = {1, 2};   // point 2 does not exist
    // A line record begins with its two end numbers, so they go right after the 16 bytes of the
    // header.
    std::memcpy(badEnd.data() + 16, ends, 8);
    std::vector<uint8_t> notANumber = header(0, 256, 1, 64);
    notANumber.resize(16 + 64, 0);
    const double nan = std::nan("");
    // With no lines, the first point record follows the header directly, and its first 8 bytes are
    // x.
    std::memcpy(notANumber.data() + 16, &nan, 8);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string refusal;
    } cases[] = {
        {"court", {1, 2, 3}, ModelTexts::kFileTooShort},
        {"format des lignes", header(0, 255, 0, 64), ModelTexts::kWrongLineFormat},
        {"nombre de points", header(0, 256, 100001, 64), ModelTexts::kBadPointCount},
        {"promet trop", header(3, 256, 0, 64), ModelTexts::kFileTooShort},
        {"ligne sans point", badEnd, std::string(ModelTexts::kBadLineEndsStart) + "1" + ModelTexts::kBadLineEnds},
        {"coordonnée", notANumber,
         std::string(ModelTexts::kBadPointPositionStart) + "1" + ModelTexts::kBadPointPosition},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeCorner();
        fake.messages.clear();
        fake.clipboardItems = {{kOurType, c.bytes}};
        const std::vector<uint8_t> before = DrawingFileBytes();
        Win_1_KeyDown('V', kCtrlBit);
        EXPECT_FALSE(Placement.active);
        EXPECT_EQ(DrawingFileBytes(), before);
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].text, c.refusal + "(presse-papiers)");
    }
}

TEST_F(EditCommandsTest, AFileCopiedInAFileManagerIsPastedAsItsDrawing) {
    const std::string folder = FreshFolder("edit-paste-file");
    // The differing case of the two extensions is deliberate: both files must be taken for
    // drawings.
    const std::string good = folder + "/coin.ENT", bad = folder + "/abime.Ent";
    MakeCorner();
    ASSERT_TRUE(SaveDrawing(good));
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the paste reads it.
    std::ofstream(bad, std::ios::binary) << "pas un dessin";
    ClearDrawing();
    RefreshEditMenu();
    EXPECT_FALSE(Enabled(kItemColler));

    // The drawing stands second, so the search has to pass over a file of another kind.
    fake.clipboardFiles = {folder + "/notes.txt", good};
    // Stands for the system's notice that the clipboard changed. It has to update the menu by
    // itself, as no refresh is called before the next check.
    ClipboardChanged();
    EXPECT_TRUE(Enabled(kItemColler));
    PasteAt(10, 0);   // its reference point, (0, 0), the nearest to its box's middle
    EXPECT_EQ(Tables.pointCount, 4);
    EXPECT_EQ(Tables.lineCount, 2);
    // The box runs from -150 to 100 both ways, its middle is (-25, -25), and (0, 0) is the nearest
    // point. Dropping it on (10, 0) moves all four points by 10 in x, the lone one included.
    EXPECT_EQ(Positions(), (std::multiset<std::pair<double, double>>{
                               {10, 0}, {110, 0}, {110, 100}, {-140, -150}}));

    fake.clipboardFiles = {bad};
    Win_1_KeyDown('V', kCtrlBit);
    EXPECT_FALSE(Placement.active);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, std::string(ModelTexts::kWrongLineFormat) + bad);
}

TEST_F(EditCommandsTest, TheMenuSitsBetweenFichierAndDuplicationWithItsKeys) {
    const auto& bar = fake.menus[fake.menuBars[1]];
    ASSERT_GE(bar.size(), 3u);
    EXPECT_EQ(bar[1].text, "&Édition");
    EXPECT_EQ(bar[2].text, "Duplication");
    EXPECT_EQ(fake.Entries(bar[1].submenu),
              (std::vector<std::string>{"Annuler", "Rétablir", "-", "Couper", "Copier", "Coller",
                                        "Dupliquer", "Supprimer", "-", "Tout sélectionner", "-",
                                        "Retourner horizontalement", "Retourner verticalement",
                                        "Faire pivoter...", "Mettre à l'échelle..."}));
    const std::pair<int, const char*> keys[] = {
        {kItemAnnuler, "Ctrl+Z"}, {kItemRetablir, "Ctrl+Y"}, {kItemCouper, "Ctrl+X"},
        {kItemCopier, "Ctrl+C"},  {kItemColler, "Ctrl+V"},   {kItemDupliquer, "Ctrl+D"},
        {kItemSupprimer, "Del"},  {kItemToutSelectionner, "Ctrl+A"}};
    for (const auto& [item, shortcut] : keys) EXPECT_EQ(fake.FindItem(item)->shortcut, shortcut);
    // An empty drawing, nothing done, nothing on the clipboard: everything greyed.
    for (int item = kItemAnnuler; item <= kItemMettreALEchelle; ++item)
        EXPECT_FALSE(Enabled(item)) << item;
    // Appended straight to the table, so it takes no step and refreshes no menu; the selection
    // that follows does both.
    AppendPoint(1, 1);
    Menu(kItemToutSelectionner);
    EXPECT_TRUE(Enabled(kItemAnnuler));
    EXPECT_TRUE(Enabled(kItemCopier));
    // Takes back the marking, not the point. With nothing marked, Copier is greyed again.
    Menu(kItemAnnuler);
    EXPECT_TRUE(Enabled(kItemRetablir));
    EXPECT_FALSE(Enabled(kItemCopier));
}

TEST_F(EditCommandsTest, AnInsertedPatternIsPlacedAndDroppedLikeAPaste) {
    // The existing line lies far from where the pattern is dropped, so the two do not cut or merge
    // and their counts simply add up.
    MakeDrawing({{-5000, -5000}, {-4900, -5000}}, {{1, 2}});
    UnsavedChanges = true;   // nothing is replaced: no question
    ResetUndoHistory();
    fake.patternInsert = true;
    fake.patternAnswers.push_back({0, PatternPages()[0].fields});   // the default plait
    Put(0, 0);
    Menu(kItemNouveauMotif);
    ASSERT_TRUE(Placement.active);
    EXPECT_EQ(Tables.lineCount, 1);
    // Read while the placement is still active, and compared with the drawing after the drop.
    const int32_t patternLines = Placement.part.lineCount;
    Move(0, 0);
    Click(0, 0);
    EXPECT_FALSE(Placement.active);
    EXPECT_TRUE(fake.messages.empty());
    EXPECT_EQ(Tables.lineCount, 1 + patternLines);
    EXPECT_EQ(Tables.P[1].x, -5000);   // the drawing kept
    // All points but the two that were there before are marked, as after a paste.
    EXPECT_EQ(int32_t(Marked().size()), Tables.pointCount - 2);
    EXPECT_EQ(UndoHistory.snapshotCount, 1);
    Win_1_KeyDown('Z', kCtrlBit);
    EXPECT_EQ(Tables.lineCount, 1);
}

TEST_F(EditCommandsTest, TheKnotViewFollowsEachCommand) {
    MakeLattice(8, 6, 40);   // 280 × 200 from (0, 0)
    ViewTransform.offsetX = -140;
    ViewTransform.offsetY = -100;
    Menu(kItemVueTressee);
    ASSERT_TRUE(KnotView.on);
    // With a spacing of 40, the zone from -10 to 50 takes the columns at 0 and 40 and the rows at
    // 0 and 40.
    Zone(-10, -10, 50, 50);   // a corner of the lattice: 4 points
    Menu(kItemCopier);
    // The steps build on each other, so their order matters: the paste leaves its points marked,
    // Supprimer removes those, Annuler brings them back and Rétablir removes them again.
    const struct {
        const char* name;
        std::function<void()> run;
    } steps[] = {
        {"Retourner horizontalement", [] { Menu(kItemRetournerH); }},
        {"flèche", [] { Win_1_KeyDown(kKeyDown, 0); }},
        {"Coller", [this] { PasteAt(400, 100); }},
        {"Supprimer", [] { Menu(kItemSupprimer); }},
        {"Annuler", [] { Menu(kItemAnnuler); }},
        {"Rétablir", [] { Menu(kItemRetablir); }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.run();
        EXPECT_GT(KnotView.last.pixelsPainted, 0);
        // Copied before the full repaint overwrites the layer. The picture updated step by step
        // must equal, byte for byte, one painted afresh from the drawing.
        const std::vector<uint8_t> followed = KnotView.layer;
        RepaintWholeKnotLayer();
        EXPECT_TRUE(followed == KnotView.layer) << "the knot shown is not the knot of the drawing";
    }
}
