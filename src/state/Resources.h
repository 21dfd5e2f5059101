// Resources.h: the interface bitmaps, the picture list, the cursors and the resource pack.
//
// Bitmaps are taken in a fixed order from the pack `tressalor.res` of the resource folder
// (ResourceFolder), entry k for the k-th request; a bitmap the pack cannot give is loaded from
// its file in the "Textures" folder beside the pack. The requests follow the list of
// state/PackEntries.h, which the pack is written from. Depends on the platform (pictures,
// cursors, folder).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "state/PackEntries.h"

constexpr int32_t kPictureListCapacity = 1000;
constexpr int32_t kPackIndexCapacity = 1000;

struct PictureEntry {
    PictureId picture = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct PackIndexEntry {
    int32_t offset = 0;
    int32_t second = 0;   // read and ignored
};

struct ResourcePackState {
    std::string path;                     // resource folder + "/tressalor.res"
    std::vector<PackIndexEntry> index;    // N entries as far as they could be read
    int32_t taken = 0;                    // n: bitmaps asked for so far
    std::vector<uint8_t> bytes;           // the pack's contents while it is open
    bool open = false;
    std::string lastFallbackFile;         // full name of the last bitmap taken from a file
    std::vector<int32_t> fromFile;        // entry numbers that came from files
};

struct ResourcesState {
    // `PictureList`: 1-based; indices 1..4 the check boxes, then the toolbox's pictures.
    PictureEntry PictureList[kPictureListCapacity + 1];
    int32_t pictureCount = 0;
    // Named bitmaps.
    PictureId Up[4] = {};                  // 1 normal, 2 hover, 3 pressed
    PictureId Down[4] = {};
    PictureId Section = 0;
    PictureId RedPoint = 0;
    PictureId Slider = 0;
    PictureId CopierRendu[4] = {};         // render buttons, states 1..3
    PictureId Agrandir[4] = {};
    PictureId Retrecir[4] = {};
    // Cursors, loaded first.
    CursorId MoveViewCursor = 0;
    CursorId ZoomCursor = 0;
    CursorId ArrowCursor = 0;
    CursorId DeleteCursor = 0;
    CursorId MovePointCursor = 0;
    CursorId LineKindCursor = 0;
};

extern ResourcesState Resources;
extern ResourcePackState ResourcePack;

// Thrown by LoadPackedBitmap when a bitmap is found neither in the pack nor as a file: start-up
// cannot go on without it.
struct MissingBitmap {
    std::string fileName;
};

void ResetResources();
// The folder holding `tressalor.res` and "Textures" (without a trailing "/"): the data folder
// of an installed copy, <program folder>/../share/tressalor, when it holds either of them;
// otherwise the program's own folder, where the build puts them.
std::string ResourceFolder();
// Opens the pack and reads its index (silently stops at the first failure).
void OpenResourcePack(const std::string& path);
void CloseResourcePack();
// Takes the next pack entry, or else the file (relative name such as "/Textures/Up.bmp").
PictureId LoadPackedBitmap(const std::string& relativeName);
int32_t AddPicture(const std::string& relativeName);   // returns the new PictureList index
IntSize PictureSize(PictureId picture);
void LoadCursors();
