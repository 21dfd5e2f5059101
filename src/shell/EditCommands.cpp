// EditCommands.cpp: the "Édition" menu, its keys and its commands.
//
// EditMenuCommand → UndoCommand | RedoCommand | CopyCommand (MarkedPart → DrawingBytesOf,
//   RibbonPictureOfDrawing → EncodeRibbon → SetClipboardItems) | CutCommand (copy, then
//   DeleteSelectionCommand) | PasteCommand (ClipboardDrawing → BeginPlacement) |
//   DuplicateCommand (MarkedPart → BeginPlacement) | SelectAllCommand | the transforms
//   (BeginUndoStep → MapMarkedPoints → EndUndoStep → ZoneAroundMarks → RedrawMainWindow).
// RefreshEditMenu after every event of the main window that may change what can act.
#include "shell/EditCommands.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>
#include <optional>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "model/DrawingBytes.h"
#include "model/Tables.h"
#include "model/Undo.h"
#include "platform/Platform.h"
#include "render/Knotwork.h"
#include "render/RibbonRender.h"
#include "shell/Keys.h"
#include "shell/Texts.h"
#include "state/Settings.h"
#include "state/Windows.h"
#include "tools/Marks.h"
#include "tools/Placement.h"
#include "tools/Tools.h"
#include "view/Redraw.h"
#include "view/View.h"

EditCommandsState EditCommands;

namespace {

// The type of our drawings on the clipboard: the bytes of a drawing file, as the desktop
// knows our files.
constexpr const char* kDrawingType = "application/x-tressalor";
constexpr const char* kDrawingExtension = ".ent";
// The longer side of the pictures put beside the drawing, pixels.
constexpr int32_t kClipboardPictureSide = 1024;

struct EditItem {
    int item;
    const char* text;
    const char* keys;   // "" none
    bool separatorBefore;
};
const EditItem kEditItems[] = {
    {kItemAnnuler, ShellTexts::kAnnuler, "Ctrl+Z", false},
    {kItemRetablir, ShellTexts::kRetablir, "Ctrl+Y", false},
    {kItemCouper, ShellTexts::kCouper, "Ctrl+X", true},
    {kItemCopier, ShellTexts::kCopier, "Ctrl+C", false},
    {kItemColler, ShellTexts::kColler, "Ctrl+V", false},
    {kItemDupliquer, ShellTexts::kDupliquer, "Ctrl+D", false},
    {kItemSupprimer, ShellTexts::kSupprimer, "Del", false},
    {kItemToutSelectionner, ShellTexts::kToutSelectionner, "Ctrl+A", true},
    {kItemRetournerH, ShellTexts::kRetournerH, "", true},
    {kItemRetournerV, ShellTexts::kRetournerV, "", false},
    {kItemFairePivoter, ShellTexts::kFairePivoter, "", false},
    {kItemMettreALEchelle, ShellTexts::kMettreALEchelle, "", false},
};
static_assert(std::size(kEditItems) == kEditItemCount);

// The end of every command that changed the marks or the drawing.
void Show() {
    ZoneAroundMarks();
    RedrawMainWindow();
}

// The centre the dialogs offer: the selection's, or the duplication centre.
WorldPosition CentreOfChoice(int choice) {
    return choice == 1 ? Tools.DuplicationCentre : MarkedCentre();
}

// A transform of the marked points as one undo step (none when no position changed).
void MapSelection(const PlaneMap& map, WorldPosition centre) {
    if (MarkedPointCount() == 0) return;
    const ActionStep step = BeginUndoStep();
    MapMarkedPoints(map, centre);
    EndUndoStep(step);
    Show();
}

// "Faire pivoter..." and "Mettre à l'échelle...": one number and the centre; false when the
// dialog was cancelled.
bool AskNumberAndCentre(const char* title, FormField number, double& value, int& centre) {
    FormField choice;
    choice.kind = FormFieldKind::Choice;
    choice.label = ShellTexts::kCentreLabel;
    for (const char* c : ShellTexts::kCentreChoices) choice.choices.push_back(c);
    choice.number = centre;
    std::vector<FormField> fields = {std::move(number), std::move(choice)};
    if (!Plat().FormDialog(kMainWindow, title, fields)) return false;
    if (fields.size() != 2 || !std::isfinite(fields[0].number)) return false;
    value = fields[0].number;
    centre = fields[1].number == 1 ? 1 : 0;
    return true;
}

}  // namespace

// --- The menu ----------------------------------------------------------------------------------

void AppendEditMenu(MenuId bar) {
    Platform& p = Plat();
    const MenuId menu = p.CreatePopupMenu();
    for (const EditItem& e : kEditItems) {
        if (e.separatorBefore) p.AppendMenuSeparator(menu);
        p.AppendMenuItem(menu, e.item, e.text);
    }
    p.AppendSubmenu(bar, menu, ShellTexts::kMenuEdition);
    for (const EditItem& e : kEditItems)
        if (e.keys[0] != '\0') p.SetMenuShortcut(e.item, e.keys);
    for (int8_t& shown : EditCommands.itemShown) shown = -1;
    EditCommands.clipboardOffers = p.ClipboardOffers(kDrawingType, kDrawingExtension);
    RefreshEditMenu();
}

void ClipboardChanged() {
    EditCommands.clipboardOffers = Plat().ClipboardOffers(kDrawingType, kDrawingExtension);
    RefreshEditMenu();
}

void RefreshEditMenu() {
    if (Windows.menuBar == 0 || !Plat().WindowExists(kMainWindow)) return;
    const bool marked = MarkedPointCount() > 0;
    const bool can[kEditItemCount] = {
        UndoHistory.snapshotCount > 0,      // Annuler
        !UndoHistory.redo.empty(),          // Rétablir
        marked, marked,                     // Couper, Copier
        EditCommands.clipboardOffers,       // Coller
        marked, marked,                     // Dupliquer, Supprimer
        Tables.pointCount > 0,              // Tout sélectionner
        marked, marked, marked, marked,     // the transforms
    };
    for (int i = 0; i < kEditItemCount; ++i) {
        const int8_t state = can[i] ? 1 : 0;
        if (EditCommands.itemShown[i] == state) continue;
        EditCommands.itemShown[i] = state;
        Plat().EnableMenuItem(kEditItems[i].item, can[i]);
    }
}

bool EditMenuCommand(int item) {
    switch (item) {
        case kItemAnnuler: UndoCommand(); break;
        case kItemRetablir: RedoCommand(); break;
        case kItemCouper: CutCommand(); break;
        case kItemCopier: CopyCommand(); break;
        case kItemColler: PasteCommand(); break;
        case kItemDupliquer: DuplicateCommand(); break;
        case kItemSupprimer: DeleteSelectionCommand(); break;
        case kItemToutSelectionner: SelectAllCommand(); break;
        case kItemRetournerH: FlipSelectionCommand(true); break;
        case kItemRetournerV: FlipSelectionCommand(false); break;
        case kItemFairePivoter: RotateSelectionCommand(); break;
        case kItemMettreALEchelle: ScaleSelectionCommand(); break;
        default: return false;
    }
    return true;
}

// --- The selection -------------------------------------------------------------------------------

void SelectAllCommand() {
    if (Tables.pointCount == 0) return;
    const ActionStep step = BeginUndoStep();   // none when every point was marked already
    MarkAllPoints();
    EndUndoStep(step);
    Show();
}

bool ClearSelectionCommand() {
    if (MarkedPointCount() == 0) return false;
    const ActionStep step = BeginUndoStep();
    ClearMarks();
    EndUndoStep(step);
    Tools.SelectionZone = {};
    RedrawMainWindow();
    return true;
}

void DeleteSelectionCommand() {
    if (MarkedPointCount() == 0) return;
    SnapshotBeforeChange();
    DeleteMarkedPoints();
    Tools.SelectionZone = {};
    RedrawMainWindow();
}

void FlipSelectionCommand(bool horizontal) { MapSelection(FlipMap(horizontal), MarkedCentre()); }

void RotateSelectionCommand() {
    if (MarkedPointCount() == 0) return;
    FormField angle;
    angle.label = ShellTexts::kAngleLabel;
    angle.number = EditCommands.rotateDegrees;
    angle.minimum = -360;
    angle.maximum = 360;
    angle.step = 15;
    angle.decimals = 2;
    double degrees = 0;
    if (!AskNumberAndCentre(ShellTexts::kRotateTitle, angle, degrees, EditCommands.centreChoice)) return;
    EditCommands.rotateDegrees = degrees;
    MapSelection(RotationMap(degrees), CentreOfChoice(EditCommands.centreChoice));
}

void ScaleSelectionCommand() {
    if (MarkedPointCount() == 0) return;
    FormField factor;
    factor.label = ShellTexts::kFactorLabel;
    factor.number = EditCommands.scaleFactor;
    factor.minimum = 0.01;
    factor.maximum = 100;
    factor.step = 0.1;
    factor.decimals = 3;
    double value = 1;
    if (!AskNumberAndCentre(ShellTexts::kScaleTitle, factor, value, EditCommands.centreChoice)) return;
    if (!(value > 0)) return;   // a factor of 0 would heap the points on one place
    EditCommands.scaleFactor = value;
    MapSelection(ScaleMap(value), CentreOfChoice(EditCommands.centreChoice));
}

void NudgeSelectionCommand(int dx, int dy) {
    if (MarkedPointCount() == 0) return;
    const double unit = IsOn(ToolSettings.GridVisible) && ToolSettings.TDLGDC > 0
                            ? double(ToolSettings.TDLGDC)
                            : 1.0 / ViewTransform.zoom;
    const ActionStep step = BeginUndoStep();
    MoveMarkedPoints(dx * unit, dy * unit);
    EndUndoStep(step);
    Show();
}

// --- The clipboard ---------------------------------------------------------------------------------

bool CopyCommand() {
    if (MarkedPointCount() == 0) return false;
    const DrawingRecords part = MarkedPart();
    std::vector<ClipboardItem> items;
    items.push_back({kDrawingType, DrawingBytesOf(part)});
    // The knot of the part as a picture, for drawing and office programs, made only when one
    // asks for it (a second at 100k lines), in the ribbon style of the copy's time; a part
    // without a line of some length has none.
    std::vector<ClipboardLaterItem> later;
    if (DrawingFits(DrawingView{part.P.data(), part.L.data(), part.pointCount, part.lineCount})) {
        auto picture = std::make_shared<std::optional<RibbonPicture>>();
        auto shared = std::make_shared<const DrawingRecords>(part);
        const RibbonStyle style = LoadRibbonStyle();
        for (const auto& form : {std::pair{PictureFormat::Svg, "image/svg+xml"},
                                 std::pair{PictureFormat::Png, "image/png"}}) {
            const PictureFormat format = form.first;
            later.push_back({form.second, [format, picture, shared, style](std::vector<uint8_t>& bytes) {
                                 if (!picture->has_value()) {
                                     RibbonPicture made;
                                     if (!RibbonPictureOfDrawing(*shared, kClipboardPictureSide, style, made))
                                         return false;
                                     *picture = std::move(made);
                                 }
                                 return Plat().Pictures().EncodeRibbon(format, **picture, bytes);
                             }});
        }
    }
    if (!Plat().SetClipboardItems(items, std::move(later))) {
        Plat().MessageBox(ShellTexts::kClipboardFailed, ShellTexts::kEditCaption, MessageButtons::Ok);
        return false;
    }
    EditCommands.clipboardOffers = true;
    return true;
}

void CutCommand() {
    // What the clipboard refused is not deleted.
    if (CopyCommand()) DeleteSelectionCommand();
}

std::string ClipboardDrawing(DrawingRecords& part) {
    part = DrawingRecords{};
    std::vector<uint8_t> bytes;
    if (Plat().ClipboardBytes(kDrawingType, bytes)) {
        const std::string refusal = DrawingOfBytes(bytes.data(), bytes.size(), part);
        return refusal.empty() ? refusal : refusal + ShellTexts::kClipboardSource;
    }
    for (const std::string& file : Plat().ClipboardFiles()) {
        if (file.size() < 4) continue;
        std::string end = file.substr(file.size() - 4);
        for (char& c : end) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (end != kDrawingExtension) continue;
        const std::string refusal = ReadDrawingFile(file, part);
        return refusal.empty() ? refusal : refusal + file;
    }
    return "";
}

void PasteCommand() {
    DrawingRecords part;
    const std::string refusal = ClipboardDrawing(part);
    if (!refusal.empty()) {
        Plat().MessageBox(refusal, ShellTexts::kEditCaption, MessageButtons::Ok);
        return;
    }
    BeginPlacement(std::move(part));   // a part without points is not placed
}

void DuplicateCommand() {
    if (CopyCommand()) BeginPlacement(MarkedPart());
}
