// PanelTestSupport.h: the pictures and cursors that the toolbox and the panel draw, made in
// the fake platform, and a toolbox built from the interface bitmaps of the build.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "state/Resources.h"
#include "panel/Toolbox.h"
#include "shell/Windows.h"
#include "panel/Panel.h"
#include "support/EditorFixture.h"
#include "support/FakePlatform.h"
#include "support/ScratchFolder.h"
#include "support/TestBitmaps.h"

// A plain picture of one colour (r, g, b).
inline PictureId MakePicture(FakePlatform& fake, int width, int height, int r, int g, int b) {
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = uint8_t(b);
        pixels[i + 1] = uint8_t(g);
        pixels[i + 2] = uint8_t(r);
    }
    return fake.CreatePicture(pixels.data(), width, height);
}

// What start-up loads for the panel: check boxes (PictureList 1..4, 13 × 13), arrows 16 × 11,
// knob 7 × 16, header background; the five cursors; the panel's text height.
inline void InstallPanelPictures(FakePlatform& fake) {
    const int colours[4][3] = {{0, 128, 0}, {0, 200, 0}, {128, 0, 0}, {200, 0, 0}};
    for (int i = 1; i <= 4; ++i) {
        PictureEntry& e = Resources.PictureList[i];
        e.picture = MakePicture(fake, 13, 13, colours[i - 1][0], colours[i - 1][1],
                                colours[i - 1][2]);
        e.width = 13;
        e.height = 13;
    }
    Resources.pictureCount = 4;
    for (int s = 1; s <= 3; ++s) {
        Resources.Up[s] = MakePicture(fake, 16, 11, 0, 0, 60 * s);
        Resources.Down[s] = MakePicture(fake, 16, 11, 60 * s, 60 * s, 0);
    }
    Resources.Slider = MakePicture(fake, 7, 16, 40, 40, 40);
    Resources.Section = MakePicture(fake, 8, 8, 150, 150, 250);
    const std::vector<uint8_t> cursor(32 * 32 * 4, 255);
    CursorId* cursors[] = {&Resources.MoveViewCursor, &Resources.ZoomCursor,
                           &Resources.ArrowCursor, &Resources.DeleteCursor,
                           &Resources.MovePointCursor};
    for (CursorId* c : cursors) *c = fake.CreateCursor(cursor.data(), 32, 32, 0, 0);
    Windows.panelTextHeight = fake.TextHeight(3, "Texte");
}

// The menu bar of the main window (BuildMenu); where the menu is not built yet, a stand-in
// with the items that the commands mark and rename.
inline void InstallMenu(FakePlatform& fake) {
    BuildMenu();
    if (fake.FindItem(kItemGrid)) return;
    const MenuId bar = fake.CreateMenuBar();
    const int items[] = {100, 101, 102, 103, 104, 200, 201, 202, 203, 204, 205, 206, 207,
                         300, 301, 302, 303, 310, 311, 312, 320, 321, 330, 400, 401, 402, 500};
    for (int item : items) fake.AppendMenuItem(bar, item, "item");
    fake.AttachMenuBar(1, bar);
}

// The toolbox as start-up builds it, from a "Textures" folder of 32 × 32 pictures, one colour
// per picture. Returns false when the pictures could not be loaded.
inline bool BuildTestToolbox(FakePlatform& fake) {
    const std::string folder = FreshFolder("toolbox");
    const char* names[] = {"CreatePoint", "MovePoint", "FusionPoint", "DeletePoint", "CreateLine",
                           "MoveView", "Zoom", "GrilleCalage", "Duplication", "LineKind"};
    std::filesystem::create_directories(folder + "/Textures");
    uint32_t colour = 0x102030;
    for (const char* name : names)
        for (const char* state : {".Bmp", "_2.bmp", "_3.bmp"})
            WriteBmp(folder + "/Textures/" + name + state, 32, 32, colour += 0x030507);
    fake.programFolder = folder;
    try {
        BuildToolbox();
    } catch (const MissingBitmap& m) {
        ADD_FAILURE() << "missing " << m.fileName;
        return false;
    }
    return Toolbox.itemCount == 11 && Toolbox.items[1].width == 32;
}

#define REQUIRE_TOOLBOX(fake) ASSERT_TRUE(BuildTestToolbox(fake))

// A fixture with the panel's pictures and the menu installed, and the panel of a tool built.
class PanelTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        InstallPanelPictures(fake);
        InstallMenu(fake);
    }
    void Build(int tool) {
        ASSERT_TRUE(AddCatalogueSection(tool));
        DrawToolPanel();
    }
    // The row of a key; a missing key is a failure.
    int RowOf(const std::string& key) {
        for (int r = 1; r <= Panel.PanelRowCount; ++r)
            if (Panel.rows[r].Key == key) return r;
        ADD_FAILURE() << "no row " << key;
        return 0;
    }
};
