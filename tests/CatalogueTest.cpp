// The catalogue: every section's rows, the slider ranges, the initial marks from the settings
// and what committing each key writes.
#include <gtest/gtest.h>

#include "support/PanelTestSupport.h"
#include "panel/Panel.h"
#include "state/Settings.h"
#include "support/EditorFixture.h"
#include "tools/Tools.h"

namespace {

// Build(tool) fills the shared Panel for one tool and RowOf(key) finds a row in it. Row numbers
// belong to the panel last built: PDLG is row 4 for tool 1 and row 8 for tool 7, so a row has to
// be looked up again after each Build.
class CatalogueTest : public PanelTest {
protected:
    std::string Layout() {   // kind letter and key of every row
        std::string s;
        // Rows are numbered from 1, so the last one is PanelRowCount itself.
        for (int r = 1; r <= Panel.PanelRowCount; ++r) {
            const PanelRow& row = Panel.rows[r];
            // Any kind that is not a header, separator or check box is written as V. A row without
            // a key gets its letter alone, and a space follows every row, so the expected strings
            // end in one too.
            s += std::string(row.Kind == kRowHeader ? "H" : row.Kind == kRowSeparator ? "-"
                             : row.Kind == kRowCheck ? "C" : "V") +
                 (row.Key.empty() ? "" : ":" + row.Key) + " ";
        }
        return s;
    }
};

TEST_F(CatalogueTest, EverySectionHasItsRowsInOrder) {
    struct Case {
        int tool;
        const char* caption;
        const char* layout;
    };
    const Case cases[] = {
        {1, "Paramètres de création de point",
         "C:ELS V:DMEP H:CSLG C:PDLG C:LDLG V:TDLGDC H:FDLG C:FDLG_C C:FDLG_T C:FDLG_H - C:LDG - V:PC H:I C:PFL V:DMDF - V:LMF "},
        {3, "Paramètres de fusion", "V:SDF C:FTPZ "},
        {4, "Paramètres de suppresion de point", "V:DS "},
        {7, "Paramètres de création de ligne",
         "H:SA C:IA C:FADPP - V:SDF - H:CSLG C:PDLG C:LDLG V:TDLGDC H:FDLG C:FDLG_C C:FDLG_T C:FDLG_H - C:PDJ C:LDG - C:PD1 - "
         "V:PC "},
        {8, "Paramètres de duplication",
         "C:D_NONE - C:D_H C:D_V C:D_HV C:D_DIAGO - C:D_KALEIDOSCOPE V:KN "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        Build(c.tool);
        EXPECT_EQ(c.caption, fake.windows[3].caption);
        EXPECT_EQ(c.layout, Layout());
    }
    // Tool 2 has no settings section, which the return value reports.
    EXPECT_FALSE(AddCatalogueSection(2));
    // A few texts and help texts, byte for byte.
    Build(1);
    EXPECT_EQ("Seuil de fractionnnement", Panel.rows[RowOf("DMDF")].Label);
    EXPECT_EQ("Interaction", Panel.rows[RowOf("I")].Label);
    EXPECT_EQ("Ramène le curseur sur la grille au niveau des points de croisement",
              Panel.rows[RowOf("PDLG")].HelpText);
    Build(7);
    EXPECT_EQ("Fractionne les lignes traversées ainsi que la ligne crée aux points "
              "d'intersections",
              Panel.rows[RowOf("IA")].HelpText);
    Build(8);
    EXPECT_EQ("Kaléidoscope", Panel.rows[RowOf("D_KALEIDOSCOPE")].Label);
    EXPECT_EQ("Rotation autours du point de duplication",
              Panel.rows[RowOf("D_KALEIDOSCOPE")].HelpText);
}

TEST_F(CatalogueTest, OnlyTheDuplicationModesAndTheGridShapesFormRadioGroups) {
    Build(8);
    // The group counts the choices only: separators stand after D_NONE and after D_DIAGO, yet all
    // six rows belong to one group.
    for (const char* key : {"D_NONE", "D_H", "D_V", "D_HV", "D_DIAGO", "D_KALEIDOSCOPE"})
        EXPECT_EQ(6, Panel.rows[RowOf(key)].GroupSize) << key;
    // The line panel has its grid shapes in rows 12 to 14, while row 12 of the point panel is LDG,
    // a check box on its own. A group size of 3 left over from the first build would show there.
    Build(7);
    Build(1);   // built after the line panel: nothing of it survives
    for (int r = 1; r <= Panel.PanelRowCount; ++r)
        if (Panel.rows[r].Kind == kRowCheck) {
            // The prefix with its underscore picks the three shapes and not their header, whose
            // key is FDLG.
            const bool shape = Panel.rows[r].Key.rfind("FDLG_", 0) == 0;
            EXPECT_EQ(shape ? 3 : 1, Panel.rows[r].GroupSize) << r;
        }
}

// The grid's shape is a choice of three; unchecking the chosen one gives back the square grid.
TEST_F(CatalogueTest, GridShapeRows) {
    // Both panels offer the shapes and write the same setting, so each is put through the same
    // steps.
    for (const int tool : {1, 7}) {
        ToolSettings.FDLG = 0;
        Build(tool);
        EXPECT_EQ(Panel.rows[RowOf("FDLG")].Label, "Forme de la grille");
        CommitPanelRow(RowOf("FDLG_H"), 1);
        EXPECT_EQ(ToolSettings.FDLG, 2);
        // The shape is changed without first unchecking the hexagonal one: the commit replaces the
        // value, 2 becoming 1.
        CommitPanelRow(RowOf("FDLG_T"), 1);
        EXPECT_EQ(ToolSettings.FDLG, 1);
        CommitPanelRow(RowOf("FDLG_T"), 0);
        EXPECT_EQ(ToolSettings.FDLG, 0);
        // Set behind the panel's back, so the marks below can only come from reading the setting
        // during Build.
        ToolSettings.FDLG = 2;
        Build(tool);
        EXPECT_EQ(Panel.rows[RowOf("FDLG_H")].Label, "Hexagonale");
        EXPECT_EQ(Panel.rows[RowOf("FDLG_H")].Checked, 1) << tool;
        EXPECT_EQ(Panel.rows[RowOf("FDLG_C")].Checked, 0) << tool;
    }
}

TEST_F(CatalogueTest, SliderRangesAndSteps) {
    struct Case {
        int tool;
        const char* key;
        int kind;
        double min, max;
        int steps;
        double step;
    };
    // The step is the range divided by the number of steps: (30 - 1) / 500 = 0.058 and (1000 - 1)
    // / 10000 = 0.0999. An integer slider has one step for each unit, so 3 to 50 makes 47.
    const Case cases[] = {
        {8, "KN", kIntegerSlider, 3, 50, 47, 1},
        {1, "TDLGDC", kIntegerSlider, 10, 100, 90, 1},
        {4, "DS", kRealSlider, 1, 30, 500, 0.058},
        {3, "SDF", kRealSlider, 1, 30, 500, 0.058},
        {1, "DMEP", kRealSlider, 1, 30, 500, 0.058},
        {1, "PC", kRealSlider, 1, 50, 500, 0.098},
        {1, "DMDF", kRealSlider, 0, 2, 500, 0.004},
        {1, "LMF", kRealSlider, 1, 1000, 10000, 0.0999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Build(c.tool);
        const PanelRow& r = Panel.rows[RowOf(c.key)];
        EXPECT_EQ(c.kind, r.NumberKind);
        EXPECT_EQ(c.steps, r.Steps);
        // The steps are quotients that binary fractions mostly cannot hold exactly, hence the
        // tolerance; the limits are compared exactly.
        EXPECT_NEAR(c.step, r.Step, 1e-12);
        if (c.kind == kIntegerSlider) {
            EXPECT_EQ(c.min, r.IntMin);
            EXPECT_EQ(c.max, r.IntMax);
        } else {
            EXPECT_EQ(c.min, r.RealMin);
            EXPECT_EQ(c.max, r.RealMax);
        }
    }
    Build(8);
    EXPECT_EQ(8, Panel.rows[RowOf("KN")].IntValue);
    // The position counts steps from the minimum: 8 - 3 = 5.
    EXPECT_EQ(5, Panel.rows[RowOf("KN")].Position);
    EXPECT_EQ("Nombre de rotations", Panel.rows[RowOf("KN")].Label);
}

TEST_F(CatalogueTest, InitialMarksComeFromTheSettings) {
    ToolSettings.DuplicationMode = D_DIAGO;
    Build(8);
    for (const char* key : {"D_NONE", "D_H", "D_V", "D_HV", "D_KALEIDOSCOPE"})
        EXPECT_EQ(0, Panel.rows[RowOf(key)].Checked) << key;
    EXPECT_EQ(1, Panel.rows[RowOf("D_DIAGO")].Checked);

    // SnapTargets holds one bit for each target, so several boxes can be checked at once, unlike
    // the duplication mode above, which is a single value.
    ToolSettings.SnapTargets = PDJ | LDLG;
    ToolSettings.IA = kOff;
    ToolSettings.FADPP = kOn;
    Build(7);
    EXPECT_EQ(1, Panel.rows[RowOf("PDJ")].Checked);
    EXPECT_EQ(1, Panel.rows[RowOf("LDLG")].Checked);
    EXPECT_EQ(0, Panel.rows[RowOf("PDLG")].Checked);
    EXPECT_EQ(0, Panel.rows[RowOf("LDG")].Checked);
    EXPECT_EQ(0, Panel.rows[RowOf("PD1")].Checked);
    EXPECT_EQ(0, Panel.rows[RowOf("IA")].Checked);
    EXPECT_EQ(1, Panel.rows[RowOf("FADPP")].Checked);

    Build(1);
    EXPECT_EQ(1, Panel.rows[RowOf("ELS")].Checked);   // on by default, stored inverted
    SetEls(false);
    Build(1);
    EXPECT_EQ(0, Panel.rows[RowOf("ELS")].Checked);
}

TEST_F(CatalogueTest, CommitWritesEachKindOfSetting) {
    Build(1);
    CommitPanelRow(RowOf("ELS"), 0);
    EXPECT_FALSE(ElsOn());
    // ELS is stored inverted: kOn in the stored field means that the setting is off.
    EXPECT_EQ(kOn, ToolSettings.ELSStored);
    CommitPanelRow(RowOf("ELS"), 1);
    EXPECT_TRUE(ElsOn());
    CommitPanelRow(RowOf("PFL"), 0);
    EXPECT_EQ(kOff, ToolSettings.PFL);
    CommitPanelRow(RowOf("PFL"), 1);
    EXPECT_EQ(kOn, ToolSettings.PFL);
    // Three bits are set so that clearing one and then adding another shows that the rest are left
    // alone.
    ToolSettings.SnapTargets = PDJ | PDLG | PD1;
    CommitPanelRow(RowOf("PDLG"), 0);
    EXPECT_EQ(PDJ | PD1, ToolSettings.SnapTargets);
    CommitPanelRow(RowOf("LDLG"), 1);
    EXPECT_EQ(PDJ | PD1 | LDLG, ToolSettings.SnapTargets);
    // For a slider the commit takes the value held in the row; the 0 passed as the second argument
    // is not what gets written.
    Panel.rows[RowOf("PC")].RealValue = 33.25;
    CommitPanelRow(RowOf("PC"), 0);
    EXPECT_EQ(33.25, ToolSettings.PC);
    Panel.rows[RowOf("TDLGDC")].IntValue = 70;
    CommitPanelRow(RowOf("TDLGDC"), 0);
    EXPECT_EQ(70, ToolSettings.TDLGDC);
    // The argument is 1, so a header wrongly handled as a check box would have something to write;
    // the snap targets must stay as the previous commits left them.
    CommitPanelRow(RowOf("CSLG"), 1);   // headers write nothing
    EXPECT_EQ(PDJ | PD1 | LDLG, ToolSettings.SnapTargets);
}

TEST_F(CatalogueTest, ADuplicationCommitMovesTheMenuMarksAndDropsTheLine) {
    Build(8);
    // A nonzero count stands for a line already begun; changing the duplication mode must reset
    // it.
    Tools.FirstPointCount = 3;
    // A change of choice is committed in two parts, the old row unchecked and then the new one
    // checked, and the mode has to end as the new one.
    CommitPanelRow(RowOf("D_NONE"), 0);
    CommitPanelRow(RowOf("D_KALEIDOSCOPE"), 1);
    EXPECT_EQ(D_KALEIDOSCOPE, ToolSettings.DuplicationMode);
    EXPECT_EQ(0, Tools.FirstPointCount);
    Panel.rows[RowOf("KN")].IntValue = 16;
    Tools.FirstPointCount = 3;
    CommitPanelRow(RowOf("KN"), 0);
    EXPECT_EQ(16, ToolSettings.KN);
    EXPECT_EQ(3, Tools.FirstPointCount);   // a new count keeps the line
    // Collects every marked item from 200 to 207, so that an old mark left beside the new one
    // fails the comparison. A count of 16 has its own item, 206, while 12 falls to 207.
    auto checkedCounts = [&] {
        std::vector<int> items;
        for (int item = 200; item <= 207; ++item)
            if (fake.ItemChecked(item)) items.push_back(item);
        return items;
    };
    EXPECT_EQ(std::vector<int>{206}, checkedCounts());
    Panel.rows[RowOf("KN")].IntValue = 12;   // a count without an item of its own
    CommitPanelRow(RowOf("KN"), 0);
    EXPECT_EQ(std::vector<int>{207}, checkedCounts());
    CommitPanelRow(RowOf("D_KALEIDOSCOPE"), 0);
    CommitPanelRow(RowOf("D_V"), 1);
    // The rotation count applies to the kaleidoscope only, so leaving that mode clears its marks,
    // and the mode's own mark is now on item 102.
    EXPECT_EQ(std::vector<int>{}, checkedCounts());
    EXPECT_TRUE(fake.ItemChecked(102));
    EXPECT_FALSE(fake.ItemChecked(100));
}

}  // namespace
