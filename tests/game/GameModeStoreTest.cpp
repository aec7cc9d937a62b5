// The mode in the saved game, through the real record: each mode the game can be in is stored
// as the mode it comes back in (File and Solution as what leaving them reaches), and a stored
// mode that no save writes is damage: the value is kept aside, only what came before the mode
// is taken, and the player is told.
#include "game/GameState.h"

#include "foundation/GameClock.h"
#include "game/LevelStatsTable.h"
#include "game/PlayState.h"
#include "platform/RegistryKey.h"
#include "tests/game/GameFlowTestSupport.h"
#include "tests/support/ScratchFolders.h"

#include <vector>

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

TEST(GameModeStoreTest, AStoredModeThatNoSaveWritesIsDamage) {
    for (const uint16_t stored : {0, 1, 4, 5, 6, 7, 0x8000, 0xFFFF}) {
        SCOPED_TRACE(stored);
        ScratchFolders folders;
        {
            Running running(true);
            ASSERT_TRUE(running.state.Save());
        }
        RegistryKey key;
        ASSERT_EQ(key.Open(RegistryRoot::LocalMachine, GameState::kKeyPath,
                           RegistryKey::Access::ReadWrite),
                  RegistryKey::Result::Ok);
        std::vector<uint8_t> bytes(GameState::kMaxLength);
        uint32_t type = 0;
        size_t size = 0;
        ASSERT_EQ(key.Query(GameState::kValueName, type, bytes, size), RegistryKey::Result::Ok);
        bytes.resize(size);
        bytes[106] = static_cast<uint8_t>(stored);
        bytes[107] = static_cast<uint8_t>(stored >> 8);
        ASSERT_TRUE(WriteStateBlob(bytes.data(), bytes.size()));

        Running next(false);
        const GameState::LoadReport report = next.state.Load();
        EXPECT_EQ(report.m_result, GameState::LoadResult::kPartial);
        EXPECT_TRUE(report.m_options);
        EXPECT_TRUE(report.m_statistics) << "they follow the mode whole";
        EXPECT_EQ(next.stats.ForLevel(1).GamesPlayed(), 1);
        EXPECT_FALSE(report.m_board) << "the game of an unknown mode is not taken";
        EXPECT_EQ(next.game.play.m_mode, kSetupMode);
        EXPECT_EQ(report.m_keptAs, std::u16string(GameState::kUnreadableValueName));
        ASSERT_EQ(next.game.screen.m_messages.size(), 1u);
        EXPECT_NE(next.game.screen.m_messages[0].text.find("Kept: options, statistics."),
                  std::string::npos);
    }
}

} // namespace
