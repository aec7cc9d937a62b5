// GamePlayScreen: the game flow's view of the game-play screen: the control panel's part through
// PanelScreen, the rest a direct call on the screen's members. The screen owns it and hands it
// to its game flow.
#pragma once

#include "game/screens/PanelScreen.h"

class GamePlay;

class GamePlayScreen : public PanelScreen {
public:
    explicit GamePlayScreen(GamePlay& screen) : m_screen(screen) {}

    void EnableBoardView(bool enabled) override;
    void RepaintBoardView() override;
    void SetBoardTicking(bool ticking) override;
    void ResetBoardTickCounter() override;
    void RefreshCells() override;
    void RefreshCell(int x, int y) override;
    void ShowCellColour(int x, int y, int16_t colour) override;
    void HideScratchPad() override;
    bool ScratchPadInPencilMode() override;
    void ShowBoardInfo(const PuzzleDescriptor& descriptor) override;
    void ShowBoardStatsAfterGeneration(bool closeAtOnce) override;
    void ShowMarkers() override;
    void HideMarkers() override;
    void RebuildBoardTile() override;
    void AskQuestion(Question question, const String& text) override;
    void ShowMessage(int32_t colour, const String& text) override;
    void ShowBoardStats() override;
    void ShowNewGameDialog(int32_t level) override;
    void ShowVariantDialog() override;
    void PlaySound(GameSound sound) override;
    void SaveRunningGame() override;

private:
    GamePlay& m_screen;
};
