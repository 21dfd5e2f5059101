// fuzz_knotter_file: a Knotter drawing (".knot" XML) imported as "Importer un fichier
// Knotter..." imports it, then its knot built and its cords traced.
// A refused file leaves the drawing as it was and says why; an accepted one holds no more than
// the tables do, every line names two different existing points, every position is finite,
// every kind is one of ours, and the knot of whatever it holds is built without fault.
#include "FuzzSupport.h"
#include "model/DrawingFile.h"
#include "model/KnotterFile.h"
#include "render/Knotwork.h"
#include "render/Ribbon.h"
#include "shell/KnotterImport.h"

#include <cmath>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FakePlatform& fake = FuzzPlatform();
    PutTriangle();
    KnotterDrawing parsed;
    const bool accepted = ParseKnotter(data, size, parsed).empty();

    const std::string path = WriteScratch("drawing.knot", data, size);
    const size_t messages = fake.messages.size();
    FUZZ_CHECK(ImportKnotterFile(path, /*snapshotFirst=*/false) == accepted);
    if (!accepted) {
        FUZZ_CHECK(Tables.lineCount == 3 && Tables.pointCount == 3);
        FUZZ_CHECK(fake.messages.size() > messages);   // a refusal is always explained
        ForgetCalls(fake);
        return 0;
    }
    const DrawingRecords& r = parsed.records;
    FUZZ_CHECK(Tables.lineCount == r.lineCount && Tables.pointCount == r.pointCount);
    FUZZ_CHECK(r.lineCount <= kTableCapacity && r.pointCount <= kTableCapacity);
    for (int32_t i = 1; i <= r.pointCount; ++i)
        FUZZ_CHECK(std::isfinite(Tables.P[i].x) && std::isfinite(Tables.P[i].y));
    for (int32_t i = 1; i <= r.lineCount; ++i) {
        const LineRecord& l = Tables.L[i];
        FUZZ_CHECK(l.startPoint >= 1 && l.startPoint <= r.pointCount);
        FUZZ_CHECK(l.endPoint >= 1 && l.endPoint <= r.pointCount && l.endPoint != l.startPoint);
        FUZZ_CHECK(IsLineKind(int32_t(KindOfLine(l))));
    }
    const KnotGeometry g = BuildKnotGeometry(CopyDrawing(LiveTables()));
    FUZZ_CHECK(g.complete);
    TraceStrands({g.segments.data(), g.segmentCount, g.drawing.lineCount});
    ForgetCalls(fake);
    return 0;
}
