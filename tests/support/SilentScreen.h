// A game screen that shows nothing: for programs and fuzzers that run the game flow without the
// game-play screen. SilentScreenOver keeps a real panel part (PanelScreen) and silences the rest.
#pragma once

#include "game/GameScreen.h"

// Everything but the control panel: the board view, the pop-up pad, the dialogs and the sounds.
template <typename PanelPart>
class SilentScreenOver : public PanelPart {
public:
    void EnableBoardView(bool) override {}
    void RepaintBoardView() override {}
    void SetBoardTicking(bool) override {}
    void ResetBoardTickCounter() override {}
    void RefreshCells() override {}
    void RefreshCell(int, int) override {}
    void ShowCellColour(int, int, int16_t) override {}
    void HideScratchPad() override {}
    bool ScratchPadInPencilMode() override { return false; }
    void ShowBoardInfo(const PuzzleDescriptor&) override {}
    void ShowBoardStatsAfterGeneration(bool) override {}
    void ShowMarkers() override {}
    void HideMarkers() override {}
    void RebuildBoardTile() override {}
    void AskQuestion(Question, const String&) override {}
    void ShowMessage(int32_t, const String&) override {}
    void ShowBoardStats() override {}
    void ShowNewGameDialog(int32_t) override {}
    void ShowVariantDialog() override {}
    void PlaySound(GameSound) override {}
};

class SilentPanelPart : public GameScreen {
public:
    void SetControlVisible(PanelControl, bool) override {}
    void LatchModeButton(PanelControl) override {}
    void UncheckToggle(PanelControl) override {}
    void ClearPadSelections() override {}
    void UpdateButtons(bool, bool, bool, bool, bool, bool) override {}
    void ShowScore(int32_t) override {}
    void ShowPoints(int32_t) override {}
    uint16_t PadSelection(PanelControl) override { return 0; }
    void SelectOnly(PanelControl, int) override {}
    void ClearPadSelection(PanelControl) override {}
    void SetPencilSelectionFresh() override {}
};

using SilentScreen = SilentScreenOver<SilentPanelPart>;
