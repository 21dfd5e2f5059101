// The other editor's drawings: the `.knot` reader, the import into the editor and the command
// line, and the files it must refuse without changing anything.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/DrawingBytes.h"
#include "model/DrawingFile.h"
#include "model/KnotterFile.h"
#include "model/Tables.h"
#include "model/Undo.h"
#include "render/Headless.h"
#include "shell/FileCommands.h"
#include "shell/KnotterImport.h"
#include "support/EditorFixture.h"
#include "support/FakePictures.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// The reader, import and command-line tests all use this sample, so editing it means revisiting
// them together: they count on four nodes and four edges, the third of them a wall.
const std::string kSquare = std::string(TRESSALOR_TEST_DATA) + "/knotter-square.knot";

// Gives back the reader's own answer: an empty string when the text was read, otherwise the reason
// for the refusal. The size goes with the pointer, so empty text and text holding null bytes reach
// the reader as they are.
std::string Parse(const std::string& text, KnotterDrawing& out) {
    return ParseKnotter(reinterpret_cast<const uint8_t*>(text.data()), text.size(), out);
}

// The pieces go in unescaped, so callers write well-formed markup themselves. An empty edges
// argument still leaves an edges element, unlike a file that has none.
std::string Graph(const std::string& nodes, const std::string& edges) {
    return "<knot><graph><nodes>" + nodes + "</nodes><edges>" + edges + "</edges></graph></knot>";
}

class KnotterFileTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        dir = FreshTestFolder("knotter");   // removed when the test ends
    }
    // Binary mode keeps the file at exactly the length of the text, which the size-limit test
    // needs. The stream is a temporary, closed at the end of its statement, so the file is
    // complete when the path is returned.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (fs::path(dir) / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string dir;
};

}  // namespace

TEST_F(KnotterFileTest, TheSampleSquareGivesItsNodesAndItsFourKindsOfEdge) {
    KnotterDrawing d;
    ASSERT_EQ(ReadKnotterFile(kSquare, d), "");
    ASSERT_EQ(d.records.pointCount, 4);
    ASSERT_EQ(d.records.lineCount, 4);
    // Records count from 1, so this is the third node, not the fourth.
    EXPECT_EQ(d.records.P[3].x, 64);
    EXPECT_EQ(d.records.P[3].y, 64);
    const LineKind kinds[] = {LineKind::Crossing, LineKind::ReversedCrossing, LineKind::Wall,
                              LineKind::Passage};
    for (int32_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(KindOfLine(d.records.L[size_t(i)]), kinds[i - 1]) << "edge " << i;
        EXPECT_EQ(d.records.L[size_t(i)].startPoint, i);
        // Each edge ends where the next one starts: 1 to 2, 2 to 3, 3 to 4, and for i = 4 the
        // remainder 0 gives node 1, closing the square.
        EXPECT_EQ(d.records.L[size_t(i)].endPoint, i % 4 + 1);
    }
    // The flag is set although the refusal was empty: a style that is skipped does not stop the
    // file from being read.
    EXPECT_TRUE(d.skippedStyle);
}

TEST_F(KnotterFileTest, OddButSoundFilesAreRead) {
    KnotterDrawing d;
    // Single quotes, entities in ids, comments, a CDATA section, edges from a node to itself
    // and repeated edges (skipped: the first keeps its kind), no edges element at all.
    ASSERT_EQ(Parse("\xef\xbb\xbf<?xml version='1.0'?><!-- a comment --><knot><graph><nodes>"
                    "<node id='a&amp;b' x=' 1.5' y='-2e1'/><node id=\"&#x41;\" x=\"3\" y=\"4\">"
                    "<![CDATA[<not an element>]]></node></nodes><edges>"
                    "<edge v1='a&amp;b' v2='A' style='wall'/><edge v1='A' v2='a&amp;b' style='hole'/>"
                    "<edge v1='A' v2='A'/></edges></graph></knot>",
                    d),
              "");
    // The second node's id is the character reference for A, and the edges name it as a plain A,
    // so ids have to be decoded before they are compared.
    ASSERT_EQ(d.records.pointCount, 2);
    EXPECT_EQ(d.records.P[1].x, 1.5);
    EXPECT_EQ(d.records.P[1].y, -20);
    ASSERT_EQ(d.records.lineCount, 1);
    EXPECT_EQ(KindOfLine(d.records.L[1]), LineKind::Wall);
    // The two are the edge from A to itself and the one from A back to the first node. The latter
    // repeats the wall with its ends swapped, so direction does not make an edge different.
    EXPECT_EQ(d.skippedEdges, 2);
    EXPECT_FALSE(d.skippedStyle);
    // The same d is used again on purpose: its count has to drop from 1 to 0, so a successful read
    // replaces the earlier result.
    ASSERT_EQ(Parse("<knot><graph><nodes><node id='n' x='0' y='0'/></nodes></graph></knot>", d), "");
    EXPECT_EQ(d.records.lineCount, 0);
}

TEST_F(KnotterFileTest, MalformedAndHostileFilesAreRefusedWithAReason) {
    using namespace KnotterTexts;
    // The number is 1 even when the third node is at fault, so it is not the node's rank. Every
    // text below is a single line.
    const std::string malformed = std::string(kMalformedStart) + "1" + kMalformed;
    const std::string node = "<node id='a' x='0' y='0'/><node id='b' x='1' y='0'/>";
    // Expanded, lol3 would be 10 × 10 = 100 copies of lol. The expected answer is the doctype
    // refusal, so the declaration itself is what gets refused, whatever its entities hold.
    const std::string laughs =
        "<?xml version='1.0'?><!DOCTYPE lolz [<!ENTITY lol 'lol'>"
        "<!ENTITY lol2 '&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;'>"
        "<!ENTITY lol3 '&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;'>]>"
        "<knot><graph><nodes><node id='&lol3;' x='0' y='0'/></nodes></graph></knot>";
    const std::string external =
        "<!DOCTYPE knot [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><knot>&x;</knot>";
    std::string deep = "<knot>";
    // With the root, this opens kMostKnotterDepth + 1 elements.
    for (int k = 0; k < kMostKnotterDepth; ++k) deep += "<a>";
    struct Case {
        const char* name;
        std::string text;
        std::string refusal;
    };
    const Case cases[] = {
        {"empty", "", malformed},
        {"not XML", "knot", malformed},
        {"another root", "<svg/>", kNotAKnot},
        {"two roots", "<knot/><knot/>", malformed},
        {"unclosed", "<knot><graph>", malformed},
        {"crossed tags", "<knot><graph></knot></graph>", malformed},
        {"unquoted value", "<knot a=1/>", malformed},
        {"repeated attribute", "<knot a='1' a='2'/>", malformed},
        {"unknown entity", "<knot a='&nbsp;'/>", malformed},
        {"unended entity", "<knot a='&amp'/>", malformed},
        {"a null character", "<knot a='&#0;'/>", malformed},
        {"too deep", deep, malformed},
        {"billion laughs", laughs, kDoctype},
        {"external entity", external, kDoctype},
        {"edge to an unknown node", Graph(node, "<edge v1='a' v2='c'/>"),
         std::string(kBadEdgeStart) + "1" + kBadEdge},
        {"node without id", Graph("<node x='0' y='0'/>", ""), std::string(kBadNodeStart) + "1" + kBadNode},
        {"repeated id", Graph(node + "<node id='a' x='5' y='5'/>", ""),
         std::string(kBadNodeStart) + "1" + kBadNode},
        {"coordinate not a number", Graph("<node id='a' x='zero' y='0'/>", ""),
         std::string(kBadNodeStart) + "1" + kBadNode},
        {"infinite coordinate", Graph("<node id='a' x='inf' y='0'/>", ""),
         std::string(kBadNodeStart) + "1" + kBadNode},
        {"huge coordinate", Graph("<node id='a' x='1e300' y='0'/>", ""),
         std::string(kBadNodeStart) + "1" + kBadNode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new drawing for each case, so nothing left by one can pass for the result of the next.
        KnotterDrawing d;
        d.records.lineCount = 77;   // untouched by a refusal
        EXPECT_EQ(Parse(c.text, d), c.refusal);
        EXPECT_EQ(d.records.lineCount, 77);
    }
}

TEST_F(KnotterFileTest, AMillionNodesAreRefusedWithinBounds) {
    // More nodes than the tables hold: refused at the first one too many.
    std::string nodes;
    // A node takes 27 characters plus the digits of its id, at most 10 for an int32_t, so 40 bytes
    // each are enough and the string never reallocates.
    nodes.reserve(size_t(kTableCapacity + 1) * 40);
    // The bound is inclusive, which makes kTableCapacity + 1 nodes. Ids must stay distinct or the
    // repeated-id refusal would come first; positions do repeat, every 1000 nodes.
    for (int32_t k = 0; k <= kTableCapacity; ++k)
        nodes += "<node id='" + std::to_string(k) + "' x='" + std::to_string(k % 1000) + "' y='0'/>";
    KnotterDrawing d;
    EXPECT_EQ(Parse(Graph(nodes, ""), d), KnotterTexts::kTooManyNodes);
    // A million nodes take more bytes than a file may have: refused before being read.
    const std::string big(kMostKnotterBytes + 1, ' ');
    // Blanks alone are not a drawing either, so getting this reason shows that the size is checked
    // before the syntax.
    EXPECT_EQ(Parse(big, d), KnotterTexts::kTooLarge);
    const std::string path = Write("big.knot", big);
    EXPECT_EQ(ReadKnotterFile(path, d), KnotterTexts::kTooLarge);
}

TEST_F(KnotterFileTest, AnImportIsAnUnnamedDrawingThatKeepsItsKindsWhenSaved) {
    MakeDrawing({{0, 0}, {10, 0}}, {{1, 2}});
    // Cleared here so that the flag found set after the import is the import's doing; the history
    // is emptied for the same reason.
    UnsavedChanges = false;
    ResetUndoHistory();
    fake.dialogAnswers = {kSquare};
    ImportKnotterCommand();
    ASSERT_EQ(Tables.lineCount, 4);
    EXPECT_EQ(KindOfLine(Tables.L[3]), LineKind::Wall);
    EXPECT_EQ(CurrentFileName, "");
    EXPECT_TRUE(UnsavedChanges);
    EXPECT_EQ(UndoHistory.snapshotCount, 1);   // Ctrl+Z brings the previous drawing back

    // Saved as a drawing of ours and read back: the same kinds.
    const std::string ent = (fs::path(dir) / "square.Ent").string();
    ASSERT_EQ(WriteDrawingFile(ent, &Tables.L[1], Tables.lineCount, &Tables.P[1], Tables.pointCount),
              SaveFailure::None);
    DrawingRecords read;
    ASSERT_EQ(ReadDrawingFile(ent, read), "");
    // The comparison is with the live tables, which still hold the import: reading the file back
    // filled only the separate records.
    for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(KindOfLine(read.L[size_t(i)]), KindOfLine(Tables.L[i]));

    ASSERT_TRUE(UndoStep());
    EXPECT_EQ(Tables.lineCount, 1);
}

TEST_F(KnotterFileTest, ARefusedImportSaysWhyWithThePathAndChangesNothing) {
    MakeDrawing({{0, 0}, {10, 0}}, {{1, 2}});
    const std::string path = Write("bad.knot", "<knot><graph>");
    fake.messages.clear();
    EXPECT_FALSE(ImportKnotterFile(path, true));
    EXPECT_EQ(Tables.lineCount, 1);
    // No snapshot either: a refused file must not leave an undo step that would change nothing.
    EXPECT_EQ(UndoHistory.snapshotCount, 0);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_NE(fake.messages[0].text.find(path), std::string::npos);
    EXPECT_NE(fake.messages[0].text.find("mal formé"), std::string::npos);
}

TEST_F(KnotterFileTest, TheCommandLineRendersAKnotterFile) {
    FakePictures pictures;
    const std::string out = (fs::path(dir) / "square.svg").string();
    std::vector<std::string> args = {"tressalor", "--render", kSquare, out, "--size", "200x200"};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not grow or change until the render
    // has returned.
    for (std::string& a : args) argv.push_back(a.data());
    ASSERT_EQ(RunHeadlessRender(int(argv.size()), argv.data(), pictures), 0);
    ASSERT_EQ(pictures.written.size(), 1u);
    EXPECT_TRUE(pictures.written[0].ribbon);
}
