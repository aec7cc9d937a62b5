// GameFlow: the game-flow controller: the operations through which the control panel, the board
// view, the dialogs and the game board change the running game, over the play state, the game
// board, the options and the screens.
//
// One class in several sources, each holding one group of operations: GameFlowModes.cpp the
// modes and their entries and the daily batch, GameFlowGames.cpp new games, start, restart, the
// solution and the questions, GameFlowEntries.cpp cell entries and the hint buttons,
// GameFlowDisplay.cpp the refresh of the board display and toolbar, GameFlowScramble.cpp the
// Scramble scores, the tier clock's steps and the solved check. The flow keeps no state of its
// own but the progress of a daily batch; everything runs on the UI thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/PuzzleDescriptor.h"
#include "game/GameBoardEvents.h"
#include "game/GameScreen.h"

class GameBoard;
class Hint;
class GeneratorTask;
class Options;
class PlayState;
class PuzzleDescriptor;
class String;

class GameFlow : public GameBoardEvents {
public:
    // Becomes the board's events until it is destroyed.
    GameFlow(PlayState& play, GameBoard& board, Options& options, GameScreen& screen);
    GameFlow(const GameFlow&) = delete;
    GameFlow& operator=(const GameFlow&) = delete;
    ~GameFlow() override;

    PlayState& Play() { return m_play; }
    GameBoard& TheBoard() { return m_board; }
    Options& TheOptions() { return m_options; }
    GameScreen& Screen() { return m_screen; }

    // Modes (GameFlowModes.cpp).
    // The one writer of the mode: resets the hints, and on a change leaves Solution by
    // restoring the player's grid, then clears the pads' selections, the solve-cell toggle and
    // the pop-up pad.
    void SetMode(int32_t mode);
    void EnterSetupMode();
    void EnterPlayMode();
    void EnterFileMode();
    void EnterSolutionMode();
    // From File or Solution back to Play when Play came before, else to Setup; any other mode
    // stays.
    void BackOut();
    // The daily batch: five quiet generations from the seed, levels 1 to 5, one after another
    // through the job's hand-overs, so the UI thread never waits; the last board made stays
    // on the grid. A level that finds no board is reported once the batch ends; the boards
    // made are kept. A generation of the player's that still runs is handed over first. False
    // when the batch could not start (the job was cancelled, or a batch runs).
    bool GenerateDailyBoards(int32_t seed);
    bool DailyBatchRunning() const { return m_daily.m_running; }
    // A board of the daily batch into the grid; then the batch goes on.
    void TakeGeneratedBoard(const GeneratorTask& task) override;
    // A request found no board: an ordinary one puts the game back as it was before it and
    // tells the player; one of the daily batch is noted and the batch goes on.
    void GenerationFailed(const GeneratorTask& task) override;
    // The message for requests that found no board, one line each.
    static String NoBoardMessage(const PuzzleDescriptor* requests, int count);
    // The message for a request whose search could not be started at all.
    static constexpr const char* kNoWorkerText =
        "\r\r\r\rThe puzzle could not be generated.\rThe system is short of memory.";

    // Games, the solution and the questions (GameFlowGames.cpp).
    // A level button: the new-game dialog opens at the level.
    void NewGameAtLevel(int32_t level);
    // The new-game dialog's OK (standard) or GL (greater/less): a generation of (seed, level)
    // with the options' symmetry and pure-logic flags; the board starts when the statistics
    // after it close (StartDeferredPlay). False when the request was dropped (a generation
    // still runs, or no worker could be started: the player is then told), changing nothing.
    // Without a variant, the options' one.
    bool GenerateBoard(int32_t seed, int32_t level);
    bool GenerateBoard(int32_t seed, int32_t level, bool greaterLess);
    // The board statistics or a message closed: a generated board that waits is started.
    void StartDeferredPlay();
    void ConfirmNewGame();
    void OpenFileMode();
    void LeaveFileMode();
    void OpenVariantDialog();
    // Play: the board must have exactly one solution unless it is greater/less.
    void StartPlay();
    void ConfirmRestart();
    // The grid from its givens, clock and score from zero, in Play.
    void StartGame();
    // Also the end of a solved game, where it asks nothing.
    void ConfirmShowSolution();
    void ShowSolution();
    void LeaveSolutionView();
    // The solve-cell toggle was checked.
    void ConfirmSolveCell();
    // The solve-step button: asks first while the game is timed.
    void SolveStep();
    // The player's answer to a question asked through the screen; each question is answered
    // once.
    void Answer(Question question, bool ok);
    // The number of solutions, up to GameBoard::kSolutionLimit; a count other than 1 is
    // reported in a message.
    int ValidateBoard(bool showStats, bool click);
    void ClearBoard();
    void StopTimer();
    void StopScoring();

    // Cell entries and the hint buttons (GameFlowEntries.cpp). Digits are 1..9, 0 erases.
    // 1 when the number was set.
    int PlaceNumber(int x, int y, int digit);
    // 1 when the mark is now shown; digit 0 clears every mark of the cell and gives 0.
    int TogglePencilMark(int x, int y, int digit, bool sound);
    // A second toggle of the same colour removes the mark; returns 1.
    int ToggleCellColour(int x, int y, int colour, bool sound);
    // The number-hint button (advance) and the refresh of its hint after a tap or a pad change.
    void ShowSubtleHint(bool advance);
    // The value pad's (false) or pencil pad's (true) selection changed.
    void OnPadSelection(bool pencilPad);
    void ShowCellHint();
    void ShowBoxHint();
    void ShowTechniqueHints();
    // Shows the pencil hint, or takes it away when it is shown.
    void ShowPencilHint();
    // A tap on (x, y) with the solve-cell toggle checked: the cell is solved, timing and
    // scoring stop.
    void SolveCell(int x, int y);
    // A tap on (x, y) with the history toggle checked: the undo history steps at the cell.
    void StepHistoryAtCell(int x, int y);
    // After every hint request: the marks, the board, the toolbar and the chime.
    void AfterHintStep();

    // Hints, board display and toolbar (GameFlowDisplay.cpp).
    void ResetHints() override;
    void ResetBoard() override;
    void ShowBoardInfo(const PuzzleDescriptor& descriptor) override;
    void ShowBoardStatsAfterGeneration(bool closeAtOnce) override;
    void RefreshToolbar();
    void RefreshBoard();
    // The hints' marks on the cell records, then the automatic pencilling over them.
    void RefreshCandidates(bool alsoColour);
    void ApplySoundOption();

    // Scramble scoring (GameFlowScramble.cpp).
    int ScorePlacement(int x, int y, bool correct) override;
    void RefreshScrambleCells();
    void ClearScrambleCells();
    void ShowScore();
    // Blinks tier t: its cells go to t + 10 and back.
    void ToggleTierHighlight(int32_t tier);
    // One step of the tier clock at t ticks of 250 ms since the cells were last scored (the
    // board view counts them, not while paused, and calls only while Scramble runs): tiers
    // blink, expire, and once none scores any more one step is solved for the player.
    void TierTick(int32_t ticks);
    // After every cell entry: the display, the scratch pad, and in Play the solved message.
    void CheckSolved();
    void ShowSolvedMessage();

private:
    // Plays the effect unless sound is off.
    void Play(GameSound sound);
    // After a request that found no worker thread to run it: the error sound and kNoWorkerText.
    void TellNoWorker();
    // The clock stopped and cleared, timing and scoring off, the board view not ticking.
    void StopTiming();
    // One solve-a-step request, taken for the player; false when logic found no step.
    bool SolveOneStep();
    // Before a hint request of a button: no hints and no marks, colour marks included.
    void ClearHintsForRequest();
    // Before the number hint: no hints, the records cleared twice around a toolbar refresh.
    void ClearShownHints();
    // The first hint of the type in the list, or null.
    static Hint* FindHint(int32_t type);

    // Starts the daily batch's next level, or ends the batch after level 5.
    void ContinueDailyBatch();
    // A batch asked for while the player's generation ran starts after its hand-over.
    void StartWaitingDailyBatch();
    void EndDailyBatch();

    // The control panel's controls for a mode just entered.
    void ApplyControls(int32_t mode);
    // The grid from its givens with the solution of its values, no moves and no hints.
    void PrepareBoard();
    void StopClock();

    PlayState& m_play;
    GameBoard& m_board;
    Options& m_options;
    GameScreen& m_screen;

    struct DailyBatch {
        bool m_running = false;
        // Levels 1..5 in turn; the next one starts after the hand-over of this one.
        int32_t m_level = 0;
        PuzzleDescriptor m_request;
        PuzzleDescriptor m_failed[5];
        int m_failedCount = 0;
    };
    DailyBatch m_daily;
};
