// PatternCommand.cpp: "Fichier > Nouveau motif...".
//
// NewPatternCommand → PatternPages → PatternDialog (PreviewPattern at every change:
// PatternValuesOfFields → BuildPattern → the ribbon of the knot, fitted to the preview) →
// PatternValuesOfFields → OfferToSave → PushSnapshot → ReplaceDrawing → StopRenderJob →
// unnamed, unsaved →
// ResetTransientToolState → FitViewToDrawing.
#include "shell/PatternCommand.h"

#include <utility>

#include "model/DrawingFile.h"
#include "model/Undo.h"
#include "render/Knotwork.h"
#include "render/Render.h"
#include "render/Ribbon.h"
#include "shell/FileCommands.h"
#include "shell/Texts.h"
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
    if (!Plat().PatternDialog(kMainWindow, ShellTexts::kNewPatternTitle, pages, page, PreviewPattern)) return;
    PatternValues values;
    const std::string refusal = PatternValuesOfFields(page, pages[size_t(page)].fields, values);
    if (!refusal.empty()) {
        Plat().MessageBox(refusal, ShellTexts::kNewPatternTitle, MessageButtons::Ok);
        return;
    }
    if (!OfferToSave(ShellTexts::kSaveNow)) return;
    const DrawingRecords r = RecordsOfPattern(BuildPattern(values));
    PushSnapshot();
    ReplaceDrawing(r.L.data() + 1, r.lineCount, r.P.data() + 1, r.pointCount);
    StopRenderJob();   // its picture is of the drawing that went
    // A new drawing: no name, and quitting asks first.
    UnsavedChanges = true;
    SetCurrentFileName("");
    ResetTransientToolState();
    FitViewToDrawing();
}
