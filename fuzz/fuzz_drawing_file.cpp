// fuzz_drawing_file: a drawing file ("*.Ent") opened as "Ouvrir" opens it, then rendered (as
// bands and as ribbons) and its close points fused.
// A refused file leaves the drawing on screen exactly as it was; an accepted one puts its
// records byte for byte into the tables, every line naming existing points, and the redraw,
// the render and the fusion of whatever it holds (finite but otherwise arbitrary positions,
// lines from a point to itself, repeated lines) finish without fault.
#include "FuzzSupport.h"
#include "model/DrawingBytes.h"
#include "model/DrawingFile.h"
#include "shell/FileCommands.h"
#include "model/Undo.h"
#include "render/Render.h"
#include "render/RibbonRender.h"
#include "tools/Tools.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> TableBytes() {
    std::vector<uint8_t> bytes(8);
    std::memcpy(&bytes[0], &Tables.lineCount, 4);
    std::memcpy(&bytes[4], &Tables.pointCount, 4);
    const auto* l = reinterpret_cast<const uint8_t*>(&Tables.L[1]);
    const auto* p = reinterpret_cast<const uint8_t*>(&Tables.P[1]);
    bytes.insert(bytes.end(), l, l + size_t(Tables.lineCount) * sizeof(LineRecord));
    bytes.insert(bytes.end(), p, p + size_t(Tables.pointCount) * sizeof(PointRecord));
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FakePlatform& fake = FuzzPlatform();
    PutTriangle();
    const std::vector<uint8_t> before = TableBytes();
    const std::string path = WriteScratch("drawing.Ent", data, size);

    fake.dialogAnswers = {path};
    OpenCommand();   // the file read and checked, then the title and the redraw of the main window
    // The bytes parsed directly, as the render mode reads them, give the same verdict.
    ParsedDrawing parsed;
    FUZZ_CHECK(ParseDrawing(data, size, parsed).empty() == (CurrentFileName == path));
    if (CurrentFileName != path) {
        FUZZ_CHECK(TableBytes() == before);
        FUZZ_CHECK(!fake.messages.empty());   // a refusal is always explained
    } else {
        const int32_t nL = Tables.lineCount, nP = Tables.pointCount;
        FUZZ_CHECK(nL >= 0 && nL <= kTableCapacity && nP >= 0 && nP <= kTableCapacity);
        FUZZ_CHECK(size >= 16 + size_t(nL) * 256 + size_t(nP) * 64);
        FUZZ_CHECK(std::memcmp(&Tables.L[1], data + 16, size_t(nL) * 256) == 0);
        FUZZ_CHECK(std::memcmp(&Tables.P[1], data + 16 + size_t(nL) * 256, size_t(nP) * 64) == 0);
        for (int32_t i = 1; i <= nL; ++i) {
            FUZZ_CHECK(Tables.L[i].startPoint >= 1 && Tables.L[i].startPoint <= nP);
            FUZZ_CHECK(Tables.L[i].endPoint >= 1 && Tables.L[i].endPoint <= nP);
        }
        StartRender();
        FUZZ_CHECK(fake.FinishRenderJob());   // the job followed to its end, as the timer would
        FUZZ_CHECK(Tables.lineCount <= nL && Tables.pointCount == nP);
        FUZZ_CHECK(Render.RenderBitmap.size() ==
                   size_t(Render.RenderWidth) * size_t(Render.RenderHeight) * 4);
        // The ribbons of the same strands: outlines of finite points, each within the points.
        if (Render.RenderFinished & 1) {
            const RibbonPicture ribbon = CurrentRibbonPicture();
            for (const PicturePoint& p : ribbon.points) FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y));
            for (const RibbonPath& r : ribbon.paths)
                FUZZ_CHECK(size_t(r.first) + r.count + r.holeCount <= ribbon.points.size());
        }
        FuseClosePointsCommand();
        for (int32_t i = 1; i <= Tables.lineCount; ++i) {
            FUZZ_CHECK(Tables.L[i].startPoint >= 1 && Tables.L[i].startPoint <= Tables.pointCount);
            FUZZ_CHECK(Tables.L[i].endPoint >= 1 && Tables.L[i].endPoint <= Tables.pointCount);
            FUZZ_CHECK(Tables.L[i].startPoint != Tables.L[i].endPoint);
        }
        SetCurrentFileName("");
    }
    ResetUndoHistory();   // the fusion's snapshots: every input starts from the same state
    ForgetCalls(fake);
    return 0;
}
