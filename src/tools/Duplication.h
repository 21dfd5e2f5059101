// Duplication.h: symmetric copies of a position, point creation and the shared geometry.
//
// Every position the point and line tools place is first multiplied by the symmetry in force
// (`DuplicationMode` about `DuplicationCentre`) into `DuplicatedPositions`. The point tool
// then makes a point at each copy, splitting the line it falls on when `PFL` is on.
// Depends on the tables, the settings and the tool state.
#pragma once

#include <cstdint>
#include <vector>

#include "model/Tables.h"

struct Projection {
    double distance = 0;   // from the projected position to the foot
    double qx = 0;         // the foot on the segment
    double qy = 0;
};

// Fills Tools.DuplicatedPositions and Tools.DuplicatedCount with the copies of (x, y).
void ComputeDuplicatedPositions(double x, double y);
// A point of the point tool at (x, y) would lie closer than `DMEP` to an existing point.
bool IsTooCloseToPoint(double x, double y);
// One point per duplicated position (skipped when too close; put onto a line and splitting
// it when `PFL` is on).
void CreatePointsAtDuplicatedPositions();

// The nearest position to (px, py) on the segment from a to b, and its distance.
Projection ProjectOnSegment(double ax, double ay, double bx, double by, double px, double py);
// Two coordinates closer than 0.0001.
constexpr double kSameCoordinate = 0.0001;
bool SameCoordinate(double a, double b);
// Points j and k lie at the same place: both coordinates SameCoordinate.
bool SamePlace(int32_t j, int32_t k);
// The first point at (x, y), or a new one; 0 only when the point table is full.
int32_t FindOrAddPoint(double x, double y);
// The line from (x1, y1) to (x2, y2) in end order, found or added; 0 when both ends are the
// same point (or the tables are full, then Tools.TableFull is set). A line added is a crossing.
int32_t FindOrAddLine(double x1, double y1, double x2, double y2);
// The same, a line added being of kind `kindOfNew` (the rest of a line that was cut keeps the
// line's kind); a line found keeps its own.
int32_t FindOrAddLineOfKind(double x1, double y1, double x2, double y2, LineKind kindOfNew);

// While a batch of edits is open (the line tool's lines and their cuts), indexes of the
// points and lines answer FindOrAddPoint and FindOrAddLine instead of scans of the tables,
// with the same answers. Opened from the tables as they stand, kept up to date by the
// find-or-add calls and by the batch's owner, which reports every other change it makes to a
// line (`LineChanged`); closed at the end of the scope that opened it. The tables must change
// in no other way meanwhile: no event is processed inside a batch.
class EditBatch {
public:
    EditBatch();    // opens a batch unless one is open already (then this one is a no-op)
    ~EditBatch();
    EditBatch(const EditBatch&) = delete;
    EditBatch& operator=(const EditBatch&) = delete;

private:
    bool owner_ = false;
};
// The indexes of the open batch: made and freed by the EditBatch that opened it, so none is
// open between two events.
struct BatchIndex;
struct EditBatchState {
    BatchIndex* open = nullptr;
};
extern EditBatchState EditBatchIndex;
// Line i's ends changed: it is listed again where it lies now. Nothing without a batch.
void LineChanged(int32_t i);
// The open batch's point grid, or none.
class PointGrid;
const PointGrid* BatchPoints();
// Removes the last point (one that the batch's owner had added and gives up).
void PointTakenBack();
// The lines of the open batch near the rectangle, in increasing number, into `out`; false
// without a batch. Lines added after the call are not among them.
bool LinesNear(double xmin, double ymin, double xmax, double ymax, std::vector<int32_t>& out);
