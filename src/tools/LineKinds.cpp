// LineKinds.cpp: the line-kind tool.
//
// Win_1_MouseDown (tool 9) → ApplyLineKindAt → NearestLine → LineAndItsCopies
//   (ComputeDuplicatedPositions of both ends) → BeginUndoStep → SetLineKind … → EndUndoStep.
#include "tools/LineKinds.h"

#include <algorithm>

#include "tools/Duplication.h"
#include "tools/Tools.h"

int32_t NearestLine(double x, double y, double reach) {
    int32_t nearest = 0;
    double best = reach;
    for (int32_t i = 1; i <= Tables.lineCount; ++i) {
        const PointRecord& a = Tables.P[Tables.L[i].startPoint];
        const PointRecord& b = Tables.P[Tables.L[i].endPoint];
        const Projection p = ProjectOnSegment(a.x, a.y, b.x, b.y, x, y);
        if (p.distance < best) {
            nearest = i;
            best = p.distance;
        }
    }
    return nearest;
}

std::vector<int32_t> LineAndItsCopies(int32_t line) {
    std::vector<int32_t> out = {line};
    const PointRecord a = Tables.P[Tables.L[line].startPoint];
    const PointRecord b = Tables.P[Tables.L[line].endPoint];
    ComputeDuplicatedPositions(a.x, a.y);
    // Slot 0 is unused, hence the + 1. The positions are copied out because the call for b below
    // puts its own results in the same Tools array and count.
    const std::vector<WorldPosition> copiesOfA(Tools.DuplicatedPositions + 1,
                                               Tools.DuplicatedPositions + 1 + Tools.DuplicatedCount);
    ComputeDuplicatedPositions(b.x, b.y);
    const std::vector<WorldPosition> copiesOfB(Tools.DuplicatedPositions + 1,
                                               Tools.DuplicatedPositions + 1 + Tools.DuplicatedCount);
    auto at = [](const PointRecord& p, const WorldPosition& w) {
        return SameCoordinate(p.x, w.x) && SameCoordinate(p.y, w.y);
    };
    // Copy k of one end belongs with copy k of the other, so only indices present in both lists
    // can be compared.
    const size_t copies = std::min(copiesOfA.size(), copiesOfB.size());
    for (int32_t i = 1; i <= Tables.lineCount; ++i) {
        if (std::find(out.begin(), out.end(), i) != out.end()) continue;
        const PointRecord& s = Tables.P[Tables.L[i].startPoint];
        const PointRecord& e = Tables.P[Tables.L[i].endPoint];
        // Both ends must match at the same k, in either direction: a line from copy 1 of a to copy
        // 2 of b does not count.
        for (size_t k = 0; k < copies; ++k)
            if ((at(s, copiesOfA[k]) && at(e, copiesOfB[k])) ||
                (at(e, copiesOfA[k]) && at(s, copiesOfB[k]))) {
                out.push_back(i);
                // Copies may coincide, so a second k could match too; stopping here lists the line
                // once.
                break;
            }
    }
    return out;
}

bool ApplyLineKindAt(double x, double y, double reach, LineKind kind) {
    const int32_t line = NearestLine(x, y, reach);
    // A miss returns before the undo step is opened.
    if (line == 0) return false;
    const std::vector<int32_t> lines = LineAndItsCopies(line);
    const ActionStep step = BeginUndoStep();   // none when every line had the kind already
    for (int32_t i : lines) SetLineKind(Tables.L[i], kind);
    EndUndoStep(step);
    return true;
}
