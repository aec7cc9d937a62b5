// GameScreen: what the game flow needs of the screens: the game-play screen, its control panel
// (controls named as the panel's members), the board view and the pop-up number pad, and the
// game's sound effects. The game-play screen provides it; tests record the calls.
#pragma once

#include <cstdint>

class PuzzleDescriptor;
class String;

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

// The game's sound effects by role; the game flow asks for them only while sound is on.
enum class GameSound { kClick, kChime, kEntry, kGameStart, kTierHighlight, kTierExpired, kError };

// The questions the game flow asks; each is answered once through GameFlow::Answer.
enum class Question { kSolveCell, kNewGame, kRestart, kShowSolution, kSolveStep };

// Message box colours, 0x00BBGGRR: questions, errors and the solved message.
constexpr int32_t kQuestionColour = 0x64FFFF;
constexpr int32_t kErrorColour = 0x6464FF;
constexpr int32_t kSolvedColour = 0x64FF64;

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
    // The value, pencil or colour pad's selected buttons 1 to 9, bit n-1 for button n.
    virtual uint16_t PadSelection(PanelControl pad) = 0;
    // NumberPad::SelectOnly: button index + 1 alone selected (no signal), so index 0..8.
    virtual void SelectOnly(PanelControl pad, int index) = 0;
    virtual void ClearPadSelection(PanelControl pad) = 0;
    // The pencil pad's next selection first releases its other buttons.
    virtual void SetPencilSelectionFresh() = 0;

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
    // The same for the one cell, which is repainted.
    virtual void RefreshCell(int x, int y) = 0;
    // The colour mark index of the board cell's own display record; the cell is repainted.
    virtual void ShowCellColour(int x, int y, int16_t colour) = 0;
    virtual void HideScratchPad() = 0;
    virtual bool ScratchPadInPencilMode() = 0;

    // Game-play screen.
    virtual void ShowBoardInfo(const PuzzleDescriptor& descriptor) = 0;
    virtual void ShowBoardStatsAfterGeneration(bool closeAtOnce) = 0;
    virtual void ShowMarkers() = 0;
    virtual void HideMarkers() = 0;
    virtual void RebuildBoardTile() = 0;
    // The message box with OK and Cancel in the question colour; the screen's handler of the
    // answer calls GameFlow::Answer on the UI thread.
    virtual void AskQuestion(Question question, const String& text) = 0;
    // The message box with OK only.
    virtual void ShowMessage(int32_t colour, const String& text) = 0;
    // The board statistics of a board with one solution.
    virtual void ShowBoardStats() = 0;
    // The new-game dialog at the level (1..5), the generation markers placed first.
    virtual void ShowNewGameDialog(int32_t level) = 0;
    virtual void ShowVariantDialog() = 0;

    virtual void PlaySound(GameSound sound) = 0;
    // A game started or ended: the game state is written as it stands, the running mode left
    // alone. Screens that keep no state ignore it.
    virtual void SaveRunningGame() {}
};
