// Windows.h: the five windows, the menu bar and its check marks, the side windows' closing.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

// Menu item numbers.
constexpr int kItemNouveau = 1, kItemOuvrir = 2, kItemSauver = 3, kItemSauverSous = 4,
              kItemQuitter = 5;
constexpr int kItemAucune = 100;               // 101..104 the mirrors
constexpr int kItemKaleidoscope3 = 200;        // 200..205: x 3 .. x 8; 206: x 16
constexpr int kItemKaleidoscope16 = 206;
constexpr int kItemAutreValeur = 207;
constexpr int kItemToolboxWindow = 400, kItemGrid = 401, kItemInformation = 402;
constexpr int kItemRenduSimple = 500;
constexpr int kItemFuseClosePoints = 330;

struct WindowsState {
    MenuId menuBar = 0;
    MenuId duplicationMenu = 0;        // "Aucune" at 0, "Miroir" at 1, "&Kaléidoscope" at 2
    int32_t infoWidth = 0;             // client size of Win_4 (fixed-pitch font)
    int32_t infoHeight = 0;
    int32_t panelTextHeight = 0;       // height of "Texte" in Win_3's font
};

extern WindowsState Windows;

void CreateMainWindow();
void CreateInformationWindow();
void CreateParameterWindow();
void BuildMenu();
void ClearDuplicationMarks();
void SetDuplicationMarks();
void PlaceSideWindows();

// Handlers.
void Win_1_Load();
void Win_1_Close();
void Win_2_Close(bool* cancel);
void Win_3_Close(bool* cancel);
void Win_4_Close(bool* cancel);
void Win_2_ReSize();
