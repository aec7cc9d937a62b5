// End to end, the start-up over what a player's data folder may hold: a damaged saved state
// (its statistics kept and stored again at once, the original kept aside, one message shown),
// what interrupted writes left (swept), a data folder or key that cannot be written (the game
// runs, writes nothing and says so at the start and as it closes), a key that cannot be read
// (never written over), two starts where no lock can be made (both run, neither writes), a
// game whose lock file was deleted under it (it never writes beside the next start), one whose
// lock file was moved away and back while another start wrote (it never writes over that), and
// kills at any moment of a damaged start (the statistics are never lost); and a start that
// cannot make its window (told, with the status of a failure).
//
// Each run is the built program, headless at 240x320; its screen after the splash is compared
// with that of a run which has nothing to tell.
#include "foundation/GameClock.h"
#include "game/GameState.h"
#include "game/LevelStatsTable.h"
#include "game/Options.h"
#include "platform/NamedMutex.h"
#include "platform/RegistryKey.h"
#include "tests/game/GameFlowTestSupport.h"
#include "tests/game/StateBlob.h"
#include "tests/program/ProgramRun.h"
#include "tests/support/PngFile.h"
#include "tests/support/PromptEnd.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

using namespace program_run;
using Bytes = std::vector<uint8_t>;

// Past the splash's 5000 ms whatever the frame rate (each step lasts 33 ms or more).
constexpr int kAfterSplash = 180;
// The message box of the game-play screen at 240x320.
constexpr Rect kMessageArea{20, 100, 220, 220};

std::vector<std::string> Args() {
    return {"--screen", "240x320"};
}

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A saved state with easyGames Easy games in the statistics, written into the data folder that
// ORVILANE_DATA_DIR names; damage patches the stored bytes at an offset.
void WriteState(std::initializer_list<std::pair<size_t, uint8_t>> damage = {}, int easyGames = 1) {
    gametest::FlowFixture game;
    game.options.m_statsAfterGeneration = 0;
    LevelStatsTable stats;
    for (int k = 0; k < easyGames; ++k) {
        stats.ForLevel(1).AddTime(60000);
    }
    GameClock clock;
    ASSERT_TRUE(GameState(game.flow, stats, clock).Save());
    RegistryKey key;
    ASSERT_EQ(
        key.Open(RegistryRoot::LocalMachine, GameState::kKeyPath, RegistryKey::Access::ReadWrite),
        RegistryKey::Result::Ok);
    Bytes bytes(GameState::kMaxLength);
    uint32_t type = 0;
    size_t size = 0;
    ASSERT_EQ(key.Query(GameState::kValueName, type, bytes, size), RegistryKey::Result::Ok);
    bytes.resize(size);
    for (const auto& [offset, value] : damage) {
        bytes.at(offset) = value;
    }
    ASSERT_TRUE(WriteStateBlob(bytes.data(), bytes.size()));
}

// The Easy games the stored state holds, read as the program reads it; -1 when it was not
// read whole.
int StoredEasyGames() {
    gametest::FlowFixture game;
    LevelStatsTable stats;
    GameClock clock;
    if (GameState(game.flow, stats, clock).Load().m_result != GameState::LoadResult::kRestored) {
        return -1;
    }
    return stats.ForLevel(1).GamesPlayed();
}

// One run until shortly after the splash, with a screenshot there, closed as its window is; its
// exit code.
int RunOnce(const std::filesystem::path& data, const std::filesystem::path& shot,
            bool honourPermissions = false, std::string* errors = nullptr,
            std::string* output = nullptr) {
    const std::filesystem::path script =
        WriteScript(data.parent_path() / (shot.stem().string() + ".txt"),
                    std::to_string(kAfterSplash) + " screenshot " + shot.string() + "\n");
    ChildProcess program(Program(Args()), Headless(kAfterSplash + 5, data, script),
                         honourPermissions);
    const std::string out = RestOfRun(program);
    if (output != nullptr) {
        *output = out;
    }
    if (errors != nullptr) {
        *errors = program.Errors();
    }
    return program.Wait();
}

// The line a headless run prints for the message box shown as the game closes without saving.
std::string ClosingMessage(const std::string& why) {
    return "headless: message Orvilane! V2.00: This game could not be saved: " + why + ".\n";
}
// The line on standard error for a game ended by a signal without saving.
std::string SignalledLine(const std::string& why) {
    return "orvilane: this game could not be saved: " + why + ".\n";
}

bool SameArea(const Picture& a, const Picture& b, const Rect& area) {
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (a.At(x, y) != b.At(x, y)) {
                return false;
            }
        }
    }
    return true;
}

class ProgramStartup : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen of a start with nothing to tell, in a data folder of its own.
        const std::filesystem::path data = m_folders.Program() / "quiet";
        ::setenv(UserDataFolder::kVariable, data.c_str(), 1);
        WriteState();
        ASSERT_EQ(0, RunOnce(data, m_folders.Program() / "quiet.bmp"));
        m_quiet = ReadPicture(m_folders.Program() / "quiet.bmp");
        ASSERT_TRUE(m_quiet);
        ::setenv(UserDataFolder::kVariable, m_folders.Data().c_str(), 1);
    }

    // Whether the run's screenshot shows a message box where the quiet run showed none; it is
    // kept among the artefacts under name.
    bool ShowsMessage(const std::filesystem::path& shot, const std::string& name) {
        const std::optional<Picture> picture = ReadPicture(shot);
        if (!picture) {
            return false;
        }
        std::filesystem::create_directories(ORV_ARTEFACTS_DIR);
        PngFile::Write(std::string(ORV_ARTEFACTS_DIR) + "/" + name + ".png", picture->width,
                       picture->height, picture->pixels);
        return !SameArea(*picture, *m_quiet, kMessageArea);
    }

    ScratchFolders m_folders;
    std::optional<Picture> m_quiet;
};

TEST_F(ProgramStartup, ADamagedStateKeepsItsStatisticsAndIsKeptAsideWithAMessage) {
    const std::filesystem::path data = m_folders.Data();
    WriteState({{268, 10}}); // the first cell's value 10: a damaged board
    const std::string original = FileBytes(KeyFolder(data) / "V108_State.val");
    ScratchFolders::Write(KeyFolder(data) / ".tmp-Ab12Cd", "OrvR\x03");
    ScratchFolders::Write(KeyFolder(data).parent_path() / ".tmp-Zz99Yy", "");

    const std::filesystem::path shot = data.parent_path() / "damaged.bmp";
    ASSERT_EQ(0, RunOnce(data, shot));
    EXPECT_TRUE(ShowsMessage(shot, "startup-damaged-state"));
    EXPECT_EQ(FileBytes(KeyFolder(data) / "V108_State%2Eunreadable.val"), original)
        << "kept aside byte for byte";
    EXPECT_EQ(1, StoredEasyGames()) << "the statistics were kept and saved at the end";
    EXPECT_FALSE(std::filesystem::exists(KeyFolder(data) / ".tmp-Ab12Cd")) << "swept";
    EXPECT_FALSE(std::filesystem::exists(KeyFolder(data).parent_path() / ".tmp-Zz99Yy"));

    // The next start reads it all and has nothing to tell.
    const std::filesystem::path again = data.parent_path() / "again.bmp";
    ASSERT_EQ(0, RunOnce(data, again));
    EXPECT_FALSE(ShowsMessage(again, "startup-after-damage"));
    EXPECT_EQ(FileBytes(KeyFolder(data) / "V108_State%2Eunreadable.val"), original);
}

TEST_F(ProgramStartup, AReadOnlyDataFolderIsLeftAsItWasAndThePlayerIsTold) {
    const std::filesystem::path data = m_folders.Data();
    WriteState();
    const std::string before = FileBytes(KeyFolder(data) / "V108_State.val");
    ASSERT_EQ(0, ::chmod(data.c_str(), 0555));
    const std::filesystem::path shot = m_folders.Program() / "read-only.bmp";
    std::string errors;
    const int code = RunOnce(data, shot, true, &errors);
    ::chmod(data.c_str(), 0755);
    ASSERT_EQ(0, code) << errors;
    EXPECT_TRUE(errors.empty()) << errors;
    EXPECT_TRUE(ShowsMessage(shot, "startup-read-only"));
    EXPECT_EQ(FileBytes(KeyFolder(data) / "V108_State.val"), before) << "never written";
    EXPECT_EQ(1, StoredEasyGames());
}

TEST_F(ProgramStartup, TwoStartsWithoutALockBothRunAndNeitherWrites) {
    const std::filesystem::path data = m_folders.Data();
    WriteState();
    const std::string before = FileBytes(KeyFolder(data) / "V108_State.val");
    const std::filesystem::path locks = NamedMutex::LockPath(u"Orvilane! V2.00")->parent_path();
    std::filesystem::create_directories(locks);
    ASSERT_EQ(0, ::chmod(locks.c_str(), 0555));
    {
        ChildProcess first(Program(Args()), Headless(0, data), true);
        ChildProcess second(Program(Args()), Headless(0, data), true);
        std::vector<std::string> seen;
        ASSERT_TRUE(ReadUntil(first, "headless: first frame presented", seen)) << first.Errors();
        ASSERT_TRUE(ReadUntil(second, "headless: first frame presented", seen))
            << "the second start runs beside the first";
        first.Signal(SIGTERM);
        second.Signal(SIGTERM);
        EXPECT_EQ(0, first.Wait(kPromptEnd));
        EXPECT_EQ(0, second.Wait(kPromptEnd));
    }
    ::chmod(locks.c_str(), 0755);
    EXPECT_EQ(FileBytes(KeyFolder(data) / "V108_State.val"), before) << "neither wrote";
    EXPECT_FALSE(std::filesystem::exists(KeyFolder(data) / "V108_State%2Eunreadable.val"));

    // With the lock, a second start ends at once and the first saves at its end.
    {
        ChildProcess first(Program(Args()), Headless(0, data), true);
        std::vector<std::string> seen;
        ASSERT_TRUE(ReadUntil(first, "headless: first frame presented", seen));
        ChildProcess second(Program(Args()), Headless(0, data), true);
        EXPECT_EQ(0, second.Wait());
        EXPECT_TRUE(ReadUntil(first, "headless: window raised", seen));
        first.Signal(SIGTERM);
        EXPECT_EQ(0, first.Wait(kPromptEnd));
    }
    EXPECT_EQ(1, StoredEasyGames());
}

// The message's moment is the first frame: a kill -9 at once still finds what it said was kept.
TEST_F(ProgramStartup, WhatADamagedStateKeptSurvivesAKill9RightAfterTheMessage) {
    const std::filesystem::path data = m_folders.Data();
    WriteState({{268, 10}});
    const std::string original = FileBytes(KeyFolder(data) / "V108_State.val");
    {
        ChildProcess program(Program(Args()), Headless(0, data));
        std::vector<std::string> seen;
        ASSERT_TRUE(ReadUntil(program, "headless: first frame presented", seen))
            << program.Errors();
        program.Signal(SIGKILL);
        EXPECT_EQ(128 + SIGKILL, program.Wait());
    }
    EXPECT_EQ(1, StoredEasyGames()) << "the statistics kept are stored";
    EXPECT_EQ(FileBytes(KeyFolder(data) / "V108_State%2Eunreadable.val"), original);
}

TEST_F(ProgramStartup, AKeyThatMayNotBeWrittenIsToldAtTheStartAndAsTheGameCloses) {
    const std::filesystem::path data = m_folders.Data();
    WriteState();
    const std::string before = FileBytes(KeyFolder(data) / "V108_State.val");
    ASSERT_EQ(0, ::chmod(KeyFolder(data).c_str(), 0555));
    const std::filesystem::path shot = m_folders.Program() / "read-only-key.bmp";
    std::string errors, output;
    ASSERT_EQ(0, RunOnce(data, shot, true, &errors, &output)) << errors;
    EXPECT_TRUE(ShowsMessage(shot, "startup-read-only-key")) << "told at the start";
    EXPECT_NE(output.find(ClosingMessage("its folder may not be written")), std::string::npos)
        << output;
    EXPECT_TRUE(errors.empty()) << errors;

    // Ended by a signal: one line on standard error, no box.
    {
        ChildProcess program(Program(Args()), Headless(0, data), true);
        std::vector<std::string> seen;
        ASSERT_TRUE(ReadUntil(program, "headless: first frame presented", seen));
        program.Signal(SIGTERM);
        EXPECT_EQ(0, program.Wait(kPromptEnd));
        const std::string rest = program.RestOfOutput();
        EXPECT_EQ(rest.find("headless: message"), std::string::npos) << rest;
        EXPECT_EQ(program.Errors(), SignalledLine("its folder may not be written"));
    }
    ::chmod(KeyFolder(data).c_str(), 0755);
    EXPECT_EQ(FileBytes(KeyFolder(data) / "V108_State.val"), before) << "never written";
}

// The key becomes read-only while the game runs (as a disk fills): nothing was said at the
// start, and the close says the game was not saved. Where the terminal is gone by then, that
// line fails to be written, and the game still ends as it should.
TEST_F(ProgramStartup, ASaveThatFailsLaterIsToldAsTheGameCloses) {
    const std::filesystem::path data = m_folders.Data();
    WriteState();
    const struct {
        const char* name;
        int signal; // 0: the window closed
        bool terminalGone;
    } cases[] = {
        {"the window closed", 0, false},
        {"SIGTERM", SIGTERM, false},
        {"SIGHUP", SIGHUP, false},
        {"SIGHUP, the terminal gone", SIGHUP, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::chmod(KeyFolder(data).c_str(), 0755);
        ChildProcess program(Program(Args()), Headless(c.signal != 0 ? 0 : kAfterSplash, data),
                             true);
        std::vector<std::string> seen;
        ASSERT_TRUE(ReadUntil(program, "headless: first frame presented", seen));
        ASSERT_EQ(0, ::chmod(KeyFolder(data).c_str(), 0555));
        if (c.terminalGone) {
            program.CloseErrors();
        }
        if (c.signal != 0) {
            program.Signal(c.signal);
            EXPECT_EQ(0, program.Wait(kPromptEnd));
        }
        const std::string rest = RestOfRun(program);
        const std::string errors = program.Errors();
        EXPECT_EQ(0, program.Wait());
        if (c.terminalGone) {
            EXPECT_NE(rest.find("headless: window closed"), std::string::npos) << rest;
        } else if (c.signal != 0) {
            EXPECT_EQ(errors, SignalledLine("its folder may not be written"));
        } else {
            EXPECT_NE(rest.find(ClosingMessage("its folder may not be written") +
                                "headless: window closed"),
                      std::string::npos)
                << "the box comes before the window goes: " << rest;
            EXPECT_TRUE(errors.empty()) << errors;
        }
    }
    ::chmod(KeyFolder(data).c_str(), 0755);
    EXPECT_EQ(1, StoredEasyGames());
}

TEST_F(ProgramStartup, AKeyThatCannotBeReadIsNeverWrittenOver) {
    const std::filesystem::path data = m_folders.Data();
    WriteState();
    const std::string before = FileBytes(KeyFolder(data) / "V108_State.val");
    ASSERT_EQ(0, ::chmod(KeyFolder(data).c_str(), 0));
    const std::filesystem::path shot = m_folders.Program() / "unreadable-key.bmp";
    std::string errors, output;
    const int code = RunOnce(data, shot, true, &errors, &output);
    ::chmod(KeyFolder(data).c_str(), 0755);
    ASSERT_EQ(0, code) << errors;
    EXPECT_TRUE(ShowsMessage(shot, "startup-unreadable-key"));
    EXPECT_EQ(output.find("headless: message"), std::string::npos) << "told once, at the start";
    EXPECT_EQ(FileBytes(KeyFolder(data) / "V108_State.val"), before);
    EXPECT_EQ(1, StoredEasyGames());
}

// The first game's lock file is deleted, so a second start takes the name anew and runs beside
// it: the first must not write the state, and says why as it ends.
TEST_F(ProgramStartup, AGameWhoseLockWasDeletedNeverWritesBesideTheNextOne) {
    const std::filesystem::path data = m_folders.Data();
    WriteState();
    ChildProcess first(Program(Args()), Headless(0, data));
    std::vector<std::string> seen;
    ASSERT_TRUE(ReadUntil(first, "headless: first frame presented", seen)) << first.Errors();
    ASSERT_TRUE(std::filesystem::remove(*NamedMutex::LockPath(u"Orvilane! V2.00")));
    {
        ChildProcess second(Program(Args()), Headless(0, data));
        ASSERT_TRUE(ReadUntil(second, "headless: first frame presented", seen))
            << "the second start runs beside the first";
        second.Signal(SIGTERM);
        EXPECT_EQ(0, second.Wait(kPromptEnd));
        EXPECT_TRUE(second.Errors().empty());
    }
    WriteState({}, 2); // what the second game would have played meanwhile
    first.Signal(SIGTERM);
    EXPECT_EQ(0, first.Wait(kPromptEnd));
    EXPECT_EQ(first.Errors(), SignalledLine("its lock file was removed or replaced, so another "
                                            "copy of the game may be running"));
    EXPECT_EQ(2, StoredEasyGames()) << "the first game wrote nothing";
}

// The first game's lock file is moved away while a second start runs and saves, then moved back:
// the first holds the file at the lock's path again, but the saved game is the second's now.
TEST_F(ProgramStartup, AGameWhoseLockWasMovedAwayAndBackNeverWritesOverTheNextOnesSave) {
    const std::filesystem::path data = m_folders.Data();
    WriteState();
    const std::filesystem::path lock = *NamedMutex::LockPath(u"Orvilane! V2.00");
    const std::filesystem::path moved = lock.parent_path() / "moved-away";
    ChildProcess first(Program(Args()), Headless(0, data));
    std::vector<std::string> seen;
    ASSERT_TRUE(ReadUntil(first, "headless: first frame presented", seen)) << first.Errors();
    std::filesystem::rename(lock, moved);
    {
        ChildProcess second(Program(Args()), Headless(0, data));
        ASSERT_TRUE(ReadUntil(second, "headless: first frame presented", seen))
            << "the second start runs beside the first";
        second.Signal(SIGTERM);
        EXPECT_EQ(0, second.Wait(kPromptEnd));
    }
    std::filesystem::rename(moved, lock);
    struct stat secondSave {};
    ASSERT_EQ(::stat((KeyFolder(data) / "V108_State.val").c_str(), &secondSave), 0);
    first.Signal(SIGTERM);
    EXPECT_EQ(0, first.Wait(kPromptEnd));
    EXPECT_EQ(first.Errors(), SignalledLine("its saved game was changed outside this game, so "
                                            "another copy of the game may be running"));
    struct stat after {};
    ASSERT_EQ(::stat((KeyFolder(data) / "V108_State.val").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, secondSave.st_ino) << "the second game's save stays";
    EXPECT_EQ(1, StoredEasyGames());
}

// Killed at any moment of a start that keeps a damaged state aside, the game leaves the
// original or the kept state at the value's name, never neither: the statistics are never lost.
TEST(ProgramDamagedStart, AKillAtAnyMomentLeavesTheOriginalOrWhatWasKept) {
    ScratchFolders folders;
    const std::filesystem::path data = folders.Data();
    WriteState({{268, 10}});
    const std::filesystem::path value = KeyFolder(data) / "V108_State.val";
    const std::filesystem::path kept = KeyFolder(data) / "V108_State%2Eunreadable.val";
    const std::string original = FileBytes(value);
    // When a start on this machine keeps it aside: the kills fall around that moment.
    std::chrono::milliseconds moment{0};
    {
        const auto start = std::chrono::steady_clock::now();
        ChildProcess program(Program(Args()), Headless(0, data));
        while (!std::filesystem::exists(kept) &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        moment = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        program.Signal(SIGKILL);
        program.Wait();
    }
    int keptStates = 0;
    for (int tenth = 0; tenth <= 15; ++tenth) {
        const auto delay = moment * tenth / 10;
        SCOPED_TRACE(delay.count());
        std::filesystem::remove_all(KeyFolder(data));
        ScratchFolders::Write(value, original);
        {
            ChildProcess program(Program(Args()), Headless(0, data));
            std::this_thread::sleep_for(delay);
            program.Signal(SIGKILL);
            program.Wait();
        }
        if (FileBytes(value) != original) {
            ++keptStates;
            EXPECT_EQ(1, StoredEasyGames()) << "the kept state, whole";
            EXPECT_EQ(FileBytes(kept), original);
        }
    }
    RecordProperty("kept_states", keptStates);

    // One kill is sure to land after the keep-aside: once the kept state stands at the name.
    std::filesystem::remove_all(KeyFolder(data));
    ScratchFolders::Write(value, original);
    {
        const auto start = std::chrono::steady_clock::now();
        ChildProcess program(Program(Args()), Headless(0, data));
        while (FileBytes(value) == original &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        program.Signal(SIGKILL);
        program.Wait();
    }
    ASSERT_NE(FileBytes(value), original) << "the start never kept the state";
    EXPECT_EQ(1, StoredEasyGames()) << "the kept state, whole";
    EXPECT_EQ(FileBytes(kept), original);
}

// Under a file-size limit below the state's length every write of it fails and is told as
// such; the limit never ends the game.
TEST(ProgramFileSizeLimit, AWriteThatPassesTheLimitIsToldAndTheGameGoesOn) {
    ScratchFolders folders;
    const std::filesystem::path data = folders.Data();
    WriteState();
    const std::string before = FileBytes(KeyFolder(data) / "V108_State.val");
    rlimit previous{};
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &previous));
    rlimit lowered = previous;
    lowered.rlim_cur = 2000;
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &lowered));
    ChildProcess program(Program(Args()), Headless(5, data));
    ::setrlimit(RLIMIT_FSIZE, &previous);
    const std::string output = RestOfRun(program);
    EXPECT_EQ(0, program.Wait()) << program.Errors();
    EXPECT_NE(output.find(ClosingMessage("the file would pass its size limit")), std::string::npos)
        << output;
    EXPECT_EQ(FileBytes(KeyFolder(data) / "V108_State.val"), before);
}

// A start without a display to show its window on says why on standard error and ends with the
// status of a failed start, so that a script can tell; the saved game stays as it was.
TEST(ProgramFailedStart, AStartThatCannotMakeItsWindowSaysWhyAndFails) {
    ScratchFolders folders;
    const std::filesystem::path data = folders.Data();
    WriteState();
    const std::string before = FileBytes(KeyFolder(data) / "V108_State.val");
    ChildProcess program(Program(Args()), {{HeadlessRun::kVariable, ""},
                                           {UserDataFolder::kVariable, data.string()},
                                           {"DISPLAY", ""},
                                           {"WAYLAND_DISPLAY", ""},
                                           {"SDL_VIDEODRIVER", ""}});
    program.RestOfOutput();
    EXPECT_EQ(1, program.Wait());
    // The display libraries may say more of their own.
    const std::string errors = program.Errors();
    EXPECT_NE(errors.find("Fatal Error: The window could not be created: there is no display to "
                          "show the window on (is DISPLAY or WAYLAND_DISPLAY set?)\n"),
              std::string::npos)
        << errors;
    EXPECT_EQ(FileBytes(KeyFolder(data) / "V108_State.val"), before);
}

} // namespace
