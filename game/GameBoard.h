// GameBoard: the one game board of the running game: the puzzle's descriptor, the current grid
// and its backup, the undo history, and the generator job that makes new puzzles.
//
// Every number the player puts in a cell goes through SetCellByUser, which applies the rules of
// Setup and Play. Finished generations are handed over on the UI thread by the job's Drain, so
// nothing here is touched by the worker. The backup holds the player's grid while the solution
// is shown, and a copy of the grid after the board has been read or written.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/Board.h"
#include "engine/GeneratorJob.h"
#include "engine/GeneratorListener.h"
#include "engine/PlayerMoves.h"
#include "engine/PuzzleDescriptor.h"
#include "engine/UndoHistory.h"
#include "foundation/EventOwner.h"
#include "foundation/FilePath.h"
#include "foundation/MemoryArchive.h"
#include "game/PlayState.h"
#include "game/PuzzleFile.h"

class GameBoardEvents;
class Options;

class GameBoard : public EventOwner, public GeneratorListener, public PlayerMoves {
public:
    static constexpr uint16_t kVersion = 2;
    // CountSolutions stops counting here.
    static constexpr int kSolutionLimit = 1000;
    // What CountSolutions answers when the count ran out of work before it settled: the board
    // may have any number of solutions.
    static constexpr int kCountRanOut = -1;

    // The game as it was when an ordinary generation started, put back when it finds no board.
    struct RestorePoint {
        PuzzleDescriptor m_descriptor;
        Board m_board;
        Board m_backup;
        UndoHistory m_history;
        PlayState m_play;
        uint32_t m_clockElapsed = 0;
        bool m_clockRunning = false;
        uint8_t m_greaterLess = 0;
    };

    // The stored game board as read, before it replaces the board's own.
    struct Record {
        PuzzleDescriptor m_descriptor;
        Board m_board;
        UndoHistory m_history;

        // The board a new run starts with: the empty Custom board, no moves.
        static Record EmptyCustom();
    };
    // How much of a stored record could be taken.
    enum class RecordRead {
        // Nothing: another version, cut short or damaged before its history, or a board
        // without a stored solution whose solution the search could not settle.
        kRefused,
        // The puzzle and its grid; the undo history was damaged and is left empty.
        kWithoutHistory,
        kWhole,
    };

    // Reads the Setup switch and the Scramble state from play, the rules from options.
    GameBoard(Options& options, PlayState& play);
    ~GameBoard() override;

    // The program's one board, over the program's options and play state.
    static GameBoard& Instance();

    // Where the board reports what it changed; none leaves the hints to the board itself.
    void SetEvents(GameBoardEvents* events) { m_events = events; }

    // Starts a generation of the request (seed 0..999999, level 1..5) in the variant of the
    // options. A quiet request (one of the daily batch) shows nothing and leaves the board
    // alone. False, changing nothing, when it did not start: a generation runs, the job was
    // cancelled, the level is out of range or no thread could be started.
    bool StartGeneration(const PuzzleDescriptor& request, bool quiet);
    // The same in the variant asked for. Once an ordinary request has started, the game as it
    // was (with the options' variant) is kept, the variant becomes the request's and the board
    // is reset; a request that finds no board puts that game back.
    bool StartGeneration(const PuzzleDescriptor& request, bool quiet, bool greaterLess);
    // What the running ordinary generation would put back; null when none runs.
    const RestorePoint* PendingRestore() const;
    // Puts back the game kept when the ordinary generation started: descriptor, grid, backup,
    // undo history, the play state's game fields, the clock and the variant.
    void RestoreBeforeGeneration();
    // Stops a running generation before anything it would reach goes; nothing of it is handed
    // over, the game is put back as it was before an ordinary request, and the frame rate is
    // the idle one again.
    void StopGeneration();

    // 1 when the cell changed (or, erasing in Scramble while scoring, when it may not), 0 when
    // nothing changed; a rejected number leaves an incorrect-number hint in the HintList.
    int SetCellByUser(int x, int y, int digit) override;
    // save: the grid goes to the backup and the values become the solution; else the grid
    // comes back from the backup.
    void Backup(bool save);
    // One hint request of the hint mode on the grid; mode 4 (solve a step) takes its step.
    bool RunSolver(int mode);
    // Shows the pencil hint, or removes it when it is shown.
    void ShowPencilHint();
    void ShowTechniqueHints();
    // The solutions of the current values, up to kSolutionLimit, within the work budget of a
    // board from outside (Board::kOutsideWorkBudget); the solution array holds one afterwards.
    // kCountRanOut, with the solution array zero, when the count did not settle.
    int CountSolutions();
    // Excluded-form masks in which a number counts when it is pencilled in the cell or
    // highlighted in its display record.
    void MarkedCandidateMasks(uint16_t out[81]) const;
    // Scramble tiers and points of every cell's display record.
    void ScoreCells();

    // Writes version 2, reads versions 1 and 2. False when the record was refused; the board
    // then keeps what it held. Either way the backup becomes a copy of the grid.
    bool Serialize(MemoryArchive& archive);
    // Reads a record over a copy of this board's own. A board stored without its solution
    // has it settled from its givens here, within the search budget for outside boards; a
    // board that settles without a solution keeps none (all 0).
    RecordRead ReadRecord(MemoryArchive& archive, bool greaterLess, Record& out) const;
    // Replaces the puzzle, grid and history with the record's; the backup becomes a copy of
    // the grid.
    void TakeRecord(const Record& record);

    // Loads a puzzle file; false, with the board as it was, when it is missing or refused
    // (refusal, when not null, receives why).
    bool LoadFromFile(FilePath& file, PuzzleFile::Refusal* refusal = nullptr);

    Board& Grid() { return m_board; }
    const Board& Grid() const { return m_board; }
    Board& BackupGrid() { return m_backup; }
    PuzzleDescriptor& Descriptor() { return m_descriptor; }
    UndoHistory& History() { return m_history; }
    GeneratorJob& Job() { return m_job; }

    // The job's hand-over, on the UI thread.
    void AcceptGenerated(const GeneratorTask& task) override;
    void GenerationFailed(const GeneratorTask& task) override;

private:
    void ResetHints();
    bool GreaterLess() const;
    // The grid is wrong somewhere: a filled cell differs from its solution (a board without a
    // solution, 0, is never wrong).
    bool IsBroken() const;

    UndoHistory m_history;
    Board m_board;
    PuzzleDescriptor m_descriptor;
    Board m_backup;
    GeneratorJob m_job;
    // Held from the start of an ordinary generation to its hand-over.
    std::unique_ptr<RestorePoint> m_restore;
    Options& m_options;
    PlayState& m_play;
    GameBoardEvents* m_events = nullptr;
};
