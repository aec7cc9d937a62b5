// Helpers shared by the game tests: a known puzzle, a recording stand-in for the game flow,
// and a fresh board over options and a play state of the test's own.
#pragma once

#include "engine/GeneratorTask.h"
#include "engine/HintList.h"
#include "engine/PuzzleDescriptor.h"
#include "game/GameBoard.h"
#include "game/GameBoardEvents.h"
#include "game/Options.h"
#include "game/PlayState.h"

#include <string>
#include <vector>

namespace gametest {

// Row by row; '0' is an empty cell.
constexpr const char* kPuzzle =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
constexpr const char* kSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

inline int At(const char* rows, int x, int y) {
    return rows[y * 9 + x] - '0';
}

// The puzzle's givens with their solution and masks, nothing entered.
inline void LoadPuzzle(Board& board) {
    board.Clear();
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            board.m_values[x * 9 + y] = static_cast<int16_t>(At(kPuzzle, x, y));
            board.m_givens[x * 9 + y] = At(kPuzzle, x, y) != 0 ? 1 : 0;
            board.m_solution[x * 9 + y] = static_cast<int16_t>(At(kSolution, x, y));
        }
    }
    board.RebuildMasks();
}

inline std::string Rows(const int16_t values[81]) {
    std::string rows;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            rows += static_cast<char>('0' + values[x * 9 + y]);
        }
    }
    return rows;
}

// Givens found by fuzzing a puzzle file: they have several solutions, and the first in the
// search's order takes a minute to reach without a budget.
inline Board SlowGivens() {
    const std::string givens =
        "530070000600195000098000060800060005000000001" + std::string(36, '0');
    Board slow;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            slow.m_values[x * 9 + y] = static_cast<int16_t>(At(givens.c_str(), x, y));
            slow.m_givens[x * 9 + y] = slow.m_values[x * 9 + y] != 0 ? 1 : 0;
        }
    }
    return slow;
}

// A board record of version 1 or 2, which stores no solution and no pencil marks, with the
// greater/less fields when greaterLess.
inline void WriteOldBoardRecord(MemoryArchive& out, const Board& board, uint16_t version,
                                bool greaterLess) {
    out.Write16(version);
    for (int i = 0; i < 81; ++i) {
        out.Write16(version);
        out.Write16(static_cast<uint16_t>(board.m_values[i]));
        out.Write8(board.m_givens[i]);
        out.Write16(version == 1 ? 0 : 511);
        if (greaterLess) {
            out.Write16(static_cast<uint16_t>(board.m_glKeys[i]));
            out.Write8(board.m_glGroups[i]);
        }
    }
    for (int i = 0; i < 81; ++i) {
        out.Write16(board.m_masks[i]);
        out.Write16(0);
    }
}

class RecordingEvents : public GameBoardEvents {
public:
    void ResetHints() override {
        ++m_resetHints;
        HintList::Instance().DeleteAll();
        HintList::Instance().ClearCells(true);
    }
    void ResetBoard() override { ++m_resetBoard; }
    void ShowBoardInfo(const PuzzleDescriptor& descriptor) override {
        m_shown.push_back(descriptor);
    }
    int ScorePlacement(int x, int y, bool correct) override {
        m_scored.push_back({x, y, correct});
        return m_points;
    }
    void TakeGeneratedBoard(const GeneratorTask& task) override { m_taken.push_back(task); }
    void GenerationFailed(const GeneratorTask& task) override { m_failed.push_back(task); }
    void ShowBoardStatsAfterGeneration(bool closeAtOnce) override {
        m_stats.push_back(closeAtOnce);
    }

    struct Score {
        int x, y;
        bool correct;
    };
    int m_resetHints = 0;
    int m_resetBoard = 0;
    int m_points = 0;
    std::vector<PuzzleDescriptor> m_shown;
    std::vector<Score> m_scored;
    std::vector<GeneratorTask> m_taken;
    std::vector<GeneratorTask> m_failed;
    std::vector<bool> m_stats;
};

// A board of its own with the default options and a play state in Play.
struct BoardFixture {
    BoardFixture() : board(options, play) {
        play.m_mode = kPlayMode;
        board.SetEvents(&events);
        HintList::Instance().DeleteAll();
    }
    ~BoardFixture() { HintList::Instance().DeleteAll(); }

    Options options;
    PlayState play;
    RecordingEvents events;
    GameBoard board;
};

inline int HintsOfType(int32_t type) {
    int count = 0;
    HintList& list = HintList::Instance();
    for (int i = 0; i < list.Count(); ++i) {
        count += list.At(i)->Type() == type ? 1 : 0;
    }
    return count;
}

} // namespace gametest
