/*
 * Defines the two shared resource states and puts both back to their defaults on reset; loading a
 * bitmap or adding a picture here reads nothing and returns 0, while picture sizes come from the
 * platform.
 */
#include "shell/Resources.h"

ResourcesState Resources;
ResourcePackState ResourcePack;

void ResetResources() {
    Resources = ResourcesState{};
    ResourcePack = ResourcePackState{};
}
void OpenResourcePack(const std::string&) {}
void CloseResourcePack() {}
PictureId LoadPackedBitmap(const std::string&) { return 0; }
int32_t AddPicture(const std::string&) { return 0; }
IntSize PictureSize(PictureId picture) { return Plat().PictureSize(picture); }
void LoadCursors() {}
