// ReliefCommand.cpp: "Rendu > Relief..." (ReliefCommand.h).
#include "shell/ReliefCommand.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "model/DrawingFile.h"
#include "model/Texts.h"
#include "render/Geometry.h"
#include "render/Knotwork.h"
#include "render/RibbonRender.h"
#include "shell/FileCommands.h"
#include "shell/Texts.h"
#include "state/Windows.h"

// Builds a printable relief model of the current drawing in the background and lets the user tune,
// view and save it. Opening the window or changing a field starts a new job from a copy of the
// tables, and the window's tick polls that job until its model can be shown or its failure
// reported. The parameters, the job and the finished model live in one shared state, which the
// window's hooks and the commands both use. A job and a finished model are never held together:
// starting a job drops the model, and storing a model ends the job.
ReliefCommandState ReliefCommandData;

namespace {

namespace fs = std::filesystem;

struct ModelType {
    ModelFormat format;
    const char* filterName;
    const char* pattern;
    const char* extension;
};
// The order matters: the dialog's filters are pushed in this order, so the chosen index points
// back into this table, and the first entry gives the proposed name its extension.
constexpr ModelType kModelTypes[] = {
    {ModelFormat::Stl, ShellTexts::kStlFilterName, "*.stl", ".stl"},
    {ModelFormat::ThreeMf, ShellTexts::kThreeMfFilterName, "*.3mf", ".3mf"},
    {ModelFormat::Obj, ShellTexts::kObjFilterName, "*.obj", ".obj"},
    {ModelFormat::Glb, ShellTexts::kGlbFilterName, "*.glb", ".glb"},
};
constexpr int kModelTypeCount = int(sizeof kModelTypes / sizeof kModelTypes[0]);

// The fields, in this order.
enum Field { kSize, kWidth, kThickness, kHeight, kClearance, kBase, kTips, kFieldCount };

// A field with a special lowest value passes its wording in `leastText`: the automatic width and
// height and the absent base all stand at 0.
FormField Millimetres(const char* label, double value, double least, double most,
                      const char* leastText = "") {
    FormField f;
    f.kind = FormFieldKind::Number;
    f.label = label;
    f.number = value;
    f.minimum = least;
    f.maximum = most;
    f.step = 0.1;
    f.decimals = 2;
    f.minimumText = leastText;
    return f;
}

// Rounds to a whole number: 41.7 gives "42 %".
std::string PercentText(double percent) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f %%", percent);
    return text;
}

// The window is given a bare pointer into the model, so it is told to show nothing when the model
// goes. The status starts at 0 % without waiting for the first tick.
void StartReliefJob() {
    Platform& p = Plat();
    ReliefCommandData.job.reset();   // stops the one before
    ReliefCommandData.model.reset();
    p.ShowReliefModel(nullptr);
    ReliefCommandData.job = std::make_unique<ReliefJob>(CopyDrawing(LiveTables()), ReliefCommandData.parameters);
    p.SetReliefStatus(std::string(ShellTexts::kReliefComputing) + PercentText(0));
}

}  // namespace

std::vector<FormField> ReliefFields(const ReliefParameters& p) {
    using namespace ShellTexts;
    std::vector<FormField> fields(kFieldCount);
    fields[kSize] = Millimetres(kReliefSizeLabel, p.sizeMm, 1, 10000);
    fields[kWidth] = Millimetres(kReliefWidthLabel, p.bandWidthMm, 0, 5000, kAutomatic);
    fields[kThickness] = Millimetres(kReliefThicknessLabel, p.thicknessMm, 0.1, 1000);
    fields[kHeight] = Millimetres(kReliefHeightLabel, p.heightMm, 0, 2000, kAutomatic);
    fields[kClearance] = Millimetres(kReliefClearanceLabel, p.clearanceMm, 0, 1000);
    fields[kBase] = Millimetres(kReliefBaseLabel, p.baseMm, 0, 1000, kReliefNoBase);
    fields[kTips].kind = FormFieldKind::Choice;
    fields[kTips].label = kTipsLabel;
    fields[kTips].choices = {kPointedTips, kRoundTips};
    fields[kTips].number = p.tips == TipShape::Round ? 1 : 0;
    return fields;
}

// Works on a copy, so a refusal leaves `p` untouched, and whatever has no field keeps its value. A
// wrong number of fields also returns false, but leaves `refusal` as it was.
bool ParametersOfFields(const std::vector<FormField>& fields, ReliefParameters& p, std::string& refusal) {
    if (fields.size() != size_t(kFieldCount)) return false;
    ReliefParameters q = p;
    q.sizeMm = fields[kSize].number;
    q.bandWidthMm = fields[kWidth].number;
    q.thicknessMm = fields[kThickness].number;
    q.heightMm = fields[kHeight].number;
    q.clearanceMm = fields[kClearance].number;
    q.baseMm = fields[kBase].number;
    // The choice's index travels as a floating-point number: 0 is pointed, 1 is round, and the
    // test at 0.5 spares an exact comparison.
    q.tips = fields[kTips].number >= 0.5 ? TipShape::Round : TipShape::Pointed;
    refusal = CheckReliefParameters(q);
    if (!refusal.empty()) return false;
    p = q;
    return true;
}

void ReliefCommand() {
    Platform& p = Plat();
    if (!DrawingFits(LiveTables())) {
        p.MessageBox(ShellTexts::kReliefNothing, ShellTexts::kReliefTitle, MessageButtons::Ok);
        return;
    }
    // The tips follow the ribbon style until chosen in this window.
    if (!ReliefCommandData.tipsChosen) ReliefCommandData.parameters.tips = LoadRibbonStyle().tips;
    ReliefWindowHooks hooks;
    hooks.changed = [](const std::vector<FormField>& fields) {
        // Read before ParametersOfFields overwrites it, to tell a change of tips from a change of
        // any other field.
        const TipShape tips = ReliefCommandData.parameters.tips;
        std::string refusal;
        if (!ParametersOfFields(fields, ReliefCommandData.parameters, refusal)) {
            // Without a job FollowReliefJob returns at once, so the next tick does not cover the
            // refusal with a percentage.
            ReliefCommandData.job.reset();
            Plat().SetReliefStatus(refusal);
            return;
        }
        // From here on the ribbon style no longer sets the tips, even when the window is opened
        // again.
        if (ReliefCommandData.parameters.tips != tips) ReliefCommandData.tipsChosen = true;
        StartReliefJob();
    };
    hooks.save = [] { SaveModelCommand(); };
    hooks.tick = [] { FollowReliefJob(); };
    // The parameters, the tips choice and the last folder outlive the window and serve its next
    // opening.
    hooks.closed = [] {
        ReliefCommandData.job.reset();
        ReliefCommandData.model.reset();
    };
    p.OpenReliefWindow(ShellTexts::kReliefTitle, ReliefFields(ReliefCommandData.parameters), std::move(hooks));
    // Comes after the window is opened, since it writes to that window's view and status.
    StartReliefJob();
}

// Compares with the stored style, so the new style must be saved before this call, as
// RibbonStyleCommand does. Equal tips return early, which spares a needless rebuild.
void ReliefFollowsRibbonStyle() {
    if (!Plat().ReliefWindowOpen() || ReliefCommandData.tipsChosen) return;
    if (ReliefCommandData.parameters.tips == LoadRibbonStyle().tips) return;
    ReliefCommand();   // the window's fields and its model anew, with the style's tips
}

// Runs at each tick of the window and does nothing without a job. The job is released last,
// because its outcome and model are read from it first; later ticks then leave the final status
// alone.
void FollowReliefJob() {
    ReliefJob* job = ReliefCommandData.job.get();
    if (!job) return;
    Platform& p = Plat();
    if (!job->Done()) {
        p.SetReliefStatus(std::string(ShellTexts::kReliefComputing) + PercentText(job->Percent()));
        return;
    }
    const ReliefJobOutcome outcome = job->Outcome();
    if (outcome == ReliefJobOutcome::Built) {
        auto model = std::make_shared<const ReliefModel>(job->TakeModel());
        // Stored before the window receives its pointer, so that the model outlives this function.
        ReliefCommandData.model = model;
        p.ShowReliefModel(&model->model);
        p.SetReliefStatus(std::to_string(model->cords) +
                          (model->cords == 1 ? ShellTexts::kReliefReadyOne : ShellTexts::kReliefReady) +
                          std::to_string(model->model.TriangleCount()));
    } else {
        p.SetReliefStatus(outcome == ReliefJobOutcome::NothingToBuild ? ShellTexts::kReliefNothing
                                                                      : ShellTexts::kReliefRefused);
    }
    ReliefCommandData.job.reset();
}

void SaveModelCommand() {
    Platform& p = Plat();
    // Holds its own share of the model, which stays valid through the dialogs even if the shared
    // state drops it meanwhile.
    const std::shared_ptr<const ReliefModel> model = ReliefCommandData.model;
    if (!model) {
        p.MessageBox(ShellTexts::kReliefNotReady, ShellTexts::kReliefTitle, MessageButtons::Ok);
        return;
    }
    Platform::FileFilters filters;
    for (const ModelType& type : kModelTypes) filters.push_back({type.filterName, type.pattern});
    std::string folder = ReliefCommandData.lastFolder;
    if (folder.empty()) folder = DrawingFolder();
    int chosen = 0;
    std::string path = p.SaveFileDialogWithType(kMainWindow, ShellTexts::kSaveModelTitle, filters, folder,
                                                DocumentName() + kModelTypes[0].extension, chosen);
    if (path.empty()) return;
    // A name that says its type keeps it; any other gets the extension of the chosen filter.
    ModelFormat format;
    if (!ModelFormatOfPath(path, format)) {
        // An index outside the table falls back to the first type. With index 1, "noeud" becomes
        // "noeud.3mf".
        const ModelType& type = kModelTypes[chosen >= 0 && chosen < kModelTypeCount ? chosen : 0];
        format = type.format;
        path += type.extension;
    }
    std::error_code ec;
    // Asked once the extension is settled, so the question concerns the file that will really be
    // written. A failed existence test counts as no file and asks nothing.
    if (fs::exists(path, ec) &&
        p.MessageBox(ModelTexts::kOverwriteQuestion, ModelTexts::kOverwriteCaption, MessageButtons::YesNo) !=
            MessageAnswer::Yes)
        return;
    // Remembered before writing, so a failed write still moves the next dialog to this folder,
    // while a refused overwrite does not.
    ReliefCommandData.lastFolder = fs::path(path).parent_path().string();
    // An empty text means success; otherwise it is the reason shown in brackets after the path.
    const std::string failure = p.Pictures().WriteModel(path, format, model->model);
    if (!failure.empty())
        p.MessageBox(ShellTexts::kModelFailed + path + " (" + failure + ")", ShellTexts::kReliefTitle,
                     MessageButtons::Ok);
}

void StopReliefJob() {
    // Noted before the resets, which would make it false every time. When there was neither job
    // nor model, the window's present message stays.
    const bool wasBusy = ReliefCommandData.job || ReliefCommandData.model;
    ReliefCommandData.job.reset();
    ReliefCommandData.model.reset();
    if (wasBusy && Plat().ReliefWindowOpen()) {
        Plat().ShowReliefModel(nullptr);
        Plat().SetReliefStatus(ShellTexts::kReliefDrawingReplaced);
    }
}
