// ReliefCommand.h: "Rendu > Relief...": the knot in relief (render/Relief.h) in a window of its
// own, with a 3D view of the model, its parameters, and "Enregistrer le modèle..." as STL, 3MF,
// OBJ or glTF.
//
// The model is built by a job on a worker thread (render/ReliefJob.h) over a copy of the
// drawing taken when the window opens or a parameter changes; the window's tick shows its
// progress and then the model. The job stops when the window closes, when a new one starts,
// when the drawing is replaced (StopReliefJob) and when the program ends.
//
//   ReliefCommand → OpenReliefWindow → StartReliefJob; hooks: changed → ParametersOfFields →
//   StartReliefJob; tick → FollowReliefJob → ShowReliefModel; save → SaveModelCommand;
//   closed → StopReliefJob.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "render/Relief.h"
#include "render/ReliefJob.h"

struct ReliefCommandState {
    ReliefParameters parameters;          // as last accepted; the window opens with them
    std::unique_ptr<ReliefJob> job;       // the model being built, or none
    std::shared_ptr<const ReliefModel> model;   // the model on show, kept for saving
    std::string lastFolder;               // where the last model was saved
    bool tipsChosen = false;              // the tips set in the window, else the ribbon style's
};
extern ReliefCommandState ReliefCommandData;

void ReliefCommand();          // "Relief...": opens the window, builds the model
// After "Style du ruban...": an open window whose tips were not chosen in it takes the style's
// tips, and its model is built again.
void ReliefFollowsRibbonStyle();
void SaveModelCommand();       // "Enregistrer le modèle..."
// Stops the job and forgets its model: its drawing went (a new or opened drawing, an undo
// across one) or the program ends. The window, if open, says so.
void StopReliefJob();

// The parameters as the window's fields, and back (false, with the window's status saying
// why, when they cannot make a model).
std::vector<FormField> ReliefFields(const ReliefParameters& p);
bool ParametersOfFields(const std::vector<FormField>& fields, ReliefParameters& p, std::string& refusal);
// Takes in the job's progress or its result (the window's tick).
void FollowReliefJob();
