// GameFlow: the game-flow controller: the operations through which the control panel, the board
// view, the dialogs and the game board change the running game, over the play state, the game
// board, the options and the screens.
//
// One class in several sources, each holding one group of operations: GameFlowModes.cpp the
// modes and their entries and the daily batch, GameFlowDisplay.cpp the hints and the refresh of
// the board display and toolbar, GameFlowScramble.cpp the Scramble scores. The flow keeps no
// state of its own; everything runs on the UI thread.
#pragma once

#include <cstdint>

#include "game/GameBoardEvents.h"

class GameBoard;
class GameScreen;
class GeneratorTask;
class Options;
class PlayState;
class PuzzleDescriptor;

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
    // The daily batch: five quiet generations from the seed, levels 1 to 5, each waited for
    // and taken over in turn; the level-5 board stays on the grid. False when a generation
    // could not be started (the job was cancelled).
    bool GenerateDailyBoards(int32_t seed);
    // A board of the daily batch into the grid; nothing else.
    void TakeGeneratedBoard(const GeneratorTask& task) override;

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

private:
    // The control panel's controls for a mode just entered.
    void ApplyControls(int32_t mode);
    // The grid from its givens with the solution of its values, no moves and no hints.
    void PrepareBoard();
    void StopClock();

    PlayState& m_play;
    GameBoard& m_board;
    Options& m_options;
    GameScreen& m_screen;
};
