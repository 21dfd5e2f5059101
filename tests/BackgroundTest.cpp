// The picture to trace over, on the fake platform: where its pixels land under zoom and pan,
// its opacity, hiding it, dragging it with the view tool and Ctrl, the dialog's numbers, what
// the settings remember for each drawing, refused files, and that the drawing file never holds
// it (the render and the exports draw from the knot alone, never from the window).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/DrawingFile.h"
#include "shell/BackgroundCommands.h"
#include "shell/Events.h"
#include "shell/FileCommands.h"
#include "shell/MenuCommands.h"
#include "shell/Texts.h"
#include "state/Settings.h"
#include "shell/Windows.h"
#include "state/Windows.h"
#include "support/EditorFixture.h"
#include "support/ScratchFolder.h"
#include "tools/Tools.h"
#include "view/Background.h"
#include "view/Canvas.h"
#include "view/Redraw.h"
#include "view/Texts.h"
#include "view/View.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// A picture file of 2 × 2 pixels: red, green on the top row, blue, white below; opaque.
PictureFile Quadrants(int32_t fileSide = 2) {
    PictureFile f;
    f.outcome = PictureFileOutcome::Read;
    f.width = f.height = 2;
    f.fileWidth = f.fileHeight = fileSide;
    f.pixels = {0, 0, 255, 255, 0, 255, 0, 255,        // red, green (blue, green, red, opacity)
                255, 0, 0, 255, 255, 255, 255, 255};   // blue, white
    return f;
}

class BackgroundTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ToolSettings.GridVisible = 0;   // nothing over the picture but the centre marker
        EnsureCanvasSize();
        BuildMenu();
        fake.pictureFiles["/photos/manuscrit.png"] = Quadrants();
    }
    // The background of the current drawing: the picture's corner at (10, 20), 5 units a pixel.
    void Place(double opacity = 1) {
        BackgroundPlacement p;
        p.picture = "/photos/manuscrit.png";
        p.x = 10;
        p.y = 20;
        p.scale = 5;
        p.opacity = opacity;
        ASSERT_EQ(LoadBackground(p, CurrentFileName), "");
    }
    // The canvas pixel under a point of the drawing.
    static uint32_t At(double x, double y) {
        return CanvasPixel(int(WorldToScreenX(x)), int(WorldToScreenY(y)));
    }
};

// The picture covers (10, 20) to (20, 30) in drawing units, whatever the view: each quadrant's
// middle shows its colour and just outside is the black of the window.
TEST_F(BackgroundTest, ThePictureFollowsTheZoomAndThePan) {
    Place();
    const struct {
        double zoom, offsetX, offsetY;
    } views[] = {{1, 0, 0}, {2, 30, -40}, {7.5, -150, -200}, {0.5, 100, 50}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.zoom);
        ViewTransform.zoom = v.zoom;
        ViewTransform.offsetX = v.offsetX;
        ViewTransform.offsetY = v.offsetY;
        RedrawMainWindow();
        EXPECT_EQ(At(12.5, 22.5), kRed);
        EXPECT_EQ(At(17.5, 22.5), kGreen);
        EXPECT_EQ(At(12.5, 27.5), kBlue);
        EXPECT_EQ(At(17.5, 27.5), kWhite);
        EXPECT_EQ(At(9, 25), 0u);
        EXPECT_EQ(At(21, 25), 0u);
        EXPECT_EQ(At(15, 19), 0u);
        EXPECT_EQ(At(15, 31), 0u);
    }
    // The view operations themselves: a zoom about a pixel and a drag of the view.
    ZoomAt(WorldToScreenX(15), WorldToScreenY(25), kLeftButton);
    StartViewDrag(100, 100);
    DragViewTo(160, 70);
    RedrawMainWindow();
    EXPECT_EQ(At(13, 21), kRed);
    EXPECT_EQ(At(19, 29), kWhite);
}

TEST_F(BackgroundTest, OpacityAndHidingShowThroughToTheBlackWindow) {
    Place(0.5);
    RedrawMainWindow();
    const uint32_t red = At(12.5, 22.5);
    EXPECT_NEAR(double(red >> 16), 127.5, 1.5);
    EXPECT_EQ(red & 0xFFFF, 0u);
    Background.placement.hidden = true;
    RedrawMainWindow();
    EXPECT_EQ(At(12.5, 22.5), 0u);
}

// With the view tool, Ctrl and a drag move the picture under the drawing (the view stays), and
// with Shift too scale it about the press; without Ctrl the drag moves the view. The picture's
// new place is remembered.
TEST_F(BackgroundTest, TheViewToolWithCtrlDragsThePicture) {
    SetCurrentFileName("/dessins/noeud.Ent");
    SyncBackgroundWithDrawing();
    Place();
    Tools.CurrentTool = kToolMoveView;
    ViewTransform.zoom = 2;
    RedrawMainWindow();
    const double offsetX = ViewTransform.offsetX, offsetY = ViewTransform.offsetY;
    auto drag = [&](int shift, double x1, double y1, double x2, double y2) {
        fake.mouse[1] = {x1, y1};
        fake.mouseButtons = kLeftButton;
        Win_1_MouseDown(kLeftButton, shift, x1, y1);
        fake.mouse[1] = {x2, y2};
        Win_1_MouseMove(kLeftButton, shift, x2, y2);
        fake.mouseButtons = 0;
        Win_1_MouseUp(kLeftButton, shift, x2, y2);
    };
    drag(kCtrlBit, 300, 300, 320, 290);   // 10 units right, 5 up at zoom 2
    EXPECT_EQ(ViewTransform.offsetX, offsetX);
    EXPECT_EQ(ViewTransform.offsetY, offsetY);
    EXPECT_DOUBLE_EQ(Background.placement.x, 20);
    EXPECT_DOUBLE_EQ(Background.placement.y, 15);
    EXPECT_EQ(At(22.5, 17.5), kRed);
    BackgroundPlacement remembered;
    ASSERT_TRUE(RememberedBackground("/dessins/noeud.Ent", remembered));
    EXPECT_EQ(remembered.x, 20);
    EXPECT_EQ(remembered.y, 15);

    // Ctrl and Shift: to the right doubles it every 200 pixels, about the press. Pressed on
    // the picture's corner (20, 15), the corner stays.
    const double cornerX = WorldToScreenX(20), cornerY = WorldToScreenY(15);
    drag(kCtrlBit | kShiftBit, cornerX, cornerY, cornerX + 200, cornerY + 37);
    EXPECT_DOUBLE_EQ(Background.placement.scale, 10);
    EXPECT_NEAR(Background.placement.x, 20, 1e-9);
    EXPECT_NEAR(Background.placement.y, 15, 1e-9);
    // Pressed 200 units right of the corner and moved 100 pixels left: 1/√2 as large,
    // the corner drawn in towards that point.
    drag(kCtrlBit | kShiftBit, cornerX + 400, cornerY, cornerX + 300, cornerY);
    const double shrunk = 220 - 200 / std::sqrt(2.0);
    EXPECT_NEAR(Background.placement.scale, 10 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(Background.placement.x, shrunk, 1e-9);
    EXPECT_NEAR(Background.placement.y, 15, 1e-9);
    ASSERT_TRUE(RememberedBackground("/dessins/noeud.Ent", remembered));
    EXPECT_NEAR(remembered.scale, 10 / std::sqrt(2.0), 1e-9);

    drag(0, 300, 300, 320, 290);
    EXPECT_NE(ViewTransform.offsetX, offsetX);
    EXPECT_NEAR(Background.placement.x, shrunk, 1e-9);
}

// "Image de fond...": the file, then the dialog's opacity (a slider, in percent), place and
// scale; remembered for the drawing's path, back when that drawing is opened again, kept by
// a save under another name; "Masquer l'image de fond" hides it and is checked.
TEST_F(BackgroundTest, TheCommandAndTheSettingsKeepThePictureOfEachDrawing) {
    SetCurrentFileName("/dessins/noeud.Ent");
    SyncBackgroundWithDrawing();
    fake.dialogAnswers = {"/photos/manuscrit.png"};
    std::vector<FormField> answer;
    fake.formAnswers.clear();
    Win_1_MenuEvent(kItemImageFond);   // no answer scripted: the dialog is cancelled
    ASSERT_TRUE(HasBackground());
    ASSERT_EQ(fake.formsShown.size(), 1u);
    answer = fake.formsShown[0];
    ASSERT_EQ(answer.size(), 6u);
    EXPECT_EQ(answer[0].kind, FormFieldKind::Slider);
    EXPECT_EQ(answer[0].label, "Opacité (%)");
    EXPECT_EQ(answer[0].number, 50);
    answer[0].number = 30;
    answer[1].number = 5;
    answer[2].number = -6;
    answer[3].number = 2.5;
    fake.formAnswers = {answer};
    Win_1_MenuEvent(kItemImageFond);
    EXPECT_DOUBLE_EQ(Background.placement.opacity, 0.3);
    EXPECT_EQ(Background.placement.x, 5);
    EXPECT_EQ(Background.placement.y, -6);
    EXPECT_EQ(Background.placement.scale, 2.5);
    EXPECT_EQ(fake.pictureFileLimits.back(), kLargestBackgroundPixels);

    Win_1_MenuEvent(kItemMasquerImageFond);
    EXPECT_TRUE(Background.placement.hidden);
    ASSERT_NE(fake.FindItem(kItemMasquerImageFond), nullptr);
    EXPECT_TRUE(fake.FindItem(kItemMasquerImageFond)->checked);
    EXPECT_TRUE(fake.FindItem(kItemMasquerImageFond)->enabled);

    // Another drawing has none; coming back brings it as it was left.
    SetCurrentFileName("/dessins/autre.Ent");
    SyncBackgroundWithDrawing();
    EXPECT_FALSE(HasBackground());
    SetCurrentFileName("/dessins/noeud.Ent");
    SyncBackgroundWithDrawing();
    ASSERT_TRUE(HasBackground());
    EXPECT_EQ(Background.placement.picture, "/photos/manuscrit.png");
    EXPECT_DOUBLE_EQ(Background.placement.opacity, 0.3);
    EXPECT_EQ(Background.placement.y, -6);
    EXPECT_EQ(Background.placement.scale, 2.5);
    EXPECT_TRUE(Background.placement.hidden);

    // Saved under a new name, the drawing keeps its picture under that name too.
    BackgroundFollowsSave("/dessins/copie.Ent");
    SetCurrentFileName("/dessins/copie.Ent");
    SyncBackgroundWithDrawing();
    EXPECT_TRUE(HasBackground());
    BackgroundPlacement copy;
    EXPECT_TRUE(RememberedBackground("/dessins/copie.Ent", copy));
    EXPECT_TRUE(RememberedBackground("/dessins/noeud.Ent", copy));

    // Unreadable settings are ignored.
    fake.preferences["background/pictures"] = {"/dessins/x.Ent\t/p.png\tabc\t0\t1\t0.5\t0",
                                               "/dessins/y.Ent\t/p.png\t0\t0\t-1\t0.5\t0",
                                               "/dessins/z.Ent\t/p.png\t0\t0"};
    for (const char* drawing : {"/dessins/x.Ent", "/dessins/y.Ent", "/dessins/z.Ent"})
        EXPECT_FALSE(RememberedBackground(drawing, copy)) << drawing;
}

// Through the editor's event routing: "Ouvrir" brings the picture remembered for the opened
// drawing, and Ctrl+Z, which brings back the unnamed drawing before it, takes it away.
TEST_F(BackgroundTest, OpeningAndUndoingAnOpeningFollowTheDrawingsFile) {
    const std::string folder = FreshFolder("background-open");
    MakeDrawing({{0, 0}, {100, 0}}, {{1, 2}});
    const std::string drawing = folder + "/noeud.Ent";
    ASSERT_TRUE(SaveDrawing(drawing).done);
    MakeDrawing({{0, 0}, {50, 50}}, {{1, 2}});
    fake.preferences["background/pictures"] = {drawing + "\t/photos/manuscrit.png\t1\t2\t3\t0.25\t0"};
    auto route = [](EventKind kind, int item, int key = 0, int shift = 0) {
        PlatformEvent e;
        e.kind = kind;
        e.window = kMainWindow;
        e.item = item;
        e.key = key;
        e.shift = shift;
        EditorEvents().Handle(e);
    };
    fake.dialogAnswers = {drawing};
    route(EventKind::MenuItem, kItemOuvrir);
    ASSERT_EQ(CurrentFileName, drawing);
    ASSERT_TRUE(HasBackground());
    EXPECT_EQ(Background.placement.scale, 3);
    EXPECT_DOUBLE_EQ(Background.placement.opacity, 0.25);
    route(EventKind::KeyDown, 0, 'Z', kCtrlBit);
    EXPECT_EQ(CurrentFileName, "");
    EXPECT_FALSE(HasBackground());
    EXPECT_FALSE(fake.FindItem(kItemMasquerImageFond)->enabled);
    EXPECT_TRUE(fake.messages.empty());

    // The picture has gone since: the drawing opens, without it, and the user is told; the
    // picture's place stays remembered for when the file is back.
    fake.pictureFiles.erase("/photos/manuscrit.png");
    fake.dialogAnswers = {drawing};
    route(EventKind::MenuItem, kItemOuvrir);
    ASSERT_EQ(CurrentFileName, drawing);
    EXPECT_FALSE(HasBackground());
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, std::string(ViewTexts::kBackgroundUnreadable) + "/photos/manuscrit.png");
    EXPECT_EQ(fake.messages[0].caption, "Image de fond");
    route(EventKind::MouseMove, 0);   // another event: said once, not at every one
    EXPECT_EQ(fake.messages.size(), 1u);
    BackgroundPlacement kept;
    EXPECT_TRUE(RememberedBackground(drawing, kept));
    EXPECT_EQ(kept.picture, "/photos/manuscrit.png");
}

// A picture that cannot be read, or one too large, is refused with its message; the picture
// on show stays. So is a platform's answer that does not hold what it says.
TEST_F(BackgroundTest, UnreadableAndOversizedPicturesAreRefused) {
    Place();
    PictureFile tooLarge;
    tooLarge.outcome = PictureFileOutcome::TooLarge;
    tooLarge.fileWidth = tooLarge.fileHeight = 20000;
    fake.pictureFiles["/photos/immense.png"] = tooLarge;
    PictureFile lying = Quadrants();
    lying.pixels.resize(8);
    fake.pictureFiles["/photos/menteuse.png"] = lying;
    PictureFile huge = Quadrants();
    huge.width = huge.height = 20000;
    fake.pictureFiles["/photos/enorme.jpg"] = huge;
    const struct {
        const char* path;
        const char* message;
    } cases[] = {{"/photos/absente.png", ViewTexts::kBackgroundUnreadable},
                 {"/photos/immense.png", ViewTexts::kBackgroundTooLarge},
                 {"/photos/menteuse.png", ViewTexts::kBackgroundUnreadable},
                 {"/photos/enorme.jpg", ViewTexts::kBackgroundUnreadable}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        fake.messages.clear();
        fake.dialogAnswers = {c.path};
        std::vector<FormField> answer = {};
        // "Changer d'image" in the dialog.
        Win_1_MenuEvent(kItemImageFond);   // cancelled: learn the fields
        answer = fake.formsShown.back();
        answer[4].checked = true;
        fake.formAnswers = {answer};
        fake.dialogAnswers = {c.path};
        Win_1_MenuEvent(kItemImageFond);
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].text, std::string(c.message) + c.path);
        EXPECT_EQ(Background.placement.picture, "/photos/manuscrit.png");
        EXPECT_EQ(Background.width, 2);
    }
}

// The drawing file holds the drawing only: the same bytes with a picture on show as without.
TEST_F(BackgroundTest, TheDrawingFileNeverHoldsThePicture) {
    const std::string folder = FreshFolder("background");
    MakeDrawing({{0, 0}, {100, 0}, {50, 80}}, {{1, 2}, {2, 3}, {3, 1}});
    ASSERT_TRUE(SaveDrawing(folder + "/without.Ent").done);
    Place();
    RedrawMainWindow();
    ASSERT_TRUE(SaveDrawing(folder + "/with.Ent").done);
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_FALSE(bytes(folder + "/with.Ent").empty());
    EXPECT_EQ(bytes(folder + "/without.Ent"), bytes(folder + "/with.Ent"));
}

}  // namespace
