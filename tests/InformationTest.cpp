/*
 * Checks the status text of window 4 at two levels: the string built from the view, the tables and
 * the history, and the lines that reach the window. The fixture makes the window visible with a
 * fixed-pitch font, and the fake platform records the painted texts and pixels that the tests read
 * back. Line widths are counted in characters, since the French labels hold two-byte letters. The
 * last tests cover notices, which replace the status lines until the fake's clock has passed their
 * time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Tables.h"
#include "model/Undo.h"
#include "support/EditorFixture.h"
#include "view/Information.h"
#include "view/View.h"

namespace {

class InformationTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        fake.SetWindowFont(4, WindowFont::FixedPitch8);   // 6 × 12 in the fake
        // Needed by the painting tests: while the window is hidden, ShowInformation records no
        // text.
        fake.SetVisible(4, true);
    }
    // Texts come back in the order they were painted, so the index is the line number, as long as
    // a test paints only once.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const auto& t : fake.texts)
            if (t.window == 4) lines.push_back(t.text);
        return lines;
    }
};

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" is C3 A9, and only C3
// counts.
int Characters(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Takes at most 40 characters: a longer text would make the count negative, which turns into a
// huge size.
std::string Padded(const std::string& s) { return s + std::string(40 - Characters(s), ' '); }

}  // namespace

TEST_F(InformationTest, TextOfAnEmptyDrawing) {
    fake.freeMemory = 123456789;
    EXPECT_EQ(InformationText(""),
              "Vue centrée sur 0,0 Zoom x 1\r\nLignes: 0\r\nPoints: 0\r\nHistorique : 0"
              "\r\nUndo Memory Size : 0\r\nFree Memory Size : 123456789");
    // The extra text is joined with its own "\r\n", so one that starts with a line break leaves an
    // empty line before it.
    EXPECT_EQ(InformationText("\r\nCurseur libre"),
              InformationText("") + "\r\n\r\nCurseur libre");
}

TEST_F(InformationTest, TextFollowsViewTablesAndHistory) {
    MakeDrawing({{0, 0}, {1, 1}}, {{1, 2}});
    PushSnapshot();
    ViewTransform.offsetX = -12.5;
    ViewTransform.offsetY = 7;
    ViewTransform.zoom = 1.0 / 3;
    const std::string text = InformationText("");
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "Vue centrée sur -12.5,7 Zoom x 0.33");
    EXPECT_NE(text.find("\r\nLignes: 1\r\nPoints: 2\r\nHistorique : 1\r\n"
                        "Undo Memory Size : 392\r\n"),
              std::string::npos);
}

TEST_F(InformationTest, PaintsFortyCharacterLinesAndAClearingLine) {
    // "Vue centrée sur " takes 16 characters, the number 17, ",0" two and " Zoom" five: 40 in all,
    // so " x 1" is dropped and does not wrap.
    ViewTransform.offsetX = 1.0 / 3;   // many decimals: the first line is cut at 40
    ShowInformation("\r\nCurseur libre\r\nx,y = 1,2");
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 10u);   // 6 information lines, 3 of the extra text, 1 of blanks
    for (const std::string& line : lines) EXPECT_EQ(Characters(line), 40) << line;
    EXPECT_EQ(lines[0], "Vue centrée sur 0.333333333333333,0 Zoom");
    EXPECT_EQ(lines[1], Padded("Lignes: 0"));
    EXPECT_EQ(lines[6], Padded(""));
    EXPECT_EQ(lines[7], Padded("Curseur libre"));
    EXPECT_EQ(lines[8], Padded("x,y = 1,2"));
    EXPECT_EQ(lines[9], std::string(40, ' '));

    int k = 0;
    for (const auto& t : fake.texts) {
        EXPECT_DOUBLE_EQ(t.x, 4);
        EXPECT_DOUBLE_EQ(t.y, k == 9 ? 8 * 12 + 12 : k * 12);   // blanks under the last line
        EXPECT_EQ(t.colour, Rgb(0, 0, 0));
        EXPECT_TRUE(t.opaque);
        EXPECT_EQ(t.background, fake.Background(4));
        ++k;
    }
    // All ten texts share a single refresh of the window.
    EXPECT_EQ(fake.windows[4].refreshes, 1);
}

// The shorter text ends two lines earlier. Its line of blanks covers row 7 only, so row 8 (y from
// 96), where "x,y = 1,2" stood, has to be cleared separately.
TEST_F(InformationTest, AShorterTextLeavesNothingOfTheLongerOneBelowIt) {
    fake.SetClientSize(4, 40 * 6 + 8, 10 * 12 + 8);   // the window's size at start-up
    ShowInformation("\r\nCurseur libre\r\nx,y = 1,2");   // nine lines
    ShowInformation("Calcul intersections ligne 3");       // seven
    const Colour bg = fake.Background(4);
    const uint32_t background =
        uint32_t(ColourRed(bg)) << 16 | uint32_t(ColourGreen(bg)) << 8 | uint32_t(ColourBlue(bg));
    int left = 0;
    // Under the seven lines and their line of blanks (which the fake marks like any text).
    for (int y = 8 * 12; y < 10 * 12 + 8; ++y)
        for (int x = 0; x < 40 * 6 + 8; ++x) left += fake.PixelAt(4, x, y) != background;
    EXPECT_EQ(left, 0) << "pixels of the older text under the last line";
    // Guards against a clearing that starts too high: y = 78 lies in the seventh line, which spans
    // 72 to 83.
    EXPECT_NE(fake.PixelAt(4, 5, 6 * 12 + 6), background) << "the last line is drawn";
}

TEST_F(InformationTest, HiddenWindowIsNotPainted) {
    fake.SetVisible(4, false);
    ShowInformation("Calcul intersections ligne 3");
    EXPECT_TRUE(fake.texts.empty());
}

TEST_F(InformationTest, NoticeLinesHoldTheLabelAndThePathOrItsEnd) {
    const std::string forty(40, 'x');
    struct Case {
        const char* name;
        std::string label, path;
        std::vector<std::string> lines;
    };
    // A notice holds three lines of 40 characters, label included. In the shortened case, 120 less
    // 8 for the label and 3 for the dots leaves the last 109 characters of the path: 29 + 40 + 40.
    const Case cases[] = {
        {"one line", "Sauvé : ", "/tmp/test.ent", {"Sauvé : /tmp/test.ent"}},
        // Lines are cut by characters, not bytes: "é" is two bytes.
        {"wrapped at 40 characters", "Sauvé : ", "/" + std::string(39, 'a') + "/b.ent",
         {"Sauvé : /" + std::string(31, 'a'), std::string(8, 'a') + "/b.ent"}},
        {"three full lines", "", forty + forty + forty, {forty, forty, forty}},
        // Too long: the path loses its beginning, its end stays whole.
        {"shortened from the left", "Sauvé : ", "/debut" + forty + forty + forty + "/fin/test.ent",
         {"Sauvé : ..." + std::string(29, 'x'), forty, std::string(27, 'x') + "/fin/test.ent"}},
    };
    for (const Case& c : cases) {
        std::string expected;   // the empty line, then the notice's
        for (const std::string& line : c.lines) expected += "\r\n" + line;
        EXPECT_EQ(expected, NoticeText(c.label, c.path)) << c.name;
    }
}

TEST_F(InformationTest, ANoticeTakesTheStatusLinesForAFewSeconds) {
    ShowInformationNotice("Sauvé : ", "/tmp/test.ent");
    ASSERT_GE(Lines().size(), 9u);
    EXPECT_EQ(Padded(""), Lines()[6]);
    EXPECT_EQ(Padded("Sauvé : /tmp/test.ent"), Lines()[7]);   // at once

    // The order matters: the notice is gone at exactly kNoticeSeconds, and the last step sets the
    // clock back to one second to show that an expired notice does not return.
    const struct {
        double after;    // seconds since the notice
        bool shown;
    } steps[] = {{1, true}, {kNoticeSeconds - 0.01, true}, {kNoticeSeconds, false}, {1, false}};
    const double start = fake.monotonicSeconds;
    for (const auto& step : steps) {
        fake.monotonicSeconds = start + step.after;
        EXPECT_EQ(step.shown ? NoticeText("Sauvé : ", "/tmp/test.ent") : "status",
                  StatusOrNotice("status"))
            << step.after;
    }
}
