// The saved game state: the version 11 layout at its offsets, its two lengths, the older
// versions 9 and 10, the loading order, and damaged values: what is kept of them (stored again
// at once), the original kept aside byte for byte under a name no earlier copy holds (and left
// in place where what was kept cannot be written or no name is free), and what the player is
// told; a key that cannot take the state or cannot be listed, a lock that is no longer this
// run's or cannot be checked, and a value changed by another writer since it was read are told
// too and never written over.
#include "game/GameState.h"

#include "foundation/GameClock.h"
#include "game/LevelStatsTable.h"
#include "game/PuzzleFile.h"
#include "platform/EndDeadline.h"
#include "platform/InstanceLock.h"
#include "platform/NamedMutex.h"
#include "platform/RegistryKey.h"
#include "tests/game/GameBoardTestSupport.h"
#include "tests/game/GameFlowTestSupport.h"
#include "tests/game/StateBlob.h"
#include "tests/support/FailingStep.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PermissionsHonoured.h"
#include "tests/support/ScratchFolders.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace gametest;
using Bytes = std::vector<uint8_t>;

// The cell that the tests fill with 4. Grid arrays are indexed by column first, so it is
// m_values[2 * 9 + 0] = 18, and its record in a stored state starts 18 cells of 12 bytes after the
// first. Rows() gives text by row, where the same cell is character 0 * 9 + 2 = 2.
constexpr int kX = 2;
constexpr int kY = 0;

// The fields of a stored state that the tests vary.
struct Fields {
    // The defaults describe one undamaged Play state, and a test names just the fields it changes.
    // Designated initializers must follow the order of declaration, so moving a member here can
    // stop those calls from compiling.
    uint16_t version = GameState::kVersion;
    uint8_t greaterLess = 0;
    int32_t score = 1234;
    // A negative value, so that the layout test also sees a sign kept through the unsigned 32-bit
    // write: -50 is stored as CE FF FF FF.
    int32_t delta = -50;
    // Version 9 stores none of these three and version 10 leaves out the timing flag, so
    // StoredValue ignores them where the version has no place for them.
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
    // Play mode has to be set before the entry of the 4: the tests expect the stored history to
    // hold that entry as its one move.
    play.m_mode = kPlayMode;
    board.SetCellByUser(kX, kY, 4);
    board.Descriptor() = PuzzleDescriptor{4711, PuzzleDescriptor::kMedium, 1, 0, 0, 0, 1};
    LevelStatsTable stats;
    stats.ForLevel(2).AddTime(3000);
    GameClock clock;
    clock.SetElapsed(fields.elapsed);
    clock.SetRunning(fields.running);

    // The archive writes into memory of a fixed size, so the buffer starts at the longest length
    // and is cut to out.Size() at the end. The result is 2248 bytes without greater/less fields
    // and 2572 with them.
    Bytes bytes(GameState::kMaxLength, 0);
    MemoryArchive out;
    out.BeginSave(bytes.data(), bytes.size());
    out.Write16(fields.version);
    options.Serialize(out);
    out.Write32(static_cast<uint32_t>(fields.score));
    out.Write32(static_cast<uint32_t>(fields.delta));
    // The timing byte comes before the two flags that version 10 already had, so the later version
    // inserts it in front of them. Version 10 is thus one byte shorter than version 11, and
    // version 9 three bytes.
    if (fields.version >= 11) {
        out.Write8(fields.timing);
    }
    if (fields.version >= 10) {
        out.Write8(fields.scoring);
        out.Write8(fields.scramble);
    }
    clock.Serialize(out);
    // The mode goes between the clock and the statistics, and is written as it is given, valid or
    // not. In version 11 it lands at offset 106.
    out.Write16(static_cast<uint16_t>(fields.mode));
    stats.Serialize(out);
    board.Serialize(out);
    bytes.resize(out.Size());
    return bytes;
}

class GameStateTest : public ::testing::Test {
protected:
    // The clock is one instance for the whole process, so what an earlier test left in it would
    // show up in the elapsed time and running flag that this test saves. Setup mode gives each
    // test the same start.
    void SetUp() override {
        GameClock& clock = GameClock::Instance();
        clock.SetElapsed(0);
        clock.SetRunning(false);
        clock.SetResumeAfterSplash(false);
        m_game.flow.EnterSetupMode();
    }
    // The write block and the guarding lock are static state of GameState and would carry over to
    // later tests. The locks given to GuardWith are locals of a test's body, which are gone once
    // the body ends, so the pointer must be cleared here.
    void TearDown() override {
        GameClock::Instance().SetResumeAfterSplash(false);
        GameState::BlockWriting(GameState::WriteBlock::kNone);
        GameState::GuardWith(nullptr);
    }

    // Reads a value back through the registry and returns its data without the file header. A
    // value that cannot be read gives an empty result, so callers check the size or emptiness; a
    // key that cannot be opened fails the test.
    static Bytes Stored(const char16_t* name = GameState::kValueName) {
        RegistryKey key;
        EXPECT_EQ(
            key.Open(RegistryRoot::LocalMachine, GameState::kKeyPath, RegistryKey::Access::Read),
            RegistryKey::Result::Ok);
        // 8192 bytes is well above the longest state, 2572, so a stored value that was too long
        // would show its true size instead of being cut to the expected one.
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
    // Puts a value in place without going through m_state. The ASSERT returns from this helper
    // alone: after a failure here the calling test runs on, though it is marked as failed.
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

    // Members are built in the order they are declared. m_state is constructed from m_game.flow
    // and m_stats, so it has to stay below them, and the scratch folders come first so that they
    // outlive the rest.
    ScratchFolders m_folders;
    FlowFixture m_game;
    LevelStatsTable m_stats;
    GameState m_state{m_game.flow, m_stats, GameClock::Instance()};
};

// Puts a little-endian number of 1 to 4 bytes together, lowest byte first: 0B 00 at offset 0 gives
// 11. bytes.at throws past the end, so a state that is too short fails the test instead of reading
// foreign memory.
uint32_t ReadAt(const Bytes& bytes, size_t offset, int width) {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
        value |= static_cast<uint32_t>(bytes.at(offset + i)) << (8 * i);
    }
    return value;
}

// With no value in the key, Load reports kCreated and has already stored the defaults when it
// returns. The second Load finds that value and reports kRestored, which shows that the defaults
// written are themselves a state that can be read whole.
TEST_F(GameStateTest, FirstStartWritesTheDefaultsAtOnce) {
    EXPECT_EQ(m_state.Load().m_result, GameState::LoadResult::kCreated);
    const Bytes stored = Stored();
    ASSERT_EQ(stored.size(), 2248u);
    EXPECT_EQ(ReadAt(stored, 0, 2), 11u);
    EXPECT_EQ(ReadAt(stored, 106, 2), static_cast<uint32_t>(kSetupMode));
    EXPECT_EQ(ReadAt(stored, 256, 2), static_cast<uint32_t>(PuzzleDescriptor::kCustom));
    EXPECT_EQ(m_state.Load().m_result, GameState::LoadResult::kRestored);
    EXPECT_TRUE(m_game.options == Options());
}

// Sets up in the running game the same state that StoredValue builds, then checks it twice: as a
// whole against those bytes, and field by field at fixed offsets. The first finds a difference
// between the two writers, the second a change in a Serialize that both of them use.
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

    // The state and clock versions stand here as plain numbers, so raising either one fails this
    // test until the table is looked at again. The cell records start at 266 and take 12 bytes
    // each: 266 + 81 * 12 = 1238, where the history begins. The cell (2, 0) has its value at 268 +
    // 12 * 18 = 484.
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
    // The option adds 4 bytes to each of the 81 cells: 2248 + 324 = 2572.
    const struct {
        uint8_t greaterLess;
        size_t length;
    } cases[] = {{0, 2248}, {1, 2572}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.greaterLess));
        // A running clock comes back waiting for the splash screen, and is saved stopped.
        const Bytes value = StoredValue(Fields{.greaterLess = c.greaterLess, .running = false});
        EXPECT_EQ(value.size(), c.length);
        // Both cases go through the same m_state, one after the other, so the second also shows
        // that a longer state replaces one loaded before it.
        Store(value);
        ASSERT_EQ(m_state.Load().m_result, GameState::LoadResult::kRestored);
        EXPECT_EQ(m_game.options.m_greaterLess, c.greaterLess);
        EXPECT_EQ(m_game.board.Grid().m_values[kX * 9 + kY], 4);
        // Loading and saving again must give the same bytes, so a field that is read but not taken
        // over, or changed on its way in, is caught here even if no other check looks at it.
        EXPECT_EQ(Saved(), value) << "saved again unchanged";
    }
}

TEST_F(GameStateTest, OlderVersionsReadWhatTheyHold) {
    // For fields that a version lacks, the expected flag is 0, although Fields holds 1 for them.
    // The score itself is in all three versions; whether it is shown follows the scoring flag, so
    // version 9 loads 1234 without showing it.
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
        // The recorded scores pile up on the shared screen, so they are emptied before each load;
        // otherwise a score shown for one version would count for the next.
        m_game.screen.m_scores.clear();
        Store(StoredValue(Fields{.version = c.version}));
        ASSERT_EQ(m_state.Load().m_result, GameState::LoadResult::kRestored);
        EXPECT_EQ(m_game.play.m_mode, kPlayMode);
        EXPECT_EQ(m_game.play.m_score, 1234);
        EXPECT_EQ(m_game.play.m_lastScoreDelta, -50);
        EXPECT_EQ(m_game.play.m_timingActive, c.timing);
        EXPECT_EQ(m_game.play.m_scoringActive, c.scoring);
        EXPECT_EQ(m_game.play.m_scrambleActive, c.scramble);
        EXPECT_EQ(!m_game.screen.m_scores.empty(), c.scoreShown);
        EXPECT_EQ(GameClock::Instance().Elapsed(), 654321u);
        // The value was stored with a running clock. Load does not simply let it run on but notes
        // that it is to resume after the splash screen.
        EXPECT_TRUE(GameClock::Instance().ResumeAfterSplash());
        EXPECT_EQ(m_game.options.m_blackout, 1);
        // Still 1 in the second and third round: loading replaces the statistics and does not add
        // to those already held.
        EXPECT_EQ(m_stats.ForLevel(2).GamesPlayed(), 1);
        EXPECT_EQ(m_game.board.Descriptor().m_seed, 4711);
        EXPECT_EQ(m_game.board.Grid().m_values[kX * 9 + kY], 4);
        EXPECT_EQ(m_game.board.History().Count(), 1);
        EXPECT_GE(m_game.screen.m_tiles, 1);
    }
}

TEST_F(GameStateTest, TheStoredModeComesBackThroughItsEntry) {
    // Both cases store 654321 ms. Play keeps them, while entering Setup puts the clock back to 0,
    // so the loaded time depends on the entry being run and not just on the mode number being
    // copied.
    const struct {
        const char* name;
        int16_t mode;
        int32_t expected;
        uint32_t elapsed;
    } cases[] = {
        {"Play keeps its clock", kPlayMode, kPlayMode, 654321},
        {"Setup starts its clock over", kSetupMode, kSetupMode, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store(StoredValue(Fields{.mode = c.mode}));
        ASSERT_EQ(m_state.Load().m_result, GameState::LoadResult::kRestored);
        EXPECT_EQ(m_game.play.m_mode, c.expected);
        EXPECT_EQ(GameClock::Instance().Elapsed(), c.elapsed);
        // The board record has to be applied after the mode's entry, so that nothing the entry
        // does to the board can touch the loaded cells.
        EXPECT_EQ(m_game.board.Grid().m_values[kX * 9 + kY], 4) << "the board is read after";
    }
}

TEST_F(GameStateTest, ASolutionShownInPlayIsSavedAsThePlayersGame) {
    LoadPuzzle(m_game.board.Grid());
    m_game.flow.EnterPlayMode();
    ASSERT_EQ(m_game.board.SetCellByUser(kX, kY, 4), 1);
    // The player's board is backed up before the solution is shown. The save must take the
    // position from before the solution, with the 4 entered and the other cells still empty.
    m_game.board.Backup(true);
    m_game.flow.EnterSolutionMode();
    // Pausing must not be stored as a stopped clock; the last check of this test looks for the
    // clock waiting to resume.
    m_game.play.m_paused = 1;
    ASSERT_TRUE(m_state.Save());

    // A second game with its own board and statistics does the loading, so what it holds
    // afterwards can only have come from the stored value. The clock is the shared one, which is
    // why it is stopped by hand before the load.
    FlowFixture other;
    LevelStatsTable stats;
    GameState state(other.flow, stats, GameClock::Instance());
    GameClock::Instance().SetRunning(false);
    ASSERT_EQ(state.Load().m_result, GameState::LoadResult::kRestored);
    EXPECT_EQ(other.play.m_mode, kPlayMode);
    EXPECT_EQ(Rows(other.board.Grid().m_values)[kY * 9 + kX], '4');
    // Column 3, row 0, an empty cell of the puzzle. A 0 here shows that the solution on view did
    // not get into the save.
    EXPECT_EQ(other.board.Grid().m_values[3 * 9 + 0], 0) << "not the solution";
    EXPECT_TRUE(GameClock::Instance().ResumeAfterSplash()) << "saved while paused, as running";
}

// Takes the bytes by value, so the caller's good state stays untouched for the next case. The copy
// does not check the range: offset plus patch length must lie within the bytes.
Bytes Patched(Bytes bytes, size_t offset, std::initializer_list<uint8_t> patch) {
    std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<long>(offset));
    return bytes;
}

// The host files behind the game's key.
std::filesystem::path KeyFolder() {
    // The variable is read at each call and must be set, as std::getenv returns null otherwise and
    // no path can be made from that. These helpers therefore belong inside a test whose scratch
    // folders exist.
    return std::filesystem::path(std::getenv(UserDataFolder::kVariable)) / "registry" /
           "HKEY_LOCAL_MACHINE" / "SOFTWARE" / "Tessandrel" / "Orvilane";
}
std::filesystem::path ValueFile() {
    return KeyFolder() / "V108_State.val";
}
// A dot in a value's name is written as %2E in the file's name. The suffix has to be given in that
// form already: "%2E2" names the file behind V108_State.unreadable.2.
std::filesystem::path KeptFile(const std::string& suffix = "") {
    return KeyFolder() / ("V108_State%2Eunreadable" + suffix + ".val");
}

std::string FileBytes(const std::filesystem::path& path) {
    // Opened as binary so that the bytes arrive unchanged. A file that cannot be opened gives an
    // empty string, just as an empty file does.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A value file as the registry writes it: "OrvR", type, length, data.
std::string ValueFileBytes(const Bytes& data, uint32_t length, uint32_t type = 3) {
    std::string file = "OrvR";
    for (const uint32_t v : {type, length}) {
        for (int k = 0; k < 4; ++k) {
            file.push_back(static_cast<char>(v >> (8 * k)));
        }
    }
    return file + std::string(data.begin(), data.end());
}
std::string ValueFileBytes(const Bytes& data) {
    return ValueFileBytes(data, static_cast<uint32_t>(data.size()));
}

// What of a damaged state is kept.
enum Kept { kNothing, kOptions, kStatistics, kBoard, kAll };

// Damages a good state at one place after another and expects Load to keep the records before that
// place and put the rest back to defaults. Each case also checks the copy kept aside, the single
// message, and that what was kept is already stored.
TEST_F(GameStateTest, ADamagedStateKeepsWhatWasReadBeforeTheDamageAndIsKeptAside) {
    const Bytes good = StoredValue(Fields{});
    const Bytes goodGL = StoredValue(Fields{.greaterLess = 1});
    // Cuts the data but writes a header that agrees with the shorter length, so the registry value
    // is whole and the state inside it ends early. fileCut gives the other kind: the file ends
    // before the length its header names.
    const auto cut = [&](size_t length) {
        return ValueFileBytes(Bytes(good.begin(), good.begin() + static_cast<long>(length)));
    };
    const auto patched = [&](size_t offset, std::initializer_list<uint8_t> patch) {
        return ValueFileBytes(Patched(good, offset, patch));
    };
    // The file itself cut, its header still giving the whole length.
    const auto fileCut = [&](size_t length) { return ValueFileBytes(good).substr(0, length); };
    // The first cell's fields from 266: marker, value, mask, given, pencil, solution, GL key.
    const struct {
        const char* name;
        std::string file; // the value's whole file
        // Follows from the layout: options from 2, score from 88, statistics from 108, board from
        // 248, history from 1238. A cut at 90 is past the options but inside the score, so only
        // the options are kept. A bad mode at 106 does not stop the reading: the statistics after
        // it are still kept if they are good, and lost if they are damaged too.
        Kept kept;
        const char* told;
    } cases[] = {
        {"an empty file", "", kNothing, "Nothing in it could be used."},
        {"a torn header", "OrvR\x03", kNothing, "Nothing in it could be used."},
        {"a bad magic", "OrvX" + ValueFileBytes(good).substr(4), kNothing,
         "Nothing in it could be used."},
        {"an absurd length", ValueFileBytes(good, 0xFFFFFFF0u), kNothing,
         "Nothing in it could be used."},
        {"a value of another type", ValueFileBytes(good, static_cast<uint32_t>(good.size()), 1),
         kNothing, "Nothing in it could be used."},
        {"an empty value", ValueFileBytes({}), kNothing, "Nothing in it could be used."},
        {"over-long", ValueFileBytes(Bytes(GameState::kMaxLength + 1, 11)), kNothing,
         "Nothing in it could be used."},
        {"state version 8", patched(0, {8, 0}), kNothing, "Nothing in it could be used."},
        {"state version 12", patched(0, {12, 0}), kNothing, "Nothing in it could be used."},
        {"options version 7", patched(2, {7, 0}), kNothing, "Nothing in it could be used."},
        {"cut inside the options", cut(50), kNothing, "Nothing in it could be used."},
        {"cut inside the score", cut(90), kOptions, "Kept: options."},
        {"clock version 4", patched(99, {4}), kOptions, "Kept: options."},
        {"mode 0", patched(106, {0, 0}), kStatistics, "Kept: options, statistics."},
        {"mode 1 (File), which no save writes", patched(106, {1, 0}), kStatistics,
         "Kept: options, statistics."},
        {"mode 4 (Solution), which no save writes", patched(106, {4, 0}), kStatistics,
         "Kept: options, statistics."},
        {"mode 5", patched(106, {5, 0}), kStatistics, "Kept: options, statistics."},
        {"mode 6", patched(106, {6, 0}), kStatistics, "Kept: options, statistics."},
        {"mode 7", patched(106, {7, 0}), kStatistics, "Kept: options, statistics."},
        {"mode 0x8000", patched(106, {0, 0x80}), kStatistics, "Kept: options, statistics."},
        {"mode 0xFFFF", patched(106, {0xFF, 0xFF}), kStatistics, "Kept: options, statistics."},
        {"mode 7 before damaged statistics", patched(106, {7, 0, 2, 0}), kOptions,
         "Kept: options."},
        {"cut inside the statistics", cut(200), kOptions, "Kept: options."},
        {"statistics version 2", patched(108, {2, 0}), kOptions, "Kept: options."},
        {"statistics cap 0", patched(118, {0, 0}), kOptions, "Kept: options."},
        {"statistics games below 0", patched(132, {0xFF, 0xFF, 0xFF, 0xFF}), kOptions,
         "Kept: options."},
        {"game board version 3", patched(248, {3, 0}), kStatistics, "Kept: options, statistics."},
        {"cut after offset 250", cut(251), kStatistics, "Kept: options, statistics."},
        {"board version 4", patched(264, {4, 0}), kStatistics, "Kept: options, statistics."},
        {"cell value 10", patched(268, {10, 0}), kStatistics, "Kept: options, statistics."},
        {"cell mask 512", patched(270, {0, 2}), kStatistics, "Kept: options, statistics."},
        {"solution 10", patched(276, {10, 0}), kStatistics, "Kept: options, statistics."},
        {"greater/less key 10", ValueFileBytes(Patched(goodGL, 278, {10, 0})), kStatistics,
         "Kept: options, statistics."},
        {"cut inside the board", cut(1000), kStatistics, "Kept: options, statistics."},
        {"history version 2", patched(1238, {2}), kBoard,
         "Kept: options, statistics, the board without its undo history."},
        {"more moves than the history holds", patched(1240, {101, 0, 0, 0}), kBoard,
         "Kept: options, statistics, the board without its undo history."},
        {"move to number 10", patched(1248 + 8, {10, 0}), kBoard,
         "Kept: options, statistics, the board without its undo history."},
        {"cut inside the history", cut(good.size() - 1), kBoard,
         "Kept: options, statistics, the board without its undo history."},
        {"a file cut inside the options", fileCut(12 + 50), kNothing,
         "Nothing in it could be used."},
        {"a file cut inside the statistics", fileCut(12 + 200), kOptions, "Kept: options."},
        {"a file of 2260 bytes cut to 1130", fileCut(1130), kStatistics,
         "Kept: options, statistics."},
        {"a file cut inside the history", fileCut(12 + good.size() - 1), kBoard,
         "Kept: options, statistics, the board without its undo history."},
        {"a file that holds every record but ends early",
         ValueFileBytes(good, static_cast<uint32_t>(good.size() + 100)), kAll,
         "Kept: options, statistics, the board."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the copy kept by the case before. Were it still there, this case's copy would get
        // a numbered name and the checks on KeptFile() would look at the wrong file.
        std::filesystem::remove_all(KeyFolder());
        ScratchFolders::Write(ValueFile(), c.file);
        // A fresh game for each case, so that the options, statistics or board kept from one case
        // cannot pass for kept ones in the next.
        FlowFixture game;
        LevelStatsTable stats;
        GameState state(game.flow, stats, GameClock::Instance());
        game.flow.EnterSetupMode();
        const GameState::LoadReport report = state.Load();

        // kRejected is for states of which nothing was used. Even the case that keeps all the
        // records is kPartial, since the file ends before the 100 further bytes its header
        // promises.
        EXPECT_EQ(report.m_result, c.kept == kNothing ? GameState::LoadResult::kRejected
                                                      : GameState::LoadResult::kPartial);
        EXPECT_EQ(game.options.m_blackout, c.kept >= kOptions ? 1 : 0) << "the options";
        EXPECT_EQ(stats.ForLevel(2).GamesPlayed(), c.kept >= kStatistics ? 1 : 0);
        const bool board = c.kept >= kBoard;
        EXPECT_EQ(game.board.Grid().m_values[kX * 9 + kY], board ? 4 : 0) << "the board";
        EXPECT_EQ(game.board.Descriptor().m_level,
                  board ? PuzzleDescriptor::kMedium : PuzzleDescriptor::kCustom);
        EXPECT_EQ(game.board.History().Count(), c.kept == kAll ? 1 : 0)
            << "no moves of a damaged history";
        // The mode and score lie before the statistics in the stored bytes, yet they are taken
        // over only together with the board. A score of 1234 beside an empty board would belong to
        // no game.
        EXPECT_EQ(game.play.m_mode, board ? kPlayMode : kSetupMode);
        EXPECT_EQ(game.play.m_score, board ? 1234 : 0) << "the score goes with its board";

        EXPECT_EQ(FileBytes(KeptFile()), c.file) << "kept aside byte for byte";
        EXPECT_EQ(report.m_keptAs, std::u16string(GameState::kUnreadableValueName));
        // What was lost, what was kept and where the original went are told in one message, not
        // one message each.
        ASSERT_EQ(game.screen.m_messages.size(), 1u) << "one message box";
        EXPECT_EQ(game.screen.m_messages[0].colour, kErrorColour);
        EXPECT_EQ(game.screen.m_messages[0].text,
                  std::string("\r\r\rThe saved game could not be read whole.\r") + c.told +
                      "\rThe original is kept as V108_State.unreadable.");

        // What was kept is in the value already, before play goes on: a kill now keeps it.
        const Bytes stored = Stored();
        ASSERT_FALSE(stored.empty()) << "written at once";
        // After Load the clock waits for the splash screen and does not run yet. The state written
        // during the load must still say running, or a game ended before play goes on would come
        // back with its clock stopped.
        EXPECT_EQ(ReadAt(stored, 104, 1), board ? 1u : 0u) << "a kept clock still running";
        {
            // A second game with a clock of its own reads the value just written. kRestored shows
            // that it is a whole state and not the damaged one again, and the fields show that the
            // kept parts went into it.
            FlowFixture next;
            LevelStatsTable nextStats;
            GameClock nextClock;
            EXPECT_EQ(GameState(next.flow, nextStats, nextClock).Load().m_result,
                      GameState::LoadResult::kRestored);
            EXPECT_EQ(next.options.m_blackout, c.kept >= kOptions ? 1 : 0);
            EXPECT_EQ(nextStats.ForLevel(2).GamesPlayed(), c.kept >= kStatistics ? 1 : 0);
            EXPECT_EQ(next.board.Grid().m_values[kX * 9 + kY], board ? 4 : 0);
            EXPECT_EQ(next.play.m_score, board ? 1234 : 0);
        }

        EXPECT_TRUE(state.Save()) << "the shut-down save";
        // Compared again after the save, because the save writes to the same key and must replace
        // only the state's own value.
        EXPECT_EQ(FileBytes(KeptFile()), c.file) << "the kept copy outlives the next save";
    }
}

// Greater/less keys whose contradictions only a deep search finds, stored in an older board
// record without a solution: the search's budget runs out, and the board is refused as a
// damaged one.
TEST_F(GameStateTest, AStoredBoardTheSearchCannotSettleIsRefusedAsDamaged) {
    Board crafted;
    PuzzleDescriptor descriptor;
    std::FILE* file = std::fopen(ORV_TEST_DATA_DIR "/crafted-exhausting.mvn", "rb");
    ASSERT_NE(file, nullptr);
    // Read with the variant off, the file settles at once and keeps its keys.
    const bool read = PuzzleFile::Read(crafted, descriptor, false, file);
    std::fclose(file);
    ASSERT_TRUE(read);
    Fields fields;
    fields.greaterLess = 1;
    Bytes bytes = StoredValue(fields);
    // StoredValue cut the buffer to the length it used. It is opened up to the longest length
    // again, since an older board record of another size is written into it.
    bytes.resize(GameState::kMaxLength);
    MemoryArchive out;
    out.BeginSave(bytes.data(), bytes.size());
    // Writes each word back to the place it was read from. The values do not change; this moves
    // the archive's position on to 248, where the game board record starts, with the options,
    // clock and statistics kept.
    for (int i = 0; i < 124; ++i) { // the first 248 bytes as they are
        uint16_t word = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        out.Write16(word);
    }
    out.Write16(1); // a game board record of version 1, with a board record of version 2
    out.Write32(0);
    out.Write16(PuzzleDescriptor::kCustom);
    out.Write8(0);
    out.Write8(0);
    WriteOldBoardRecord(out, crafted, 2, true);
    UndoHistory().Serialize(out);
    // Checked before the buffer is cut to size: if the records had not fitted, the test would
    // store a torn state and see a refusal for the wrong reason.
    ASSERT_FALSE(out.Failed());
    bytes.resize(out.Size());
    Store(bytes);

    const GameState::LoadReport report = m_state.Load();
    EXPECT_EQ(report.m_result, GameState::LoadResult::kPartial);
    // The flags in the report tell the parts apart: the statistics before the board record are
    // kept, and the refusal takes only the board, which goes back to 81 empty cells in Setup mode.
    EXPECT_TRUE(report.m_statistics);
    EXPECT_FALSE(report.m_board);
    EXPECT_EQ(Rows(m_game.board.Grid().m_values), std::string(81, '0')) << "the empty board";
    EXPECT_EQ(m_game.play.m_mode, kSetupMode);
    EXPECT_EQ(m_stats.ForLevel(2).GamesPlayed(), 1);
    ASSERT_EQ(m_game.screen.m_messages.size(), 1u);
    EXPECT_NE(m_game.screen.m_messages[0].text.find("Kept: options, statistics."),
              std::string::npos);
    EXPECT_EQ(FileBytes(KeptFile()), ValueFileBytes(bytes));
}

TEST_F(GameStateTest, AStateReadWholeTellsNothing) {
    // The counterpart to the damaged cases: a good state gives no message, neither in the report
    // nor on the screen, and no copy is made.
    Store(StoredValue(Fields{}));
    const GameState::LoadReport report = m_state.Load();
    EXPECT_EQ(report.m_result, GameState::LoadResult::kRestored);
    EXPECT_TRUE(report.m_message.empty());
    EXPECT_TRUE(m_game.screen.m_messages.empty());
    EXPECT_FALSE(std::filesystem::exists(KeptFile()));
}

TEST_F(GameStateTest, ASecondRefusalNeverOverwritesTheFirstCopy) {
    // Three different kinds of damage, so that the three copies differ and a copy under the wrong
    // name would show: a header with nothing after its magic, a cell value of 10, and a value with
    // no data.
    const std::string first = "OrvR";
    const std::string second = ValueFileBytes(Patched(StoredValue(Fields{}), 268, {10, 0}));
    const std::string third = ValueFileBytes({});
    const struct {
        std::string file;
        const char* keptAs;
        std::string host;
    } refusals[] = {{first, "V108_State.unreadable", ""},
                    {second, "V108_State.unreadable.2", "%2E2"},
                    {third, "V108_State.unreadable.3", "%2E3"}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.keptAs);
        // Replaces the state that the Load of the round before stored, so each round starts with a
        // damaged value and one more copy beside it.
        ScratchFolders::Write(ValueFile(), r.file);
        m_game.screen.m_messages.clear();
        const GameState::LoadReport report = m_state.Load();
        const std::string name(r.keptAs);
        // The report gives the name in UTF-16. Widening character by character is enough here
        // because the names are plain ASCII.
        EXPECT_EQ(report.m_keptAs, std::u16string(name.begin(), name.end()));
        EXPECT_EQ(FileBytes(KeptFile(r.host)), r.file);
        ASSERT_EQ(m_game.screen.m_messages.size(), 1u);
        EXPECT_NE(m_game.screen.m_messages[0].text.find("kept as " + name + "."), std::string::npos)
            << "names the copy it made";
    }
    EXPECT_EQ(FileBytes(KeptFile()), first) << "the first copy stays";
    EXPECT_EQ(FileBytes(KeptFile("%2E2")), second);
}

// Where every name for the copy is taken, the original stays and the message has no host's
// reason to give.
TEST_F(GameStateTest, ADamagedStateWithNoFreeNameForItsCopyStaysAsItWas) {
    const std::string damaged = ValueFileBytes(Patched(StoredValue(Fields{}), 268, {10, 0}));
    ScratchFolders::Write(ValueFile(), damaged);
    ScratchFolders::Write(KeptFile(), "taken");
    // With the plain name taken above, this leaves none of the 999 names free:
    // V108_State.unreadable and the numbered ones from .2 to .999.
    for (int k = 2; k <= 999; ++k) {
        ScratchFolders::Write(KeptFile("%2E" + std::to_string(k)), "taken");
    }
    const GameState::LoadReport report = m_state.Load();
    EXPECT_EQ(report.m_result, GameState::LoadResult::kPartial);
    EXPECT_TRUE(report.m_keptAs.empty());
    EXPECT_EQ(report.m_message,
              "\r\r\rThe saved game could not be read whole.\rKept: options, statistics.\rThe "
              "original could not be kept aside, so it stays as it was and this game will not be "
              "saved.");
    // The refusal holds for the later save too. Storing the kept part would destroy the only copy
    // of the damaged original.
    EXPECT_FALSE(m_state.Save());
    EXPECT_EQ(FileBytes(ValueFile()), damaged) << "left as it was";
}

TEST_F(GameStateTest, WhatCannotBeReadAsAFileIsRefusedAtOnceAndKeptAside) {
    // A FIFO would block an open that waits for a writer; a folder cannot be read.
    const struct {
        const char* name;
        // A plain function pointer, which the lambdas convert to because they capture nothing.
        // They return void, as ASSERT_EQ needs in the function it stands in.
        void (*make)(const std::filesystem::path&);
        std::filesystem::file_type type;
    } cases[] = {
        {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         std::filesystem::file_type::fifo},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
         std::filesystem::file_type::directory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(KeyFolder());
        // mkfifo and create_directory make only the last part of a path, so the key's folder has
        // to be there first.
        std::filesystem::create_directories(KeyFolder());
        c.make(ValueFile());
        m_game.screen.m_messages.clear();
        EXPECT_EQ(m_state.Load().m_result, GameState::LoadResult::kRejected);
        // symlink_status looks at the entry without opening it. Reading the kept copy, as the
        // other tests do, would block on the FIFO.
        EXPECT_EQ(std::filesystem::symlink_status(KeptFile()).type(), c.type) << "kept aside";
        EXPECT_EQ(m_game.screen.m_messages.size(), 1u);
        EXPECT_TRUE(m_state.Save());
        EXPECT_EQ(Stored().size(), 2248u) << "a new state in its place";
    }
}

TEST_F(GameStateTest, ARunThatMayNotWriteReadsButNeverWrites) {
    const std::string damaged = ValueFileBytes(Patched(StoredValue(Fields{}), 268, {10, 0}));
    ScratchFolders::Write(ValueFile(), damaged);
    // Blocked before the load, as in a run that got no lock at its start. Load still reads and
    // keeps what it can in memory, but must neither move the original aside nor store the kept
    // part.
    GameState::BlockWriting(GameState::WriteBlock::kNoLock);
    const GameState::LoadReport report = m_state.Load();
    EXPECT_EQ(report.m_result, GameState::LoadResult::kPartial);
    EXPECT_TRUE(report.m_keptAs.empty());
    ASSERT_EQ(m_game.screen.m_messages.size(), 1u);
    EXPECT_EQ(m_game.screen.m_messages[0].text,
              "\rThe saved game could not be read whole.\rKept: options, statistics.\r"
              "The original stays as it was.\r\r"
              "This game will not be saved: no lock could be made in its data folder.");
    // Both ways of saving have to refuse, the closing save and the one made while the game goes
    // on.
    EXPECT_FALSE(m_state.Save());
    EXPECT_FALSE(m_state.SaveWithoutLeaving());
    EXPECT_EQ(FileBytes(ValueFile()), damaged) << "left as it was";
    EXPECT_FALSE(std::filesystem::exists(KeptFile()));

    // Nothing stored: nothing written either, and the player is told why.
    std::filesystem::remove(ValueFile());
    m_game.screen.m_messages.clear();
    // Still reported as kCreated, since nothing was found, but the defaults that a first start
    // would store at once are not written.
    EXPECT_EQ(m_state.Load().m_result, GameState::LoadResult::kCreated);
    EXPECT_FALSE(std::filesystem::exists(ValueFile()));
    ASSERT_EQ(m_game.screen.m_messages.size(), 1u);
    EXPECT_EQ(m_game.screen.m_messages[0].text,
              "\r\r\rThis game will not be saved: no lock could be made in its data folder.");
    GameState::BlockWriting(GameState::WriteBlock::kNone);
}

TEST_F(GameStateTest, AFailedWriteIsReportedAndKeepsNothingHalfWritten) {
    const std::filesystem::path key =
        m_folders.Data() / "registry" / "HKEY_LOCAL_MACHINE" / "SOFTWARE" / "Tessandrel";
    std::filesystem::create_directories(key);
    // A plain file where the key's folder should be means that the folder can be neither made nor
    // entered. The save therefore fails before there is a value to write.
    ScratchFolders::Write(key / "Orvilane", "a file where the key's folder belongs");
    EXPECT_FALSE(m_state.Save());
    EXPECT_FALSE(WriteStateBlob(nullptr, 0));
}

// Where the state cannot be written, the start-up's message says so and why, and nothing that
// is there is written over; a damaged state whose kept part cannot be written stays where it
// is.
TEST_F(GameStateTest, TheStartTellsWhenTheStateCannotBeWrittenThere) {
    const std::string good = ValueFileBytes(StoredValue(Fields{}));
    const std::string damaged = ValueFileBytes(Patched(StoredValue(Fields{}), 268, {10, 0}));
    const std::string unlisted = "\rThe folder of the saved game cannot be listed (Permission "
                                 "denied).\r\rThis game will not be saved: a saved game may be "
                                 "there unseen.";
    const std::string damagedLeft = "\rThe saved game could not be read whole.\rKept: options, "
                                    "statistics.\rThe original stays as it was.\r\rThis game "
                                    "will not be saved: ";
    const struct {
        const char* name;
        // The cases are filled in by position, so a new member belongs at the end with a default
        // value; put in between, it would shift the ones after it.
        std::string file; // the value's file; empty for none
        bool fileForFolder = false;
        // 0555 lets the folder be listed but not changed. 0300 lets known names be opened but not
        // listed, so a value can be read while no free name for a copy can be looked up. 0 allows
        // neither.
        mode_t folderMode = 0700;
        // Counts the file with its 12-byte header. Under 1000 no state fits. 2500 lies between
        // 2260, the state without greater/less fields, and 2584, the longest one, so the start
        // warns although this game's own save still succeeds.
        rlim_t largestFile = RLIM_INFINITY;
        int writeFails = 0; // the error every write's writing step fails with
        GameState::LoadResult result;
        std::string told;
        // False in the one case where the warning is only a possibility. The others expect the
        // closing save to fail for the reason told at the start.
        bool closingSaveFails = true;
        bool modeAbove = false; // folderMode is the mode of the folder above the key's
    } cases[] = {
        {"a key folder that may not be written", good, false, 0555, RLIM_INFINITY, 0,
         GameState::LoadResult::kRestored,
         "\r\r\rThis game may not be saved: its folder may not be written."},
        {"a full disk", good, false, 0700, RLIM_INFINITY, ENOSPC, GameState::LoadResult::kRestored,
         "\r\r\rThis game may not be saved: the disk is full."},
        {"a used-up disk quota", good, false, 0700, RLIM_INFINITY, EDQUOT,
         GameState::LoadResult::kRestored,
         "\r\r\rThis game may not be saved: its disk quota is used up."},
        {"a file-size limit below the value read", good, false, 0700, 1000, 0,
         GameState::LoadResult::kRestored,
         "\r\r\rThis game may not be saved: the file would pass its size limit."},
        // The value read (2260 bytes) fits, the longest state a save writes (2584) does not; this
        // game's own save (without greater/less fields) still fits.
        {"a file-size limit below the longest save", good, false, 0700, 2500, 0,
         GameState::LoadResult::kRestored,
         "\r\r\rThis game may not be saved: the file would pass its size limit.", false},
        {"a file where the key's folder belongs", "", true, 0700, RLIM_INFINITY, 0,
         GameState::LoadResult::kCreated,
         "\r\r\rThis game will not be saved: a file stands where its folder belongs."},
        {"a damaged state on a full disk", damaged, false, 0700, RLIM_INFINITY, ENOSPC,
         GameState::LoadResult::kPartial, damagedLeft + "the disk is full."},
        {"a damaged state under a file-size limit", damaged, false, 0700, 1000, 0,
         GameState::LoadResult::kPartial, damagedLeft + "the file would pass its size limit."},
        {"a key folder that cannot be searched", good, false, 0, RLIM_INFINITY, 0,
         GameState::LoadResult::kUnseen, unlisted},
        {"an empty key folder that cannot be searched", "", false, 0, RLIM_INFINITY, 0,
         GameState::LoadResult::kUnseen, unlisted},
        {"an empty key folder that cannot be listed", "", false, 0300, RLIM_INFINITY, 0,
         GameState::LoadResult::kUnseen, unlisted},
        // The key can be neither made nor opened.
        {"a folder above the key that cannot be searched", good, false, 0, RLIM_INFINITY, 0,
         GameState::LoadResult::kUnseen, unlisted, true, true},
        // Its own name is found, but no free name for the copy can be.
        {"a damaged state in a folder that cannot be listed", damaged, false, 0300, RLIM_INFINITY,
         0, GameState::LoadResult::kPartial,
         "\r\r\rThe saved game could not be read whole.\rKept: options, statistics.\rThe original "
         "could not be kept aside (Permission denied), so it stays as it was and this game will "
         "not be saved."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path modeFolder =
            c.modeAbove ? KeyFolder().parent_path() : KeyFolder();
        // Opens up what an earlier case may have left closed, if it stopped before its own
        // clean-up. The folder above comes first: without search permission on it, the key's
        // folder cannot be reached to change its mode.
        if (std::filesystem::is_directory(KeyFolder().parent_path())) {
            ASSERT_EQ(::chmod(KeyFolder().parent_path().c_str(), 0700), 0);
        }
        if (std::filesystem::is_directory(KeyFolder())) {
            ASSERT_EQ(::chmod(KeyFolder().c_str(), 0700), 0);
        }
        std::filesystem::remove_all(KeyFolder());
        if (c.fileForFolder) {
            ScratchFolders::Write(KeyFolder(), "in the way");
        } else {
            std::filesystem::create_directories(KeyFolder());
        }
        // The file must be written before the mode changes, because several of the modes would
        // keep the test itself from writing it.
        if (!c.file.empty()) {
            ScratchFolders::Write(ValueFile(), c.file);
        }
        if (!c.fileForFolder) {
            ASSERT_EQ(::chmod(modeFolder.c_str(), c.folderMode), 0);
        }
        m_game.screen.m_messages.clear();
        {
            // The guards live only in this block. The chmod and the look into the folder that
            // follow need the test's usual rights, and must not run under the file-size limit or
            // the failing write step.
            PermissionsHonoured honoured;
            FileSizeLimit limit(c.largestFile);
            const FailingStep<RegistryKey> failing(RegistryKey::Step::Write, c.writeFails);
            EXPECT_EQ(m_state.Load().m_result, c.result);
            ASSERT_EQ(m_game.screen.m_messages.size(), 1u);
            EXPECT_EQ(m_game.screen.m_messages[0].text, c.told);
            EXPECT_EQ(m_state.Save(), !c.closingSaveFails) << "the closing save";
        }
        if (c.fileForFolder) {
            // The obstacle must still hold its own text: neither the start nor the closing save
            // may replace a file that is not theirs. There is no folder to look into, so the case
            // ends here.
            EXPECT_EQ(FileBytes(KeyFolder()), "in the way");
            continue;
        }
        ASSERT_EQ(::chmod(modeFolder.c_str(), 0700), 0);
        // Where the closing save succeeds, the value has rightly changed, so the checks for an
        // untouched folder do not apply.
        if (!c.closingSaveFails) {
            continue;
        }
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(KeyFolder())) {
            names.push_back(entry.path().filename().string());
        }
        if (c.file.empty()) {
            EXPECT_TRUE(names.empty()) << "nothing written";
            continue;
        }
        EXPECT_EQ(FileBytes(ValueFile()), c.file) << "left as it was";
        // One name means that only the value itself is there: no temporary file of a failed write
        // and no copy beside an original that was left in place.
        EXPECT_EQ(names.size(), 1u) << "nothing else left in the key";
    }
}

// A save that fails leaves why for the closing message; one that succeeds clears it, and a
// run told at its start that it saves nothing is not told again.
TEST_F(GameStateTest, AFailedSaveLeavesWhyForTheClose) {
    ASSERT_TRUE(m_state.Save());
    EXPECT_TRUE(GameState::SaveFailure().empty());
    {
        // A state file of 2260 bytes passes the limit of 1000. The limit ends with the block, so
        // the save after it can succeed and clear the reason.
        FileSizeLimit limit(1000);
        EXPECT_FALSE(m_state.Save());
    }
    EXPECT_EQ(GameState::SaveFailure(), "the file would pass its size limit");
    // The failed write must not touch the old value, so a value cut off at the limit would show
    // here as a size below 2248.
    EXPECT_EQ(Stored().size(), 2248u) << "the value before stays whole";
    EXPECT_TRUE(m_state.Save());
    EXPECT_TRUE(GameState::SaveFailure().empty());

    // A blocked run also fails to save but leaves the reason empty, so that the closing message
    // does not repeat what the start has said.
    GameState::BlockWriting(GameState::WriteBlock::kNoLock);
    EXPECT_FALSE(m_state.Save());
    EXPECT_TRUE(GameState::SaveFailure().empty()) << "told at the start";
}

// Held in its end past the deadline, the game says whether its closing save was made: one that
// failed was not.
TEST_F(GameStateTest, TheEndsDeadlineTellsAClosingSaveAsMadeOnlyWhereItWasWritten) {
    const struct {
        const char* name;
        rlim_t largestFile;
        const char* told;
    } cases[] = {
        {"written", RLIM_INFINITY, "held up after its closing save, so it ended"},
        {"failed", 1000, "held up, so it ended [0-9.]+ s later without its closing save"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The statement runs in a child process, and its error output is matched against the
        // expected text. The endless pause makes sure that only the deadline can end the child,
        // with 128 + 15 = 143 for SIGTERM. The result of Save is ignored on purpose: the
        // deadline's message has to know by itself whether the closing save was written.
        EXPECT_EXIT(
            {
                EndDeadline::SetUp(0);
                EndDeadline::SetStage(EndDeadline::Stage::Ending);
                EndDeadline::Start(SIGTERM);
                {
                    FileSizeLimit limit(c.largestFile);
                    m_state.Save();
                }
                for (;;) {
                    ::pause();
                }
            },
            ::testing::ExitedWithCode(128 + SIGTERM), c.told);
    }
}

// With its lock file removed (or replaced) under it, a run may be writing beside a later start
// that made the lock anew: from then on it writes nothing, and says why.
TEST_F(GameStateTest, ARunWhoseLockIsNoLongerItsOwnNeverWritesAgain) {
    InstanceLock lock;
    ASSERT_EQ(lock.Acquire(u"GameStateTest"), InstanceLock::Result::Acquired);
    GameState::GuardWith(&lock);
    ASSERT_TRUE(m_state.Save());
    const std::string before = FileBytes(ValueFile());

    ASSERT_TRUE(std::filesystem::remove(*NamedMutex::LockPath(u"GameStateTest")));
    // Changes the state so that it differs from the stored one. Without this, a forbidden write
    // would put the same bytes back and the comparison with the value before would not see it.
    m_game.play.m_score = 999;
    EXPECT_FALSE(m_state.Save());
    EXPECT_EQ(GameState::SaveFailure(),
              "its lock file was removed or replaced, so another copy of the game may be running");
    EXPECT_EQ(GameState::WritingBlocked(), GameState::WriteBlock::kLockLost);
    // Taking the lock anew puts a file back under the same name. The first run must not accept it
    // as its own just because the path exists again, and its block stays in force.
    InstanceLock later;
    ASSERT_EQ(later.Acquire(u"GameStateTest"), InstanceLock::Result::Acquired);
    EXPECT_FALSE(m_state.Save()) << "a lock made anew is another run's";
    EXPECT_FALSE(m_state.SaveWithoutLeaving());
    EXPECT_EQ(FileBytes(ValueFile()), before) << "never written";

    // A damaged state is then left where it is.
    const std::string damaged = ValueFileBytes(Patched(StoredValue(Fields{}), 268, {10, 0}));
    ScratchFolders::Write(ValueFile(), damaged);
    m_game.screen.m_messages.clear();
    // Losing the lock stops the writing, not the reading: the load still keeps the options and
    // statistics for this run and tells that the original was left where it is.
    EXPECT_EQ(m_state.Load().m_result, GameState::LoadResult::kPartial);
    ASSERT_EQ(m_game.screen.m_messages.size(), 1u);
    EXPECT_NE(m_game.screen.m_messages[0].text.find(
                  "The original stays as it was.\r\rThis game will not be saved: its lock file"),
              std::string::npos);
    EXPECT_EQ(FileBytes(ValueFile()), damaged);
}

// A lock file that cannot be looked at (its folder may not be searched) is not told as lost: the
// save says what stopped it, and the saves after it are not refused for it.
TEST_F(GameStateTest, ALockThatCannotBeCheckedStopsOnlyThatSaveAndSaysWhy) {
    InstanceLock lock;
    ASSERT_EQ(lock.Acquire(u"GameStateTest"), InstanceLock::Result::Acquired);
    GameState::GuardWith(&lock);
    const std::filesystem::path locks = NamedMutex::LockPath(u"GameStateTest")->parent_path();
    // With no search permission on the folder, the lock file is still there but cannot be looked
    // at. That proves neither that the lock is held nor that it is lost, so this save must not
    // write.
    ASSERT_EQ(::chmod(locks.c_str(), 0), 0);
    {
        PermissionsHonoured honoured;
        EXPECT_FALSE(m_state.Save());
    }
    ASSERT_EQ(::chmod(locks.c_str(), 0700), 0);
    EXPECT_EQ(GameState::SaveFailure(), "its lock file could not be checked (Permission denied)");
    // Unlike a lost lock, a failed check leaves no lasting block. Once the folder can be searched
    // again, the next save goes through and clears the reason.
    EXPECT_EQ(GameState::WritingBlocked(), GameState::WriteBlock::kNone);
    EXPECT_FALSE(std::filesystem::exists(ValueFile())) << "not written";
    EXPECT_TRUE(m_state.Save());
    EXPECT_TRUE(GameState::SaveFailure().empty());
}

// The start checks that the closing save can be made only while it may make one: with its lock
// lost, it writes nothing at all, not even the check's temporary file.
TEST_F(GameStateTest, TheStartChecksTheKeyOnlyWhileItHoldsTheLock) {
    Store(StoredValue(Fields{}));
    InstanceLock lock;
    ASSERT_EQ(lock.Acquire(u"GameStateTest"), InstanceLock::Result::Acquired);
    GameState::GuardWith(&lock);
    int writes = 0;
    // Called before the write steps of a key; returning 0 lets the step go ahead, so the hook only
    // counts. It captures a local by reference and so has to be removed before the test ends.
    RegistryKey::SetStepHook([&](RegistryKey::Step) {
        ++writes;
        return 0;
    });
    EXPECT_EQ(m_state.Load().m_result, GameState::LoadResult::kRestored);
    // A state read whole needs no new write, so the steps counted here come from the trial that
    // tells whether a later save could succeed. Without this check, the 0 expected below would
    // prove nothing.
    EXPECT_GT(writes, 0) << "checked while the lock is held";
    writes = 0;
    ASSERT_TRUE(std::filesystem::remove(*NamedMutex::LockPath(u"GameStateTest")));
    m_game.screen.m_messages.clear();
    EXPECT_EQ(m_state.Load().m_result, GameState::LoadResult::kRestored);
    // Removed before the ASSERT that follows, which can leave the test early and would otherwise
    // leave behind a hook pointing to a counter that is gone.
    RegistryKey::SetStepHook(nullptr);
    EXPECT_EQ(writes, 0) << "no write of any kind";
    ASSERT_EQ(m_game.screen.m_messages.size(), 1u);
    EXPECT_EQ(m_game.screen.m_messages[0].text,
              std::string("\r\r\rThis game will not be saved: its lock file was removed or "
                          "replaced, so another copy of the game may be running."));
}

// Another writer (a second copy of the game that took the lock anew) changes the value after
// this run read or wrote it: this run never writes over it, from whichever write finds it, and
// says why.
TEST_F(GameStateTest, ARunNeverWritesOverAValueChangedSinceItReadOrWroteIt) {
    // Differs from the good state only in its score, 777 instead of 1234, and has the same 2248
    // bytes, so comparing lengths would not reveal the change.
    const Bytes theirs = StoredValue(Fields{.score = 777});
    const std::string good = ValueFileBytes(StoredValue(Fields{}));
    const std::string damaged = ValueFileBytes(Patched(StoredValue(Fields{}), 268, {10, 0}));
    const std::string changed = "its saved game was changed outside this game, so another copy "
                                "of the game may be running";
    const struct {
        const char* name;
        std::string file; // the value read at the start; empty for none
        // When the other copy writes: before this write step of the start, or -1 after the
        // start.
        int atStartStep;
        // The save that has to find the change, or null where the start's own write finds it. It
        // also decides which half of the checks below runs.
        bool (*save)(GameState&);
        std::string told; // at the start
    } cases[] = {
        {"the first start's write", "", static_cast<int>(RegistryKey::Step::Create), nullptr,
         "\r\r\rThis game will not be saved: " + changed + "."},
        {"the write of what a damaged state kept", damaged,
         static_cast<int>(RegistryKey::Step::KeepAside), nullptr,
         "\rThe saved game could not be read whole.\rKept: options, statistics.\rThe original "
         "stays as it was.\r\rThis game will not be saved: " +
             changed + "."},
        {"the closing save", good, -1, [](GameState& state) { return state.Save(); }, ""},
        {"a new game's save", good, -1, [](GameState& state) { return state.SaveWithoutLeaving(); },
         ""},
        {"a save after one of its own", "", -1, [](GameState& state) { return state.Save(); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case leaves the run blocked as kStateChanged, and that block outlasts the case. It is
        // lifted here, or the next case would be refused for the wrong reason.
        GameState::BlockWriting(GameState::WriteBlock::kNone);
        std::filesystem::remove_all(KeyFolder());
        if (!c.file.empty()) {
            ScratchFolders::Write(ValueFile(), c.file);
        }
        bool written = false;
        // Writes the file directly and not through RegistryKey, as another process would from this
        // run's point of view. The flag is set first, so the hook does this once even if the step
        // comes again.
        const auto writeTheirs = [&] {
            written = true;
            ScratchFolders::Write(ValueFile(), ValueFileBytes(theirs));
        };
        m_game.screen.m_messages.clear();
        RegistryKey::SetStepHook([&](RegistryKey::Step step) {
            if (!written && static_cast<int>(step) == c.atStartStep) {
                writeTheirs();
            }
            return 0;
        });
        // In the last case no value exists, so this Load stores the defaults itself. The save
        // after it must then compare with what this run wrote, not with something it read.
        m_state.Load();
        RegistryKey::SetStepHook(nullptr);
        if (c.save != nullptr) {
            ASSERT_TRUE(m_game.screen.m_messages.empty());
            writeTheirs();
            EXPECT_FALSE(c.save(m_state));
        } else {
            ASSERT_EQ(m_game.screen.m_messages.size(), 1u);
            EXPECT_EQ(m_game.screen.m_messages[0].text, c.told);
        }
        // Makes sure that the other copy's write took place. If the start never reached the step
        // named in the case, the checks after this would say nothing about a changed value.
        ASSERT_TRUE(written);
        EXPECT_EQ(GameState::WritingBlocked(), GameState::WriteBlock::kStateChanged);
        EXPECT_FALSE(m_state.Save()) << "nor any later save";
        EXPECT_EQ(GameState::SaveFailure(), changed);
        EXPECT_EQ(Stored(), theirs) << "theirs stays";
        // A changed value is not a damaged one: it belongs to the other copy and stays under its
        // own name, neither written over nor moved aside.
        EXPECT_FALSE(std::filesystem::exists(KeptFile())) << "no copy of theirs";
    }
}

} // namespace
