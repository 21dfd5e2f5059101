// PngPictures.h: the part of the picture service (Pictures.h) that needs no toolkit: bitmaps
// written as PNG files (PngFile.h). The command line's "Rendu simple" uses it, so that a
// program that only writes such pictures starts without loading Qt; ribbons, SVG, PDF and
// printing are the Qt service's (qt/QtPictures.h) and fail here, and so do models in relief:
// the mesh libraries are linked into the Qt program only, to keep this one quick to start.
#pragma once

#include "platform/Pictures.h"
#include "platform/PngFile.h"

class PngPictures : public PictureService {
public:
    bool WritePng(const std::string& path, const uint8_t* pixels, int32_t width,
                  int32_t height) override {
        return WriteBitmapPng(path, pixels, width, height);
    }
    bool WriteRibbon(const std::string&, PictureFormat, const RibbonPicture&) override {
        return false;
    }
    bool EncodeRibbon(PictureFormat, const RibbonPicture&, std::vector<uint8_t>&) override {
        return false;
    }
    bool PaintRibbon(const RibbonPicture&, std::vector<uint8_t>&,
                     const std::function<bool(double)>&) override {
        return false;
    }
    PrintOutcome Print(const PrintJob&) override { return PrintOutcome::Failed; }
    std::string WriteModel(const std::string&, ModelFormat, const SolidModel&) override {
        return "pas de bibliothèque de modèles dans ce programme";
    }
};
