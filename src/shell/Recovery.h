// Recovery.h: the recovery copy, so that a crash or a kill loses (almost) nothing.
//
// While the drawing has unsaved changes, a copy of it is kept in the user's data folder:
// `recovery-<pid>-<start>.Ent`, a drawing file whose trailer holds the drawing's file name.
// The timer writes it a few seconds at most after the last change, from a copy of the tables
// taken on the interface thread and written, then renamed into place, by a worker thread. It
// goes when the drawing is saved and when the program ends normally.
//
// Each running editor holds a lock on `recovery-<pid>-<start>.lock` for as long as it runs, so
// another editor never takes a copy whose owner is alive. At start, copies whose owner is
// gone and the automatic saves made when quitting are offered for reopening.
//
// Depends on the drawing files and tables (model), the platform (timer, message boxes, data
// folder) and the title (view).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

struct RecoveryState {
    std::string stem;                  // folder + "/recovery-<pid>-<start>"; empty before
                                       // StartRecovery and after EndRecovery
    int lockFd = -1;                   // this editor's lock, held while it runs
    std::atomic<uint64_t> writtenRevision{0};   // `Tables.revision` of the copy last handed to
                                               // the writer; 0 after a failed write
    bool copyOnDisk = false;           // a copy was written (or is being written)
    std::vector<std::string> declined;   // copies not reopened: they go at the normal end
    std::thread writer;                // the write under way, joined before the next
    std::atomic<bool> writing{false};
};

extern RecoveryState Recovery;

// Takes this editor's lock and starts the timer: the real program calls it once start-up is
// over (the tests call it when they need it).
void StartRecovery();
// Every two seconds: writes the copy when the drawing changed since the last one, and removes
// it once there is nothing unsaved.
void RecoveryTimer_Timer();
// The drawing was saved: the copy goes (after any write under way).
void DropRecoveryCopy();
// Waits for a write under way (tests, and the normal end).
void WaitForRecoveryWrite();
// The normal end: the copy goes, the copies the user declined to reopen go, the lock is
// released.
void EndRecovery();
// At start: each copy left by an editor that is gone, and each automatic save, newest first,
// is offered in a Yes/No box; Yes reopens it (with its file name, marked unsaved) and ends the
// offers, No keeps it until this editor ends normally. Returns whether a drawing was reopened.
bool OfferRecoveredDrawings();
// This editor's copy, empty before StartRecovery.
std::string RecoveryCopyPath();
