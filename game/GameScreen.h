// GameScreen: what the game flow needs of the screens: the game-play screen, its control panel
// (controls named as the panel's members), the board view and the pop-up number pad, and the
// game's sound effects. The game-play screen provides it; tests record the calls.
#pragma once

#include <cstdint>

class PuzzleDescriptor;

// The control panel's members, by their names in the panel.
enum class PanelControl {
    pauseButton,
    stepsButton,
    fileButton,
    newButton,
    restartButton,
    playButton,
    solutionButton,
    variantsButton,
    checkButton,
    loadButton,
    saveButton,
    clearButton,
    newGameButton,
    // The second, small Check button of the action row; every mode hides it.
    actionCheckButton,
    easyButton,
    regularButton,
    mediumButton,
    hardButton,
    extremeButton,
    boxHintButton,
    numberHintButton,
    cellHintButton,
    techniqueHintsButton,
    pencilHintButton,
    solveStepButton,
    leaveSolutionButton,
    colourPad,
    valuePad,
    pencilPad,
    colourPadToggle,
    historyToggle,
    solveCellToggle,
    sketchToggle,
    scoreLabel,
    gameTimeLabel,
};

// The game's sound effects by role; each plays only while sound is on.
enum class GameSound { kClick, kChime, kEntry, kGameStart, kTierHighlight, kTierExpired, kError };

class GameScreen {
public:
    virtual ~GameScreen() = default;

    // Control panel.
    virtual void SetControlVisible(PanelControl control, bool visible) = 0;
    // The big mode button's pressed look; every other big mode button is released.
    virtual void LatchModeButton(PanelControl control) = 0;
    // The toggle's checked flag off, without its signal; it is repainted.
    virtual void UncheckToggle(PanelControl control) = 0;
    // No digit or colour selected on the colour, value and pencil pads.
    virtual void ClearPadSelections() = 0;
    // ControlPanel::UpdateButtons.
    virtual void UpdateButtons(bool timing, bool scoring, bool scramble, bool hasHints,
                               bool playing, bool hasMoves) = 0;
    // The score label's text, "%d".
    virtual void ShowScore(int32_t score) = 0;
    // The points pop-up with the last change of the score.
    virtual void ShowPoints(int32_t delta) = 0;

    // Board view and pop-up number pad.
    // A disabled board view takes no taps.
    virtual void EnableBoardView(bool enabled) = 0;
    virtual void RepaintBoardView() = 0;
    // The Scramble tier clock; restarting it sets its tick counter to 0.
    virtual void SetBoardTicking(bool ticking) = 0;
    virtual void ResetBoardTickCounter() = 0;
    // Every board cell takes its number, given flag and pencil marks from the grid, and the
    // view its history marks from the history toggle.
    virtual void RefreshCells() = 0;
    virtual void HideScratchPad() = 0;

    // Game-play screen.
    virtual void ShowBoardInfo(const PuzzleDescriptor& descriptor) = 0;
    virtual void ShowBoardStatsAfterGeneration(bool closeAtOnce) = 0;
    virtual void ShowMarkers() = 0;
    virtual void RebuildBoardTile() = 0;

    virtual void PlaySound(GameSound sound) = 0;
};
