// Headless.cpp: `--render drawing.Ent picture [options]`, the render without a window.
//
// Reads the drawing file into records of its own with the editor's reader (every count, point
// number and coordinate checked: a command line meets files that the editor never wrote), runs
// the pure render (Knotwork.h) with the size asked for as the screen, and has the picture
// service write the picture: the simple look's bitmap as PNG, or the ribbon look (Ribbon.h) as
// PNG, SVG or PDF. No platform, no window and none of the editor's state is involved.
//
// RunHeadlessRender → ParseArguments (ParseOption per option, CheckCombination) → ReadDrawing →
// RenderSimple (RenderKnotwork → WritePng) | RenderRibbon (BuildKnotGeometry → FitPicture →
// BuildRibbon → WriteRibbon) | RenderModel (BuildKnotGeometry → BuildRelief → WriteModel).
// RunPatternCommand → ParsePatternArguments (the pattern's parameters, the rest kept for
// ParseArguments) → BuildPattern → WriteDrawingFile | RenderSimple | RenderRibbon.
#include "render/Headless.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/DrawingBytes.h"
#include "model/DrawingFile.h"
#include "model/KnotterFile.h"
#include "model/Patterns.h"
#include "model/Tables.h"
#include "platform/Pictures.h"
#include "render/Cords.h"
#include "render/Knotwork.h"
#include "render/Relief.h"
#include "render/Ribbon.h"
#include "render/Texts.h"

namespace {

constexpr int32_t kLargestSide = 8192;   // 256 MB of picture at most
constexpr double kLargestWidth = 1000;   // pixels, for the band and the outline

constexpr int kWritten = 0, kRefused = 1, kBadArguments = 2;

void Fail(const char* text, const std::string& detail) {
    std::fprintf(stderr, "%s%s\n", text, detail.c_str());
}

// ---------------------------------------------------------------------------------------------
// Arguments
// ---------------------------------------------------------------------------------------------

enum class Look { Simple, Ribbon };

struct HeadlessRequest {
    std::string drawing, picture;
    PictureFormat format = PictureFormat::Png;
    IntSize screen{1920, 1080};
    std::optional<Look> look;          // as asked; otherwise by the format
    RibbonStyle style;
    std::string ribbonOption;          // the first ribbon option given, for the message
    bool model = false;                // a model in relief rather than a picture
    ModelFormat modelFormat = ModelFormat::Stl;
    ReliefParameters relief;
    std::string pictureOption;         // the first option that only pictures take
    std::string modelOption;           // the first option that only models take
};

// "1920x1080" → size; false unless both are whole numbers in 1..kLargestSide.
bool ParseSize(const std::string& text, IntSize& size) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    long values[2];
    const std::string parts[2] = {text.substr(0, x), text.substr(x + 1)};
    for (int i = 0; i < 2; ++i) {
        if (parts[i].size() > 6 || parts[i].find_first_not_of("0123456789") != std::string::npos)
            return false;
        values[i] = std::strtol(parts[i].c_str(), nullptr, 10);
        if (values[i] < 1 || values[i] > kLargestSide) return false;
    }
    size = {int32_t(values[0]), int32_t(values[1])};
    return true;
}

// A plain decimal number of pixels in [least, kLargestWidth] (least itself excluded when
// `open`).
bool ParseWidth(const std::string& text, double least, bool open, double& width) {
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    if (v < least || (open && v == least) || v > kLargestWidth) return false;
    width = v;
    return true;
}

// A plain decimal number of millimetres in [0, 10000].
bool ParseMillimetres(const std::string& text, double& mm) {
    if (text.empty() || text.size() > 24 || text.find_first_not_of("0123456789.") != std::string::npos)
        return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < 0 || v > 10000) return false;
    mm = v;
    return true;
}

// "BAND,OUTLINE,BACKGROUND": each #rrggbb or empty (kept), the background also "none".
bool ParseColours(const std::string& text, RibbonStyle& style) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t comma; (comma = text.find(',', from)) != std::string::npos; from = comma + 1)
        parts.push_back(text.substr(from, comma - from));
    parts.push_back(text.substr(from));
    if (parts.size() != 3) return false;
    Colour* targets[3] = {&style.band, &style.outline, &style.background};
    for (int i = 0; i < 3; ++i) {
        if (parts[size_t(i)].empty()) continue;
        if (i == 2 && parts[2] == "none") {
            style.transparent = true;
            continue;
        }
        if (!ParseColourText(parts[size_t(i)], *targets[i])) return false;
    }
    return true;
}

bool FormatOf(const std::string& path, PictureFormat& format) {
    const size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') return false;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "png") format = PictureFormat::Png;
    else if (extension == "svg") format = PictureFormat::Svg;
    else if (extension == "pdf") format = PictureFormat::Pdf;
    else return false;
    return true;
}

// The options, by name: whether each takes a value, and how it is read. A reader returns the
// message of a refusal, or nullptr.
// ForRibbonsAndModels: an option of the ribbon look that a model takes too.
enum OptionUse { ForPictures, ForRibbons, ForModels, ForRibbonsAndModels };

struct Option {
    const char* name;
    bool takesValue;
    OptionUse use;
    const char* (*read)(const std::string& value, HeadlessRequest& request);
};

#define TRESSALOR_MM_OPTION(NAME, FIELD)                                                   \
    {NAME, true, ForModels, [](const std::string& v, HeadlessRequest& r) {                 \
         return ParseMillimetres(v, r.relief.FIELD) ? nullptr : RenderTexts::kBadMillimetres; \
     }}

const Option kOptions[] = {
    {"--size", true, ForPictures,
     [](const std::string& v, HeadlessRequest& r) {
         return ParseSize(v, r.screen) ? nullptr : RenderTexts::kBadSize;
     }},
    {"--style", true, ForPictures,
     [](const std::string& v, HeadlessRequest& r) -> const char* {
         if (v == "simple") r.look = Look::Simple;
         else if (v == "ribbon") r.look = Look::Ribbon;
         else return RenderTexts::kBadStyle;
         return nullptr;
     }},
    {"--band-width", true, ForRibbons,
     [](const std::string& v, HeadlessRequest& r) {
         return ParseWidth(v, 0, true, r.style.bandWidth) ? nullptr : RenderTexts::kBadBandWidth;
     }},
    {"--outline", true, ForRibbons,
     [](const std::string& v, HeadlessRequest& r) {
         return ParseWidth(v, 0, false, r.style.outlineWidth) ? nullptr : RenderTexts::kBadOutline;
     }},
    {"--colours", true, ForRibbons,
     [](const std::string& v, HeadlessRequest& r) {
         return ParseColours(v, r.style) ? nullptr : RenderTexts::kBadColours;
     }},
    {"--tips", true, ForRibbonsAndModels,
     [](const std::string& v, HeadlessRequest& r) {
         return ParseTipShape(v, r.style.tips) ? nullptr : RenderTexts::kBadTips;
     }},
    {"--strand-colours", false, ForRibbons,
     [](const std::string&, HeadlessRequest& r) -> const char* {
         r.style.strandColours = true;
         return nullptr;
     }},
    TRESSALOR_MM_OPTION("--size-mm", sizeMm),
    TRESSALOR_MM_OPTION("--width", bandWidthMm),
    TRESSALOR_MM_OPTION("--thickness", thicknessMm),
    TRESSALOR_MM_OPTION("--height", heightMm),
    TRESSALOR_MM_OPTION("--clearance", clearanceMm),
    TRESSALOR_MM_OPTION("--base", baseMm),
};
#undef TRESSALOR_MM_OPTION

// Reads the arguments after "--render"; false, with the message written, when they are bad.
bool ParseArguments(const std::vector<std::string>& args, HeadlessRequest& request,
                    bool report = true) {
    auto fail = [report](const char* text, const std::string& detail) {
        if (report) Fail(text, detail);
    };
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            files.push_back(arg);
            continue;
        }
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const Option* option = nullptr;
        for (const Option& o : kOptions)
            if (name == o.name) option = &o;
        if (!option || (!option->takesValue && equals != std::string::npos)) {
            fail(RenderTexts::kUnknownOption, arg);
            return false;
        }
        std::string value;
        if (option->takesValue) {
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                fail(RenderTexts::kMissingValue, name);
                return false;
            }
        }
        if (const char* refusal = option->read(value, request)) {
            fail(refusal, value);
            return false;
        }
        const bool ribbon = option->use == ForRibbons || option->use == ForRibbonsAndModels;
        if (ribbon && request.ribbonOption.empty()) request.ribbonOption = name;
        const bool pictureOnly = option->use == ForPictures || option->use == ForRibbons;
        if (pictureOnly && request.pictureOption.empty()) request.pictureOption = name;
        if (option->use == ForModels && request.modelOption.empty()) request.modelOption = name;
    }
    if (files.size() != 2) {
        fail(RenderTexts::kUsage, "");
        return false;
    }
    request.drawing = files[0];
    request.picture = files[1];
    if (ModelFormatOfPath(request.picture, request.modelFormat)) {
        request.model = true;
        if (!request.pictureOption.empty()) {
            fail(RenderTexts::kPictureOptionOnModel, request.pictureOption);
            return false;
        }
        request.relief.tips = request.style.tips;   // the same outer turns as the ribbon's
        const std::string refusal = CheckReliefParameters(request.relief);
        if (!refusal.empty()) {
            fail(RenderTexts::kBadRelief, refusal);
            return false;
        }
        return true;
    }
    if (!request.modelOption.empty()) {
        fail(RenderTexts::kModelOptionOnPicture, request.modelOption);
        return false;
    }
    if (!FormatOf(request.picture, request.format)) {
        fail(RenderTexts::kBadFormat, request.picture);
        return false;
    }
    // Only a PNG can hold the simple look, and the ribbon options ask for the ribbon look.
    const bool vector = request.format != PictureFormat::Png;
    if (vector && request.look == Look::Simple) {
        fail(RenderTexts::kVectorIsRibbon, request.picture);
        return false;
    }
    if (!vector && request.look != Look::Ribbon && !request.ribbonOption.empty()) {
        fail(RenderTexts::kRibbonOptionNeedsRibbon, request.ribbonOption);
        return false;
    }
    if (!request.look) request.look = vector ? Look::Ribbon : Look::Simple;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Rendering
// ---------------------------------------------------------------------------------------------

// A refusal of the drawing reader, as a line of the terminal: its "\r\n" breaks become
// blanks.
std::string OnOneLine(const std::string& text) {
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            line += ' ';
            ++i;
        } else {
            line += text[i];
        }
    }
    return line;
}

const char* RefusalText(FitRefusal refusal) {
    switch (refusal) {
        case FitRefusal::TooSmall: return RenderTexts::kTooSmallToRender;
        case FitRefusal::TooLarge: return RenderTexts::kTooLargeToRender;
        case FitRefusal::None:
        case FitRefusal::NoLength: break;
    }
    return RenderTexts::kNothingToRender;
}

bool ReadDrawing(const std::string& path, RenderDrawing& drawing) {
    // The editor's own reader: the command line accepts and refuses exactly what "Ouvrir" does.
    // A Knotter drawing (".knot") is read by its own reader, into the same records.
    DrawingRecords file;
    KnotterDrawing knotter;
    const bool isKnotter = IsKnotterPath(path);
    const std::string refusal = isKnotter ? ReadKnotterFile(path, knotter) : ReadDrawingFile(path, file);
    if (!refusal.empty()) {
        Fail(OnOneLine(refusal).c_str(), path);
        return false;
    }
    drawing = DrawingOfRecords(isKnotter ? std::move(knotter.records) : std::move(file));
    return true;
}

int RenderSimple(const HeadlessRequest& request, RenderDrawing drawing, PictureService& pictures) {
    const KnotworkPicture picture = RenderKnotwork(std::move(drawing), request.screen);
    switch (picture.outcome) {
        case RenderOutcome::CannotBeFitted:
            Fail(RefusalText(WhyNotFitted(picture.geometry.drawing.View())), request.drawing);
            return kRefused;
        case RenderOutcome::Stopped: Fail(RenderTexts::kRenderStopped, request.drawing); return kRefused;
        case RenderOutcome::Finished: break;
    }
    if (!pictures.WritePng(request.picture, picture.bitmap.data(), picture.frame.width,
                           picture.frame.height)) {
        Fail(RenderTexts::kPngFailed, request.picture);
        return kRefused;
    }
    return kWritten;
}

// The drawing normalised and simplified, then its knot; false, said, when the drawing cannot
// be fitted (checked before the geometry, which needs a drawing that fits; with `frame`, fitted
// as the simple look is, so that both pictures of a drawing have the same size) or the knot
// was not built whole.
bool KnotOfRequest(const HeadlessRequest& request, RenderDrawing drawing, RenderFrame* frame,
                   KnotGeometry& geometry) {
    NormaliseDrawing(drawing);
    SimplifyDrawing(drawing);
    if (frame ? !FitPicture(drawing.View(), request.screen, *frame) : !DrawingFits(drawing.View())) {
        Fail(RefusalText(WhyNotFitted(drawing.View())), request.drawing);
        return false;
    }
    geometry = BuildKnotGeometry(std::move(drawing));
    if (!geometry.complete) {
        Fail(RenderTexts::kRenderStopped, request.drawing);
        return false;
    }
    return true;
}

int RenderRibbon(const HeadlessRequest& request, RenderDrawing drawing, PictureService& pictures) {
    RenderFrame frame;
    KnotGeometry geometry;
    if (!KnotOfRequest(request, std::move(drawing), &frame, geometry)) return kRefused;
    StrandTable strands;
    strands.pieces = geometry.segments.data();
    strands.count = geometry.segmentCount;
    strands.lines = geometry.drawing.lineCount;
    const std::vector<uint32_t> colours = ColoursOfPieces(
        geometry.drawing.View(), geometry.segments, geometry.segmentCount);
    if (!colours.empty()) strands.colours = colours.data();
    const RibbonPicture picture = BuildRibbon(strands, frame, request.style);
    if (!pictures.WriteRibbon(request.picture, request.format, picture)) {
        Fail(RenderTexts::kPngFailed, request.picture);
        return kRefused;
    }
    return kWritten;
}

int RenderModel(const HeadlessRequest& request, RenderDrawing drawing, PictureService& pictures) {
    // Refused as pictures are when the drawing cannot be fitted: the same exit, the same words.
    KnotGeometry geometry;
    if (!KnotOfRequest(request, std::move(drawing), nullptr, geometry)) return kRefused;
    const StrandTable strands{geometry.segments.data(), geometry.segmentCount,
                              geometry.drawing.lineCount};
    ReliefModel relief;
    switch (BuildRelief(strands, request.relief, relief)) {
        case ReliefOutcome::Built: break;
        case ReliefOutcome::Empty: Fail(RenderTexts::kNothingToRender, request.drawing); return kRefused;
        case ReliefOutcome::Refused: Fail(RenderTexts::kTooLargeToRender, request.drawing); return kRefused;
        case ReliefOutcome::Stopped: Fail(RenderTexts::kRenderStopped, request.drawing); return kRefused;
    }
    const std::string failure = pictures.WriteModel(request.picture, request.modelFormat, relief.model);
    if (!failure.empty()) {
        Fail(RenderTexts::kModelFailed, request.picture + " (" + failure + ")");
        return kRefused;
    }
    return kWritten;
}

int RenderRequest(const HeadlessRequest& request, RenderDrawing drawing, PictureService& pictures) {
    if (request.model) return RenderModel(request, std::move(drawing), pictures);
    return request.look == Look::Ribbon ? RenderRibbon(request, std::move(drawing), pictures)
                                        : RenderSimple(request, std::move(drawing), pictures);
}

}  // namespace

namespace {

std::vector<std::string> RenderArguments(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--render") args.erase(args.begin());
    return args;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Ready-made patterns
// ---------------------------------------------------------------------------------------------

namespace {

bool IsDrawingPath(const std::string& path) {
    if (path.size() < 4) return false;
    std::string extension = path.substr(path.size() - 4);
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".ent";
}

struct PatternRequest {
    PatternValues values;
    std::string target;                    // the drawing or the picture
    std::vector<std::string> renderArgs;   // for ParseArguments: the pattern's name, the picture, options
    bool drawingFile = false;              // a .Ent target
};

// The arguments after "--pattern NAME": the pattern's own parameters are read here, anything
// else is left to the picture's parser. False, with the message written when `report`, when
// they are bad.
bool ParsePatternArguments(const PatternInfo& pattern, const std::vector<std::string>& args,
                           PatternRequest& request, bool report) {
    auto fail = [report](const char* text, const std::string& detail) {
        if (report) Fail(text, detail);
    };
    request.values = DefaultValues(pattern);
    std::vector<std::string> files, options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
            files.push_back(arg);
            continue;
        }
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        bool isParameter = false;
        for (const PatternParameter& p : pattern.parameters) isParameter |= name == p.name;
        if (!isParameter) {
            // A picture option: kept with its value for ParseArguments, which judges it.
            options.push_back(arg);
            bool takesValue = false;
            for (const Option& o : kOptions) takesValue |= "--" + name == o.name && o.takesValue;
            if (takesValue && equals == std::string::npos && i + 1 < args.size()) options.push_back(args[++i]);
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            fail(RenderTexts::kMissingValue, arg);
            return false;
        }
        const std::string refusal = SetPatternParameter(request.values, name, value);
        if (!refusal.empty()) {
            fail(refusal.c_str(), "");
            return false;
        }
    }
    const std::string refusal = CheckPatternValues(request.values);
    if (!refusal.empty()) {
        fail(refusal.c_str(), "");
        return false;
    }
    if (files.size() != 1) {
        fail(RenderTexts::kPatternUsage, "");
        return false;
    }
    request.target = files[0];
    request.drawingFile = IsDrawingPath(request.target);
    if (request.drawingFile && !options.empty()) {
        fail(RenderTexts::kPictureOptionOnDrawing, options[0]);
        return false;
    }
    request.renderArgs = {pattern.name, request.target};
    request.renderArgs.insert(request.renderArgs.end(), options.begin(), options.end());
    return true;
}

std::vector<std::string> PatternArguments(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--pattern") args.erase(args.begin());
    return args;
}

}  // namespace

bool PatternCommandNeedsFullService(int argc, char** argv) {
    const std::vector<std::string> args = PatternArguments(argc, argv);
    const PatternInfo* pattern = args.empty() ? nullptr : FindPattern(args[0]);
    if (!pattern) return false;
    PatternRequest request;
    HeadlessRequest picture;
    return ParsePatternArguments(*pattern, {args.begin() + 1, args.end()}, request, false) &&
           !request.drawingFile && ParseArguments(request.renderArgs, picture, false) &&
           (picture.model || picture.look == Look::Ribbon);
}

int RunPatternCommand(int argc, char** argv, PictureService& pictures) {
    const std::vector<std::string> args = PatternArguments(argc, argv);
    if (args.empty()) {
        Fail(RenderTexts::kPatternUsage, "");
        return kBadArguments;
    }
    if (args[0] == "list") {
        std::fputs(DescribePatterns().c_str(), stdout);
        return kWritten;
    }
    const PatternInfo* pattern = FindPattern(args[0]);
    if (!pattern) {
        Fail(RenderTexts::kUnknownPattern, args[0]);
        return kBadArguments;
    }
    PatternRequest request;
    if (!ParsePatternArguments(*pattern, {args.begin() + 1, args.end()}, request, true))
        return kBadArguments;
    HeadlessRequest picture;
    if (!request.drawingFile && !ParseArguments(request.renderArgs, picture)) return kBadArguments;

    DrawingRecords records = RecordsOfPattern(BuildPattern(request.values));
    if (request.drawingFile) {
        const SaveFailure failure = WriteDrawingFile(request.target, records.L.data() + 1, records.lineCount,
                                                     records.P.data() + 1, records.pointCount);
        if (failure != SaveFailure::None) {
            Fail(OnOneLine(SaveFailureText(failure)).c_str(), request.target);
            return kRefused;
        }
        return kWritten;
    }
    return RenderRequest(picture, DrawingOfRecords(std::move(records)), pictures);
}

bool HeadlessRenderNeedsFullService(int argc, char** argv) {
    HeadlessRequest request;
    return ParseArguments(RenderArguments(argc, argv), request, false) &&
           (request.model || request.look == Look::Ribbon);
}

int RunHeadlessRender(int argc, char** argv, PictureService& pictures) {
    HeadlessRequest request;
    if (!ParseArguments(RenderArguments(argc, argv), request)) return kBadArguments;
    RenderDrawing drawing;
    if (!ReadDrawing(request.drawing, drawing)) return kRefused;
    return RenderRequest(request, std::move(drawing), pictures);
}
