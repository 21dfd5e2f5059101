// FakePictures.h: the picture service of the tests.
//
// Implements every operation of Pictures.h without Qt: what would be written or printed is
// recorded (a copy of the bitmap or of the ribbon picture, the path and the format) and the
// answer comes from a field; a ribbon is "painted" as its background colour, so that a test
// sees that the bitmap came from the service. Not implemented: real pixels of ribbons (the Qt
// tests check those).
#pragma once

#include <string>
#include <vector>

#include "platform/Pictures.h"

class FakePictures : public PictureService {
public:
    struct Written {
        std::string path;
        PictureFormat format = PictureFormat::Png;
        bool ribbon = false;               // a ribbon picture, else a bitmap
        RibbonPicture picture;             // ribbon
        std::vector<uint8_t> pixels;       // bitmap, bottom-up BGR0
        int32_t width = 0, height = 0;
    };
    struct Printed {
        bool ribbon = false;
        RibbonPicture picture;
        std::vector<uint8_t> pixels;
        int32_t width = 0, height = 0;
        std::string title;
    };

    std::vector<Written> written;
    bool writeWorks = true;                // the answer of both writes
    int paints = 0;                        // PaintRibbon calls that went to the end
    RibbonPicture lastPainted;
    double stopAtPercent = -1;             // PaintRibbon: asks keepGoing at 0, 50 and 100 and
                                           // stops (without asking) from this share on; < 0 never
    std::vector<Printed> printed;
    PrintOutcome printAnswer = PrintOutcome::Printed;
    struct WrittenModel {
        std::string path;
        ModelFormat format = ModelFormat::Stl;
        SolidModel model;
    };
    std::vector<WrittenModel> models;      // WriteModel records them; the answer is writeWorks

    bool WritePng(const std::string& path, const uint8_t* pixels, int32_t width,
                  int32_t height) override;
    bool WriteRibbon(const std::string& path, PictureFormat format,
                     const RibbonPicture& picture) override;
    // Records the picture as written to the path "" and answers its format's name ("PNG",
    // "SVG", "PDF") as the bytes.
    bool EncodeRibbon(PictureFormat format, const RibbonPicture& picture,
                      std::vector<uint8_t>& bytes) override;
    bool PaintRibbon(const RibbonPicture& picture, std::vector<uint8_t>& pixels,
                     const std::function<bool(double percent)>& keepGoing) override;
    PrintOutcome Print(const PrintJob& job) override;
    std::string WriteModel(const std::string& path, ModelFormat format,
                           const SolidModel& model) override {
        models.push_back({path, format, model});
        return writeWorks ? "" : "refusé";
    }
};
