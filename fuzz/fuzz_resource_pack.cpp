// fuzz_resource_pack: the pack of interface bitmaps, read at start-up.
// The input is the pack file. Every bitmap the program asks for comes either from the pack,
// with the size its entry gives and no read beyond the pack, or from its file; here no file
// exists, so a bitmap the pack cannot give ends in MissingBitmap, as start-up expects.
#include "FuzzSupport.h"
#include "state/BitmapFiles.h"
#include "state/Resources.h"

namespace {

// As many requests as start-up makes (named bitmaps, check boxes, toolbox), and a few more.
constexpr int kRequests = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FakePlatform& fake = FuzzPlatform();
    fake.programFolder = FuzzFolder() + "/no-such-folder";
    const std::string path = WriteScratch("tressalor.res", data, size);

    ResetResources();
    OpenResourcePack(path);
    FUZZ_CHECK(ResourcePack.index.size() <= size_t(kPackIndexCapacity));
    FUZZ_CHECK(ResourcePack.bytes.size() == size);
    for (int k = 1; k <= kRequests; ++k) {
        try {
            const PictureId picture = LoadPackedBitmap("/Textures/Missing.bmp");
            FUZZ_CHECK(picture != 0);
            const FakePlatform::Picture& p = fake.pictures.at(picture);
            FUZZ_CHECK(p.width >= 1 && p.width <= kMaxPictureSide);
            FUZZ_CHECK(p.height >= 1 && p.height <= kMaxPictureSide);
            FUZZ_CHECK(8 + p.pixels.size() <= size);
        } catch (const MissingBitmap& missing) {
            FUZZ_CHECK(missing.fileName == fake.programFolder + "/Textures/Missing.bmp");
        }
    }
    FUZZ_CHECK(ResourcePack.taken == kRequests);
    CloseResourcePack();
    FUZZ_CHECK(ResourcePack.bytes.empty());
    ForgetCalls(fake);
    return 0;
}
