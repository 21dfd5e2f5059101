#include <gtest/gtest.h>

#include <filesystem>

#include "state/Resources.h"
#include "support/EditorFixture.h"
#include "support/ScratchFolder.h"
#include "support/TestBitmaps.h"

class ResourcesTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        folder = FreshFolder("resources");
        fake.programFolder = folder;
        WriteInterfaceFolder(folder);
    }
    // Asks for the first `n` interface bitmaps; returns the colour (blue byte) of each.
    std::vector<int> Load(int n) {
        OpenResourcePack(folder + "/tressalor.res");
        std::vector<int> colours;
        for (int k = 0; k < n; ++k) {
            const PictureId p = LoadPackedBitmap("/Textures/" + InterfaceBitmapNames()[k]);
            colours.push_back(fake.pictures[p].pixels[0]);
        }
        CloseResourcePack();
        return colours;
    }
    std::string folder;
};

TEST_F(ResourcesTest, WithoutPackEveryBitmapComesFromItsFile) {
    EXPECT_EQ(Load(3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ResourcePack.fromFile, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(ResourcePack.lastFallbackFile, folder + "/Textures/Up3.bmp");
}

TEST_F(ResourcesTest, ShortPackGivesTheFirstEntriesAndFilesTheRest) {
    WriteBytes(folder + "/tressalor.res", PackBytes({{2, 2, 200}, {3, 1, 201}}));
    EXPECT_EQ(Load(4), (std::vector<int>{200, 201, 3, 4}));
    EXPECT_EQ(fake.pictures.rbegin()->second.width, 8 + 4);
}

TEST_F(ResourcesTest, EachBadEntryFallsBackToItsFile) {
    std::vector<uint8_t> pack = PackBytes({{2, 2, 200}, {2, 2, 201}, {2, 2, 202}, {2, 2, 203},
                                           {2, 2, 204}});
    PutI32(pack, 4 + 8 * 1, int32_t(pack.size()) + 100);   // entry 2: offset past the end
    PutI32(pack, 4 + 8 * 2, -8);                           // entry 3: negative offset
    const size_t fourth = 4 + 5 * 8 + 3 * (8 + 16);
    PutI32(pack, fourth, 4000);                            // entry 4: W × H beyond the file
    PutI32(pack, fourth + 4, 4000);
    const size_t fifth = fourth + 8 + 16;
    PutI32(pack, fifth, -2);                               // entry 5: negative width
    WriteBytes(folder + "/tressalor.res", pack);
    EXPECT_EQ(Load(6), (std::vector<int>{200, 2, 3, 4, 5, 6}));
}

TEST_F(ResourcesTest, BadCountsReadNoFurtherThanTheFile) {
    struct Case {
        int32_t count;
        std::vector<int> colours;
    } cases[] = {
        {-5, {1, 2}},             // negative: an empty index
        {0x7fffffff, {200, 2}},   // absurd: the index ends where the file does
        {1, {200, 2}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> pack = PackBytes({{2, 2, 200}});
        PutI32(pack, 0, c.count);
        WriteBytes(folder + "/tressalor.res", pack);
        ResourcePack = ResourcePackState{};
        EXPECT_EQ(Load(2), c.colours) << c.count;
    }
    // A pack shorter than its count field.
    WriteBytes(folder + "/tressalor.res", {1, 0});
    ResourcePack = ResourcePackState{};
    EXPECT_EQ(Load(1), (std::vector<int>{1}));
}

TEST_F(ResourcesTest, MissingEverywhereNamesTheFile) {
    std::remove((folder + "/Textures/Up2.bmp").c_str());
    OpenResourcePack(folder + "/tressalor.res");
    LoadPackedBitmap("/Textures/Up.bmp");
    try {
        LoadPackedBitmap("/Textures/Up2.bmp");
        FAIL() << "a missing bitmap must stop start-up";
    } catch (const MissingBitmap& missing) {
        EXPECT_EQ(missing.fileName, folder + "/Textures/Up2.bmp");
    }
}

TEST_F(ResourcesTest, AddPictureRecordsSizes) {
    OpenResourcePack(folder + "/tressalor.res");
    EXPECT_EQ(AddPicture("/Textures/Up.bmp"), 1);
    EXPECT_EQ(AddPicture("/Textures/Up2.bmp"), 2);
    EXPECT_EQ(Resources.PictureList[2].width, 10);
    EXPECT_EQ(Resources.PictureList[2].height, 5);
    EXPECT_EQ(Resources.pictureCount, 2);
}

TEST(ResourceFolderTest, AnInstalledCopyReadsItsDataFolderThenItsOwnFolder) {
    FakePlatform fake;
    SetPlatform(&fake);
    ResetResources();
    const std::string root = FreshFolder("installed");
    const std::string program = root + "/bin", data = root + "/share/tressalor";
    std::filesystem::create_directories(program);
    fake.programFolder = program;
    // Nothing installed, or an empty data folder: the program's own folder, as in the build.
    EXPECT_EQ(ResourceFolder(), program);
    std::filesystem::create_directories(data);
    EXPECT_EQ(ResourceFolder(), program);
    // Either the pack or the Textures folder makes the data folder the one; each bitmap the
    // pack cannot give then comes from the Textures folder beside it.
    WriteBytes(data + "/tressalor.res", PackBytes({{2, 2, 200}}));
    EXPECT_EQ(ResourceFolder(), data);
    WriteInterfaceFolder(data);
    OpenResourcePack(ResourceFolder() + "/tressalor.res");
    EXPECT_EQ(fake.pictures[LoadPackedBitmap("/Textures/Up.bmp")].pixels[0], 200);
    EXPECT_EQ(fake.pictures[LoadPackedBitmap("/Textures/Up2.bmp")].pixels[0], 2);
    EXPECT_EQ(ResourcePack.lastFallbackFile, data + "/Textures/Up2.bmp");
    CloseResourcePack();
    std::filesystem::remove(data + "/tressalor.res");
    EXPECT_EQ(ResourceFolder(), data);
    SetPlatform(nullptr);
}
