// PictureCommands.cpp: "Rendu ruban", "Enregistrer l'image...", "Imprimer..." and "Style du
// ruban...".
//
// SavePictureCommand → HasPicture → SaveFileDialogWithType → the format by extension or filter
//   → overwrite question → WritePng (simple look as shown) | WriteRibbon (CurrentRibbonPicture)
// PrintPictureCommand → HasPicture → Print (ribbon as vectors | the bitmap)
// RibbonStyleCommand → LoadRibbonStyle → FormDialog → SaveRibbonStyle → a ribbon on show is
//   painted again in the new style.
#include "shell/PictureCommands.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "model/DrawingFile.h"
#include "model/Texts.h"
#include "render/Render.h"
#include "render/RibbonRender.h"
#include "shell/ReliefCommand.h"
#include "shell/FileCommands.h"
#include "shell/Texts.h"
#include "state/Windows.h"

namespace fs = std::filesystem;

PictureCommandsState PictureCommands;

namespace {

struct PictureType {
    PictureFormat format;
    const char* filterName;
    const char* pattern;
    const char* extension;
};
constexpr PictureType kPictureTypes[] = {
    {PictureFormat::Png, ShellTexts::kPngFilterName, "*.png", ".png"},
    {PictureFormat::Svg, ShellTexts::kSvgFilterName, "*.svg", ".svg"},
    {PictureFormat::Pdf, ShellTexts::kPdfFilterName, "*.pdf", ".pdf"},
};

// A finished picture is on show, or was when its window was closed.
bool HasPicture() {
    const bool has = (Render.RenderFinished & 1) && Render.RenderWidth > 0 &&
                     Render.RenderHeight > 0 &&
                     Render.RenderBitmap.size() ==
                         size_t(Render.RenderWidth) * size_t(Render.RenderHeight) * 4;
    if (!has)
        Plat().MessageBox(ShellTexts::kNoPicture, ShellTexts::kPictureCaption, MessageButtons::Ok);
    return has;
}

void ShowFailure(const std::string& text) {
    Plat().MessageBox(text, ShellTexts::kPictureCaption, MessageButtons::Ok);
}
}  // namespace

bool PictureFormatOfName(const std::string& path, PictureFormat& format) {
    std::string extension = fs::path(path).extension().string();
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const PictureType& type : kPictureTypes)
        if (extension == type.extension) {
            format = type.format;
            return true;
        }
    return false;
}

void AppendPictureMenuItems(MenuId renderMenu) {
    using namespace ShellTexts;
    Platform& p = Plat();
    p.AppendMenuItem(renderMenu, kItemRenduRuban, kRenduRuban);
    p.AppendMenuItem(renderMenu, kItemRelief, kRelief);
    p.AppendMenuSeparator(renderMenu);
    p.AppendMenuItem(renderMenu, kItemEnregistrerImage, kEnregistrerImage);
    p.AppendMenuItem(renderMenu, kItemImprimer, kImprimer);
    p.AppendMenuSeparator(renderMenu);
    p.AppendMenuItem(renderMenu, kItemStyleRuban, kStyleRuban);
}

bool PictureMenuCommand(int item) {
    switch (item) {
        case kItemEnregistrerImage: SavePictureCommand(); return true;
        case kItemImprimer: PrintPictureCommand(); return true;
        case kItemStyleRuban: RibbonStyleCommand(); return true;
        case kItemRelief: ReliefCommand(); return true;
        default: return false;
    }
}

void SavePictureCommand() {
    if (!HasPicture()) return;
    Platform::FileFilters filters;
    for (const PictureType& type : kPictureTypes) filters.push_back({type.filterName, type.pattern});
    // Where the last picture went, else beside the drawing; named after the drawing, with the
    // extension of the filter the dialog starts with (its own filter changes it).
    std::string folder = PictureCommands.lastFolder;
    if (folder.empty()) folder = DrawingFolder();
    const std::string proposed = DocumentName() + kPictureTypes[0].extension;
    int chosen = 0;
    std::string path = Plat().SaveFileDialogWithType(kMainWindow, ShellTexts::kSavePictureTitle,
                                                     filters, folder, proposed, chosen);
    if (path.empty()) return;
    // A name that says its type keeps it; any other gets the extension of the chosen filter.
    PictureFormat format;
    if (!PictureFormatOfName(path, format)) {
        const PictureType& type = kPictureTypes[chosen >= 0 && chosen < 3 ? chosen : 0];
        format = type.format;
        path += type.extension;
    }
    std::error_code ec;
    if (fs::exists(path, ec) &&
        Plat().MessageBox(ModelTexts::kOverwriteQuestion, ModelTexts::kOverwriteCaption,
                          MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    PictureCommands.lastFolder = fs::path(path).parent_path().string();
    PictureService& pictures = Plat().Pictures();
    const bool written =
        format == PictureFormat::Png && Render.look == RenderLook::Simple
            ? pictures.WritePng(path, Render.RenderBitmap.data(), Render.RenderWidth,
                                Render.RenderHeight)
            : pictures.WriteRibbon(path, format, CurrentRibbonPicture());
    if (!written) ShowFailure(ShellTexts::kPictureFailed + path);
}

void PrintPictureCommand() {
    if (!HasPicture()) return;
    PrintJob job;
    job.title = DocumentName();
    RibbonPicture ribbon;
    if (Render.look == RenderLook::Ribbon) {
        ribbon = CurrentRibbonPicture();
        job.ribbon = &ribbon;
    } else {
        job.pixels = Render.RenderBitmap.data();
        job.width = Render.RenderWidth;
        job.height = Render.RenderHeight;
    }
    if (Plat().Pictures().Print(job) == PrintOutcome::Failed) ShowFailure(ShellTexts::kPrintFailed);
}

void RibbonStyleCommand() {
    using namespace ShellTexts;
    RibbonStyle style = LoadRibbonStyle();
    auto number = [](const char* label, double value, double minimum) {
        FormField f;
        f.kind = FormFieldKind::Number;
        f.label = label;
        f.number = value;
        f.minimum = minimum;
        f.maximum = 200;
        f.step = 1;
        f.decimals = 1;
        f.minimumText = kAutomatic;
        return f;
    };
    auto colour = [](const char* label, Colour value) {
        FormField f;
        f.kind = FormFieldKind::Colour;
        f.label = label;
        f.colour = value;
        return f;
    };
    auto check = [](const char* label, bool value) {
        FormField f;
        f.kind = FormFieldKind::Check;
        f.label = label;
        f.checked = value;
        return f;
    };
    // Automatic widths stand at each field's minimum: 0 for the band, −1 for the outline (whose
    // 0 means no outline).
    std::vector<FormField> fields = {
        number(kBandWidthLabel, style.bandWidth, 0),
        number(kOutlineWidthLabel, style.outlineWidth < 0 ? -1 : style.outlineWidth, -1),
        colour(kBandColourLabel, style.band),
        colour(kOutlineColourLabel, style.outline),
        colour(kBackgroundLabel, style.background),
        check(kTransparentLabel, style.transparent),
        check(kStrandColoursLabel, style.strandColours),
        FormField{},
    };
    fields[7].kind = FormFieldKind::Choice;
    fields[7].label = kTipsLabel;
    fields[7].choices = {kPointedTips, kRoundTips};
    fields[7].number = style.tips == TipShape::Round ? 1 : 0;
    if (!Plat().FormDialog(kMainWindow, kRibbonStyleTitle, fields) || fields.size() != 8) return;
    style.bandWidth = std::max(0.0, fields[0].number);
    style.outlineWidth = fields[1].number < 0 ? -1 : fields[1].number;
    style.band = fields[2].colour;
    style.outline = fields[3].colour;
    style.background = fields[4].colour;
    style.transparent = fields[5].checked;
    style.strandColours = fields[6].checked;
    style.tips = fields[7].number >= 0.5 ? TipShape::Round : TipShape::Pointed;
    SaveRibbonStyle(style);
    ReliefFollowsRibbonStyle();

    // A finished ribbon on show takes the new style at once.
    if (!(Render.RenderActive & 1) || !(Render.RenderFinished & 1) ||
        Render.look != RenderLook::Ribbon)
        return;
    StartRedraw();   // the picture on show stays until the new one is painted
}
