// The list of interface bitmaps that the pack is written from and that start-up and the
// toolbox ask by: its order, and every slot getting the bitmap of its own name whether it comes
// from the pack or from the files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/Toolbox.h"
#include "shell/Startup.h"
#include "state/PackEntries.h"
#include "state/Resources.h"
#include "support/FakePlatform.h"
#include "support/ScratchFolder.h"
#include "support/TestBitmaps.h"

TEST(PackEntriesTest, ListIsTheRequestOrder) {
    const std::vector<std::string>& names = InterfaceBitmapNames();
    ASSERT_EQ(size_t(kPackEntryCount), names.size());
    for (int k = 0; k < kPackEntryCount; ++k)
        EXPECT_EQ(kPackEntries[k], "/Textures/" + names[size_t(k)]) << "entry " << k + 1;
}

namespace {

// Every picture start-up and the toolbox hold, in the order of the bitmaps they stand for.
std::vector<PictureId> PicturesInListOrder() {
    const ResourcesState& r = Resources;
    std::vector<PictureId> slots = {r.Up[1], r.Up[2], r.Up[3], r.Down[1], r.Down[2], r.Down[3],
                                    r.Section, r.RedPoint, r.Slider};
    for (int s = 1; s <= 3; ++s)
        for (PictureId p : {r.CopierRendu[s], r.Agrandir[s], r.Retrecir[s]}) slots.push_back(p);
    for (int k = 1; k <= 4; ++k) slots.push_back(r.PictureList[k].picture);
    for (int32_t item : {Toolbox.CmdCreatePoint, Toolbox.CmdMovePoint, Toolbox.CmdFusionPoint,
                         Toolbox.CmdDeletePoint, Toolbox.CmdCreateLine, Toolbox.CmdMoveView,
                         Toolbox.CmdZoom, Toolbox.CmdGrilleCalage, Toolbox.CmdDuplication,
                         Toolbox.CmdLineKind}) {
        const ToolboxButton& b = Toolbox.items[item];
        for (int32_t index : {b.normalPicture, b.hoverPicture, b.pressedPicture})
            slots.push_back(r.PictureList[index].picture);
    }
    return slots;
}

}  // namespace

// File k of the folder has colour k; entry k of the pack, when there is one, colour 100 + k.
TEST(PackEntriesTest, EverySlotGetsItsOwnBitmapFromThePackOrTheFiles) {
    for (const bool withPack : {false, true}) {
        SCOPED_TRACE(withPack ? "pack" : "files");
        FakePlatform fake;
        SetPlatform(&fake);
        fake.programFolder = FreshFolder("pack-entries");
        WriteInterfaceFolder(fake.programFolder);
        if (withPack) {
            std::vector<PackBitmap> entries;
            for (int k = 1; k <= kPackEntryCount; ++k) entries.push_back({2, 2, uint32_t(100 + k)});
            WriteBytes(fake.programFolder + "/tressalor.res", PackBytes(entries));
        }
        ASSERT_TRUE(StartUp());
        EXPECT_EQ(ResourcePack.fromFile.empty(), withPack);
        const std::vector<PictureId> slots = PicturesInListOrder();
        ASSERT_EQ(slots.size(), size_t(kPackEntryCount));
        for (int k = 1; k <= kPackEntryCount; ++k)
            EXPECT_EQ(fake.pictures[slots[size_t(k) - 1]].pixels[0], (withPack ? 100 : 0) + k)
                << kPackEntries[k - 1];
        SetPlatform(nullptr);
    }
}
