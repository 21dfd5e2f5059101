// The picture items of the "&Rendu" menu through the menu handler, on the fake platform:
// "Rendu ruban" in the render window, saving as PNG, SVG or PDF, printing, the ribbon's style
// in the settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/DrawingFile.h"
#include "support/RenderTestSupport.h"
#include "render/Render.h"
#include "render/RenderWindow.h"
#include "render/RibbonRender.h"
#include "render/Texts.h"
#include "shell/MenuCommands.h"
#include "shell/PictureCommands.h"
#include "shell/Texts.h"
#include "shell/Windows.h"
#include "support/ScratchFolder.h"
#include "support/TestBitmaps.h"

namespace {

namespace fs = std::filesystem;

// Each test sends a menu event or starts a render, lets FinishJob bring the render job to its end,
// then reads two things: the global Render state and what the fake platform recorded. The scripted
// answers in the fake have to be set before the event that asks for them.
class PictureCommandsTest : public RenderFixture {
protected:
    // The drawing is a closed square: four points, and four links that number the points from 1,
    // the last link going back from 4 to 1. Other tests count on it, for the 4 paths of a ribbon
    // picture and for the number of checks a render job passes, so changing the square changes
    // their numbers.
    void SetUp() override {
        RenderFixture::SetUp();
        fake.screen = {400, 400};
        MakeDrawing({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
        folder = FreshFolder("picture-commands");
    }
    // Every pixel of the render's bitmap is this colour.
    static bool AllPixels(Colour colour) {
        // The bitmap holds four bytes a pixel in the order blue, green, red; the fourth byte is
        // not compared. Testing i + 4 against the size keeps the last read inside the buffer.
        for (size_t i = 0; i + 4 <= Render.RenderBitmap.size(); i += 4)
            if (Render.RenderBitmap[i] != ColourBlue(colour) ||
                Render.RenderBitmap[i + 1] != ColourGreen(colour) ||
                Render.RenderBitmap[i + 2] != ColourRed(colour))
                return false;
        // An empty bitmap passes through the loop without a mismatch, so it has to be refused
        // here.
        return !Render.RenderBitmap.empty();
    }
    // Made afresh in SetUp, so a file saved by an earlier run can't bring up the question about
    // replacing it.
    std::string folder;
};

TEST_F(PictureCommandsTest, TheRenderMenuOffersThePictureItems) {
    BuildMenu();
    const FakePlatform::MenuEntry* simple = fake.FindItem(kItemRenduSimple);
    ASSERT_NE(simple, nullptr);
    const std::vector<FakePlatform::MenuEntry>* menu = nullptr;
    // The menu is found by an item it contains, not by its place among the menus, so adding
    // another menu doesn't disturb this test.
    for (const auto& [id, entries] : fake.menus)
        for (const auto& e : entries)
            if (e.item == kItemRenduSimple) menu = &entries;
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> texts;
    // Separators become "-" so that one comparison covers the texts, their order and their
    // grouping.
    for (const auto& e : *menu) texts.push_back(e.separator ? "-" : e.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Rendu simple", "Rendu ruban", "Relief...", "-",
                                               "Enregistrer l'image...", "Imprimer...", "-",
                                               "Style du ruban...", "-", "Vue tressée",
                                               "Masquer le graphe",
                                               "Couleur de cordon"}));
}

TEST_F(PictureCommandsTest, RenduRubanShowsTheRibbonsInTheRenderWindowInTheSavedStyle) {
    fake.preferences["ribbon/bandWidth"] = {"9"};
    fake.preferences["ribbon/background"] = {"#102030"};
    Win_1_MenuEvent(kItemRenduRuban);
    FinishJob();
    EXPECT_EQ(Render.look, RenderLook::Ribbon);
    // 255 marks a picture drawn to its end; a render closed halfway leaves 0, as a later test
    // shows.
    EXPECT_EQ(Render.RenderFinished, 255);
    EXPECT_TRUE(fake.windows[5].visible);
    EXPECT_EQ(fake.windows[5].caption, RenderTexts::kFinishedTitle);
    // An assertion that stops the test, since lastPainted means something only after a painting.
    ASSERT_EQ(fake.pictureService.paints, 1);
    const RibbonPicture& painted = fake.pictureService.lastPainted;
    EXPECT_EQ(painted.width, Render.RenderWidth);
    EXPECT_EQ(painted.height, Render.RenderHeight);
    EXPECT_EQ(painted.paths.size(), 4u);
    EXPECT_EQ(painted.bandWidth, 9);
    EXPECT_EQ(painted.background, Rgb(0x10, 0x20, 0x30));
    EXPECT_TRUE(AllPixels(Rgb(0x10, 0x20, 0x30)));   // what the service painted

    // Replacing it asks first, as "Rendu simple" does; then the bands are the simple look's.
    fake.messageAnswers = {MessageAnswer::No};
    // Answering No has to leave the ribbon picture as it is, which the unchanged look shows.
    Win_1_MenuEvent(kItemRenduSimple);
    FinishJob();
    EXPECT_EQ(Render.look, RenderLook::Ribbon);
    fake.messageAnswers = {MessageAnswer::Yes};
    Win_1_MenuEvent(kItemRenduSimple);
    FinishJob();
    // One question for each of the two tries at "Rendu simple"; the first render asked nothing, as
    // there was no picture to replace.
    ASSERT_EQ(fake.messages.size(), 2u);
    EXPECT_EQ(fake.messages[1].text, RenderTexts::kReplaceQuestion);
    EXPECT_EQ(Render.look, RenderLook::Simple);
    EXPECT_EQ(Render.RenderFinished, 255);
    // Still the one painting of the ribbon: the simple look is drawn without the picture service.
    EXPECT_EQ(fake.pictureService.paints, 1);
    EXPECT_FALSE(AllPixels(Rgb(0x10, 0x20, 0x30)));
}

// Widths set in pixels belong to the picture as first fitted: the zoom buttons scale them.
TEST_F(PictureCommandsTest, TheZoomButtonsScaleTheRibbonsWithTheKnot) {
    fake.preferences["ribbon/bandWidth"] = {"10"};
    fake.preferences["ribbon/outlineWidth"] = {"2"};
    Win_1_MenuEvent(kItemRenduRuban);
    FinishJob();
    // The scale of the first, fitted picture is the reference for the widths, so it has to be read
    // before the zoom button changes it.
    const double fitted = Render.RenderScale;
    cmdRetrecir_MouseUp();
    FinishJob();
    ASSERT_EQ(fake.pictureService.paints, 2);
    // The scale must really have shrunk: with a ratio of 1, widths that were never scaled would
    // pass the next two checks.
    ASSERT_LT(Render.RenderScale, fitted);
    // If the scale fell to 0.8 of the fitted one, the band of 10 would be painted 8 wide and the
    // outline of 2 would become 1.6.
    EXPECT_DOUBLE_EQ(fake.pictureService.lastPainted.bandWidth, 10 * Render.RenderScale / fitted);
    EXPECT_DOUBLE_EQ(fake.pictureService.lastPainted.outlineWidth, 2 * Render.RenderScale / fitted);
    EXPECT_EQ(Render.RenderFinished, 255);
}

TEST_F(PictureCommandsTest, ClosingTheWindowWhilePaintingKeepsTheOldPicture) {
    // The square's checks: 4 lines linked, 4 of curves, 3 between the ribbon's steps, then
    // the painter's at 0, 50 and 100 %: held at 50 %.
    Render.holdJobsAtCheck = 13;
    Win_1_MenuEvent(kItemRenduRuban);
    // The job started above keeps its own stopping point; clearing the number here leaves later
    // jobs free to run.
    Render.holdJobsAtCheck = 0;
    // Closing the window before the job stands at its check would make the outcome depend on
    // timing. The job pointer is tested first because the event might have started none.
    ASSERT_TRUE(Render.job && Render.job->WaitHeld(30));
    bool cancel = false;
    Win_5_Close(&cancel);
    EXPECT_FALSE(RenderJobRunning());
    EXPECT_EQ(Render.RenderFinished, 0);
    // The painting was under way but not completed, and the fake counts it only once it is.
    EXPECT_EQ(fake.pictureService.paints, 0);
    EXPECT_TRUE(AllPixels(0));   // still the black start of the render
    // rfind with position 0 tests whether the caption begins with the title; the progress that
    // follows is left open.
    EXPECT_EQ(fake.windows[5].caption.rfind(RenderTexts::kDrawingTitle, 0), 0u)
        << "the title as far as the painting got";
}

// Every way the picture is drawn again ends on the finished title: a new style, the zoom
// buttons, and a render in the other look, each through the events the user sends.
TEST_F(PictureCommandsTest, EveryRedrawEndsOnTheFinishedTitle) {
    // These helpers send whole platform events instead of calling the handlers, so the dispatch
    // from window, item and button to handler is tested as well.
    auto menu = [&](int item) {
        PlatformEvent e;
        e.kind = EventKind::MenuItem;
        e.window = kMainWindow;
        e.item = item;
        fake.Deliver(e);
    };
    auto click = [&](ButtonId button) {
        PlatformEvent e;
        e.kind = EventKind::ButtonUp;
        e.window = kRenderWindow;
        e.control = button;
        e.button = kLeftButton;
        fake.Deliver(e);
    };
    // A failed ASSERT leaves only this lambda, not the test, and the trace tells which step it
    // was.
    auto expectFinished = [&](const char* what) {
        SCOPED_TRACE(what);
        FinishJob();
        EXPECT_EQ(Render.RenderFinished, 255);
        ASSERT_FALSE(fake.windows[5].captions.empty());
        EXPECT_EQ(fake.windows[5].captions.back(), RenderTexts::kFinishedTitle);
        // Cleared after each step, so the finished title of one redraw can't stand in for the
        // next.
        fake.windows[5].captions.clear();
    };
    menu(kItemRenduRuban);
    expectFinished("Rendu ruban");
    menu(kItemStyleRuban);   // no answer scripted: cancelled, nothing drawn again
    EXPECT_FALSE(RenderJobRunning());
    ASSERT_EQ(fake.formsShown.size(), 1u);
    // The fields the dialog proposed are handed back as they were, which is what OK without a
    // change means.
    fake.formAnswers = {fake.formsShown.back()};   // OK without a change
    menu(kItemStyleRuban);
    // OK draws the ribbon again even when no field changed; the cancelled dialog above started no
    // job.
    EXPECT_TRUE(RenderJobRunning());
    expectFinished("the style dialog's OK");
    click(ButtonId::cmdAgrandir);
    expectFinished("Agrandir");
    click(ButtonId::cmdRetrecir);
    expectFinished("Rétrécir");
    // Changing the look replaces a finished picture, so the question needs a Yes; the zoom steps
    // before it need no answer.
    fake.messageAnswers = {MessageAnswer::Yes};
    menu(kItemRenduSimple);
    expectFinished("Rendu simple after Rendu ruban");
    click(ButtonId::cmdAgrandir);
    expectFinished("Agrandir, simple look");
    fake.messageAnswers = {MessageAnswer::Yes};
    menu(kItemRenduRuban);
    expectFinished("Rendu ruban after Rendu simple");
}

TEST_F(PictureCommandsTest, SavingNeedsAFinishedPicture) {
    // Both items share the same refusal. The messages are cleared in each pass so that the count
    // of one belongs to the current item.
    for (int item : {kItemEnregistrerImage, kItemImprimer}) {
        fake.messages.clear();
        Win_1_MenuEvent(item);
        ASSERT_EQ(fake.messages.size(), 1u);
        EXPECT_EQ(fake.messages[0].text, ShellTexts::kNoPicture);
    }
    // The refusal comes before the file dialog and before the picture service is asked for
    // anything.
    EXPECT_TRUE(fake.dialogTitles.empty());
    EXPECT_TRUE(fake.pictureService.written.empty());
    EXPECT_TRUE(fake.pictureService.printed.empty());
}

// The name's extension, or else the chosen filter, gives the format; a PNG of the simple look
// is the window's bitmap, anything else the ribbons of its strands at the window's mapping.
TEST_F(PictureCommandsTest, SavingTakesTheFormatFromTheNameOrTheFilter) {
    // The filters count from 0: PNG, SVG, PDF. "b.PNG" with filter 2 stays a PNG, as a known
    // extension wins over the filter whatever its case. "d" has none and takes ".pdf" from filter
    // 2. ".txt" is no picture format, so "e.txt" with filter 1 is kept whole and becomes
    // "e.txt.svg".
    const struct {
        RenderLook look;
        const char* typed;
        int filter;
        const char* saved;
        PictureFormat format;
        bool ribbon;
    } cases[] = {
        {RenderLook::Simple, "a", 0, "a.png", PictureFormat::Png, false},
        {RenderLook::Simple, "b.PNG", 2, "b.PNG", PictureFormat::Png, false},
        {RenderLook::Simple, "c.Svg", 0, "c.Svg", PictureFormat::Svg, true},
        {RenderLook::Simple, "d", 2, "d.pdf", PictureFormat::Pdf, true},
        {RenderLook::Simple, "e.txt", 1, "e.txt.svg", PictureFormat::Svg, true},
        {RenderLook::Ribbon, "f", 0, "f.png", PictureFormat::Png, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts from an empty render state, so the picture saved is the one drawn for
        // this case.
        Render = RenderState{};
        RenderToEnd(c.look);
        ASSERT_EQ(Render.RenderFinished, 255);
        fake.pictureService.written.clear();
        fake.dialogAnswers = {folder + "/" + c.typed};
        fake.dialogFilterAnswers = {c.filter};
        Win_1_MenuEvent(kItemEnregistrerImage);
        ASSERT_EQ(fake.pictureService.written.size(), 1u);
        const FakePictures::Written& w = fake.pictureService.written[0];
        EXPECT_EQ(w.path, folder + "/" + c.saved);
        EXPECT_EQ(w.ribbon, c.ribbon);
        EXPECT_EQ(w.width, Render.RenderWidth);
        EXPECT_EQ(w.height, Render.RenderHeight);
        // The ribbon cases are checked by format and number of strands, the bitmap case by its
        // pixels, which must equal the window's.
        if (c.ribbon) {
            EXPECT_EQ(w.format, c.format);
            EXPECT_EQ(w.picture.paths.size(), 4u);
        } else {
            EXPECT_EQ(w.pixels, Render.RenderBitmap);
        }
    }
    EXPECT_EQ(fake.dialogTitles.back(), ShellTexts::kSavePictureTitle);
    EXPECT_EQ(fake.dialogFolders.back(), folder);   // where the last picture went
}

// The dialog proposes the drawing's name with the first format's extension (the dialog's
// own filter changes it with the filter), in the drawing's folder until a picture is saved.
TEST_F(PictureCommandsTest, SavingProposesTheDrawingsNameInItsFolder) {
    RenderToEnd(RenderLook::Ribbon);
    ASSERT_EQ(Render.RenderFinished, 255);
    // No answer is scripted, so nothing is saved and no picture folder is remembered; the second
    // dialog can therefore still propose the drawing's folder.
    Win_1_MenuEvent(kItemEnregistrerImage);   // cancelled
    EXPECT_EQ(fake.dialogNames.back(), "Tressalor.png");   // a drawing without a name
    EXPECT_EQ(fake.dialogFolders.back(), "");

    CurrentFileName = folder + "/dessins/entrelacs.v2.Ent";
    Win_1_MenuEvent(kItemEnregistrerImage);
    // Only the last extension is replaced: "entrelacs.v2.Ent" loses ".Ent" and keeps ".v2".
    EXPECT_EQ(fake.dialogNames.back(), "entrelacs.v2.png");
    EXPECT_EQ(fake.dialogFolders.back(), folder + "/dessins");
}

TEST_F(PictureCommandsTest, SavingAsksBeforeReplacingAFileAndSaysWhenItFails) {
    RenderToEnd();
    const std::string path = folder + "/old.png";
    // The temporary stream closes at the end of this statement, so the file exists before the
    // dialog's answer names it.
    std::ofstream(path) << "x";
    fake.dialogAnswers = {path, path};
    // Used in order: the first save is refused and writes nothing, the second goes through.
    fake.messageAnswers = {MessageAnswer::No, MessageAnswer::Yes};
    Win_1_MenuEvent(kItemEnregistrerImage);
    EXPECT_TRUE(fake.pictureService.written.empty());
    Win_1_MenuEvent(kItemEnregistrerImage);
    EXPECT_EQ(fake.pictureService.written.size(), 1u);
    ASSERT_EQ(fake.messages.size(), 2u);
    EXPECT_EQ(fake.messages[0].text, "Ecraser le fichier existant ?");

    fake.messages.clear();
    fake.pictureService.writeWorks = false;
    // A new name brings no question about replacing, so the failure is the only message expected.
    fake.dialogAnswers = {folder + "/new.svg"};
    Win_1_MenuEvent(kItemEnregistrerImage);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, ShellTexts::kPictureFailed + folder + "/new.svg");

    fake.messages.clear();
    fake.dialogAnswers = {""};   // cancelled
    // Compared with a count taken beforehand, so the check doesn't depend on whether the fake
    // records a write that failed.
    const size_t written = fake.pictureService.written.size();
    Win_1_MenuEvent(kItemEnregistrerImage);
    EXPECT_EQ(fake.pictureService.written.size(), written);
    EXPECT_TRUE(fake.messages.empty());
}

TEST_F(PictureCommandsTest, PrintingSendsTheBitmapOrTheRibbons) {
    RenderToEnd();
    Win_1_MenuEvent(kItemImprimer);
    ASSERT_EQ(fake.pictureService.printed.size(), 1u);
    EXPECT_FALSE(fake.pictureService.printed[0].ribbon);
    EXPECT_EQ(fake.pictureService.printed[0].pixels, Render.RenderBitmap);
    EXPECT_EQ(fake.pictureService.printed[0].title, "Tressalor");

    // The message count further down relies on this second render asking no question about
    // replacing the first picture.
    Render.RenderActive = 0;
    RenderToEnd(RenderLook::Ribbon);
    fake.pictureService.printAnswer = PrintOutcome::Failed;
    Win_1_MenuEvent(kItemImprimer);
    ASSERT_EQ(fake.pictureService.printed.size(), 2u);
    EXPECT_TRUE(fake.pictureService.printed[1].ribbon);
    EXPECT_EQ(fake.pictureService.printed[1].picture.paths.size(), 4u);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, ShellTexts::kPrintFailed);

    fake.pictureService.printAnswer = PrintOutcome::Cancelled;
    Win_1_MenuEvent(kItemImprimer);
    // A print job the user cancels is no failure: the count stays at the one message from before.
    EXPECT_EQ(fake.messages.size(), 1u);
}

TEST_F(PictureCommandsTest, TheStyleDialogShowsAndKeepsTheStyleInTheSettings) {
    Win_1_MenuEvent(kItemStyleRuban);   // no answer: cancelled
    ASSERT_EQ(fake.formsShown.size(), 1u);
    EXPECT_EQ(fake.formTitles[0], ShellTexts::kRibbonStyleTitle);
    // A cancelled dialog must not store even the defaults, so no key may begin with "ribbon/".
    for (const auto& [key, values] : fake.preferences) EXPECT_NE(key.rfind("ribbon/", 0), 0u) << key;
    const std::vector<FormField>& shown = fake.formsShown[0];
    ASSERT_EQ(shown.size(), 8u);
    const RibbonStyle defaults;
    EXPECT_EQ(shown[0].number, 0);   // automatic, the field's least value
    EXPECT_EQ(shown[0].minimum, 0);
    EXPECT_EQ(shown[0].minimumText, ShellTexts::kAutomatic);
    // For the outline 0 is a real width, stored and painted as 0 further down, so its least value
    // lies one lower, at -1.
    EXPECT_EQ(shown[1].number, -1);
    EXPECT_EQ(shown[1].minimum, -1);
    EXPECT_EQ(shown[2].colour, defaults.band);
    EXPECT_EQ(shown[3].colour, defaults.outline);
    EXPECT_EQ(shown[4].colour, defaults.background);
    EXPECT_FALSE(shown[5].checked);
    EXPECT_FALSE(shown[6].checked);
    EXPECT_EQ(shown[7].label, ShellTexts::kTipsLabel);
    EXPECT_EQ(shown[7].choices, (std::vector<std::string>{"pointues", "arrondies"}));
    // The number of a field with choices is an index into them: 0 is "pointues", and 1, chosen
    // below, is "arrondies", stored as "round".
    EXPECT_EQ(shown[7].number, 0);

    // A ribbon on show takes the new style at once.
    RenderToEnd(RenderLook::Ribbon);
    // A copy, taken before the next dialog adds to formsShown; the reference is not used after
    // that.
    std::vector<FormField> answer = shown;
    answer[0].number = 14.5;
    answer[1].number = 0;
    answer[2].colour = Rgb(1, 2, 3);
    answer[3].colour = Rgb(4, 5, 6);
    answer[4].colour = Rgb(7, 8, 9);
    answer[5].checked = true;
    answer[6].checked = true;
    answer[7].number = 1;
    fake.formAnswers = {answer};
    Win_1_MenuEvent(kItemStyleRuban);
    FinishJob();
    EXPECT_EQ(fake.ReadSetting("ribbon/bandWidth"), "14.5");
    EXPECT_EQ(fake.ReadSetting("ribbon/outlineWidth"), "0");
    // Two hex digits for each of red, green and blue, padded with zeros: Rgb(1, 2, 3) gives
    // "#010203".
    EXPECT_EQ(fake.ReadSetting("ribbon/bandColour"), "#010203");
    EXPECT_EQ(fake.ReadSetting("ribbon/outlineColour"), "#040506");
    EXPECT_EQ(fake.ReadSetting("ribbon/background"), "#070809");
    EXPECT_EQ(fake.ReadSetting("ribbon/transparent"), "1");
    EXPECT_EQ(fake.ReadSetting("ribbon/strandColours"), "1");
    EXPECT_EQ(fake.ReadSetting("ribbon/tips"), "round");
    // One painting from RenderToEnd and one from the dialog's OK.
    ASSERT_EQ(fake.pictureService.paints, 2);
    EXPECT_EQ(fake.pictureService.lastPainted.background, Rgb(7, 8, 9));
    EXPECT_EQ(fake.pictureService.lastPainted.outlineWidth, 0);
    EXPECT_EQ(Render.RenderFinished, 255);

    // And the dialog opens on it the next time.
    Win_1_MenuEvent(kItemStyleRuban);
    FinishJob();
    // The last form shown holds the fields as the dialog proposed them, now read back from the
    // settings.
    EXPECT_EQ(fake.formsShown.back()[0].number, 14.5);
    EXPECT_EQ(fake.formsShown.back()[4].colour, Rgb(7, 8, 9));
    EXPECT_TRUE(fake.formsShown.back()[6].checked);
    EXPECT_EQ(fake.formsShown.back()[7].number, 1);
}

TEST_F(PictureCommandsTest, UnreadableSettingsFallBackToTheDefaults) {
    // Good and bad values are mixed because each key falls back on its own. "#12345" is a digit
    // short, "-7" lies below the least outline width of -1, "yes" is not "1", and "Round" differs
    // from "round" in case.
    fake.preferences = {{"ribbon/bandWidth", {"large"}},   {"ribbon/outlineWidth", {"-7"}},
                        {"ribbon/bandColour", {"#12345"}}, {"ribbon/outlineColour", {"blue"}},
                        {"ribbon/background", {"#aBcDeF"}}, {"ribbon/transparent", {"yes"}},
                        {"ribbon/strandColours", {"1"}}, {"ribbon/tips", {"Round"}}};
    const RibbonStyle style = LoadRibbonStyle(), defaults;
    EXPECT_EQ(style.bandWidth, defaults.bandWidth);
    EXPECT_EQ(style.outlineWidth, defaults.outlineWidth);
    EXPECT_EQ(style.band, defaults.band);
    EXPECT_EQ(style.outline, defaults.outline);
    // Hex digits are accepted in either case, though the settings' words are not.
    EXPECT_EQ(style.background, Rgb(0xab, 0xcd, 0xef));
    EXPECT_EQ(style.transparent, defaults.transparent);
    // One of the two readable values, it must survive the bad ones around it.
    EXPECT_TRUE(style.strandColours);
    EXPECT_EQ(style.tips, defaults.tips);
}

}  // namespace
