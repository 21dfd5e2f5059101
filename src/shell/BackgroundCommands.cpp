// BackgroundCommands.cpp: the background picture's commands. The picture is read and placed
// by view/Background; this asks for the file and the numbers and shows the refusals.
#include "shell/BackgroundCommands.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "model/DrawingFile.h"
#include "platform/Platform.h"
#include "shell/Texts.h"
#include "state/Windows.h"
#include "view/Background.h"
#include "view/Redraw.h"
#include "view/View.h"

namespace fs = std::filesystem;

namespace {

std::string ChoosePicture() {
    const std::string& current = Background.placement.picture;
    std::string folder = current.empty() ? std::string() : fs::path(current).parent_path().string();
    if (folder.empty() && !CurrentFileName.empty()) folder = fs::path(CurrentFileName).parent_path().string();
    return Plat().OpenFileDialog(kMainWindow, ShellTexts::kBackgroundOpenTitle,
                                 {{ShellTexts::kBackgroundFilterName, "*.png *.jpg *.jpeg *.bmp *.svg"}},
                                 true, folder);
}

FormField Number(const char* label, double value, double minimum, double maximum, int decimals) {
    FormField f;
    f.kind = FormFieldKind::Number;
    f.label = label;
    f.number = value;
    f.minimum = minimum;
    f.maximum = maximum;
    f.step = decimals > 2 ? 0.01 : 1;
    f.decimals = decimals;
    return f;
}

// The numbers of the picture on show: opacity, place and scale; "Changer d'image" and
// "Retirer l'image" as checks. False when cancelled.
bool AskPlacement(BackgroundPlacement& p, bool& change, bool& remove) {
    using namespace ShellTexts;
    FormField opacity;
    opacity.kind = FormFieldKind::Slider;
    opacity.label = kBackgroundOpacity;
    opacity.minimum = 0;
    opacity.maximum = 100;
    opacity.number = std::round(p.opacity * 100);
    FormField changeField, removeField;
    changeField.kind = removeField.kind = FormFieldKind::Check;
    changeField.label = kBackgroundChange;
    removeField.label = kBackgroundRemove;
    std::vector<FormField> fields = {opacity,
                                     Number(kBackgroundX, p.x, -1e9, 1e9, 2),
                                     Number(kBackgroundY, p.y, -1e9, 1e9, 2),
                                     Number(kBackgroundScale, p.scale, 0.0001, 10000, 4),
                                     changeField,
                                     removeField};
    if (!Plat().FormDialog(kMainWindow, kBackgroundTitle, fields) || fields.size() != 6) return false;
    p.opacity = std::clamp(fields[0].number / 100, 0.0, 1.0);
    if (std::isfinite(fields[1].number)) p.x = fields[1].number;
    if (std::isfinite(fields[2].number)) p.y = fields[2].number;
    if (fields[3].number > 0 && std::isfinite(fields[3].number)) p.scale = fields[3].number;
    change = fields[4].checked;
    remove = fields[5].checked;
    return true;
}

// Reads the picture at `picture` for the current drawing; the message of a refusal is shown
// and the background stays as it was.
bool LoadChosen(const std::string& picture, BackgroundPlacement placement) {
    placement.picture = picture;
    const std::string refusal = LoadBackground(placement, CurrentFileName);
    if (!refusal.empty()) {
        Plat().MessageBox(refusal, ShellTexts::kBackgroundTitle, MessageButtons::Ok);
        return false;
    }
    return true;
}

}  // namespace

void RefreshBackgroundMenu() {
    Plat().EnableMenuItem(kItemMasquerImageFond, HasBackground());
    Plat().CheckMenuItem(kItemMasquerImageFond, HasBackground() && Background.placement.hidden);
}

void BackgroundCommand() {
    if (!HasBackground()) {
        const std::string picture = ChoosePicture();
        if (picture.empty()) return;
        // A new picture is put with its top left corner at the view's and one drawing unit a
        // pixel of the screen at this zoom: it shows at its own size where the window starts.
        BackgroundPlacement placement;
        placement.x = ScreenToWorldX(0);
        placement.y = ScreenToWorldY(0);
        placement.scale = 1 / ViewTransform.zoom;
        if (!LoadChosen(picture, placement)) return;
    }
    BackgroundPlacement p = Background.placement;
    bool change = false, remove = false;
    if (AskPlacement(p, change, remove)) {
        if (remove) {
            ClearBackground();
        } else {
            Background.placement.opacity = p.opacity;
            Background.placement.x = p.x;
            Background.placement.y = p.y;
            Background.placement.scale = p.scale;
            Background.layerValid = false;
            if (change) {
                const std::string picture = ChoosePicture();
                if (!picture.empty()) LoadChosen(picture, Background.placement);
            }
        }
    }
    RememberBackground();
    RefreshBackgroundMenu();
    RedrawMainWindow();
}

void ToggleBackgroundHidden() {
    if (!HasBackground()) return;
    Background.placement.hidden = !Background.placement.hidden;
    RememberBackground();
    RefreshBackgroundMenu();
    RedrawMainWindow();
}

void SyncBackgroundWithDrawing() {
    if (Background.drawing == CurrentFileName) return;
    const bool had = HasBackground();
    Background = BackgroundState{};
    Background.drawing = CurrentFileName;
    BackgroundPlacement remembered;
    std::string refusal;
    if (RememberedBackground(CurrentFileName, remembered))
        refusal = LoadBackground(remembered, CurrentFileName);
    RefreshBackgroundMenu();
    if (had || HasBackground()) RedrawMainWindow();
    // A picture that has gone since (moved, renamed, a disk not there) is said when its
    // drawing's file comes, once each time: the drawing opens as it is, and the picture's place
    // stays remembered for when the file is back ("Image de fond..." chooses another).
    if (!refusal.empty()) Plat().MessageBox(refusal, ShellTexts::kBackgroundTitle, MessageButtons::Ok);
}

void BackgroundFollowsSave(const std::string& path) {
    if (Background.drawing == path || !HasBackground()) return;
    Background.drawing = path;
    RememberBackground();
}
