// The mode in the saved game, through the real record: each mode the game can be in is stored
// as the mode it comes back in (File and Solution as what leaving them reaches). A stored mode
// that no save writes is damage, in GameStateTest's table of damaged states.
#include "game/GameState.h"

#include "foundation/GameClock.h"
#include "game/LevelStatsTable.h"
#include "game/PlayState.h"
#include "tests/game/GameFlowTestSupport.h"
#include "tests/support/ScratchFolders.h"

#include <gtest/gtest.h>

namespace {

using namespace gametest;

// A game in Setup, with one Easy result when played.
struct Running {
    FlowFixture game;
    LevelStatsTable stats;
    GameClock clock;
    GameState state{game.flow, stats, clock};

    explicit Running(bool played) {
        game.flow.EnterSetupMode();
        if (played) {
            stats.ForLevel(1).AddTime(60000);
        }
    }
};

GameState::LoadReport Reload(int32_t& mode, int& easyGames) {
    Running next(false);
    const GameState::LoadReport report = next.state.Load();
    mode = next.game.play.m_mode;
    easyGames = next.stats.ForLevel(1).GamesPlayed();
    return report;
}

TEST(GameModeStoreTest, EachModeComesBackAsTheModeItWasStoredAs) {
    const struct {
        const char* name;
        void (*enter)(GameFlow&);
        int32_t read;
    } cases[] = {
        {"Setup", [](GameFlow&) {}, kSetupMode},
        {"Play", [](GameFlow& f) { f.EnterPlayMode(); }, kPlayMode},
        {"File from Setup", [](GameFlow& f) { f.EnterFileMode(); }, kSetupMode},
        {"File from Play",
         [](GameFlow& f) {
             f.EnterPlayMode();
             f.EnterFileMode();
         },
         kPlayMode},
        {"Solution from Play",
         [](GameFlow& f) {
             f.EnterPlayMode();
             f.EnterSolutionMode();
         },
         kPlayMode},
        {"Solution from Setup", [](GameFlow& f) { f.EnterSolutionMode(); }, kSetupMode},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolders folders;
        Running running(true);
        LoadPuzzle(running.game.board.Grid());
        c.enter(running.game.flow);
        ASSERT_TRUE(running.state.SaveWithoutLeaving());
        int32_t mode = 0;
        int easyGames = 0;
        EXPECT_EQ(Reload(mode, easyGames).m_result, GameState::LoadResult::kRestored);
        EXPECT_EQ(mode, c.read) << "stored without leaving";
        ASSERT_TRUE(running.state.Save());
        EXPECT_EQ(Reload(mode, easyGames).m_result, GameState::LoadResult::kRestored);
        EXPECT_EQ(mode, c.read) << "stored as the game ends";
        EXPECT_EQ(easyGames, 1);
    }
}

} // namespace
