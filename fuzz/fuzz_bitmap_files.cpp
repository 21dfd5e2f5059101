// fuzz_bitmap_files: the BMP and CUR readers of the interface bitmaps and cursors.
// Whatever the bytes, a decoder either refuses them or gives a picture whose pixel array holds
// exactly width × height pixels within the accepted sides.
#include "FuzzSupport.h"
#include "state/BitmapFiles.h"

#include <vector>

namespace {

void CheckDecoded(bool ok, const DecodedBitmap& b, bool cursor) {
    if (!ok) return;
    FUZZ_CHECK(b.width >= 1 && b.width <= kMaxPictureSide);
    FUZZ_CHECK(b.height >= 1 && b.height <= kMaxPictureSide);
    FUZZ_CHECK(b.pixels.size() == size_t(b.width) * size_t(b.height) * 4);
    if (cursor) FUZZ_CHECK(b.hotX >= 0 && b.hotX < b.width && b.hotY >= 0 && b.hotY < b.height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    DecodedBitmap bmp, cur;
    CheckDecoded(DecodeBmp(bytes, bmp), bmp, false);
    CheckDecoded(DecodeCur(bytes, cur), cur, true);
    return 0;
}
