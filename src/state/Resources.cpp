// Resources.cpp: the resource pack, the picture list and the cursors.
//
// LoadPackedBitmap → (pack entry n) or (DecodeBmp of the file) → Plat().CreatePicture.
// The pack is read whole into memory when start-up opens it, before the named bitmaps, and
// released when start-up closes it once the windows are made; every offset and size of its
// index is checked against its length, so a damaged pack costs no more memory than its own
// size and each bad entry falls back to its file.
#include "state/Resources.h"

#include <filesystem>
#include <system_error>

#include "common/Bytes.h"
#include "state/BitmapFiles.h"

ResourcesState Resources;
ResourcePackState ResourcePack;

namespace {

int32_t I32(const std::vector<uint8_t>& b, size_t at) { return ReadI32LE(&b[at]); }

// Entry n of the open pack as a picture, or 0 when the pack cannot give it.
PictureId PictureFromPack(int32_t n) {
    const std::vector<uint8_t>& b = ResourcePack.bytes;
    if (!ResourcePack.open || n < 1 || n > int32_t(ResourcePack.index.size())) return 0;
    const int64_t offset = ResourcePack.index[size_t(n) - 1].offset;
    if (offset < 0 || offset + 8 > int64_t(b.size())) return 0;
    const int64_t width = I32(b, size_t(offset));
    const int64_t height = I32(b, size_t(offset) + 4);
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
        return 0;
    const int64_t bytes = width * height * 4;
    if (bytes > int64_t(b.size()) - offset - 8) return 0;
    return Plat().CreatePicture(&b[size_t(offset) + 8], int(width), int(height));
}

}  // namespace

void ResetResources() {
    Resources = ResourcesState{};
    ResourcePack = ResourcePackState{};
}

std::string ResourceFolder() {
    namespace fs = std::filesystem;
    const std::string program = Plat().ProgramFolder();
    const fs::path installed =
        (fs::path(program) / ".." / "share" / "tressalor").lexically_normal();
    std::error_code error;   // an unreadable folder counts as absent
    if (fs::is_regular_file(installed / "tressalor.res", error) ||
        fs::is_directory(installed / "Textures", error))
        return installed.string();
    return program;
}

void OpenResourcePack(const std::string& path) {
    ResourcePack.path = path;
    ResourcePack.index.clear();
    ResourcePack.open = ReadFileBytes(path, ResourcePack.bytes);
    if (!ResourcePack.open) return;
    const std::vector<uint8_t>& b = ResourcePack.bytes;
    if (b.size() < 4) return;
    int32_t count = I32(b, 0);
    if (count > kPackIndexCapacity) count = kPackIndexCapacity;   // the index holds no more
    for (int32_t k = 1; k <= count; ++k) {
        const size_t at = 4 + 8 * size_t(k - 1);
        if (at + 8 > b.size()) break;   // a short index ends the reading there
        ResourcePack.index.push_back(PackIndexEntry{I32(b, at), I32(b, at + 4)});
    }
}

void CloseResourcePack() {
    ResourcePack.open = false;
    std::vector<uint8_t>().swap(ResourcePack.bytes);
}

PictureId LoadPackedBitmap(const std::string& relativeName) {
    const int32_t n = ++ResourcePack.taken;
    if (PictureId picture = PictureFromPack(n)) return picture;

    const std::string file = ResourceFolder() + relativeName;
    ResourcePack.lastFallbackFile = file;
    ResourcePack.fromFile.push_back(n);
    std::vector<uint8_t> bytes;
    DecodedBitmap bitmap;
    if (!ReadFileBytes(file, bytes) || !DecodeBmp(bytes, bitmap)) throw MissingBitmap{file};
    PictureId picture = Plat().CreatePicture(bitmap.pixels.data(), bitmap.width, bitmap.height);
    if (!picture) throw MissingBitmap{file};
    return picture;
}

int32_t AddPicture(const std::string& relativeName) {
    if (Resources.pictureCount >= kPictureListCapacity) return 0;
    const PictureId picture = LoadPackedBitmap(relativeName);
    const int32_t index = ++Resources.pictureCount;
    const IntSize size = PictureSize(picture);
    Resources.PictureList[index] = PictureEntry{picture, size.width, size.height};
    return index;
}

IntSize PictureSize(PictureId picture) { return Plat().PictureSize(picture); }

void LoadCursors() {
    // A cursor that cannot be read leaves the system arrow in its place: the editor stays usable.
    const struct {
        const char* file;
        CursorId* slot;
    } cursors[] = {
        {"/Textures/MoveView.cur", &Resources.MoveViewCursor},
        {"/Textures/Zoom.cur", &Resources.ZoomCursor},
        {"/Textures/Arrow.cur", &Resources.ArrowCursor},
        {"/Textures/Delete.cur", &Resources.DeleteCursor},
        {"/Textures/MovePoint.cur", &Resources.MovePointCursor},
        {"/Textures/LineKind.cur", &Resources.LineKindCursor},
    };
    const std::string folder = ResourceFolder();
    for (const auto& c : cursors) {
        std::vector<uint8_t> bytes;
        DecodedBitmap bitmap;
        *c.slot = 0;
        if (ReadFileBytes(folder + c.file, bytes) && DecodeCur(bytes, bitmap))
            *c.slot = Plat().CreateCursor(bitmap.pixels.data(), bitmap.width, bitmap.height,
                                          bitmap.hotX, bitmap.hotY);
    }
}
