// Rendering a drawing file from the command line: the arguments, the drawing reader's
// refusals, and what is handed to the picture service (a fake here; the Qt tests write and read
// back real files).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/DrawingFile.h"
#include "platform/Platform.h"
#include "render/Headless.h"
#include "render/Render.h"
#include "render/Ribbon.h"
#include "support/DrawingFileBytes.h"
#include "support/EditorFixture.h"
#include "support/ScratchFolder.h"
#include "support/TestBitmaps.h"
#include "support/FakePictures.h"

namespace {

namespace fs = std::filesystem;

// Drives the command-line render inside the test process: a test writes drawing bytes into its own
// folder, passes arguments through Run, then looks at the exit status, the error text and what
// reached `pictures`. Nothing is encoded to a real picture file, so sizes, pixels and ribbon paths
// are compared in memory. Where the result must equal the menu command's, the test sets
// `fake.screen` to the same size, renders through the editor as well and compares the two bitmaps.
// Statuses are 0 for success, 1 for a drawing or picture that fails and 2 for a refused command
// line.
class RenderHeadlessTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        dir = FreshTestFolder("render");
    }
    // Writing to a name already used replaces the earlier file, which the tests with several cases
    // rely on. A failed write is not reported here; it would show up as a failing render.
    fs::path Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path path = dir / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    std::streamsize(bytes.size()));
        return path;
    }
    // Takes the arguments by value because argv needs writable characters and the program name and
    // "--render" go in front. The caller's list, often a row of a constant table, stays unchanged.
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"tressalor", "--render"});
        std::vector<char*> argv;
        // These pointers lead into the strings of `args`, so `args` must not grow or be reordered
        // from here until the render returns.
        for (std::string& a : args) argv.push_back(a.data());
        return RunHeadlessRender(int(argv.size()), argv.data(), pictures);
    }
    // Lines name their points by number counted from 1, so {4, 1} closes the square from the last
    // corner back to the first.
    fs::path Square() {
        return Write("square.Ent", DrawingFileBytes({{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                                                    {{1, 2}, {2, 3}, {3, 4}, {4, 1}}));
    }
    fs::path dir;
    FakePictures pictures;   // the command line's own, not the platform's
};

TEST_F(RenderHeadlessTest, RendersTheSquareLikeRenduSimpleOnAScreenOfThatSize) {
    const std::string png = (dir / "square.png").string();
    ASSERT_EQ(Run({Square().string(), png, "--size", "300x200"}), 0);
    ASSERT_EQ(pictures.written.size(), 1u);
    // A reference into `pictures.written`: it stays good below because the menu render goes
    // through the editor's platform and adds nothing to this list. Another Run here could move the
    // entry.
    const FakePictures::Written& w = pictures.written[0];
    EXPECT_EQ(w.path, png);
    EXPECT_FALSE(w.ribbon);
    EXPECT_EQ(w.width, 200);   // the square's box is square: the height decides
    EXPECT_EQ(w.height, 200);

    // The same drawing rendered by the menu command on a 300 × 200 screen.
    fake.screen = {300, 200};
    MakeDrawing({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
    RenderSimpleCommand();
    // The menu command only starts a job, so the bitmap can be compared only once the job has been
    // brought to its end.
    ASSERT_TRUE(fake.FinishRenderJob());
    ASSERT_EQ(Render.RenderFinished, 255);
    EXPECT_EQ(w.pixels, Render.RenderBitmap);
}

TEST_F(RenderHeadlessTest, DefaultSizeIsFullHd) {
    // A flat line, 40 wide and 0 high, has a box of 120 × 80, which is 40 more on each side.
    // Filling the height gives 120 × 1080 / 80 = 1620, within 1920; filling the width would need
    // 1280 rows, more than the 1080 there are.
    const fs::path drawing = Write("wide.Ent", DrawingFileBytes({{0, 0}, {40, 0}}, {{1, 2}}));
    ASSERT_EQ(Run({drawing.string(), (dir / "wide.png").string()}), 0);
    ASSERT_EQ(pictures.written.size(), 1u);
    EXPECT_EQ(pictures.written[0].width, 1620);   // box 120 × 80 on 1920 × 1080: the height decides
    EXPECT_EQ(pictures.written[0].height, 1080);
}

// The command line reads the file into records of its own and runs the pure render: the
// editor's tables, its render state, its platform and its windows are left as they were.
TEST_F(RenderHeadlessTest, LeavesTheEditorAlone) {
    MakeDrawing({{0, 0}, {5, 5}, {9, 1}}, {{2, 1}, {2, 3}});
    // These odd values are marks: a render that touched the editor's state would replace them with
    // real link fields, a real size or a real bitmap, and the checks below would see it.
    Tables.L[1].kindStartPos = 99;
    Render.RenderWidth = 7;
    Render.RenderBitmap.assign(4 * 7, 1);
    Render.zoomLevel = 41;
    // Four line records cover the unused record 0, the two lines and one record past them; the
    // five point records do the same for three points. The square has four lines and four points,
    // so loading it into these tables would show even beyond the current counts.
    const std::vector<LineRecord> lines(Tables.L.begin(), Tables.L.begin() + 4);
    const std::vector<PointRecord> points(Tables.P.begin(), Tables.P.begin() + 5);
    const std::string windowCaption = fake.windows[5].caption;

    // The PNG takes the simple render and the SVG the ribbon one, so both paths are held to the
    // same promise.
    for (const char* picture : {"square.png", "square.svg"}) {
        ASSERT_EQ(Run({Square().string(), (dir / picture).string(), "--size", "64x64"}), 0);
    }

    EXPECT_EQ(&Plat(), &fake);
    EXPECT_EQ(Tables.lineCount, 2);
    EXPECT_EQ(Tables.pointCount, 3);
    EXPECT_EQ(std::memcmp(lines.data(), Tables.L.data(), lines.size() * sizeof(LineRecord)), 0);
    EXPECT_EQ(std::memcmp(points.data(), Tables.P.data(), points.size() * sizeof(PointRecord)), 0);
    EXPECT_EQ(Render.RenderWidth, 7);
    EXPECT_EQ(Render.RenderBitmap, std::vector<uint8_t>(4 * 7, 1));
    EXPECT_EQ(Render.zoomLevel, 41);
    EXPECT_EQ(Render.RenderActive, 0);
    EXPECT_EQ(fake.windows[5].caption, windowCaption);
    EXPECT_FALSE(fake.windows[5].visible);
    EXPECT_FALSE(RenderJobRunning());
    // The pictures went to the service passed to Run; the platform's own service must have
    // received none.
    EXPECT_TRUE(fake.pictureService.written.empty());
    EXPECT_TRUE(fake.preferences.empty());
}

TEST_F(RenderHeadlessTest, BadArgumentsMissingAndRefusedFilesFailClearly) {
    const fs::path good = Write("good.Ent", DrawingFileBytes({{0, 0}, {10, 0}}, {{1, 2}}));
    std::vector<uint8_t> shortFile = DrawingFileBytes({{0, 0}, {10, 0}}, {{1, 2}});
    // One byte short is the smallest possible damage: the counts at the start still promise the
    // whole file.
    shortFile.resize(shortFile.size() - 1);
    std::vector<uint8_t> hugeCount = DrawingFileBytes({{0, 0}, {10, 0}}, {{1, 2}});
    // Sets the lowest and highest bytes of a little-endian 32-bit count: 1 becomes 0x7F0000FF,
    // over two thousand million and still positive, so a check for negative counts alone would let
    // it through.
    hugeCount[0] = 0xFF;
    hugeCount[3] = 0x7F;
    const std::string g = good.string(), png = (dir / "out.png").string();
    const std::string svg = (dir / "out.svg").string();
    // Status 2 means the command line itself was refused, status 1 that the arguments were sound
    // but the drawing could not be read or rendered. A new case must keep the rest of its line
    // sound, or it may fail for a reason other than the one it names.
    const struct {
        const char* what;
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {"no picture name", {g}, 2},
        {"three files", {g, png, svg}, 2},
        {"size without numbers", {g, png, "--size", "big"}, 2},
        {"size of zero", {g, png, "--size", "0x100"}, 2},
        {"size too large", {g, png, "--size", "100000x100"}, 2},
        {"size missing", {g, png, "--size"}, 2},
        {"unknown option", {g, png, "--colour", "#000000,#000000,#000000"}, 2},
        {"switch given a value", {g, svg, "--strand-colours=yes"}, 2},
        {"unknown tips", {g, svg, "--tips", "square"}, 2},
        {"tips missing", {g, svg, "--tips"}, 2},
        {"tips on a simple PNG", {g, png, "--tips", "round"}, 2},
        {"picture of another type", {g, (dir / "out.jpg").string()}, 2},
        {"picture without extension", {g, (dir / "out").string()}, 2},
        {"unknown style", {g, png, "--style", "fancy"}, 2},
        {"SVG in the simple look", {g, svg, "--style", "simple"}, 2},
        {"PDF in the simple look", {g, (dir / "out.pdf").string(), "--style=simple"}, 2},
        {"ribbon option on a simple PNG", {g, png, "--band-width", "8"}, 2},
        {"ribbon switch on a simple PNG", {g, png, "--strand-colours", "--style", "simple"}, 2},
        {"band width of zero", {g, svg, "--band-width", "0"}, 2},
        {"negative band width", {g, svg, "--band-width", "-3"}, 2},
        {"band width not a number", {g, svg, "--band-width", "wide"}, 2},
        {"band width too large", {g, svg, "--band-width", "1001"}, 2},
        {"negative outline", {g, svg, "--outline=-1"}, 2},
        {"colour too short", {g, svg, "--colours", "#fff,#000000,#000000"}, 2},
        {"colour by name", {g, svg, "--colours", "red,,"}, 2},
        {"two colours", {g, svg, "--colours", "#112233,#445566"}, 2},
        {"no outline colour", {g, svg, "--colours", "#112233,none,#000000"}, 2},
        {"missing file", {(dir / "none.Ent").string(), png}, 1},
        {"line record size", {Write("l.Ent", DrawingFileBytes({{0, 0}, {1, 0}}, {{1, 2}}, 255)).string(), png}, 1},
        {"point record size", {Write("p.Ent", DrawingFileBytes({{0, 0}, {1, 0}}, {{1, 2}}, 256, 65)).string(), svg}, 1},
        {"file shorter than its counts", {Write("s.Ent", shortFile).string(), png}, 1},
        {"count beyond the tables", {Write("h.Ent", hugeCount).string(), png}, 1},
        {"line to a missing point", {Write("m.Ent", DrawingFileBytes({{0, 0}, {1, 0}}, {{1, 3}})).string(), png}, 1},
        {"empty file", {Write("e.Ent", {}).string(), png}, 1},
        {"coordinate not a number", {Write("c.Ent", DrawingFileBytes({{0, 0}, {1e308 * 10, 0}}, {{1, 2}})).string(), png}, 1},
        {"a folder", {dir.string(), png}, 1},
        {"no lines", {Write("n.Ent", DrawingFileBytes({{0, 0}}, {})).string(), png}, 1},
        {"no lines, as a ribbon", {Write("n.Ent", DrawingFileBytes({{0, 0}}, {})).string(), svg}, 1},
    };
    // `pictures.written` is not cleared between cases, so a picture written by one wrong
    // acceptance makes the later cases fail too; look at the first failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each capture must be fetched before the next one starts, and fetching it before the
        // checks keeps their own output out of the captured text.
        testing::internal::CaptureStderr();
        const int status = Run(c.args);
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status);
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(pictures.written.empty());
    }
    // The counter-check: the same drawing and picture name succeed, so the refusals above come
    // from what each case changed. It also shows that an option may stand before the files and
    // take its value after "=".
    EXPECT_EQ(Run({"--size=64x48", g, png}), 0);
    EXPECT_EQ(pictures.written.size(), 1u);
}

TEST_F(RenderHeadlessTest, APictureThatCannotBeWrittenFails) {
    // The drawing and arguments are sound and only the writing fails, hence status 1 and a message
    // naming the picture.
    pictures.writeWorks = false;
    for (const char* name : {"out.png", "out.svg"}) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Run({Square().string(), (dir / name).string()}), 1);
        EXPECT_NE(testing::internal::GetCapturedStderr().find(name), std::string::npos);
    }
}

// The extension picks the format; SVG and PDF are ribbons of the PNG's size; the options make
// the style, and without them the style is RibbonStyle's, whatever the editor's settings say.
TEST_F(RenderHeadlessTest, RibbonsTakeTheirFormatFromTheNameAndTheirStyleFromTheOptions) {
    fake.preferences["ribbon/bandColour"] = {"#010203"};   // the editor's; not for the command line
    const RibbonStyle defaults;
    // An empty entry in "--colours" keeps that colour's default: ",,#FFfFfF" changes the
    // background alone. "none" as the third entry sets `transparent` and leaves the background
    // colour at its default.
    const struct {
        const char* name;
        std::vector<std::string> options;
        PictureFormat format;
        double bandWidth;        // 0: automatic
        double outlineWidth;     // < 0: automatic
        Colour band, outline, background;
        bool transparent, strandColours;
    } cases[] = {
        {"a.svg", {}, PictureFormat::Svg, 0, -1, defaults.band, defaults.outline,
         defaults.background, false, false},
        {"a.PDF", {"--style", "ribbon"}, PictureFormat::Pdf, 0, -1, defaults.band,
         defaults.outline, defaults.background, false, false},
        {"a.png",
         {"--style", "ribbon", "--band-width", "12.5", "--outline", "0", "--colours",
          "#112233,#445566,none", "--strand-colours"},
         PictureFormat::Png, 12.5, 0, Rgb(0x11, 0x22, 0x33), Rgb(0x44, 0x55, 0x66),
         defaults.background, true, true},
        {"a.svg", {"--colours=,,#FFfFfF", "--outline=3"}, PictureFormat::Svg, 0, 3,
         defaults.band, defaults.outline, Rgb(255, 255, 255), false, false},
    };
    // A simple PNG rendered first gives the size the ribbons must match, so the test does not
    // repeat the fitting rule.
    ASSERT_EQ(Run({Square().string(), (dir / "simple.png").string(), "--size", "300x200"}), 0);
    // Copied as numbers because the loop clears the list they come from.
    const int32_t width = pictures.written[0].width, height = pictures.written[0].height;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pictures.written.clear();
        std::vector<std::string> args = {Square().string(), (dir / c.name).string(), "--size",
                                         "300x200"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(Run(args), 0);
        ASSERT_EQ(pictures.written.size(), 1u);
        const FakePictures::Written& w = pictures.written[0];
        ASSERT_TRUE(w.ribbon);
        EXPECT_EQ(w.format, c.format);
        EXPECT_EQ(w.width, width);
        EXPECT_EQ(w.height, height);
        const RibbonPicture& p = w.picture;
        // An automatic width depends on the drawing's scale, so it is only required to be above 1,
        // while a given width must arrive exactly. The automatic outline is recomputed from the
        // band width the picture really has.
        if (c.bandWidth > 0) EXPECT_EQ(p.bandWidth, c.bandWidth);
        else EXPECT_GT(p.bandWidth, 1);
        if (c.outlineWidth >= 0) EXPECT_EQ(p.outlineWidth, c.outlineWidth);
        else EXPECT_EQ(p.outlineWidth, AutomaticOutlineWidth(p.bandWidth));
        EXPECT_EQ(p.outline, c.outline);
        EXPECT_EQ(p.background, c.background);
        EXPECT_EQ(p.transparent, c.transparent);
        ASSERT_EQ(p.paths.size(), 4u);   // the square: a run of band for each crossing
        // Per-strand colours: the square's two strands take the palette's first two.
        for (const RibbonPath& path : p.paths)
            if (c.strandColours) EXPECT_TRUE(path.band == kStrandPalette[0] || path.band == kStrandPalette[1]);
            else EXPECT_EQ(path.band, c.band);
    }
}

// Which command lines need the Qt program's painter or mesh libraries (the `tressalor` program
// renders the others itself): only sound ones that ask for ribbons or a model.
TEST(HeadlessRenderNeedsFullServiceTest, OnlySoundRibbonAndModelRequests) {
    // No drawing is written for these cases: the answer comes from the arguments alone. A refused
    // line gives false just as a simple PNG does, and endings count in either case, as "b.PNG" and
    // "b.3MF" show.
    const struct {
        std::vector<std::string> args;
        bool ribbons;
    } cases[] = {
        {{"a.Ent", "b.png"}, false},
        {{"a.Ent", "b.png", "--size", "64x64"}, false},
        {{"a.Ent", "b.png", "--style", "ribbon"}, true},
        {{"a.Ent", "b.PNG", "--style=ribbon", "--strand-colours"}, true},
        {{"a.Ent", "b.svg"}, true},
        {{"a.Ent", "b.pdf", "--band-width", "9"}, true},
        {{"a.Ent", "b.png", "--band-width", "9"}, false},    // refused: a ribbon option on "simple"
        {{"a.Ent", "b.svg", "--style", "simple"}, false},    // refused
        {{"a.Ent", "b.svg", "--bogus"}, false},              // refused
        {{"a.Ent"}, false},                                  // refused
        {{"a.Ent", "b.stl"}, true},
        {{"a.Ent", "b.3MF", "--size-mm", "40", "--tips", "round"}, true},
        {{"a.Ent", "b.glb", "--size", "64x64"}, false},      // refused: a picture option on a model
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), {"tressalor", "--render"});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        testing::internal::CaptureStderr();
        EXPECT_EQ(HeadlessRenderNeedsFullService(int(argv.size()), argv.data()), c.ribbons)
            << testing::PrintToString(c.args);
        // Silence matters even for refused lines: this call only asks a question, and
        // RunHeadlessRender is what reports the error.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "it says nothing";
    }
}

// A drawing that cannot be fitted into a picture gives none, and the message says why.
TEST_F(RenderHeadlessTest, DrawingsThatCannotBeFittedFailAndSayWhy) {
    // The coordinates are finite, so the reader accepts them and the failure comes from the
    // fitting. 1e-160 squared is 1e-320, below the smallest normal double of about 2.2e-308; 1e200
    // squared would be 1e400, beyond the largest of about 1.8e308, and becomes infinite.
    const struct {
        const char* what;
        double side;
        const char* says;
    } cases[] = {
        {"points at one place", 0, "Rien à dessiner : "},
        {"a square whose squared sides underflow", 1e-160, "Dessin trop petit pour le rendu "},
        {"a square whose squared sides overflow", 1e200, "Dessin trop grand pour le rendu "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path drawing =
            Write("unfit.Ent", DrawingFileBytes({{0, 0}, {c.side, 0}, {c.side, c.side}, {0, c.side}},
                                            {{1, 2}, {2, 3}, {3, 4}, {4, 1}}));
        for (const char* picture : {"unfit.png", "unfit.svg"}) {   // simple and ribbon
            SCOPED_TRACE(picture);
            testing::internal::CaptureStderr();
            EXPECT_EQ(Run({drawing.string(), (dir / picture).string(), "--size", "64x64"}), 1);
            const std::string error = testing::internal::GetCapturedStderr();
            // rfind with position 0 tests for a prefix: the message must begin with the reason,
            // and the drawing's path may come anywhere in it.
            EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
            EXPECT_NE(error.find(drawing.string()), std::string::npos);
        }
        EXPECT_TRUE(pictures.written.empty());
    }
}

TEST_F(RenderHeadlessTest, SampleDrawingsRenderAsTheMenuCommandRendersThem) {
    // The triangle has 6 pieces; a reversed copy whose corner size differs from its twin's in
    // the last bit is kept and drawn twice, so up to 12 are stored. The trellis's 20 lines
    // offer at most 80.
    const struct {
        const char* file;
        int fewest, most;
    } samples[] = {{"lone-line.Ent", 2, 2},
                   {"triangle.Ent", 6, 12},
                   {"square.Ent", 8, 8},
                   {"treillis.Ent", 40, 80}};
    // Must equal the "--size" given to Run below, since the menu command fits its picture to the
    // screen.
    fake.screen = {240, 240};
    for (const auto& s : samples) {
        SCOPED_TRACE(s.file);
        const std::string file = std::string(TRESSALOR_TEST_DATA) + "/" + s.file;
        // Leaves this sample's picture as the only entry, so that written[0] below is not the
        // previous sample's.
        pictures.written.clear();
        ASSERT_EQ(Run({file, (dir / (std::string(s.file) + ".png")).string(), "--size", "240x240"}), 0);
        ASSERT_EQ(pictures.written.size(), 1u);

        // Drops the previous sample's render, so the state compared below comes from this drawing.
        // The command line's picture is already held in `pictures`, apart from this state.
        ResetRenderState();
        ASSERT_TRUE(LoadDrawing(file));
        RenderSimpleCommand();
        ASSERT_TRUE(fake.FinishRenderJob());
        ASSERT_EQ(Render.RenderFinished, 255);
        EXPECT_GE(Render.SegmentCount, s.fewest);
        EXPECT_LE(Render.SegmentCount, s.most);
        EXPECT_EQ(pictures.written[0].width, Render.RenderWidth);
        EXPECT_EQ(pictures.written[0].height, Render.RenderHeight);
        EXPECT_EQ(pictures.written[0].pixels, Render.RenderBitmap);
    }
}

}  // namespace
