// PatternCommand.cpp: "Fichier > Nouveau motif...".
//
// NewPatternCommand → PatternPages → PatternDialog (PreviewPattern at every change:
// PatternValuesOfFields → BuildPattern → the ribbon of the knot, fitted to the preview) →
// PatternValuesOfFields → "Insérer": BeginPlacement | "Nouveau dessin": OfferToSave → SnapshotBeforeChange → ReplaceDrawing → StopRenderJob →
// unnamed, unsaved →
// ResetTransientToolState → FitViewToDrawing.
#include "shell/ReliefCommand.h"
#include "shell/PatternCommand.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "model/DrawingFile.h"
#include "model/Undo.h"
#include "render/Knotwork.h"
#include "render/Render.h"
#include "render/Ribbon.h"
#include "shell/FileCommands.h"
#include "shell/Texts.h"
#include "tools/Placement.h"
#include "tools/Tools.h"
#include "view/Redraw.h"
#include "view/View.h"

namespace {

std::string PreviewPattern(int page, const std::vector<FormField>& fields, int width, int height,
                           RibbonPicture& picture) {
    PatternValues values;
    const std::string refusal = PatternValuesOfFields(page, fields, values);
    if (!refusal.empty()) return refusal;
    RenderDrawing drawing = DrawingOfRecords(RecordsOfPattern(BuildPattern(values)));
    NormaliseDrawing(drawing);
    SimplifyDrawing(drawing);
    RenderFrame frame;
    if (!FitPicture(drawing.View(), {width, height}, frame)) return ShellTexts::kNewPatternTitle;
    const KnotGeometry geometry = BuildKnotGeometry(std::move(drawing));
    StrandTable strands;
    strands.pieces = geometry.segments.data();
    strands.count = geometry.segmentCount;
    strands.lines = geometry.drawing.lineCount;
    picture = BuildRibbon(strands, frame, RibbonStyle{});
    return {};
}

// The user's settings keep each pattern's values (one text per parameter, in the order of its
// list) and the page shown last.
constexpr const char* kPageKey = "motifs/page";
std::string ValuesKey(const PatternInfo& pattern) { return std::string("motifs/") + pattern.name; }

std::string ValueText(double v) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, v);
    return std::string(text, result.ptr);
}

// A kept text as a value of `field`, or false when it is not one (another version's settings,
// a hand edit): the field then keeps its default.
bool KeptValue(const std::string& text, const FormField& field, double& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return false;
    if (field.kind == FormFieldKind::Choice)
        return value == std::floor(value) && value >= 0 && value < double(field.choices.size());
    return value >= field.minimum && value <= field.maximum;
}

void RestoreKeptValues(std::vector<PatternPage>& pages, int& page) {
    for (size_t p = 0; p < pages.size() && p < kPatterns.size(); ++p) {
        const std::vector<std::string> kept = Plat().ReadStringList(ValuesKey(kPatterns[p]));
        std::vector<FormField>& fields = pages[p].fields;
        for (size_t i = 0; i < kept.size() && i < fields.size(); ++i) {
            double value = 0;
            if (KeptValue(kept[i], fields[i], value)) fields[i].number = value;
        }
    }
    double shown = 0;
    const std::string pageText = Plat().ReadSetting(kPageKey);
    const auto result = std::from_chars(pageText.data(), pageText.data() + pageText.size(), shown);
    if (result.ec == std::errc() && shown >= 0 && shown < double(pages.size())) page = int(shown);
}

void KeepValues(const std::vector<PatternPage>& pages, int page) {
    std::vector<std::string> texts;
    for (const FormField& f : pages[size_t(page)].fields) texts.push_back(ValueText(f.number));
    Plat().WriteStringList(ValuesKey(kPatterns[size_t(page)]), texts);
    Plat().WriteSetting(kPageKey, ValueText(page));
}

}  // namespace

std::vector<PatternPage> PatternPages() {
    std::vector<PatternPage> pages;
    for (const PatternInfo& pattern : kPatterns) {
        PatternPage page;
        page.title = pattern.title;
        for (const PatternParameter& p : pattern.parameters) {
            FormField f;
            f.label = p.label;
            f.number = p.start;
            f.minimum = p.least;
            f.maximum = p.most;
            if (p.type == ParameterType::Choice) {
                f.kind = FormFieldKind::Choice;
                for (const char* c : p.choiceLabels) f.choices.push_back(c);
            } else {
                f.step = p.type == ParameterType::Whole ? 1 : p.most - p.least <= 1 ? 0.05 : 5;
                f.decimals = p.type == ParameterType::Whole ? 0 : 2;
            }
            page.fields.push_back(std::move(f));
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

std::string PatternValuesOfFields(int page, const std::vector<FormField>& fields, PatternValues& values) {
    if (page < 0 || size_t(page) >= kPatterns.size()) return ShellTexts::kNewPatternTitle;
    const PatternInfo& pattern = kPatterns[size_t(page)];
    values = DefaultValues(pattern);
    for (size_t i = 0; i < pattern.parameters.size() && i < fields.size(); ++i) {
        const std::string refusal = SetPatternValue(values, pattern.parameters[i].name, fields[i].number);
        if (!refusal.empty()) return refusal;
    }
    return CheckPatternValues(values);
}

void NewPatternCommand() {
    std::vector<PatternPage> pages = PatternPages();
    int page = 0;
    RestoreKeptValues(pages, page);
    const PatternAnswer answer =
        Plat().PatternDialog(kMainWindow, ShellTexts::kNewPatternTitle, pages, page, PreviewPattern);
    if (answer == PatternAnswer::Cancel) return;
    PatternValues values;
    const std::string refusal = PatternValuesOfFields(page, pages[size_t(page)].fields, values);
    if (!refusal.empty()) {
        Plat().MessageBox(refusal, ShellTexts::kNewPatternTitle, MessageButtons::Ok);
        return;
    }
    KeepValues(pages, page);   // accepted values: the dialog opens on them next time
    if (answer == PatternAnswer::Insert) {
        // Into the drawing as it is: the pattern follows the mouse until a click drops it,
        // joined as a pasted part is (tools/Placement.h).
        BeginPlacement(RecordsOfPattern(BuildPattern(values)));
        return;
    }
    if (!OfferToSave(ShellTexts::kSaveNow)) return;
    const DrawingRecords r = RecordsOfPattern(BuildPattern(values));
    SnapshotBeforeChange();
    ReplaceDrawing(r.L.data() + 1, r.lineCount, r.P.data() + 1, r.pointCount);
    StopRenderJob();   // its picture is of the drawing that went
    StopReliefJob();
    // A new drawing: no name, and quitting asks first.
    UnsavedChanges = true;
    BeginNewDocument();   // an undo back across it shows the drawing before it whole
    SetCurrentFileName("");
    ResetTransientToolState();
    FitViewToDrawing();
}
