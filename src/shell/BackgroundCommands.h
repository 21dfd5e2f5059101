// BackgroundCommands.h: "Fichier > Image de fond..." and "Masquer l'image de fond", and the
// background picture following the drawing's file (view/Background.h holds the picture).
#pragma once

#include <string>

void BackgroundCommand();          // chooses the picture, then its opacity, place and scale
void ToggleBackgroundHidden();     // "Masquer l'image de fond"
// After every event: when the drawing's file has changed (opened, new, undone across an
// opening), the picture remembered for the new one, or none. A save under a new name keeps
// the picture for the new name (BackgroundFollowsSave).
void SyncBackgroundWithDrawing();
void BackgroundFollowsSave(const std::string& path);
// The menu's check mark and greying of "Masquer l'image de fond".
void RefreshBackgroundMenu();
