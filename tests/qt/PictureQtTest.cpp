// The picture service on Qt: files written by the command line and read back (PNG by QImage,
// SVG by QXmlStreamReader and QSvgRenderer, PDF by its page box), the gaps under the crossings
// probed in the pixels, colours, transparency, per-strand colours, the window's bitmap,
// printing to a PDF printer, and the settings and form dialog of the Qt platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSlider>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTimer>
#include <QXmlStreamReader>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/DrawingBytes.h"
#include "model/DrawingFile.h"
#include "platform/PngFile.h"
#include "platform/qt/QtPictures.h"
#include "platform/qt/QtPlatform.h"
#include "shell/Events.h"
#include "render/Cords.h"
#include "render/Headless.h"
#include "render/Knotwork.h"
#include "render/Ribbon.h"
#include "shell/PatternCommand.h"
#include "support/DrawingFileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/ScratchFolder.h"
#include "support/TestBitmaps.h"

namespace {

// Joins the data folder the build defines as TRESSALOR_TEST_DATA and a file name with its
// extension. The result is what the command line gets as its input; ReadSampleDrawing, used beside
// it, takes the bare name instead.
std::string Sample(const std::string& name) {
    // Appended in place: GCC 12 warns falsely (array bounds) on the sum of the literal's string.
    std::string path = TRESSALOR_TEST_DATA;
    path += '/';
    path += name;
    return path;
}

// The three-channel QColor is fully opaque, so its name() is a lower-case "#rrggbb". The SVG tests
// compare that text directly with the fill and stroke attributes.
QColor ToQColor(Colour c) { return QColor(ColourRed(c), ColourGreen(c), ColourBlue(c)); }

// Whether two colours are the same, to `tolerance` on each channel.
bool Near(QRgb a, QColor b, int tolerance = 8) {
    // Each channel is judged on its own and opacity is ignored: at the default 8, a red of 247
    // matches 255 and 246 does not. A test that cares about opacity must look at qAlpha itself,
    // and a tolerance of 0 asks for the exact colour.
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

// The polygons of SVG path data, in absolute coordinates: each moveto starts one, and each
// must be closed by z. Reads every command this writer or another might use for polygons
// (M L H V Z, either case, with implicit repeats). False for anything else.
struct SvgPolygon {
    // The corners in the order drawn. The closing z adds no point, so a closed triangle holds
    // three.
    std::vector<QPointF> points;
    // Stays false until a Z is read, so an outline left open can be told from a closed one with
    // the same points.
    bool closed = false;
};
// One index, `at`, walks the text and is shared with the lambdas `skip` and `number`. For example
// "m10 10h5v5z" gives (10, 10), (15, 10), (15, 15), closed. Text with no command at all gives true
// and no polygon, so callers check the count as well. After false, `polygons` keeps what had been
// read so far.
bool ParseSvgPolygons(const QString& text, std::vector<SvgPolygon>& polygons) {
    const std::string d = text.toStdString();
    size_t at = 0;
    auto skip = [&] {
        while (at < d.size() && (d[at] == ' ' || d[at] == ',' || d[at] == '\n' || d[at] == '\t')) ++at;
    };
    // Reads one number and leaves `at` just behind it. A sign or a second point ends it, so the
    // packed forms of path data work: "3-4" is 3 then -4, and "1.5.5" is 1.5 then .5. Without a
    // digit it goes back to where the number should have begun and leaves `value` alone.
    auto number = [&](double& value) {
        skip();
        const char* start = d.c_str() + at;
        const size_t from = at;
        if (at < d.size() && (d[at] == '-' || d[at] == '+')) ++at;
        bool digits = false, point = false;
        while (at < d.size() && (std::isdigit(static_cast<unsigned char>(d[at])) || (d[at] == '.' && !point))) {
            if (d[at] == '.') point = true;
            else digits = true;
            ++at;
        }
        if (!digits) {
            at = from;
            return false;
        }
        // The exponent is part of the number. Left unread, the "e-9" of "1e-9" would stand where
        // the next coordinate is expected and the whole path would be refused.
        if (at < d.size() && (d[at] == 'e' || d[at] == 'E')) {
            ++at;
            if (at < d.size() && (d[at] == '-' || d[at] == '+')) ++at;
            while (at < d.size() && std::isdigit(static_cast<unsigned char>(d[at]))) ++at;
        }
        // Only the characters scanned above are converted, so strtod cannot take in more than `at`
        // has passed, as it would with a form such as hexadecimal.
        value = std::strtod(std::string(start, at - from).c_str(), nullptr);
        return true;
    };
    polygons.clear();
    QPointF current;
    char command = 0;
    // Each round handles one command, or one more set of numbers for the command before it.
    // Skipping in both the start and the step of the loop lets the text begin or end with
    // separators.
    for (skip(); at < d.size(); skip()) {
        // A letter becomes the command in force; anything else must be numbers that repeat it.
        // Before the first command and after a z there is nothing to repeat, so numbers there are
        // refused. The letter e is kept out because it belongs to numbers and names no command.
        if (std::isalpha(static_cast<unsigned char>(d[at])) && d[at] != 'e' && d[at] != 'E') command = d[at++];
        else if (command == 0 || command == 'z' || command == 'Z') return false;
        const bool relative = std::islower(static_cast<unsigned char>(command));
        // Lower-case commands count from the current point, upper-case ones from the origin.
        // Adding `base` serves both, so the cases below need no second branch.
        const QPointF base = relative ? current : QPointF();
        double x = 0, y = 0;
        switch (std::toupper(static_cast<unsigned char>(command))) {
            case 'M':
                if (!number(x) || !number(y)) return false;
                current = base + QPointF(x, y);
                polygons.push_back({{current}, false});
                // For example "m1 1 2 2" gives the points (1, 1) and (3, 3) of one polygon, not
                // two polygons of one point.
                command = relative ? 'l' : 'L';   // further pairs are lines
                break;
            case 'L':
                if (polygons.empty() || !number(x) || !number(y)) return false;
                current = base + QPointF(x, y);
                polygons.back().points.push_back(current);
                break;
            case 'H':
                if (polygons.empty() || !number(x)) return false;
                // Only x is replaced: the y of the current point must survive an H, and likewise
                // the x a V below. For "h", base.x() is the current x; for "H" it is 0.
                current.setX(base.x() + x);
                polygons.back().points.push_back(current);
                break;
            case 'V':
                if (polygons.empty() || !number(y)) return false;
                current.setY(base.y() + y);
                polygons.back().points.push_back(current);
                break;
            case 'Z':
                if (polygons.empty()) return false;
                polygons.back().closed = true;
                // Closing takes the pen back to the polygon's first point. A relative "m" after
                // the z, as in a ring's second outline, is measured from there and not from the
                // last corner.
                current = polygons.back().points.front();
                break;
            default: return false;
        }
    }
    return true;
}

class PictureQtTest : public ::testing::Test {
protected:
    // The tests write into this folder under fixed names. AFailedWriteKeepsTheOldPicture also
    // counts the files in it, so it has to start without any.
    void SetUp() override { folder = FreshFolder("pictures-qt"); }
    // Runs the command line inside the test process and returns its exit code, 0 for success. The
    // strings are taken by value because argv needs writable characters. The pointers are gathered
    // only after the insertion, which may move the strings, and they hold until the call returns.
    int Render(std::vector<std::string> args) {
        args.insert(args.begin(), {"tressalor", "--render"});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        return RunHeadlessRender(int(argv.size()), argv.data(), pictures);
    }
    std::string Path(const std::string& name) const { return folder + "/" + name; }
    QtPictures pictures;
    std::string folder;
};

// "Rendu simple" through the PNG writer: the decoded pixels are the render's, byte for byte.
TEST_F(PictureQtTest, SimplePngsHoldTheRenderPixels) {
    const struct {
        const char* file;
        int width, height;
    } cases[] = {{"lone-line.Ent", 240, 240}, {"triangle.Ent", 37, 91}, {"square.Ent", 300, 200},
                 {"treillis.Ent", 1920, 1080}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string png = Path("simple.png");
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        ASSERT_EQ(Render({Sample(c.file), png, "--size", size}), 0);
        // The reference is the same drawing rendered directly at the same size, without passing
        // through a file. Any difference then comes from the command line or from writing the PNG.
        const KnotworkPicture want = RenderKnotwork(ReadSampleDrawing(c.file), {c.width, c.height});
        const QImage got(QString::fromStdString(png));
        ASSERT_FALSE(got.isNull());
        EXPECT_FALSE(got.hasAlphaChannel());
        // Compared with the size of the frame rather than the one asked for, so the check holds
        // whatever size the fitting settles on.
        ASSERT_EQ(got.width(), want.frame.width);
        ASSERT_EQ(got.height(), want.frame.height);
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x) {
                // The bitmap runs from the bottom row up, four bytes a pixel in the order blue,
                // green, red, without padding between rows. In a picture 91 rows high, row 0 of
                // the image is row 90 of the bitmap.
                const uint8_t* px = &want.bitmap[4 * (size_t(x) + size_t(got.height() - 1 - y) * got.width())];
                const QRgb p = got.pixel(x, y);
                ASSERT_TRUE(qRed(p) == px[2] && qGreen(p) == px[1] && qBlue(p) == px[0]) << x << ", " << y;
            }
    }
}

// The SVG: the PNG's size, one <path> per run of band (one closed outline each), and drawn back
// by QSvgRenderer it covers the pixels the ribbon PNG covers.
TEST_F(PictureQtTest, SvgHasOnePathPerRunAndDrawsLikeThePng) {
    for (const char* file : {"triangle.Ent", "treillis.Ent"}) {
        SCOPED_TRACE(file);
        const std::string svg = Path("r.svg"), png = Path("r.png");
        ASSERT_EQ(Render({Sample(file), svg, "--size", "700x700"}), 0);
        // A PNG is the simple render unless the ribbon style is asked for, while the SVG above is
        // a ribbon without it. The two can be compared only with this option.
        ASSERT_EQ(Render({Sample(file), png, "--size", "700x700", "--style", "ribbon"}), 0);
        const QImage ribbon(QString::fromStdString(png));
        ASSERT_FALSE(ribbon.isNull());

        QFile f(QString::fromStdString(svg));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&f);
        int paths = 0, rects = 0;
        QString width, height;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            if (xml.name() == QLatin1String("svg")) {
                width = xml.attributes().value("width").toString();
                height = xml.attributes().value("height").toString();
            } else if (xml.name() == QLatin1String("path")) {
                // Paths are counted here and matched with the drawing after the loop, so a run
                // that is missing or written twice shows up as a wrong total.
                ++paths;
                std::vector<SvgPolygon> polygons;
                ASSERT_TRUE(ParseSvgPolygons(xml.attributes().value("d").toString(), polygons));
                ASSERT_EQ(polygons.size(), 1u) << "one closed outline";
                EXPECT_TRUE(polygons[0].closed);
                EXPECT_GE(polygons[0].points.size(), 3u);
            } else if (xml.name() == QLatin1String("rect")) {
                ++rects;
            }
        }
        // atEnd() is also true once the reader meets an error. This check tells a document read to
        // its end from a broken one that merely stopped the loop early, and it must come before
        // the totals are believed.
        ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_EQ(width.toInt(), ribbon.width());
        EXPECT_EQ(height.toInt(), ribbon.height());
        EXPECT_EQ(paths, ReadSampleDrawing(file).lineCount);   // a run for each crossing
        EXPECT_EQ(rects, 1);                            // the background

        QSvgRenderer renderer(QString::fromStdString(svg));
        ASSERT_TRUE(renderer.isValid());
        // A new QImage has undefined pixels. The white fill gives any place the SVG leaves
        // unpainted a known colour.
        QImage drawn(ribbon.size(), QImage::Format_RGB32);
        drawn.fill(Qt::white);
        QPainter painter(&drawn);
        renderer.render(&painter);
        // Painting has to be finished before the pixels are read back for the comparison.
        painter.end();
        // The tolerance of 48 passes over slight differences in edge blending; what exceeds it is
        // counted. The limit is half a percent of the picture: for 700 × 700 pixels, fewer than
        // 2,450.
        int differ = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (!Near(drawn.pixel(x, y), QColor(ribbon.pixel(x, y)), 48)) ++differ;
        // Anti-aliasing at the edges only.
        EXPECT_LT(differ, drawn.width() * drawn.height() / 200) << differ << " pixels differ";
    }
}

// The SVG's path data read back: for each path of the picture, in order, one <path> with its
// band's colour, its polygons closed, and every point within 0.01 px of the outline's exact
// point (the numbers are rounded, the steps relative). Real pictures (thin and thick outlines,
// no outline, colours by strand, transparent), and a made one: a ring (two polygons), points
// on halves of the last decimal, tiny and negative numbers, far points, a lone point. The
// bytes are the clipboard's; QSvgRenderer opens them at the picture's size.
TEST_F(PictureQtTest, SvgPathDataHoldsEveryPointToAHundredthOfAPixel) {
    // Takes a sample through the steps of a render, from reading to the ribbon. The frame is
    // fitted before the drawing is moved into the geometry, since the moved-from drawing can no
    // longer be measured. EXPECT is used because ASSERT returns without a value, which a lambda
    // that returns a picture cannot do.
    auto pictureOf = [](const char* file, RibbonStyle style) {
        RenderDrawing drawing = ReadSampleDrawing(file);
        NormaliseDrawing(drawing);
        RenderFrame frame;
        EXPECT_TRUE(FitPicture(drawing.View(), {733, 517}, frame));
        const KnotGeometry geometry = BuildKnotGeometry(std::move(drawing));
        return BuildRibbon({geometry.segments.data(), geometry.segmentCount, geometry.drawing.lineCount},
                           frame, style);
    };
    RibbonStyle thick, none, strands;
    thick.bandWidth = 31.7;
    thick.outlineWidth = 7.3;
    thick.tips = TipShape::Round;
    none.outlineWidth = 0;
    strands.strandColours = true;
    strands.transparent = true;
    RibbonPicture made;
    made.width = 40;
    made.height = 30;
    // In binary this sum is not quite 0.3, and the stroke width read back is compared exactly. The
    // writer must therefore give enough digits to restore the same double; a plain "0.3" would
    // fail.
    made.outlineWidth = 0.1 + 0.2;
    made.outline = Rgb(1, 2, 3);
    made.points = {{1.005, 2.015}, {-0.004, 0.006}, {1e-9, -1e-9}, {12345.675, -0.5},   // a ring:
                   {10, 10}, {20.125, 10.375}, {-3.99999, -7.00001},                    // outline,
                   {5, 5}, {6.5, 5.5}, {5.25, 6.75},                                    // inner edge
                   {0.333333, 0.666667}};                                               // a point
    // Each path gives its first point, the count of its outer points, the count of its inner ones
    // and its colour. The ring is the second: points 4 to 6 outside and 7 to 9 inside. The next
    // path therefore starts at 4 + 3 + 3 = 10, and the first one is a plain outline of points 0 to
    // 3.
    made.paths = {{0, 4, 0, Rgb(250, 0, 0)}, {4, 3, 3, Rgb(250, 0, 0)}, {10, 1, 0, Rgb(0, 0, 9)}};
    const struct {
        const char* what;
        RibbonPicture picture;
    } cases[] = {
        {"treillis", pictureOf("treillis.Ent", RibbonStyle{})},
        {"triangle, thick round", pictureOf("triangle.Ent", thick)},
        {"square, no outline", pictureOf("square.Ent", none)},
        {"square, strands, transparent", pictureOf("square.Ent", strands)},
        {"made", made},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RibbonPicture& picture = c.picture;
        ASSERT_FALSE(picture.paths.empty());
        std::vector<uint8_t> bytes;
        // Encoded in memory, with no file involved. The XML reader and the renderer below both
        // work from these same bytes.
        ASSERT_TRUE(pictures.EncodeRibbon(PictureFormat::Svg, picture, bytes));
        const QByteArray svg(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));

        QXmlStreamReader xml(svg);
        std::vector<QString> fills;   // the fill in force, group by group
        size_t path = 0;
        int rects = 0;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            // The end of a group brings back the fill of the one around it. A self-closing group
            // also yields an end token, so each push below meets its pop.
            if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("g")) fills.pop_back();
            if (token != QXmlStreamReader::StartElement) continue;
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == QLatin1String("svg")) {
                EXPECT_EQ(a.value("width").toInt(), picture.width);
                EXPECT_EQ(a.value("height").toInt(), picture.height);
            } else if (xml.name() == QLatin1String("rect")) {
                ++rects;
                EXPECT_EQ(a.value("fill").toString(), ToQColor(picture.background).name());
            } else if (xml.name() == QLatin1String("g")) {
                // A group without a fill still pushes, repeating the fill it inherits. If it
                // pushed nothing, the pop at its end would remove the colour of an outer group.
                fills.push_back(a.hasAttribute("fill") ? a.value("fill").toString()
                                                       : fills.empty() ? QString() : fills.back());
                // The group that sets the stroke is the one that must carry the outline's other
                // attributes. With no outline the stroke has to be an explicit "none".
                if (a.hasAttribute("stroke")) {
                    if (picture.outlineWidth > 0) {
                        EXPECT_EQ(a.value("stroke").toString(), ToQColor(picture.outline).name());
                        EXPECT_EQ(a.value("stroke-width").toDouble(), picture.outlineWidth);
                        // SVG cuts a mitre down to a bevel when 1 / sin(angle / 2) exceeds this
                        // limit. A limit of 100 keeps corners pointed down to about 1.1°, while
                        // the default of 4 would already cut them below about 29°.
                        EXPECT_EQ(a.value("stroke-miterlimit").toString(), "100");
                        EXPECT_EQ(a.value("stroke-linejoin").toString(), "miter");
                    } else {
                        EXPECT_EQ(a.value("stroke").toString(), "none");
                    }
                    EXPECT_EQ(a.value("fill-rule").toString(), "nonzero");
                }
            } else if (xml.name() == QLatin1String("path")) {
                // Stops the test before the next line reads past the picture's paths if the SVG
                // holds more of them than it should.
                ASSERT_LT(path, picture.paths.size());
                const RibbonPath& want = picture.paths[path];
                SCOPED_TRACE("path " + std::to_string(path));
                ++path;
                ASSERT_FALSE(fills.empty());
                // The colour is looked for on the enclosing group, not on the path. A writer that
                // moved the fill onto the path itself would need this check changed.
                EXPECT_EQ(fills.back(), ToQColor(want.band).name());
                std::vector<SvgPolygon> polygons;
                ASSERT_TRUE(ParseSvgPolygons(a.value("d").toString(), polygons));
                ASSERT_EQ(polygons.size(), want.holeCount > 0 ? 2u : 1u);
                // The outer points and then the inner ones lie side by side, so this pointer runs
                // through both polygons without being reset between them.
                const PicturePoint* exact = PathPoints(picture, want);
                for (size_t k = 0; k < polygons.size(); ++k) {
                    EXPECT_TRUE(polygons[k].closed);
                    // The counts must agree before the points are compared, because `exact` moves
                    // on once for each parsed point and would otherwise leave the points of this
                    // path.
                    ASSERT_EQ(polygons[k].points.size(), k == 0 ? want.count : want.holeCount);
                    for (const QPointF& got : polygons[k].points) {
                        // The parsed points are sums of relative steps, so steps rounded
                        // independently would drift: ten of them each 0.004 px off the same way
                        // end 0.04 px away. Holding each point to 0.01 px, and not only the first
                        // ones, catches that.
                        EXPECT_LE(std::hypot(got.x() - exact->x, got.y() - exact->y), 0.01)
                            << got.x() << ", " << got.y() << " for " << exact->x << ", " << exact->y;
                        ++exact;
                    }
                }
            }
        }
        ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        // Too few paths would pass unseen inside the loop, which checks only those it meets.
        EXPECT_EQ(path, picture.paths.size());
        EXPECT_EQ(rects, picture.transparent ? 0 : 1);

        QSvgRenderer renderer(svg);
        ASSERT_TRUE(renderer.isValid());
        EXPECT_EQ(renderer.viewBox(), QRect(0, 0, picture.width, picture.height));
    }
}

// The same outline in the SVG as in the PNG, for both shapes of tip, with a thick outline whose
// joins show: drawn back by QSvgRenderer, the SVG differs from the PNG only along the edges
// (anti-aliasing), never in a block of 3 × 3 pixels (a bevelled corner where the PNG is mitred
// would make one).
TEST_F(PictureQtTest, SvgAndPngShowTheSameOutlineForBothTips) {
    for (const char* file : {"square.Ent", "triangle.Ent", "lone-line.Ent"})
        for (const char* tips : {"pointed", "round"}) {
            SCOPED_TRACE(std::string(file) + " " + tips);
            const std::string svg = Path("t.svg"), png = Path("t.png");
            const std::vector<std::string> style = {"--size", "600x600", "--band-width", "36",
                                                    "--outline", "9", "--tips", tips};
            std::vector<std::string> args = {Sample(file), svg};
            args.insert(args.end(), style.begin(), style.end());
            ASSERT_EQ(Render(args), 0);
            // The same command again with only the output changed, so both files come from
            // identical sizes, widths and tips. The ribbon style is added for the PNG alone, which
            // would otherwise be the simple render.
            args[1] = png;
            args.insert(args.end(), {"--style", "ribbon"});
            ASSERT_EQ(Render(args), 0);
            const QImage ribbon = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(ribbon.isNull());
            QSvgRenderer renderer(QString::fromStdString(svg));
            ASSERT_TRUE(renderer.isValid());
            QImage drawn(ribbon.size(), QImage::Format_RGB32);
            drawn.fill(Qt::white);
            QPainter painter(&drawn);
            renderer.render(&painter);
            painter.end();
            // One byte for each pixel, set where the two pictures differ by more than 64 on some
            // channel. The map is filled completely first because the block search below looks at
            // neighbours on all sides.
            std::vector<uint8_t> differs(size_t(drawn.width() * drawn.height()), 0);
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    differs[size_t(y * drawn.width() + x)] =
                        !Near(drawn.pixel(x, y), QColor(ribbon.pixel(x, y)), 64);
            int blocks = 0;
            // The centre stays one pixel inside the border so that its 3 × 3 surroundings exist.
            // Blocks overlap: a differing patch of 4 × 4 pixels counts as four, while a line one
            // or two pixels wide counts as none.
            for (int y = 1; y + 1 < drawn.height(); ++y)
                for (int x = 1; x + 1 < drawn.width(); ++x) {
                    bool all = true;
                    for (int dy = -1; dy <= 1 && all; ++dy)
                        for (int dx = -1; dx <= 1 && all; ++dx)
                            all = differs[size_t((y + dy) * drawn.width() + x + dx)] != 0;
                    blocks += all;
                }
            EXPECT_EQ(blocks, 0);
        }
}

// Walking away from every crossing along the strand that passes under, the pixels show the
// band above, then the background of the gap, then the band below again.
TEST_F(PictureQtTest, EveryCrossingOfTheSquareAndTheTriangleShowsItsGap) {
    // White band, black outline and blue background are far enough apart that a match within 8 on
    // each channel cannot take one for another. The --colours option below lists them in that
    // order: band, outline, background.
    const QColor band(255, 255, 255), background(0, 0, 255);
    for (const char* file : {"square.Ent", "triangle.Ent"}) {
        SCOPED_TRACE(file);
        const std::string png = Path("gaps.png");
        ASSERT_EQ(Render({Sample(file), png, "--size", "500x500", "--style", "ribbon",
                          "--colours", "#ffffff,#000000,#0000ff"}),
                  0);
        const QImage image(QString::fromStdString(png));
        // The drawing is fitted here to the size given to the command line, so that a crossing's
        // coordinates can be turned into a pixel of the PNG. The fit has to come before the
        // geometry takes the drawing over.
        RenderDrawing drawing = ReadSampleDrawing(file);
        NormaliseDrawing(drawing);
        RenderFrame frame;
        ASSERT_TRUE(FitPicture(drawing.View(), {500, 500}, frame));
        const KnotGeometry geometry = BuildKnotGeometry(std::move(drawing));
        const RenderDrawing& d = geometry.drawing;
        int walks = 0;
        // Lines and segments count from 1, hence the inclusive upper bounds of both loops.
        for (int32_t line = 1; line <= d.lineCount; ++line) {
            const LineRecord& r = d.L[size_t(line)];
            const Vec2 x = FramePixel(frame, r.crossing1X, r.crossing1Y);
            EXPECT_TRUE(Near(image.pixel(int(x.x), int(x.y)), band)) << "line " << line;
            for (int32_t i = 1; i <= geometry.segmentCount; ++i)
                for (int end = 0; end < 2; ++end) {
                    const StrandSegment& g = geometry.segments[size_t(i)];
                    // An end belongs to this walk when it sits exactly on the crossing and its
                    // "over" flag is 0. The coordinates are compared without tolerance, so this
                    // depends on segments ending on the very numbers stored in the line's record.
                    const bool under = end == 0 ? g.x0 == r.crossing1X && g.y0 == r.crossing1Y && g.over0 == 0
                                                : g.x1 == r.crossing1X && g.y1 == r.crossing1Y && g.over1 == 0;
                    if (!under) continue;
                    ++walks;
                    // Room for two joined cubics: 1 + 3 × 2 = 7 points, as the second starts on
                    // the last point of the first.
                    PicturePoint points[7];
                    const int cubics = PieceCubics(g, frame, points);
                    // Makes the walk start at the crossing whichever end lies there. With one
                    // cubic the first 4 points are turned round, with two all 7; without this the
                    // walk would set out from the far end.
                    if (end == 1) std::reverse(points, points + 1 + 3 * cubics);
                    int stage = 0;   // 0 band above, 1 left it, 2 in the gap, 3 band below
                    // Goes along the first cubic in up to 2,001 samples, close enough together not
                    // to step over the gap, and stops once the band below has been found.
                    for (int k = 0; k <= 2000 && stage < 3; ++k) {
                        Vec2 p, tangent;
                        CurveCubic({points[0].x, points[0].y}, {points[1].x, points[1].y},
                                   {points[2].x, points[2].y}, {points[3].x, points[3].y},
                                   k / 2000.0, p, tangent);
                        const QRgb pixel = image.pixel(int(p.x), int(p.y));
                        // The stages only move forward, one a sample, and a pixel that fits none
                        // of them changes nothing. That lets the walk pass the black outline and
                        // the blended edges. A strand drawn without its gap never reaches stage 2,
                        // so it cannot end at 3.
                        if (stage == 0 && !Near(pixel, band)) stage = 1;
                        else if (stage == 1 && Near(pixel, background)) stage = 2;
                        else if (stage == 2 && Near(pixel, band)) stage = 3;
                    }
                    EXPECT_EQ(stage, 3) << "line " << line << ", piece " << i;
                }
        }
        // The strand below reaches a crossing from both sides, so at least two ends are expected
        // for each line. Without this count, a search that found no end would let the test pass
        // with nothing checked.
        EXPECT_GE(walks, 2 * d.lineCount);
    }
}

TEST_F(PictureQtTest, ColoursTransparencyAndOneColourPerStrand) {
    // Transparent: an alpha channel, nothing at the corner, the band colour at a crossing.
    const std::string png = Path("clear.png");
    // "none" in the third place, the background, is what makes the picture transparent.
    ASSERT_EQ(Render({Sample("square.Ent"), png, "--size", "400x400", "--style", "ribbon",
                      "--colours", "#112233,#445566,none"}),
              0);
    const QImage clear(QString::fromStdString(png));
    ASSERT_TRUE(clear.hasAlphaChannel());
    EXPECT_EQ(qAlpha(clear.pixel(2, 2)), 0);
    // The square's first line, from (0, 0) to (100, 0), crosses at its middle.
    RenderDrawing square = ReadSampleDrawing("square.Ent");
    NormaliseDrawing(square);
    RenderFrame frame;
    ASSERT_TRUE(FitPicture(square.View(), {400, 400}, frame));
    const KnotGeometry geometry = BuildKnotGeometry(square);
    std::vector<Vec2> crossings;
    for (int32_t line = 1; line <= geometry.drawing.lineCount; ++line)
        crossings.push_back(FramePixel(frame, geometry.drawing.L[size_t(line)].crossing1X,
                                       geometry.drawing.L[size_t(line)].crossing1Y));
    const QRgb middle = clear.pixel(int(crossings[0].x), int(crossings[0].y));
    EXPECT_EQ(qAlpha(middle), 255);
    EXPECT_TRUE(Near(middle, QColor(0x11, 0x22, 0x33), 2));

    // The SVG says the same: no background, the colours as given.
    const std::string svg = Path("clear.svg");
    ASSERT_EQ(Render({Sample("square.Ent"), svg, "--size", "400x400", "--colours",
                      "#112233,#445566,none"}),
              0);
    QFile f(QString::fromStdString(svg));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The background is the only rectangle the other SVG tests find, so a transparent picture must
    // have none.
    EXPECT_FALSE(text.contains("<rect"));
    EXPECT_TRUE(text.contains("fill=\"#112233\""));
    EXPECT_TRUE(text.contains("stroke=\"#445566\""));

    // One colour per strand: the square's two rings, each over at two crossings.
    const std::string strands = Path("strands.png");
    ASSERT_EQ(Render({Sample("square.Ent"), strands, "--size", "400x400", "--style", "ribbon",
                      "--strand-colours"}),
              0);
    const QImage coloured(QString::fromStdString(strands));
    // The strand that passes over is the one seen at a crossing, so the crossings can be shared
    // out by colour. Two and two account for the four of them, and a single colour used throughout
    // would give 4 and 0.
    int first = 0, second = 0;
    for (const Vec2& x : crossings) {
        const QRgb p = coloured.pixel(int(x.x), int(x.y));
        if (Near(p, ToQColor(kStrandPalette[0]), 2)) ++first;
        if (Near(p, ToQColor(kStrandPalette[1]), 2)) ++second;
    }
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 2);
}

// A cord coloured by hand in the drawing: its runs in its colour in the SVG and the PNG, the
// other cord in the band's.
TEST_F(PictureQtTest, ACordColouredByHandKeepsItsColourInTheSvgAndThePng) {
    // Cords are followed through the crossings of the whole drawing, then the colour is stored
    // line by line, since that is where the file keeps it.
    const KnotGeometry geometry = BuildKnotGeometry(ReadSampleDrawing("square.Ent"));
    RenderDrawing drawing = geometry.drawing;
    const KnotCords cords = FindCords(drawing.View());
    ASSERT_EQ(cords.count, 2);
    for (int32_t line = 1; line <= drawing.lineCount; ++line) {
        LineCordColours colours;
        // A line has four slots, and each belongs to one cord. Only those of cord 0 are given
        // green; the others keep the default of LineCordColours, which the checks below expect to
        // come out in the band's colour.
        for (int slot = 0; slot < 4; ++slot)
            if (cords.Of(line, slot) == 0) colours.at[slot] = CordColour(Rgb(0, 160, 0));
        SetCordColours(drawing.L[size_t(line)], colours);
    }
    const std::string input = Path("coloured.Ent");
    // Element 0 of both arrays is not part of the drawing, so the writer is given the address of
    // element 1 along with the true counts.
    ASSERT_EQ(WriteDrawingFile(input, &drawing.L[1], drawing.lineCount, &drawing.P[1], drawing.pointCount),
              SaveFailure::None);

    const std::string svg = Path("coloured.svg");
    ASSERT_EQ(Render({input, svg, "--size", "400x400"}), 0);
    QFile f(QString::fromStdString(svg));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains("fill=\"#00a000\""));
    // The second cord was given no colour of its own, so the default style's band colour has to be
    // there as well. This also shows that the green did not spread to the whole picture.
    EXPECT_TRUE(text.contains("fill=\"" + ToQColor(RibbonStyle{}.band).name() + "\""));

    const std::string png = Path("coloured.png");
    ASSERT_EQ(Render({input, png, "--size", "400x400", "--style", "ribbon"}), 0);
    const QImage picture(QString::fromStdString(png));
    RenderFrame frame;
    ASSERT_TRUE(FitPicture(drawing.View(), {400, 400}, frame));
    // Each crossing shows the cord that passes over. Of the square's four, each cord is on top at
    // two, so exactly 2 and 2 are expected.
    int green = 0, band = 0;
    for (int32_t line = 1; line <= drawing.lineCount; ++line) {
        const Vec2 x = FramePixel(frame, drawing.L[size_t(line)].crossing1X, drawing.L[size_t(line)].crossing1Y);
        const QRgb p = picture.pixel(int(x.x), int(x.y));
        if (Near(p, QColor(0, 160, 0), 2)) ++green;
        if (Near(p, ToQColor(RibbonStyle{}.band), 2)) ++band;
    }
    EXPECT_EQ(green, 2);
    EXPECT_EQ(band, 2);
}

TEST_F(PictureQtTest, PdfPageHasThePngSize) {
    const std::string pdf = Path("page.pdf");
    ASSERT_EQ(Render({Sample("treillis.Ent"), pdf, "--size", "640x480"}), 0);
    const KnotworkPicture simple = RenderKnotwork(ReadSampleDrawing("treillis.Ent"), {640, 480});
    QFile f(QString::fromStdString(pdf));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The page box is searched for in the raw bytes, with any spacing, but its origin must be 0,
    // 0. Reading them as Latin-1 maps each byte to one character, so the binary parts of the file
    // do no harm.
    const QRegularExpression box(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])");
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(bytes));
    ASSERT_TRUE(m.hasMatch());
    // The box is in points and the frame in pixels, and the numbers must agree: one pixel makes
    // one point of the page.
    EXPECT_NEAR(m.captured(1).toDouble(), simple.frame.width, 0.01);
    EXPECT_NEAR(m.captured(2).toDouble(), simple.frame.height, 0.01);
}

// The render window's bitmap: the picture on its background, bottom-up, fourth bytes 0.
TEST_F(PictureQtTest, PaintRibbonGivesTheWindowsBitmap) {
    RenderDrawing drawing = ReadSampleDrawing("triangle.Ent");
    NormaliseDrawing(drawing);
    RenderFrame frame;
    ASSERT_TRUE(FitPicture(drawing.View(), {300, 300}, frame));
    const KnotGeometry geometry = BuildKnotGeometry(std::move(drawing));
    RibbonStyle style;
    style.transparent = true;   // for files; the window shows the background colour anyway
    const RibbonPicture picture = BuildRibbon(
        {geometry.segments.data(), geometry.segmentCount, geometry.drawing.lineCount}, frame, style);
    std::vector<uint8_t> pixels;
    int asked = 0;
    // The callback is asked whether to go on, and here it agrees each time while counting the
    // calls. The count shows that painting does consult it, which is what makes a render possible
    // to stop.
    ASSERT_TRUE(pictures.PaintRibbon(picture, pixels, [&](double) { return ++asked > 0; }));
    EXPECT_GE(asked, 1);
    const QImage image = RibbonImage(picture, false);
    ASSERT_EQ(pixels.size(), size_t(image.width()) * image.height() * 4);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The same layout as the simple render's bitmap: bottom row first, in the order blue,
            // green, red. With 300 rows, the image's row 0 is the bitmap's row 299. The fourth
            // byte is 0 and not an opacity.
            const uint8_t* px = &pixels[4 * (size_t(x) + size_t(image.height() - 1 - y) * image.width())];
            const QRgb p = image.pixel(x, y);
            ASSERT_TRUE(px[0] == qBlue(p) && px[1] == qGreen(p) && px[2] == qRed(p) && px[3] == 0);
        }
    // The style asks for transparency, yet the corner must be exactly the background colour,
    // without any tolerance.
    EXPECT_TRUE(Near(image.pixel(1, 1), ToQColor(style.background), 0));

    // Told to stop, it leaves the bitmap alone.
    std::vector<uint8_t> untouched(8, 7);
    EXPECT_FALSE(pictures.PaintRibbon(picture, untouched, [](double) { return false; }));
    EXPECT_EQ(untouched, std::vector<uint8_t>(8, 7));
}

// Painted by two threads, each clipped to its half of the rows, the image is the one painter's,
// pixel for pixel: opaque and transparent, thin and thick outlines, and a made picture whose
// only path lies above the middle row but whose mitred spike reaches below it.
TEST_F(PictureQtTest, TwoPaintersGiveTheImageOfOne) {
    // As in the SVG test, but with a size for each picture. The frame is again fitted before the
    // drawing is moved into the geometry.
    auto pictureOf = [](const char* file, IntSize size, RibbonStyle style) {
        RenderDrawing drawing = ReadSampleDrawing(file);
        NormaliseDrawing(drawing);
        RenderFrame frame;
        EXPECT_TRUE(FitPicture(drawing.View(), size, frame));
        const KnotGeometry geometry = BuildKnotGeometry(std::move(drawing));
        return BuildRibbon({geometry.segments.data(), geometry.segmentCount, geometry.drawing.lineCount},
                           frame, style);
    };
    RibbonStyle thick;
    thick.bandWidth = 40;
    thick.outlineWidth = 9;
    thick.tips = TipShape::Round;
    thick.transparent = true;
    RibbonPicture spike;
    spike.width = 300;
    // With 512 rows the two halves meet at row 256. The path ends at row 240, so a painter that
    // chose its paths by their points alone would leave this one out of the lower half.
    spike.height = 512;
    // The mitre reaches half this width divided by the sine of half the corner: 1.5 / (4 / 90.1),
    // about 34 px. That puts the tip near row 274, well inside the lower half.
    spike.outlineWidth = 3;
    spike.background = Rgb(255, 255, 255);
    // A corner of about 5° pointing down at row 240: its mitre reaches some 34 px lower.
    spike.points = {{100, 150}, {108, 150}, {104, 240}};
    spike.paths = {{0, 3, 0, Rgb(200, 30, 30)}};
    // The first picture is asked for at 501 rows, a number that does not divide evenly between two
    // painters. The second has the wide outlines and the opacity, where a seam between the halves
    // would show.
    const struct {
        const char* what;
        RibbonPicture picture;
    } cases[] = {
        {"treillis", pictureOf("treillis.Ent", {700, 501}, RibbonStyle{})},
        {"triangle, thick, transparent", pictureOf("triangle.Ent", {600, 600}, thick)},
        {"spike", spike},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The last argument is the number of painters. One painter gives the reference, and the
        // second image must match it without any tolerance, since a seam might be only a slight
        // change of shade.
        const QImage one = RibbonImage(c.picture, c.picture.transparent, 1);
        const QImage two = RibbonImage(c.picture, c.picture.transparent, 2);
        ASSERT_EQ(one.size(), two.size());
        ASSERT_EQ(one.format(), two.format());
        int differ = 0;
        for (int y = 0; y < one.height(); ++y)
            for (int x = 0; x < one.width(); ++x) differ += one.pixel(x, y) != two.pixel(x, y);
        EXPECT_EQ(differ, 0);
    }
    // The spike does reach the lower half.
    const QImage spiked = RibbonImage(spike, false, 2);
    // Ends as the last row with a pixel unlike the top left corner, which is background. Without
    // this check the spike might not cross the middle at all, and the comparison above would prove
    // nothing about it.
    int lowest = 0;
    for (int y = 0; y < spiked.height(); ++y)
        for (int x = 0; x < spiked.width(); ++x)
            if (spiked.pixel(x, y) != spiked.pixel(0, 0)) lowest = y;
    // The tip is expected near row 274; 270 leaves a few rows for the faint blending at its very
    // end, and still lies beyond the middle at 256.
    EXPECT_GT(lowest, 270);
}

TEST_F(PictureQtTest, PrintsRibbonsAndBitmapsOnAPdfPrinter) {
    const KnotworkPicture simple = RenderKnotwork(ReadSampleDrawing("square.Ent"), {200, 200});
    const KnotGeometry& geometry = simple.geometry;
    const RibbonPicture ribbon = BuildRibbon(
        {geometry.segments.data(), geometry.segmentCount, geometry.drawing.lineCount}, simple.frame,
        RibbonStyle{});
    // A job carries either a ribbon or a bitmap with its size. It holds plain pointers, so
    // `ribbon` and `simple` have to outlive the printing.
    PrintJob jobs[2];
    jobs[0].ribbon = &ribbon;
    jobs[1].pixels = simple.bitmap.data();
    jobs[1].width = simple.frame.width;
    jobs[1].height = simple.frame.height;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path = QString::fromStdString(Path("printed" + std::to_string(i) + ".pdf"));
        printer.setOutputFileName(path);
        // Printing to a PDF file needs no real printer. The file is opened only after PrintOn has
        // returned, when the document should be complete.
        ASSERT_TRUE(PrintOn(printer, jobs[i]));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(4) == "%PDF");
        // A rough lower limit: the four bytes of the signature alone would satisfy the line above.
        EXPECT_GT(f.size(), 500);
    }
}

TEST_F(PictureQtTest, UnwritablePlacesFail) {
    // A picture of 10 × 10 pixels without paths is enough here, since the missing folder is what
    // must make the write fail.
    const RibbonPicture empty = [] {
        RibbonPicture p;
        p.width = p.height = 10;
        return p;
    }();
    // Four pixels of four bytes each, for the 2 × 2 pictures below.
    const uint8_t pixels[4 * 4] = {};
    for (const char* name : {"x.png", "x.svg", "x.pdf"}) {
        SCOPED_TRACE(name);
        const std::string path = folder + "/no-such-folder/" + name;
        PictureFormat format = PictureFormat::Png;
        if (std::string(name).find("svg") != std::string::npos) format = PictureFormat::Svg;
        if (std::string(name).find("pdf") != std::string::npos) format = PictureFormat::Pdf;
        EXPECT_FALSE(pictures.WriteRibbon(path, format, empty));
    }
    EXPECT_FALSE(pictures.WritePng(folder + "/no-such-folder/s.png", pixels, 2, 2));
    // The same pixels in a folder that exists: this shows that the failure above came from the
    // place and not from the data. The long name after it is 251 + 4 = 255 characters, so a
    // partial file named by lengthening it would not fit.
    EXPECT_TRUE(pictures.WritePng(folder + "/s.png", pixels, 2, 2));
    // A name as long as a folder takes: the file being written beside it has a short name.
    EXPECT_TRUE(pictures.WritePng(folder + "/" + std::string(251, 'n') + ".png", pixels, 2, 2));
}

// A write that fails half-way (a file size limit stands in for a full disk) leaves the
// picture it would replace as it was, and no partial file.
TEST_F(PictureQtTest, AFailedWriteKeepsTheOldPicture) {
    const RenderDrawing drawing = ReadSampleDrawing("treillis.Ent");
    const KnotGeometry geometry = BuildKnotGeometry(drawing);
    RenderFrame frame;
    ASSERT_TRUE(FitPicture(geometry.drawing.View(), {640, 480}, frame));
    StrandTable strands;
    strands.pieces = geometry.segments.data();
    strands.count = geometry.segmentCount;
    strands.lines = geometry.drawing.lineCount;
    const RibbonPicture picture = BuildRibbon(strands, frame, RibbonStyle{});
    // The plain PNG takes its pixels from a buffer, four bytes each, here all alike. It has the
    // size of the frame, so its data matches the width and height handed to WritePng.
    const std::vector<uint8_t> pixels(size_t(frame.width) * size_t(frame.height) * 4, 0x7f);

    // Wrapping each writer in a function of the path alone lets the three ribbon formats and the
    // plain PNG go through the same steps.
    const struct {
        const char* name;
        std::function<bool(const std::string&)> write;
    } cases[] = {
        {"old.png", [&](const std::string& p) { return pictures.WriteRibbon(p, PictureFormat::Png, picture); }},
        {"old.svg", [&](const std::string& p) { return pictures.WriteRibbon(p, PictureFormat::Svg, picture); }},
        {"old.pdf", [&](const std::string& p) { return pictures.WriteRibbon(p, PictureFormat::Pdf, picture); }},
        {"simple.png", [&](const std::string& p) { return pictures.WritePng(p, pixels.data(), frame.width, frame.height); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path(c.name);
        {
            // The inner block closes this file, and so puts its text on disk, before the writer
            // tries to replace it.
            QFile old(QString::fromStdString(path));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("the old picture");
        }
        bool written = false;
        {
            // Two hundred bytes are more than the 15 of the old text but less than the pictures
            // need, so the write begins and then fails. The limit's object ends with this block,
            // and the result is kept outside for the checks that follow.
            const FileSizeLimit fullDisk(200);
            ASSERT_TRUE(fullDisk.set());
            written = c.write(path);
        }

        EXPECT_FALSE(written);
        QFile old(QString::fromStdString(path));
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("the old picture"));
        // Hidden files are counted too, since a partial file could carry a name starting with a
        // dot. The one file expected is the old picture.
        EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden).size(), 1)
            << "no partial file is left";
        // Removed so that the next case also finds a single file in the folder.
        QFile::remove(QString::fromStdString(path));
    }
}

// The Qt platform's settings (QSettings) and form dialog (QDialog with its fields).
class QtPreferencesTest : public ::testing::Test {
protected:
    // The settings folder is redirected before the platform is put to use, so that what the tests
    // write stays out of the user's own settings. The path applies to QSettings objects made from
    // then on.
    void SetUp() override {
        folder = FreshFolder("preferences-qt");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(folder));
        SetPlatform(&platform);
    }
    // Both settings are global to the process and would reach the tests that follow. The platform
    // is a member of this fixture, so the pointer to it must be cleared before the fixture goes.
    void TearDown() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        SetPlatform(nullptr);
    }
    QtPlatform platform{EditorEvents()};
    std::string folder;
};

TEST_F(QtPreferencesTest, SettingsAreTheUsersQSettings) {
    // A key never written reads as an empty string, not as an error. The fresh folder is what
    // guarantees that it has not been written.
    EXPECT_EQ(platform.ReadSetting("ribbon/bandWidth"), "");
    platform.WriteSetting("ribbon/bandWidth", "12.5");
    platform.WriteSetting("ribbon/bandColour", "#aabbcc");
    EXPECT_EQ(platform.ReadSetting("ribbon/bandWidth"), "12.5");
    // A separate QSettings object reads the value back, so the text cannot come from something the
    // platform merely remembers. The file's existence and its place then show that it reached the
    // disk in the test's folder.
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Tressalor", "Tressalor");
    EXPECT_EQ(settings.value("ribbon/bandColour").toString(), "#aabbcc");
    EXPECT_TRUE(QFile::exists(settings.fileName()));
    EXPECT_TRUE(settings.fileName().startsWith(QString::fromStdString(folder)));
}

// The CRC of a PNG chunk (type and data).
uint32_t ChunkCrc(const std::string& bytes) {
    // The CRC-32 of PNG, worked bit by bit: it starts with all bits set and is inverted at the
    // end. As a check, the four letters "IEND" alone give 0xAE426082.
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        // 0 - (crc & 1) is all ones when the lowest bit is set and 0 otherwise. The constant is
        // therefore mixed in only when a 1 is shifted out, with no branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

std::string BigEndian(uint32_t v) {
    // PNG stores its numbers highest byte first: 20000 is 0x4E20 and becomes 00 00 4E 20. The list
    // builds a string of exactly four characters, zeros included, where a C string would end at
    // the first zero.
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// Picture files for the background: read with their pixels top row first (blue, green, red,
// opacity); a file that is no picture refused; a PNG whose header says 20,000 × 20,000 refused
// from its header alone (its data would not even decode); a JPEG and an SVG larger than asked
// for read smaller.
TEST_F(QtPreferencesTest, PictureFilesAreReadWithinTheirSizeLimit) {
    QImage small(3, 2, QImage::Format_ARGB32);
    small.fill(QColor(10, 20, 30));
    // One pixel unlike the rest, in the top left corner, shows both the order of the rows and the
    // order of the channels in what is read back.
    small.setPixelColor(0, 0, QColor(200, 100, 50));
    const std::string png = folder + "/petite.png";
    ASSERT_TRUE(small.save(QString::fromStdString(png)));
    PictureFile read = platform.ReadPictureFile(png, 1000);
    ASSERT_EQ(read.outcome, PictureFileOutcome::Read);
    EXPECT_EQ(read.width, 3);
    EXPECT_EQ(read.height, 2);
    EXPECT_EQ(read.fileWidth, 3);
    // 3 × 2 pixels of four bytes. The size must be right before the first eight bytes are taken
    // below.
    ASSERT_EQ(read.pixels.size(), 24u);
    EXPECT_EQ(std::vector<uint8_t>(read.pixels.begin(), read.pixels.begin() + 8),
              (std::vector<uint8_t>{50, 100, 200, 255, 30, 20, 10, 255}));
    // The limit is a number of pixels: 3 × 2 = 6 is over 5. A PNG over the limit is refused,
    // unlike the JPEG and the SVG further down, which are read smaller.
    EXPECT_EQ(platform.ReadPictureFile(png, 5).outcome, PictureFileOutcome::TooLarge);

    // The name says PNG but the content is plain text, so the extension alone must not make it a
    // picture.
    const std::string text = folder + "/texte.png";
    {
        QFile f(QString::fromStdString(text));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ceci n'est pas une image");
    }
    EXPECT_EQ(platform.ReadPictureFile(text, 1000).outcome, PictureFileOutcome::Unreadable);
    EXPECT_EQ(platform.ReadPictureFile(folder + "/absente.jpg", 1000).outcome,
              PictureFileOutcome::Unreadable);

    // The signature, a header of 20,000 × 20,000 RGBA pixels, a few bytes of data, the end.
    std::string ihdr = "IHDR" + BigEndian(20000) + BigEndian(20000) + std::string("\x08\x06\x00\x00\x00", 5);
    std::string huge = "\x89PNG\r\n\x1a\n";
    // A chunk is its length, its type and data, then the CRC of these two. The length counts the
    // data only: 4 + 4 + 5 = 13, although `ihdr` holds 17 characters with its type.
    huge += BigEndian(13) + ihdr + BigEndian(ChunkCrc(ihdr));
    const std::string idat = "IDAT" + std::string(16, '\0');   // what the header is read up to
    huge += BigEndian(16) + idat + BigEndian(ChunkCrc(idat));
    huge += BigEndian(0) + "IEND" + BigEndian(ChunkCrc("IEND"));
    const std::string hugePng = folder + "/immense.png";
    {
        QFile f(QString::fromStdString(hugePng));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The size is given because the content is full of zero bytes; written as a C string, it
        // would stop at the first one.
        f.write(huge.data(), qint64(huge.size()));
    }
    // The limit is 16,777,216 pixels against the 400,000,000 the header announces. The refusal
    // must still report the file's width, so that it can be told to the user, and hold no pixels.
    const PictureFile refused = platform.ReadPictureFile(hugePng, 4096 * 4096);
    EXPECT_EQ(refused.outcome, PictureFileOutcome::TooLarge);
    EXPECT_EQ(refused.fileWidth, 20000);
    EXPECT_TRUE(refused.pixels.empty());

    // A photograph larger than asked for, as JPEG: decoded at the smaller size.
    QImage photo(1200, 900, QImage::Format_RGB32);
    photo.fill(QColor(0, 0, 200));
    const std::string jpeg = folder + "/photo.jpg";
    ASSERT_TRUE(photo.save(QString::fromStdString(jpeg), "JPEG"));
    const PictureFile smaller = platform.ReadPictureFile(jpeg, 100 * 100);
    ASSERT_EQ(smaller.outcome, PictureFileOutcome::Read);
    EXPECT_EQ(smaller.fileWidth, 1200);
    // The photograph has 1,080,000 pixels and may keep 10,000. At its 4:3 shape the largest fit is
    // about 115 × 86, so a width of at least 100 shows that it was not reduced much more than
    // needed.
    EXPECT_LE(int64_t(smaller.width) * smaller.height, 100 * 100);
    EXPECT_GE(smaller.width, 100);
    // JPEG does not keep colours exactly, hence the tolerance.
    EXPECT_NEAR(smaller.pixels[0], 200, 8);   // blue

    // A photograph taken with the camera turned: stored 40 × 20, red across its top eight rows
    // (wide enough for the JPEG's colour blur), with an EXIF orientation of 6 (turn a quarter
    // clockwise to show it) put after the file's start of image. It is read the way up it was
    // taken, 20 × 40, and the file's size is given that way up too.
    QImage turnedPhoto(40, 20, QImage::Format_RGB32);
    turnedPhoto.fill(QColor(0, 0, 200));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 40; ++x) turnedPhoto.setPixelColor(x, y, QColor(255, 0, 0));
    QByteArray jpegBytes;
    {
        QBuffer buffer(&jpegBytes);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(turnedPhoto.save(&buffer, "JPEG", 100));
    }
    // APP1, 34 bytes long: "Exif\0\0", a big-endian TIFF header, one entry (0x0112, SHORT, 6).
    static const char kExif[] = "\xFF\xE1\x00\x22" "Exif\x00\x00" "MM\x00\x2A\x00\x00\x00\x08"
                                "\x00\x01" "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                                "\x00\x00\x00\x00";
    // The first two bytes are the start-of-image marker, and the block goes right after them. Its
    // stated length of 34 counts itself but not its own marker: 2 + 6 + 8 + 2 + 12 + 4. The
    // terminating zero of the literal is left out.
    jpegBytes.insert(2, QByteArray(kExif, sizeof kExif - 1));
    const std::string turnedJpeg = folder + "/tournee.jpg";
    {
        QFile f(QString::fromStdString(turnedJpeg));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(jpegBytes);
    }
    // The limit is far above the picture's 800 pixels, so only the turning can change its size.
    const PictureFile upright = platform.ReadPictureFile(turnedJpeg, 1000 * 1000);
    ASSERT_EQ(upright.outcome, PictureFileOutcome::Read);
    EXPECT_EQ(upright.width, 20);
    EXPECT_EQ(upright.height, 40);
    EXPECT_EQ(upright.fileWidth, 20);
    EXPECT_EQ(upright.fileHeight, 40);
    // Turned a quarter clockwise, the stored top rows are the right-hand columns.
    const auto pixelAt = [&](int x, int y) { return upright.pixels.data() + (size_t(y) * 20 + size_t(x)) * 4; };
    // A quarter turn clockwise takes the stored pixel (x, y) to (19 - y, x). The red rows 0 to 7
    // become columns 12 to 19: column 16 comes from row 3 and is red, column 3 from row 16 and is
    // blue.
    EXPECT_GT(pixelAt(16, 20)[2], 200);   // red
    EXPECT_LT(pixelAt(3, 20)[2], 60);

    const std::string svg = folder + "/immense.svg";
    {
        QFile f(QString::fromStdString(svg));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<svg xmlns='http://www.w3.org/2000/svg' width='20000' height='20000'>"
                "<rect width='20000' height='10000' fill='#ff0000'/></svg>");
    }
    const PictureFile scaled = platform.ReadPictureFile(svg, 1000 * 1000);
    ASSERT_EQ(scaled.outcome, PictureFileOutcome::Read);
    EXPECT_EQ(scaled.fileWidth, 20000);
    EXPECT_EQ(scaled.fileHeight, 20000);
    EXPECT_LE(int64_t(scaled.width) * scaled.height, 1000 * 1000);
    // A square of at most 1,000,000 pixels is at most 1000 wide; 990 leaves a little room for
    // rounding.
    EXPECT_GE(scaled.width, 990);
    EXPECT_EQ(scaled.pixels[2], 255);   // the top left pixel is the red half
}

TEST_F(QtPreferencesTest, FormDialogGivesBackWhatWasSetOrNothingOnCancel) {
    // The first field keeps the default kind, which the dialog shows as a number box. There is one
    // field of each kind, so each widget can be found below by its type alone.
    std::vector<FormField> fields(4);
    fields[0].label = "Largeur";
    fields[0].number = 0;
    fields[0].minimum = 0;
    fields[0].maximum = 50;
    fields[0].decimals = 1;
    // The number starts at its minimum, where the box shows this text in place of the 0.
    fields[0].minimumText = "automatique";
    fields[1].kind = FormFieldKind::Colour;
    fields[1].label = "Couleur";
    fields[1].colour = Rgb(1, 2, 3);
    fields[2].kind = FormFieldKind::Check;
    fields[2].label = "Par brin";
    fields[3].kind = FormFieldKind::Slider;
    fields[3].label = "Opacité";
    fields[3].minimum = 0;
    fields[3].maximum = 100;
    fields[3].number = 40;
    for (const PatternAnswer answer : {PatternAnswer::Cancel, PatternAnswer::NewDrawing, PatternAnswer::Insert}) {
        SCOPED_TRACE(int(answer));
        // Only the difference between Cancel and the rest matters to this dialog: the other two
        // values both press OK, so accepting is tried twice.
        const bool accept = answer != PatternAnswer::Cancel;
        std::vector<FormField> edited = fields;
        QString special;
        int sliderShown = -1, sliderRange = -1;
        // FormDialog does not return until it is closed, so the answer is arranged beforehand. The
        // timer fires once the dialog runs its own event loop, and the variables it captures by
        // reference are still alive then.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(w);
                if (!dialog || !dialog->isVisible()) continue;
                auto* spin = dialog->findChild<QDoubleSpinBox*>();
                special = spin->specialValueText();
                spin->setValue(7.5);
                dialog->findChild<QCheckBox*>()->setChecked(true);
                auto* slider = dialog->findChild<QSlider*>();
                // Read before it is changed, to show that the slider opened on the field's value
                // and covers the field's range.
                sliderShown = slider->value();
                sliderRange = slider->maximum() - slider->minimum();
                slider->setValue(65);
                auto* buttons = dialog->findChild<QDialogButtonBox*>();
                buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
            }
        });
        EXPECT_EQ(platform.FormDialog(0, "Style", edited), accept);
        EXPECT_EQ(special, "automatique");
        // After Cancel the fields must hold what they held before, although the widgets had been
        // changed. The colour is never touched and stays the same either way.
        EXPECT_EQ(edited[0].number, accept ? 7.5 : 0);
        EXPECT_EQ(edited[1].colour, Rgb(1, 2, 3));
        EXPECT_EQ(edited[2].checked, accept);
        EXPECT_EQ(sliderShown, 40);
        EXPECT_EQ(sliderRange, 100);
        EXPECT_EQ(edited[3].number, accept ? 65 : 40);
    }
}

// A colour button shows its colour; the colour dialog it opens looks like every other dialog
// and does not take that colour over (its own swatch of the colour aside).
TEST_F(QtPreferencesTest, TheColourDialogKeepsTheLookOfEveryDialog) {
    const Colour gold = Rgb(227, 180, 72);
    std::vector<FormField> fields(1);
    fields[0].kind = FormFieldKind::Colour;
    fields[0].label = "Couleur de la bande";
    fields[0].colour = gold;
    // Stays negative if the colour dialog is never examined, so that case cannot be mistaken for a
    // share of 0.
    double goldShare = -1;
    QPushButton* colourButton = nullptr;
    // Tries again every 10 ms until the colour dialog is the active modal window. It is a named
    // std::function because it has to hand itself to the timer.
    std::function<void()> inspectColourDialog = [&] {
        auto* colours = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!colours) return QTimer::singleShot(10, inspectColourDialog);
        const QImage shot = colours->grab().toImage();
        int64_t goldPixels = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Counts a pixel when its three channel differences add up to at most 6: (229,
                // 178, 70) just counts, being 2 away on each. The comparison is made last and adds
                // 0 or 1.
                goldPixels += std::abs(c.red() - 227) + std::abs(c.green() - 180) +
                                  std::abs(c.blue() - 72) <= 6;
            }
        goldShare = double(goldPixels) / (double(shot.width()) * shot.height());
        // Closing the colour dialog is what lets the click() that opened it return.
        colours->reject();
    };
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        // The button is recognised by its text, the field's colour in hexadecimal: 227, 180, 72 is
        // e3, b4, 48.
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == "#e3b448") colourButton = b;
        // Without the button, the dialog is closed all the same, so that the test fails at the
        // check below instead of waiting for ever.
        if (!colourButton) return dialog->reject();
        // This has to come before the click, which does not return while the colour dialog is
        // open.
        QTimer::singleShot(0, inspectColourDialog);
        colourButton->click();   // the colour dialog, until it is rejected
        dialog->reject();
    });
    EXPECT_FALSE(platform.FormDialog(0, "Style", fields));
    ASSERT_NE(nullptr, colourButton);
    ASSERT_GE(goldShare, 0) << "the colour dialog did not show";
    EXPECT_LT(goldShare, 0.1) << "the dialog is painted in the colour it edits";
    EXPECT_EQ(gold, fields[0].colour);
}

// The pattern dialog: the preview follows every change of a parameter and of the page; a
// refusal takes its place and greys "Nouveau dessin"; both buttons.
// The cord's colour dialog: OK gives the colour shown, its own button the default, Cancel
// nothing (the colour left as it was).
TEST_F(QtPreferencesTest, TheCordColourDialogAnswersColourDefaultOrCancel) {
    struct Case {
        const char* button;   // "ok", "default" or "cancel"
        ColourAnswer want;
    };
    const Case cases[] = {
        {"ok", ColourAnswer::Chosen},
        {"default", ColourAnswer::Default},
        {"cancel", ColourAnswer::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        bool found = false;
        // Waits in steps of 10 ms for the colour dialog, then answers it as the case asks.
        // ColourDialog blocks meanwhile, so this is scheduled before the call.
        std::function<void()> answer = [&] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (!dialog) return QTimer::singleShot(10, answer);
            const std::string which = c.button;
            if (which == "ok") {
                dialog->setCurrentColor(QColor(10, 200, 30));
                dialog->accept();
            } else if (which == "cancel") {
                dialog->reject();
            } else {
                // The default button is looked for by the label passed to ColourDialog. If it is
                // missing, the dialog is rejected so that the call returns, and the answer then
                // differs from the one wanted.
                for (QPushButton* b : dialog->findChildren<QPushButton*>())
                    if (b->text() == "Couleur par défaut") {
                        found = true;
                        b->click();
                    }
                if (!found) dialog->reject();
            }
        };
        QTimer::singleShot(0, answer);
        Colour colour = Rgb(1, 2, 3);
        EXPECT_EQ(platform.ColourDialog(0, "Couleur de cordon", colour, "Couleur par défaut"), c.want);
        // Only a chosen colour is written back. With Default the answer itself carries the meaning
        // and the colour stays as it was, so the caller must look at the answer first.
        EXPECT_EQ(colour, c.want == ColourAnswer::Chosen ? Rgb(10, 200, 30) : Rgb(1, 2, 3));
        if (c.want == ColourAnswer::Default) {
            EXPECT_TRUE(found);
        }
    }
}

TEST_F(QtPreferencesTest, PatternDialogPreviewsEveryChangeAndGivesBackTheChoice) {
    std::vector<std::pair<int, double>> previews;   // page, first field
    // A preview that notes each request, refuses 13 columns and otherwise gives an empty picture
    // of the size asked for. The text it returns is the refusal; an empty one means that the
    // picture may be shown.
    const PatternPreview preview = [&](int page, const std::vector<FormField>& fields, int width,
                                       int height, RibbonPicture& picture) -> std::string {
        previews.push_back({page, fields[0].number});
        if (fields[0].number == 13) return "Trop de colonnes.";
        picture.width = width;
        picture.height = height;
        return {};
    };
    for (const PatternAnswer answer : {PatternAnswer::Cancel, PatternAnswer::NewDrawing, PatternAnswer::Insert}) {
        SCOPED_TRACE(int(answer));
        const bool accept = answer != PatternAnswer::Cancel;
        previews.clear();
        // New pages for each answer, as an accepted dialog writes its values into them and the
        // next turn must start from the defaults.
        std::vector<PatternPage> pages = PatternPages();
        int page = 0;
        bool greyed = false, insertGreyed = false, shownPicture = false, namesWhole = false;
        QString refusal;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(w);
                if (!dialog || !dialog->isVisible()) continue;
                auto* label = dialog->findChild<QLabel*>("preview");
                // Looked at before anything is changed: the dialog has to show a preview from the
                // start.
                shownPicture = !label->pixmap().isNull();
                auto* columns = dialog->findChild<QDoubleSpinBox*>("Tresse/Colonnes");
                // The refusal is read on the very next line, without running the event loop, so
                // the preview must be brought up to date within setValue itself.
                columns->setValue(13);
                refusal = label->text();
                auto* create = dialog->findChild<QPushButton*>("newDrawing");
                greyed = !create->isEnabled();
                insertGreyed = !dialog->findChild<QPushButton*>("insert")->isEnabled();
                // Back to an accepted value, which has to enable the buttons again: click() does
                // nothing on a disabled button, and the dialog would then stay open.
                columns->setValue(9);
                auto* list = dialog->findChild<QListWidget*>("patterns");
                // The widest name must fit in the visible part of the list; otherwise it would be
                // cut off or need scrolling.
                namesWhole = list->sizeHintForColumn(0) <= list->viewport()->width();
                list->setCurrentRow(1);
                dialog->findChild<QDoubleSpinBox*>("Rosace/Branches")->setValue(5);
                if (answer == PatternAnswer::NewDrawing) {
                    create->click();
                } else if (answer == PatternAnswer::Insert) {
                    dialog->findChild<QPushButton*>("insert")->click();
                } else {
                    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
                }
            }
        });
        EXPECT_EQ(platform.PatternDialog(0, "Nouveau motif", pages, page, preview), answer);
        EXPECT_TRUE(shownPicture);
        EXPECT_TRUE(namesWhole) << "every pattern's name readable in the list";
        EXPECT_EQ(refusal, "Trop de colonnes.");
        EXPECT_TRUE(greyed);
        EXPECT_TRUE(insertGreyed);
        // One preview for each step and no more: the opening at 6 columns, the refused 13, the 9,
        // then page 1 with its own first value of 8, and lastly the 5 set there.
        const std::vector<std::pair<int, double>> expected = {{0, 6}, {0, 13}, {0, 9}, {1, 8}, {1, 5}};
        EXPECT_EQ(previews, expected);
        // The page and its values come back only when the dialog is accepted. After Cancel both
        // are as they were passed in: page 0, and 8 on page 1.
        EXPECT_EQ(page, accept ? 1 : 0);
        EXPECT_EQ(pages[1].fields[0].number, accept ? 5 : 8);
    }
}

// PNG files as the writer makes them (PngFile.h): RGB and RGBA, one pixel wide or tall, and
// noise, which does not compress, large enough for its data to take more than one IDAT chunk.
// The signature, IHDR first, IDAT chunks, IEND last, every chunk's CRC right, and read back by
// QImage (another decoder) every pixel as written.
TEST_F(PictureQtTest, PngFilesHoldTheirPixelsInSoundChunks) {
    const struct {
        int width, height;
        bool alpha;
        size_t leastIdat;
    } cases[] = {{1, 1, false, 1},  {1, 5, false, 1},   {7, 1, true, 1},
                 {33, 17, false, 1}, {33, 17, true, 1}, {800, 700, true, 2}};
    auto bigEndianAt = [](const std::string& bytes, size_t at) {
        uint32_t v = 0;
        // The cast matters: where char is signed, a byte of 0x80 or more would be widened with
        // ones and spoil the higher bytes of the number.
        for (size_t k = 0; k < 4; ++k) v = v << 8 | uint8_t(bytes[at + k]);
        return v;
    };
    // A fixed start gives the same bytes on each run, so a failure can be repeated. The sequence
    // carries on from one case to the next.
    uint32_t noise = 12345;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.alpha ? " RGBA" : " RGB"));
        std::vector<uint8_t> pixels(size_t(c.width) * size_t(c.height) * 4);
        for (uint8_t& b : pixels) {
            // The multiplication wraps round at 32 bits, as unsigned arithmetic does. The top
            // eight bits are used because the low ones of such a generator repeat after a short
            // cycle.
            noise = noise * 1664525u + 1013904223u;
            b = uint8_t(noise >> 24);
        }
        std::vector<const uint8_t*> rows;
        // The writer is given one pointer for each row, top row first. The pixels take four bytes
        // even for RGB, where the fourth is not written.
        for (int y = 0; y < c.height; ++y) rows.push_back(pixels.data() + size_t(y) * size_t(c.width) * 4);
        const std::string path = Path("written.png");
        ASSERT_TRUE(WritePngFile(path, c.width, c.height, c.alpha, rows.data()));

        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray read = file.readAll();
        const std::string bytes(read.constData(), size_t(read.size()));
        ASSERT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n"));
        std::vector<std::string> types;
        size_t at = 8;
        // Twelve bytes are the smallest chunk: length, type and CRC, with no data. This bound
        // makes it possible to read the length, and the assertion below then checks that the whole
        // chunk is there.
        while (at + 12 <= bytes.size()) {
            const size_t length = bigEndianAt(bytes, at);
            ASSERT_LE(at + 12 + length, bytes.size());
            // Type and data together, which is what the CRC covers; the length field stays out of
            // it.
            const std::string chunk = bytes.substr(at + 4, 4 + length);
            EXPECT_EQ(bigEndianAt(bytes, at + 8 + length), ChunkCrc(chunk)) << "chunk " << types.size();
            types.push_back(chunk.substr(0, 4));
            at += 12 + length;
        }
        // The chunks must end exactly where the file does, with nothing left over behind the last
        // one.
        EXPECT_EQ(at, bytes.size());
        ASSERT_GE(types.size(), 2 + c.leastIdat);
        EXPECT_EQ(types.front(), "IHDR");
        EXPECT_EQ(types.back(), "IEND");
        // Everything except the first and the last chunk is IDAT. An additional kind of chunk
        // would make this fail, even one that decoders ignore.
        EXPECT_EQ(size_t(std::count(types.begin(), types.end(), "IDAT")), types.size() - 2);
        EXPECT_GE(types.size() - 2, c.leastIdat);

        QImage image(QString::fromStdString(path));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.hasAlphaChannel(), c.alpha);
        ASSERT_EQ(image.width(), c.width);
        ASSERT_EQ(image.height(), c.height);
        // Gives each row as whole QRgb values. This format keeps colours unmultiplied by opacity,
        // so the noise in nearly transparent pixels can still be compared exactly.
        image = image.convertToFormat(QImage::Format_ARGB32);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < c.width; ++x) {
                const uint8_t* px = rows[size_t(y)] + 4 * size_t(x);
                // The rows hold blue, green, red and opacity. Without an alpha channel the fourth
                // byte is noise that the file must not show, so full opacity is expected instead.
                const QRgb want = qRgba(px[2], px[1], px[0], c.alpha ? px[3] : 255);
                wrong += line[x] != want;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
