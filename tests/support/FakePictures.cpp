/*
 * Copies what it is asked to write or print into lists, in call order, then answers from fields
 * that a test sets beforehand. The copies let a test look at a picture after the caller has
 * dropped its buffers.
 */
#include "support/FakePictures.h"

bool FakePictures::WritePng(const std::string& path, const uint8_t* pixels, int32_t width,
                            int32_t height) {
    Written w;
    w.path = path;
    w.pixels.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    w.width = width;
    w.height = height;
    // Recorded before the answer, so a refused write leaves an entry too.
    written.push_back(std::move(w));
    return writeWorks;
}

bool FakePictures::WriteRibbon(const std::string& path, PictureFormat format,
                               const RibbonPicture& picture) {
    Written w;
    w.path = path;
    w.format = format;
    w.ribbon = true;
    w.picture = picture;
    w.width = picture.width;
    w.height = picture.height;
    written.push_back(std::move(w));
    return writeWorks;
}

bool FakePictures::PaintRibbon(const RibbonPicture& picture, std::vector<uint8_t>& pixels,
                               const std::function<bool(double percent)>& keepGoing) {
    for (double percent : {0.0, 50.0, 100.0}) {
        // With stopAtPercent 50, keepGoing is asked at 0 only; the call then ends with pixels,
        // lastPainted and paints unchanged.
        if (stopAtPercent >= 0 && percent >= stopAtPercent) return false;
        if (keepGoing && !keepGoing(percent)) return false;
    }
    // The high colour byte goes first: a background of 0x00112233 gives 0x11, 0x22, 0x33, 0 for
    // each pixel.
    const uint8_t pixel[4] = {uint8_t(picture.background >> 16), uint8_t(picture.background >> 8),
                              uint8_t(picture.background), 0};
    pixels.resize(size_t(picture.width) * size_t(picture.height) * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = pixel[i % 4];
    lastPainted = picture;
    ++paints;
    return true;
}

PrintOutcome FakePictures::Print(const PrintJob& job) {
    Printed p;
    p.title = job.title;
    // The bitmap fields of the job are read only when it has no ribbon.
    if (job.ribbon) {
        p.ribbon = true;
        p.picture = *job.ribbon;
        p.width = job.ribbon->width;
        p.height = job.ribbon->height;
    } else {
        p.pixels.assign(job.pixels, job.pixels + size_t(job.width) * size_t(job.height) * 4);
        p.width = job.width;
        p.height = job.height;
    }
    printed.push_back(std::move(p));
    return printAnswer;
}

bool FakePictures::EncodeRibbon(PictureFormat format, const RibbonPicture& picture,
                                std::vector<uint8_t>& bytes) {
    // Going through WriteRibbon leaves a record even on refusal, in which case bytes stays as it
    // was.
    if (!WriteRibbon("", format, picture)) return false;
    const char* name = format == PictureFormat::Png ? "PNG" : format == PictureFormat::Svg ? "SVG" : "PDF";
    bytes.assign(name, name + 3);
    return true;
}
