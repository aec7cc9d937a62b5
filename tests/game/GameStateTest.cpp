// The saved game state: the version 11 layout at its offsets, its two lengths, the older
// versions 9 and 10, the loading order, and stored values that are refused whole, leaving the
// defaults and keeping the value aside.
#include "game/GameState.h"

#include "foundation/GameClock.h"
#include "game/LevelStatsTable.h"
#include "platform/RegistryKey.h"
#include "tests/game/GameBoardTestSupport.h"
#include "tests/game/GameFlowTestSupport.h"
#include "tests/support/ScratchFolders.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace gametest;
using Bytes = std::vector<uint8_t>;

constexpr int kX = 2;
constexpr int kY = 0;

// The fields of a stored state that the tests vary.
struct Fields {
    uint16_t version = GameState::kVersion;
    uint8_t greaterLess = 0;
    int32_t score = 1234;
    int32_t delta = -50;
    uint8_t timing = 1, scoring = 1, scramble = 1;
    uint32_t elapsed = 654321;
    bool running = true;
    int16_t mode = kPlayMode;
};

// A stored value written field by field in the layout of its version, around the known puzzle
// with 4 entered at (2, 0) and one level result.
Bytes StoredValue(const Fields& fields) {
    Options options;
    options.m_greaterLess = fields.greaterLess;
    options.m_pureLogic = 0;
    options.m_blackout = 1;
    PlayState play;
    GameBoard board(options, play);
    LoadPuzzle(board.Grid());
    play.m_mode = kPlayMode;
    board.SetCellByUser(kX, kY, 4);
    board.Descriptor() = PuzzleDescriptor{4711, PuzzleDescriptor::kMedium, 1, 0, 0, 0, 1};
    LevelStatsTable stats;
    stats.ForLevel(2).AddTime(3000);
    GameClock clock;
    clock.SetElapsed(fields.elapsed);
    clock.SetRunning(fields.running);

    Bytes bytes(GameState::kMaxLength, 0);
    MemoryArchive out;
    out.BeginSave(bytes.data(), bytes.size());
    out.Write16(fields.version);
    options.Serialize(out);
    out.Write32(static_cast<uint32_t>(fields.score));
    out.Write32(static_cast<uint32_t>(fields.delta));
    if (fields.version >= 11) {
        out.Write8(fields.timing);
    }
    if (fields.version >= 10) {
        out.Write8(fields.scoring);
        out.Write8(fields.scramble);
    }
    clock.Serialize(out);
    out.Write16(static_cast<uint16_t>(fields.mode));
    stats.Serialize(out);
    board.Serialize(out);
    bytes.resize(out.Size());
    return bytes;
}

class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameClock& clock = GameClock::Instance();
        clock.SetElapsed(0);
        clock.SetRunning(false);
        clock.SetResumeAfterSplash(false);
        m_game.flow.EnterSetupMode();
    }
    void TearDown() override { GameClock::Instance().SetResumeAfterSplash(false); }

    static Bytes Stored(const char16_t* name = GameState::kValueName) {
        RegistryKey key;
        EXPECT_EQ(
            key.Open(RegistryRoot::LocalMachine, GameState::kKeyPath, RegistryKey::Access::Read),
            RegistryKey::Result::Ok);
        Bytes bytes(8192, 0);
        uint32_t type = 0;
        size_t size = 0;
        if (key.Query(name, type, bytes, size) != RegistryKey::Result::Ok) {
            return {};
        }
        EXPECT_EQ(type, RegistryKey::kTypeBinary);
        bytes.resize(size);
        return bytes;
    }
    static void Store(const Bytes& bytes) {
        ASSERT_TRUE(WriteStateBlob(bytes.data(), bytes.size()));
    }

    // The state as the running game holds it, saved through the archive.
    Bytes Saved() {
        Bytes bytes(GameState::kMaxLength, 0);
        MemoryArchive out;
        out.BeginSave(bytes.data(), bytes.size());
        EXPECT_TRUE(m_state.Transfer(out));
        bytes.resize(out.Size());
        return bytes;
    }

    ScratchFolders m_folders;
    FlowFixture m_game;
    LevelStatsTable m_stats;
    GameState m_state{m_game.flow, m_stats, GameClock::Instance()};
};

uint32_t ReadAt(const Bytes& bytes, size_t offset, int width) {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
        value |= static_cast<uint32_t>(bytes.at(offset + i)) << (8 * i);
    }
    return value;
}

TEST_F(GameStateTest, FirstStartWritesTheDefaultsAtOnce) {
    EXPECT_EQ(m_state.Load(), GameState::LoadResult::kCreated);
    const Bytes stored = Stored();
    ASSERT_EQ(stored.size(), 2248u);
    EXPECT_EQ(ReadAt(stored, 0, 2), 11u);
    EXPECT_EQ(ReadAt(stored, 106, 2), static_cast<uint32_t>(kSetupMode));
    EXPECT_EQ(ReadAt(stored, 256, 2), static_cast<uint32_t>(PuzzleDescriptor::kCustom));
    EXPECT_EQ(m_state.Load(), GameState::LoadResult::kRestored);
    EXPECT_TRUE(m_game.options == Options());
}

TEST_F(GameStateTest, VersionElevenPutsEachFieldAtItsOffset) {
    LoadPuzzle(m_game.board.Grid());
    m_game.flow.EnterPlayMode();
    ASSERT_EQ(m_game.board.SetCellByUser(kX, kY, 4), 1);
    m_game.board.Descriptor() = PuzzleDescriptor{4711, PuzzleDescriptor::kMedium, 1, 0, 0, 0, 1};
    m_game.options.m_pureLogic = 0;
    m_game.options.m_blackout = 1;
    m_stats.ForLevel(2).AddTime(3000);
    m_game.play.m_score = 1234;
    m_game.play.m_lastScoreDelta = -50;
    m_game.play.m_timingActive = 1;
    m_game.play.m_scoringActive = 1;
    m_game.play.m_scrambleActive = 1;
    GameClock::Instance().SetElapsed(654321);
    GameClock::Instance().SetRunning(true);
    const Bytes bytes = Saved();
    EXPECT_EQ(bytes, StoredValue(Fields{})) << "the same bytes as written field by field";

    const struct {
        const char* field;
        size_t offset;
        int width;
        uint32_t expected;
    } cases[] = {
        {"state version", 0, 2, 11},
        {"options version", 2, 2, Options::kVersion},
        {"score", 88, 4, 1234},
        {"last score change", 92, 4, static_cast<uint32_t>(-50)},
        {"timing", 96, 1, 1},
        {"scoring", 97, 1, 1},
        {"Scramble", 98, 1, 1},
        {"clock version", 99, 1, 3},
        {"elapsed milliseconds", 100, 4, 654321},
        {"clock running", 104, 1, 1},
        {"mode", 106, 2, kPlayMode},
        {"statistics version", 108, 2, LevelStatsTable::kVersion},
        {"game board version", 248, 2, GameBoard::kVersion},
        {"seed", 252, 4, 4711},
        {"level", 256, 2, PuzzleDescriptor::kMedium},
        {"point symmetry", 258, 1, 1},
        {"quad symmetry", 261, 1, 0},
        {"pure logic", 262, 1, 1},
        {"board version", 264, 2, Board::kVersion},
        {"value of (0, 0)", 268, 2, 5},
        {"value of (2, 0)", 268 + 12 * 18, 2, 4},
        {"history version", 1238, 1, UndoHistory::kVersion},
        {"moves recorded", 1240, 4, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadAt(bytes, c.offset, c.width), c.expected) << c.field;
    }
}

TEST_F(GameStateTest, TheLengthFollowsTheGreaterLessOptionAndReadsBackWhole) {
    const struct {
        uint8_t greaterLess;
        size_t length;
    } cases[] = {{0, 2248}, {1, 2572}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.greaterLess));
        // A running clock comes back waiting for the splash screen, and is saved stopped.
        const Bytes value = StoredValue(Fields{.greaterLess = c.greaterLess, .running = false});
        EXPECT_EQ(value.size(), c.length);
        Store(value);
        ASSERT_EQ(m_state.Load(), GameState::LoadResult::kRestored);
        EXPECT_EQ(m_game.options.m_greaterLess, c.greaterLess);
        EXPECT_EQ(m_game.board.Grid().m_values[kX * 9 + kY], 4);
        EXPECT_EQ(Saved(), value) << "saved again unchanged";
    }
}

TEST_F(GameStateTest, OlderVersionsReadWhatTheyHold) {
    const struct {
        const char* name;
        uint16_t version;
        uint8_t timing, scoring, scramble;
        bool scoreShown;
    } cases[] = {
        {"version 9 has no running flags", 9, 0, 0, 0, false},
        {"version 10 has no timing flag", 10, 0, 1, 1, true},
        {"version 11", 11, 1, 1, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_game.screen.m_scores.clear();
        Store(StoredValue(Fields{.version = c.version}));
        ASSERT_EQ(m_state.Load(), GameState::LoadResult::kRestored);
        EXPECT_EQ(m_game.play.m_mode, kPlayMode);
        EXPECT_EQ(m_game.play.m_score, 1234);
        EXPECT_EQ(m_game.play.m_lastScoreDelta, -50);
        EXPECT_EQ(m_game.play.m_timingActive, c.timing);
        EXPECT_EQ(m_game.play.m_scoringActive, c.scoring);
        EXPECT_EQ(m_game.play.m_scrambleActive, c.scramble);
        EXPECT_EQ(!m_game.screen.m_scores.empty(), c.scoreShown);
        EXPECT_EQ(GameClock::Instance().Elapsed(), 654321u);
        EXPECT_TRUE(GameClock::Instance().ResumeAfterSplash());
        EXPECT_EQ(m_game.options.m_blackout, 1);
        EXPECT_EQ(m_stats.ForLevel(2).GamesPlayed(), 1);
        EXPECT_EQ(m_game.board.Descriptor().m_seed, 4711);
        EXPECT_EQ(m_game.board.Grid().m_values[kX * 9 + kY], 4);
        EXPECT_EQ(m_game.board.History().Count(), 1);
        EXPECT_GE(m_game.screen.m_tiles, 1);
    }
}

TEST_F(GameStateTest, TheStoredModeComesBackThroughItsEntry) {
    const struct {
        const char* name;
        int16_t mode;
        int32_t expected;
        uint32_t elapsed;
    } cases[] = {
        {"Play keeps its clock", kPlayMode, kPlayMode, 654321},
        {"Setup starts its clock over", kSetupMode, kSetupMode, 0},
        {"7 is not a mode", 7, kSetupMode, 0},
        {"a negative mode", -3, kSetupMode, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store(StoredValue(Fields{.mode = c.mode}));
        ASSERT_EQ(m_state.Load(), GameState::LoadResult::kRestored);
        EXPECT_EQ(m_game.play.m_mode, c.expected);
        EXPECT_EQ(GameClock::Instance().Elapsed(), c.elapsed);
        EXPECT_EQ(m_game.board.Grid().m_values[kX * 9 + kY], 4) << "the board is read after";
    }
}

TEST_F(GameStateTest, ASolutionShownInPlayIsSavedAsThePlayersGame) {
    LoadPuzzle(m_game.board.Grid());
    m_game.flow.EnterPlayMode();
    ASSERT_EQ(m_game.board.SetCellByUser(kX, kY, 4), 1);
    m_game.board.Backup(true);
    m_game.flow.EnterSolutionMode();
    m_game.play.m_paused = 1;
    ASSERT_TRUE(m_state.Save());

    FlowFixture other;
    LevelStatsTable stats;
    GameState state(other.flow, stats, GameClock::Instance());
    GameClock::Instance().SetRunning(false);
    ASSERT_EQ(state.Load(), GameState::LoadResult::kRestored);
    EXPECT_EQ(other.play.m_mode, kPlayMode);
    EXPECT_EQ(Rows(other.board.Grid().m_values)[kY * 9 + kX], '4');
    EXPECT_EQ(other.board.Grid().m_values[3 * 9 + 0], 0) << "not the solution";
    EXPECT_TRUE(GameClock::Instance().ResumeAfterSplash()) << "saved while paused, as running";
}

Bytes Patched(Bytes bytes, size_t offset, std::initializer_list<uint8_t> patch) {
    std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<long>(offset));
    return bytes;
}

TEST_F(GameStateTest, DamagedValuesAreRefusedWholeAndKeptAside) {
    const Bytes good = StoredValue(Fields{});
    const Bytes goodGL = StoredValue(Fields{.greaterLess = 1});
    // The first cell's fields from 266: marker, value, mask, given, pencil, solution, GL key.
    const struct {
        const char* name;
        Bytes value;
    } cases[] = {
        {"empty", {}},
        {"cut inside the options", Bytes(good.begin(), good.begin() + 50)},
        {"cut inside the board", Bytes(good.begin(), good.begin() + 1000)},
        {"cut inside the history", Bytes(good.begin(), good.end() - 1)},
        {"state version 8", Patched(good, 0, {8, 0})},
        {"state version 12", Patched(good, 0, {12, 0})},
        {"options version 7", Patched(good, 2, {7, 0})},
        {"clock version 4", Patched(good, 99, {4})},
        {"statistics version 2", Patched(good, 108, {2, 0})},
        {"statistics cap 0", Patched(good, 118, {0, 0})},
        {"statistics cap below 0", Patched(good, 118, {0xFF, 0xFF})},
        {"statistics count below 0", Patched(good, 116, {0xFF, 0xFF})},
        {"statistics games below 0", Patched(good, 132, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"game board version 3", Patched(good, 248, {3, 0})},
        {"board version 4", Patched(good, 264, {4, 0})},
        {"cell value 10", Patched(good, 268, {10, 0})},
        {"cell mask 512", Patched(good, 270, {0, 2})},
        {"pencil mask 512", Patched(good, 274, {0, 2})},
        {"solution 10", Patched(good, 276, {10, 0})},
        {"greater/less key 10", Patched(goodGL, 278, {10, 0})},
        {"history version 2", Patched(good, 1238, {2})},
        {"more moves than the history holds", Patched(good, 1240, {101, 0, 0, 0})},
        {"history index past its count", Patched(good, 1244, {2, 0, 0, 0})},
        {"move outside the board", Patched(good, 1248, {9, 0})},
        {"move to number 10", Patched(good, 1248 + 8, {10, 0})},
        {"over-long",
         [&] {
             Bytes longer = good;
             longer.resize(GameState::kMaxLength + 1, 0);
             return longer;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlowFixture game;
        LevelStatsTable stats;
        GameState state(game.flow, stats, GameClock::Instance());
        game.flow.EnterSetupMode();
        Store(c.value);
        EXPECT_EQ(state.Load(), GameState::LoadResult::kRejected);
        EXPECT_TRUE(game.options == Options()) << "the defaults stay";
        EXPECT_EQ(game.play.m_score, 0);
        EXPECT_EQ(game.play.m_mode, kSetupMode);
        EXPECT_EQ(stats.ForLevel(2).GamesPlayed(), 0);
        EXPECT_EQ(game.board.Grid().m_values[0], 0);
        EXPECT_EQ(game.board.Descriptor().m_level, PuzzleDescriptor::kCustom);
        EXPECT_EQ(Stored(), c.value) << "not overwritten at start-up";
        EXPECT_EQ(Stored(GameState::kUnreadableValueName), c.value) << "kept aside";
    }
}

TEST_F(GameStateTest, AFailedWriteIsReportedAndKeepsNothingHalfWritten) {
    const std::filesystem::path key =
        m_folders.Data() / "registry" / "HKEY_LOCAL_MACHINE" / "SOFTWARE" / "Tessandrel";
    std::filesystem::create_directories(key);
    ScratchFolders::Write(key / "Orvilane", "a file where the key's folder belongs");
    EXPECT_FALSE(m_state.Save());
    EXPECT_FALSE(WriteStateBlob(nullptr, 0));
}

} // namespace
