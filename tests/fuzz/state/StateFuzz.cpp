// Fuzzes the saved game state's reader: any value is applied as far as its records were read
// whole, and what was applied is playable; a value refused at its version changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/HintList.h"
#include "foundation/GameClock.h"
#include "foundation/MemoryArchive.h"
#include "game/GameBoard.h"
#include "game/GameFlow.h"
#include "game/GameState.h"
#include "game/LevelStatsTable.h"
#include "game/Options.h"
#include "game/PlayState.h"
#include "tests/support/SilentScreen.h"

namespace {} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Options options;
    PlayState play;
    SilentScreen screen;
    GameBoard board(options, play);
    GameFlow flow(play, board, options, screen);
    LevelStatsTable stats;
    GameState state(flow, stats, GameClock::Instance());
    flow.EnterSetupMode();

    MemoryArchive archive;
    archive.BeginLoad(data, size > GameState::kMaxLength ? GameState::kMaxLength : size);
    const bool whole = state.Transfer(archive);
    const bool knownVersion = size >= 2 && data[1] == 0 && data[0] >= GameState::kOldestVersion &&
                              data[0] <= GameState::kVersion;
    if (!whole && !knownVersion && !(options == Options())) {
        std::abort(); // a state of another version changed the options
    }
    // Whatever was read must be playable: every cell value, mask and move in range.
    const Board& grid = board.Grid();
    for (int i = 0; i < 81; ++i) {
        if (grid.m_values[i] < 0 || grid.m_values[i] > 9 || grid.m_masks[i] > 511 ||
            grid.m_pencil[i] > 511 || grid.m_solution[i] < 0 || grid.m_solution[i] > 9) {
            std::abort();
        }
    }
    const UndoHistory& history = board.History();
    if (history.Index() < 0 || history.Index() > history.Count() ||
        history.Count() > UndoHistory::kCapacity) {
        std::abort();
    }
    HintList::Instance().DeleteAll();
    return 0;
}
