// GameBoardEvents: what the game board asks of the rest of the game as its puzzle changes: the
// game flow (hints, the board display, Scramble scoring, the daily batch) and the game-play
// screen (the board information, the statistics after a generation). GameFlow provides it.
//
// Every call comes on the UI thread; a finished generation arrives through GeneratorJob::Drain.
#pragma once

#include "engine/HintPresenter.h"

class GeneratorTask;
class PuzzleDescriptor;

class GameBoardEvents : public HintPresenter {
public:
    // A generation is starting: an empty grid, the click, the generation markers.
    virtual void ResetBoard() = 0;
    // The descriptor of the puzzle on the board, or of the one being generated, changed.
    virtual void ShowBoardInfo(const PuzzleDescriptor& descriptor) = 0;
    // Scores a Scramble placement at (x, y); returns the points to record with the move (0
    // unless scoring is active).
    virtual int ScorePlacement(int x, int y, bool correct) = 0;
    // A board of the daily batch (a quiet request).
    virtual void TakeGeneratedBoard(const GeneratorTask& task) = 0;
    // A request that found no board. For an ordinary one the game is to be put back as it was
    // before the request (GameBoard::RestoreBeforeGeneration) and the player told.
    virtual void GenerationFailed(const GeneratorTask& task) = 0;
    // An ordinary generated board is on the grid: the markers go and the board statistics are
    // shown, closing again at once when closeAtOnce is set.
    virtual void ShowBoardStatsAfterGeneration(bool closeAtOnce) = 0;
};
