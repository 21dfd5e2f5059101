// DrawingFile.h: drawing files ("*.Ent").
//
// A file is a 16-byte header (nL, 256, nP, 64; 32-bit little-endian) followed by the line
// records and the point records, byte for byte. Loading is all or nothing: the whole file is
// read and checked before the tables change. Saving goes through a temporary file beside the
// target that is renamed over it, so a failed save never costs the previous file.
// Nothing here asks or shows anything: a load or a save returns its outcome with the text to
// show, and the shell's commands (shell/FileCommands.h) ask before overwriting, take the undo
// snapshot and show the boxes. Depends on the tables and the reader (model/DrawingBytes.h).
#pragma once

#include <cstdint>
#include <string>

#include "model/DrawingBytes.h"
#include "model/Tables.h"


// Full path of the drawing last loaded or saved, or empty. The main window's title follows it
// (SetCurrentFileName in shell/FileCommands.h).
extern std::string CurrentFileName;
// Whether the drawing differs from its file (or, unnamed, holds anything made since "Nouveau"
// or start-up): set by every snapshot taken before a change, cleared by a successful save or
// load and by "Nouveau", and carried through undo and redo. The title shows it.
extern bool UnsavedChanges;

// --- Reading and writing ------------------------------------------------------------------
// What a load or a save came to: done, or not done with the whole text to show (the refusal or
// the failure, followed by the path). Tests it as a bool: true when done.
struct DrawingFileOutcome {
    bool done = true;
    std::string message;   // empty when done
    explicit operator bool() const { return done; }
};

// Replaces the tables with the drawing of the file at `path`; a refused file leaves them
// untouched. No snapshot: "Ouvrir" reads (ReadDrawingFile), snapshots, then replaces itself.
DrawingFileOutcome LoadDrawing(const std::string& path);
// The tables become the drawing read by ReadDrawingFile (model/DrawingBytes.h).
void ReplaceDrawing(const DrawingRecords& drawing);
// Writes the tables to `path` (WriteDrawingFile), without a question: overwriting an existing
// file is the caller's decision.
DrawingFileOutcome SaveDrawing(const std::string& path);

// Why a drawing could not be written.
enum class SaveFailure { None, IsAFolder, ReadOnly, FolderRefuses, WriteFailed };
// Writes a drawing file from records 1..nL and 1..nP through a temporary file beside `path`
// that replaces it only once written whole, so a failure never costs the previous file; a
// read-only file is never replaced. No platform and no global state: safe on any thread.
// `trailer`: bytes written after the records (readers ignore them; the recovery copy keeps the
// drawing's file name there).
SaveFailure WriteDrawingFile(const std::string& path, const LineRecord* lines, int32_t nL,
                             const PointRecord* points, int32_t nP,
                             const std::string& trailer = std::string());
// The refusal text of a failure, to be followed by the path.
const char* SaveFailureText(SaveFailure failure);
