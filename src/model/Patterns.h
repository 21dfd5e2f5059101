// Patterns.h: ready-made drawings (a plait, a rosette, a border strip, lattices, a frame), each
// a pure function of its parameters.
//
// A pattern is described by a row of kPatterns: its name on the command line, its French title
// and its parameters, each with a range and a default. A set of values (PatternValues) starts
// from the defaults; SetPatternParameter reads a value as typed and refuses what is out of range
// with a French text; BuildPattern turns checked values into points and lines with their kinds.
// Every drawing built has no line from a point to itself, no line twice, no two points at one
// position and no two lines that cross away from a point, so that the editor's tools take it as
// if it had been drawn by hand. Nothing here touches the tables: the caller places the result.
//
// Depends on the record layouts and the kinds of line (model/Tables.h) and DrawingRecords.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/DrawingBytes.h"
#include "model/Tables.h"

// ---------------------------------------------------------------------------------------------
// Descriptions
// ---------------------------------------------------------------------------------------------

enum class ParameterType : uint8_t { Whole, Real, Choice };

struct PatternParameter {
    const char* name;             // on the command line, after "--"
    const char* label;            // French, in the dialog and the messages
    ParameterType type;
    double least, most;           // the range, both included (a choice: 0 .. its count - 1)
    double start;                 // the default
    std::vector<const char*> choices;   // a choice's values as typed ("closed", "open"...)
    std::vector<const char*> choiceLabels;   // and as the dialog shows them
};

enum class PatternKind : uint8_t {
    Plait, Rosette, Strip, TriangularLattice, HexagonalLattice, Frame,
};

struct PatternInfo {
    PatternKind kind;
    const char* name;             // on the command line: "tresse"...
    const char* title;            // French: "Tresse"...
    std::vector<PatternParameter> parameters;
};

extern const std::vector<PatternInfo> kPatterns;

// The row of a name as typed on the command line, or nullptr.
const PatternInfo* FindPattern(const std::string& name);

// ---------------------------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------------------------

// One value per parameter of the pattern, in its order (a choice holds its index).
struct PatternValues {
    const PatternInfo* pattern = nullptr;
    std::vector<double> values;
    double Get(const char* name) const;   // asserts the name is one of the pattern's
};

PatternValues DefaultValues(const PatternInfo& pattern);
// Reads `text` as the value of parameter `name`. Returns the empty text, or the French refusal
// (unknown parameter, not a number, out of range, unknown choice) and leaves `values` alone.
std::string SetPatternParameter(PatternValues& values, const std::string& name,
                                const std::string& text);
// The same with a number (a choice by its index).
std::string SetPatternValue(PatternValues& values, const std::string& name, double value);
// Refusals that depend on several values together (a frame wider than its half, a ring of
// breaks in a plait too small for it): the empty text when the values can be built.
std::string CheckPatternValues(const PatternValues& values);

// ---------------------------------------------------------------------------------------------
// Drawings
// ---------------------------------------------------------------------------------------------

struct PatternPoint {
    double x, y;                  // world units, y downward
};

struct PatternLine {
    int32_t a, b;                 // point indexes from 0
    LineKind kind = LineKind::Crossing;
};

struct PatternDrawing {
    std::vector<PatternPoint> points;
    std::vector<PatternLine> lines;
};

// The drawing of values that CheckPatternValues accepts (it asserts that they are in range).
PatternDrawing BuildPattern(const PatternValues& values);
// The same drawing as records numbered from 1, with the kinds stored in the line records.
DrawingRecords RecordsOfPattern(const PatternDrawing& drawing);

// A line of text per pattern and parameter, for `--pattern list`.
std::string DescribePatterns();

namespace PatternTexts {

// "Paramètre inconnu pour le motif tresse : --foo"
inline constexpr const char* kUnknownParameter = "Paramètre inconnu pour le motif ";
// "Colonnes (--columns) : un nombre entier de 1 à 200 est attendu, pas « abc »."
inline constexpr const char* kWholeExpected = " : un nombre entier de ";
inline constexpr const char* kRealExpected = " : un nombre de ";
inline constexpr const char* kRangeTo = " à ";
inline constexpr const char* kRangeEnd = " est attendu, pas « ";
inline constexpr const char* kChoiceExpected = " : une de ces valeurs est attendue : ";
inline constexpr const char* kQuoteEnd = " ».";
inline constexpr const char* kFrameTooNarrow =
    "Cadre rectangulaire : il faut plus de deux fois la largeur en colonnes et en lignes.";
inline constexpr const char* kRingTooSmall =
    "Tresse avec un anneau de ruptures : il faut au moins 3 colonnes et 3 lignes.";
inline constexpr const char* kCrossTooSmall =
    "Tresse avec une croix de ruptures : il faut au moins 2 colonnes et 2 lignes.";

}  // namespace PatternTexts
