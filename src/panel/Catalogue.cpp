// Catalogue.cpp: the rows of every tool's panel and their binding to the settings.
//
// `kSections` holds, for each tool with options, its caption and its rows in order; a check
// row's initial mark and a slider's value are read from the setting named by the row's key
// (`kBindings`), and `CommitPanelRow` writes the row back through the same binding. Building
// a panel never writes a setting.
//
// ApplyToolButton → AddCatalogueSection → AddPanelRow ...; Win_3_MouseUp ... → CommitPanelRow
//   → the setting → RedrawMainWindow | ClearDuplicationMarks, SetDuplicationMarks.
#include <cstring>
#include <iterator>

#include "common/Numbers.h"
#include "panel/Panel.h"
#include "state/Settings.h"
#include "state/Windows.h"
#include "tools/Tools.h"
#include "view/Redraw.h"

namespace {

// --- How each key reaches its setting ----------------------------------------------------------

enum class Kind { Header, Switch, Els, SnapBit, Mode, LineKindChoice, GridShapeChoice, Real, Integer };
// What CommitPanelRow does around the write. Redraw repaints the main window once the new value is
// stored; DuplicationMarks takes the menu's marks off before the write and puts them back after
// it.
enum class After { Nothing, Redraw, DuplicationMarks };

// One key tied to one setting. `kind` decides which of the later members is read, and the pointers
// that kind does not use are null. CommitPanelRow, InitiallyChecked and ValueText follow the
// pointer without testing it, so a Switch row must fill `sw`, a Real row `real` and an Integer row
// `integer`.
struct KeyBinding {
    const char* key;
    Kind kind;
    // The two choice kinds use it as well: 0 to 3 is the number stored in TDL, 0 to 2 the one
    // stored in FDLG.
    int32_t value;                          // SnapBit: the bit; Mode: the duplication mode
    // Pointers to members, not to values: they are applied to ToolSettings at the moment of
    // reading or writing.
    uint8_t ToolSettingsState::*sw;         // Switch
    double ToolSettingsState::*real;        // Real
    int32_t ToolSettingsState::*integer;    // Integer
    After after;
};

// A key stands here once even when several panels show it: PC, PDLG and SDF each appear in two
// panels and edit the same setting from both. Keys must stay unique, because FindBinding stops at
// the first match and a second entry would never be reached.
const KeyBinding kBindings[] = {
    {"D_NONE", Kind::Mode, D_NONE, nullptr, nullptr, nullptr, After::DuplicationMarks},
    {"D_H", Kind::Mode, D_H, nullptr, nullptr, nullptr, After::DuplicationMarks},
    {"D_V", Kind::Mode, D_V, nullptr, nullptr, nullptr, After::DuplicationMarks},
    {"D_HV", Kind::Mode, D_HV, nullptr, nullptr, nullptr, After::DuplicationMarks},
    {"D_DIAGO", Kind::Mode, D_DIAGO, nullptr, nullptr, nullptr, After::DuplicationMarks},
    {"D_KALEIDOSCOPE", Kind::Mode, D_KALEIDOSCOPE, nullptr, nullptr, nullptr,
     After::DuplicationMarks},
    {"TDL_C", Kind::LineKindChoice, 0, nullptr, nullptr, nullptr, After::Nothing},
    {"TDL_CI", Kind::LineKindChoice, 1, nullptr, nullptr, nullptr, After::Nothing},
    {"TDL_M", Kind::LineKindChoice, 2, nullptr, nullptr, nullptr, After::Nothing},
    {"TDL_P", Kind::LineKindChoice, 3, nullptr, nullptr, nullptr, After::Nothing},
    {"FDLG_C", Kind::GridShapeChoice, 0, nullptr, nullptr, nullptr, After::Redraw},
    {"FDLG_T", Kind::GridShapeChoice, 1, nullptr, nullptr, nullptr, After::Redraw},
    {"FDLG_H", Kind::GridShapeChoice, 2, nullptr, nullptr, nullptr, After::Redraw},
    {"KN", Kind::Integer, 0, nullptr, nullptr, &ToolSettingsState::KN, After::DuplicationMarks},
    {"DS", Kind::Real, 0, nullptr, &ToolSettingsState::DS, nullptr, After::Redraw},
    {"FTPZ", Kind::Switch, 0, &ToolSettingsState::FTPZ, nullptr, nullptr, After::Nothing},
    {"SDF", Kind::Real, 0, nullptr, &ToolSettingsState::SDF, nullptr, After::Nothing},
    {"TDLGDC", Kind::Integer, 0, nullptr, nullptr, &ToolSettingsState::TDLGDC, After::Redraw},
    {"ELS", Kind::Els, 0, nullptr, nullptr, nullptr, After::Nothing},
    {"DMEP", Kind::Real, 0, nullptr, &ToolSettingsState::DMEP, nullptr, After::Redraw},
    {"PC", Kind::Real, 0, nullptr, &ToolSettingsState::PC, nullptr, After::Nothing},
    {"PFL", Kind::Switch, 0, &ToolSettingsState::PFL, nullptr, nullptr, After::Nothing},
    {"DMDF", Kind::Real, 0, nullptr, &ToolSettingsState::DMDF, nullptr, After::Nothing},
    {"LMF", Kind::Real, 0, nullptr, &ToolSettingsState::LMF, nullptr, After::Nothing},
    {"IA", Kind::Switch, 0, &ToolSettingsState::IA, nullptr, nullptr, After::Nothing},
    {"FADPP", Kind::Switch, 0, &ToolSettingsState::FADPP, nullptr, nullptr, After::Nothing},
    {"PDJ", Kind::SnapBit, PDJ, nullptr, nullptr, nullptr, After::Nothing},
    {"LDG", Kind::SnapBit, LDG, nullptr, nullptr, nullptr, After::Nothing},
    {"PDLG", Kind::SnapBit, PDLG, nullptr, nullptr, nullptr, After::Nothing},
    {"LDLG", Kind::SnapBit, LDLG, nullptr, nullptr, nullptr, After::Nothing},
    {"PD1", Kind::SnapBit, PD1, nullptr, nullptr, nullptr, After::Nothing},
    {"FDLG", Kind::Header, 0, nullptr, nullptr, nullptr, After::Nothing},
    {"CSLG", Kind::Header, 0, nullptr, nullptr, nullptr, After::Nothing},
    {"I", Kind::Header, 0, nullptr, nullptr, nullptr, After::Nothing},
    {"SA", Kind::Header, 0, nullptr, nullptr, nullptr, After::Nothing},
};

// Compares the text of the keys, not their addresses, so a key copied into a panel row still finds
// its binding.
const KeyBinding* FindBinding(const std::string& key) {
    for (const KeyBinding& b : kBindings)
        if (key == b.key) return &b;
    // Null is an ordinary result: separators and the caption have an empty key, which no binding
    // carries. Both callers test for it.
    return nullptr;
}

// Whether a check row starts marked, read from the setting without changing it. The choice kinds
// compare for equality, so at most one row of a choice is marked: with TDL at 2, TDL_M is marked
// and the other three are not.
bool InitiallyChecked(const KeyBinding& b) {
    const ToolSettingsState& s = ToolSettings;
    switch (b.kind) {
        case Kind::Switch: return IsOn(s.*b.sw);
        case Kind::Els: return ElsOn();
        // Snap targets are bits of one integer, so several of these rows can be marked together,
        // unlike the modes and choices below.
        case Kind::SnapBit: return (s.SnapTargets & b.value) != 0;
        case Kind::Mode: return s.DuplicationMode == b.value;
        case Kind::LineKindChoice: return s.TDL == b.value;
        case Kind::GridShapeChoice: return s.FDLG == b.value;
        // Header, Real and Integer rows have no mark to show.
        default: return false;
    }
}

// The number placed between a slider row's `spec` and its label. Other kinds give "0", so that the
// field is never left empty.
std::string ValueText(const KeyBinding& b) {
    if (b.kind == Kind::Real) return Trim(NumberText(ToolSettings.*b.real));
    if (b.kind == Kind::Integer) return Trim(NumberText(ToolSettings.*b.integer));
    return "0";
}

// --- The rows of every tool ---------------------------------------------------------------------

struct CatalogueRow {
    int32_t command;      // kRowHeader, kRowSeparator, kRowCheck, kRowSlider
    const char* key;
    const char* text;     // label (check rows: without the state digit)
    const char* help;
    // Rows with the same number belong together, as the three grid shapes do; DrawToolPanel counts
    // them into GroupSize. Headers and separators use 0. The numbers matter within one panel and
    // need not follow the order of the rows.
    int32_t group;
    // Must end with a comma, since the value is appended directly to it.
    const char* spec;     // slider rows: the fixed prefix of the slider text, before the value
};

// Short names keep the tables below readable. The caption kind has none because
// AddCatalogueSection adds that row itself.
constexpr int32_t H = kRowHeader, S = kRowSeparator, C = kRowCheck, V = kRowSlider;

// The three FDLG_ rows share group 15 because they are alternatives for one setting; the other
// check and slider rows have a group of their own. The array order is the order in which the rows
// are added to the panel.
const CatalogueRow kPointCreation[] = {
    {C, "ELS", "Empêcher la superposition",
     "Si le curseur se trouve sur un point, ne crée pas de nouveau point", 1, ""},
    {V, "DMEP", "Distance minimale", "Distance en dessous de laquelle les points ne sont pas créés",
     2, "Double,1,30,500,"},
    {H, "CSLG", "Paramètres de calage", "", 0, ""},
    {C, "PDLG", "Points de la grille",
     "Ramène le curseur sur la grille au niveau des points de croisement", 3, ""},
    {C, "LDLG", "Lignes de la grille", "Ramène le curseur sur la ligne de la grille la plus proche",
     4, ""},
    {V, "TDLGDC", "Taille de la grille de calage", "Taille comprise entre 10 et 100", 5,
     "Int,10,100,90,"},
    {H, "FDLG", "Forme de la grille", "", 0, ""},
    {C, "FDLG_C", "Carrée", "Grille de carrés", 15, ""},
    {C, "FDLG_T", "Triangulaire", "Grille de triangles équilatéraux, un côté horizontal", 15, ""},
    {C, "FDLG_H", "Hexagonale", "Grille d'hexagones, deux côtés horizontaux", 15, ""},
    {S, "", "", "", 0, ""},
    {C, "LDG", "Lignes du graphe", "Ramène le curseur sur la ligne du graphe la plus proche", 7,
     ""},
    {S, "", "", "", 0, ""},
    {V, "PC", "Seuil de calage", "Distance en dessous de laquelle le calage est effectué", 9,
     "Double,1,50,500,"},
    {H, "I", "Interaction", "", 0, ""},
    {C, "PFL", "Fractionnement", "Si le point est placé sur une ligne, celle-ci sera divisée en 2",
     11, ""},
    {V, "DMDF", "Seuil de fractionnnement",
     "Distance entre le point et la ligne en dessous de laquelle la ligne est fractionnée", 12,
     "Double,0,2,500,"},
    {S, "", "", "", 0, ""},
    {V, "LMF", "Longueur minimale admise",
     "Empêche la création de lignes trop petites lors d'un fractionnement", 14,
     "Double,1,1000,10000,"},
};

// SDF is also a row of the line creation panel. Both reach the same setting, so a threshold
// changed here shows there when that panel is next built.
const CatalogueRow kFusion[] = {
    {V, "SDF", "Seuil de fusion des points",
     "Distance en dessous de laquelle les points sont fusionnées", 1, "Double,1,30,500,"},
    {C, "FTPZ", "Fusionner tous les points de la zone", "Ignore le seuil de fusion", 2, ""},
};

// DS is bound with After::Redraw, so committing this slider also repaints the main window.
const CatalogueRow kPointDeletion[] = {
    {V, "DS", "Taille de la zone de suppression",
     "Zone représentée en rouge sous le curseur de la souris", 1, "Double,1,30,500,"},
};

// Many keys are shared with the point creation panel, but their group numbers differ: the grid
// shapes are group 12 here and 15 there. That does no harm, because groups are counted among the
// rows of the panel being shown. When a shared slider's `spec` changes, both tables need the
// change.
const CatalogueRow kLineCreation[] = {
    {H, "SA", "Automatismes", "", 0, ""},
    {C, "IA", "Intersections automatiques",
     "Fractionne les lignes traversées ainsi que la ligne crée aux points d'intersections", 6, ""},
    {C, "FADPP", "Fusion automatique des points proches",
     "Réunion des points créés lors d'intersections", 7, ""},
    {S, "", "", "", 0, ""},
    {V, "SDF", "Seuil de fusion des points",
     "Distance en dessous de laquelle les points sont fusionnées", 8, "Double,1,30,500,"},
    {S, "", "", "", 0, ""},
    {H, "CSLG", "Paramètres de calage", "", 0, ""},
    {C, "PDLG", "Points de la grille",
     "Ramène le curseur sur la grille au niveau des points de croisement", 2, ""},
    {C, "LDLG", "Lignes de la grille", "Ramène le curseur sur la ligne de la grille la plus proche",
     3, ""},
    {V, "TDLGDC", "Taille de la grille de calage", "Taille comprise entre 10 et 100", 4,
     "Int,10,100,90,"},
    {H, "FDLG", "Forme de la grille", "", 0, ""},
    {C, "FDLG_C", "Carrée", "Grille de carrés", 12, ""},
    {C, "FDLG_T", "Triangulaire", "Grille de triangles équilatéraux, un côté horizontal", 12, ""},
    {C, "FDLG_H", "Hexagonale", "Grille d'hexagones, deux côtés horizontaux", 12, ""},
    {S, "", "", "", 0, ""},
    {C, "PDJ", "Points de jonctions", "Ramène le curseur sur le point créé le plus proche", 9, ""},
    {C, "LDG", "Lignes du graphe", "Ramène le curseur sur la ligne du graphe la plus proche", 10,
     ""},
    {S, "", "", "", 0, ""},
    {C, "PD1", "Points dupliqués", "Calage sur les premiers points de ligne", 11, ""},
    {S, "", "", "", 0, ""},
    {V, "PC", "Seuil de calage", "Distance en dessous de laquelle le calage est effectué", 5,
     "Double,1,50,500,"},
};

// The six modes form group 1 although separators stand between them: a group is made by its
// number, not by neighbouring rows. All the keyed rows here, KN included, are bound to
// After::DuplicationMarks.
const CatalogueRow kDuplication[] = {
    {C, "D_NONE", "Aucune", "Pas duplication", 1, ""},
    {S, "", "", "", 0, ""},
    {C, "D_H", "Horizontale", "Duplication horizontale", 1, ""},
    {C, "D_V", "Verticale", "Duplication verticale", 1, ""},
    {C, "D_HV", "Rectangle", "Duplication horizontale, verticale et diagonale", 1, ""},
    {C, "D_DIAGO", "Diagonale", "Duplication diagonale", 1, ""},
    {S, "", "", "", 0, ""},
    {C, "D_KALEIDOSCOPE", "Kaléidoscope", "Rotation autours du point de duplication", 1, ""},
    {V, "KN", "Nombre de rotations", "Minimum 3, maximum 50", 2, "Int,3,50,48,"},
};

// Four alternatives for TDL, stored as 0 to 3 in this order. Unchecking one stores 0, which is the
// first row, so TDL always has a kind after a commit from this panel.
const CatalogueRow kLineKinds[] = {
    {C, "TDL_C", "Croisement", "Les deux cordons se croisent au milieu de la ligne", 1, ""},
    {C, "TDL_CI", "Croisement inversé", "L'autre cordon passe dessus à ce croisement", 1, ""},
    {C, "TDL_M", "Mur", "Les cordons longent la ligne sans la traverser", 1, ""},
    {C, "TDL_P", "Passage", "Les cordons font demi-tour en traversant la ligne", 1, ""},
};

// The length travels with the pointer because a plain row pointer no longer knows the size of its
// array.
struct CatalogueSection {
    int32_t tool;
    const char* caption;
    const CatalogueRow* rows;
    size_t count;
};

// One section for a tool: the search stops at the first match. std::size takes the count from the
// array itself, so a row added to a table needs no second edit here, while a new key also needs
// its line in kBindings.
const CatalogueSection kSections[] = {
    {kToolCreatePoint, "Paramètres de création de point", kPointCreation,
     std::size(kPointCreation)},
    {kToolFusePoints, "Paramètres de fusion", kFusion, std::size(kFusion)},
    {kToolDeletePoints, "Paramètres de suppresion de point", kPointDeletion,
     std::size(kPointDeletion)},
    {kToolCreateLine, "Paramètres de création de ligne", kLineCreation, std::size(kLineCreation)},
    {kToolDuplicationCentre, "Paramètres de duplication", kDuplication, std::size(kDuplication)},
    {kToolLineKind, "Paramètres de type de ligne", kLineKinds, std::size(kLineKinds)},
};

}  // namespace

// Appends the rows of one tool to the panel: the caption first, then the table in order. A tool
// without a section adds nothing and gives false.
bool AddCatalogueSection(int32_t tool) {
    for (const CatalogueSection& section : kSections) {
        if (section.tool != tool) continue;
        // The caption has an empty key, so a commit on it finds no binding and changes nothing.
        AddPanelRow("", section.caption, "", 0, kRowCaption);
        for (size_t i = 0; i < section.count; ++i) {
            const CatalogueRow& row = section.rows[i];
            const KeyBinding* b = FindBinding(row.key);
            std::string text = row.text;
            // The state or value is packed into the row's text. A marked TDL_M becomes "1Mur", an
            // unmarked one "0Mur". With TDLGDC at 40, the slider text is "Int,10,100,90,40,Taille
            // de la grille de calage". Separators and headers keep their text as it is.
            if (row.command == kRowCheck)
                text = std::string(b && InitiallyChecked(*b) ? "1" : "0") + row.text;
            else if (row.command == kRowSlider)
                text = row.spec + (b ? ValueText(*b) : std::string("0")) + "," + row.text;
            // The key goes into the row with the text; CommitPanelRow later uses it to find the
            // binding again.
            AddPanelRow(row.key, text, row.help, row.group, row.command);
        }
        return true;
    }
    return false;
}

// Carries a panel row's state into its setting. For check rows `state` decides, and 1 alone means
// on; for sliders it is ignored and the number is taken from the row, which must already hold the
// new value.
void CommitPanelRow(int32_t row, int32_t state) {
    // Rows count from 1, so 0, the value for no row, is turned away here along with numbers past
    // the end.
    if (row < 1 || row > Panel.PanelRowCount) return;
    const PanelRow& r = Panel.rows[row];
    const KeyBinding* b = FindBinding(r.Key);
    // Rows without a setting leave before the duplication marks are touched.
    if (!b || b->kind == Kind::Header) return;
    const bool on = state == 1;
    // The menu's marks stand for the mode and count in force: they come off before the change.
    if (b->after == After::DuplicationMarks) ClearDuplicationMarks();
    ToolSettingsState& s = ToolSettings;
    switch (b->kind) {
        case Kind::Switch: s.*b->sw = Switch(on); break;
        case Kind::Els: SetEls(on); break;
        // On adds the bit, off removes it, and the other targets stay. With SnapTargets at 5,
        // switching off a bit of value 4 leaves 1; switching it on again gives 5.
        case Kind::SnapBit: s.SnapTargets = on ? (s.SnapTargets | b->value)
                                               : (s.SnapTargets & ~b->value); break;
        // Off stores D_NONE whichever mode was in force. When a choice moves from one row to
        // another, an off commit for the old row must therefore not follow the on commit of the
        // new one, or the new mode is lost. The two choices below fall back to 0 in the same way.
        case Kind::Mode: s.DuplicationMode = on ? b->value : D_NONE; break;
        case Kind::LineKindChoice: s.TDL = on ? b->value : 0; break;
        case Kind::GridShapeChoice: s.FDLG = on ? b->value : 0; break;
        // The row's number is stored as it stands; the bounds in `spec` are not applied at this
        // point.
        case Kind::Real: s.*b->real = r.RealValue; break;
        case Kind::Integer: s.*b->integer = r.IntValue; break;
        case Kind::Header: break;
    }
    // The marks are set again after the write, so they follow the new mode or count.
    // FirstPointCount goes back to 0 for a change of mode, but a new KN leaves it alone.
    if (b->after == After::DuplicationMarks) {
        SetDuplicationMarks();
        if (b->kind == Kind::Mode) Tools.FirstPointCount = 0;
    }
    // Comes after the write, so that the picture is drawn with the new setting.
    if (b->after == After::Redraw) RedrawMainWindow();
}
