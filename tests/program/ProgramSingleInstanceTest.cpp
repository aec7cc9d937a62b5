// End to end, a start beside a running game: the game raises its window and the start ends with
// 0, saying nothing; while the game is stopped (SIGSTOP) it cannot answer, and the start says
// so within its patience, naming its process, and ends with exit code 3, leaving the data folder
// as it was; continued, the game answers again and ends as ever. A start beside a game still
// starting waits for it, past its patience, and gives way to a stop signal meanwhile. A start
// that finds the game ending, or whose game dies while it waits, runs as the game.
#include "platform/InstanceLock.h"
#include "platform/NamedMutex.h"
#include "tests/program/ProgramRun.h"
#include "tests/support/FileOnHungMount.h"
#include "tests/support/ProcessScan.h"
#include "tests/support/PromptEnd.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

using namespace program_run;
namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

constexpr std::u16string_view kTitle = u"Orvilane! V2.00";

std::vector<std::string> Args() {
    return {"--screen", "240x320"};
}

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every entry of a folder with its inode, its time of change and, for a file, its bytes: what
// any write, move or removal there would change.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat status {};
        ::lstat(entry.path().c_str(), &status);
        std::string& seen = entries[fs::relative(entry.path(), folder).string()];
        seen = std::to_string(status.st_ino) + " " + std::to_string(status.st_mtim.tv_sec) + "." +
               std::to_string(status.st_mtim.tv_nsec);
        if (entry.is_regular_file()) {
            seen += " " + FileBytes(entry.path());
        }
    }
    return entries;
}

// Whether the game's socket listens: a game stopped there has run its loop's first turn. A
// connection made to see is queued, and answered should the game go on.
bool Listens(const fs::path& socket) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socket.native().size() >= sizeof address.sun_path) {
        throw std::runtime_error("no address holds " + socket.string());
    }
    std::memcpy(address.sun_path, socket.c_str(), socket.native().size() + 1);
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const bool listens =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
        errno == EAGAIN;
    ::close(probe);
    return listens;
}

// Whether every thread of the process has stopped: a stop signal takes hold a moment after it
// is sent.
bool Stopped(pid_t pid) {
    bool any = false;
    std::error_code error;
    for (fs::directory_iterator task("/proc/" + std::to_string(pid) + "/task", error), end;
         !error && task != end; task.increment(error)) {
        std::ifstream in(task->path() / "stat");
        std::string stat;
        std::getline(in, stat);
        const std::size_t named = stat.rfind(')');
        if (named == std::string::npos || named + 2 >= stat.size() ||
            (stat[named + 2] != 'T' && stat[named + 2] != 't')) {
            return false;
        }
        any = true;
    }
    return any;
}

// A game stopped (SIGSTOP) the moment it holds its lock, before its loop's first turn, and the
// time of its launch; no game where no try stopped it in time. A try that stops it too late,
// once its socket listens, is made again.
struct StoppedStart {
    std::unique_ptr<ChildProcess> game;
    Clock::time_point launched;
};

StoppedStart StartStoppedBeforeItsLoop(const fs::path& data) {
    const fs::path socket = *InstanceLock::SocketPath(kTitle);
    for (int attempt = 0; attempt < 20; ++attempt) {
        StoppedStart start;
        start.launched = Clock::now();
        start.game = std::make_unique<ChildProcess>(Program(Args()), Headless(0, data));
        // The socket file is made as soon as the lock is held.
        while (!fs::exists(socket) && !start.game->HasEnded()) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        start.game->Signal(SIGSTOP);
        const bool stopped = process_scan::WithinSeconds(
            [&start] { return start.game->HasEnded() || Stopped(start.game->Pid()); });
        if (stopped && !start.game->HasEnded() && !Listens(socket)) {
            return start;
        }
        start.game.reset();
        fs::remove(socket);
    }
    return {};
}

TEST(ProgramSingleInstance, AStartThatGetsNoAnswerSaysWhoHoldsTheLockAndChangesNothing) {
    ScratchFolders folders;
    const fs::path data = folders.Data();
    const fs::path state = KeyFolder(data) / "V108_State.val";
    {
        ChildProcess once(Program(Args()), Headless(5, data));
        RestOfRun(once);
        ASSERT_EQ(0, once.Wait()) << once.Errors();
    }
    ASSERT_TRUE(fs::exists(state)) << "a saved game to leave alone";

    ChildProcess first(Program(Args()), Headless(0, data));
    std::vector<std::string> seen;
    ASSERT_TRUE(ReadUntil(first, "headless: first frame presented", seen)) << first.Errors();
    {
        ChildProcess answered(Program(Args()), Headless(0, data));
        EXPECT_EQ("", answered.Errors());
        EXPECT_EQ(0, answered.Wait());
        EXPECT_TRUE(ReadUntil(first, "headless: window raised", seen));
    }

    const std::string stateBefore = FileBytes(state);
    const std::map<std::string, std::string> before = Snapshot(data);
    first.Signal(SIGSTOP);
    {
        const Clock::time_point launched = Clock::now();
        ChildProcess unanswered(Program(Args()), Headless(0, data));
        EXPECT_EQ("orvilane: process " + std::to_string(first.Pid()) +
                      " (\"orvilane\") holds the game's lock \"" +
                      NamedMutex::LockPath(kTitle)->string() +
                      "\" but does not answer; this start ends and leaves the game's data "
                      "alone. Start the game again once that process has ended.\n",
                  unanswered.Errors());
        EXPECT_EQ(3, unanswered.Wait()) << "the exit code the README gives";
        // A second's patience, with room for a slow start of its own.
        EXPECT_LT(Clock::now() - launched, std::chrono::seconds(5)) << "told within its patience";
    }
    EXPECT_EQ(stateBefore, FileBytes(state)) << "the saved game byte for byte";
    EXPECT_EQ(before, Snapshot(data)) << "nothing written, moved or removed";

    first.Signal(SIGCONT);
    {
        ChildProcess answered(Program(Args()), Headless(0, data));
        EXPECT_EQ("", answered.Errors());
        EXPECT_EQ(0, answered.Wait()) << "answered again";
    }
    first.Signal(SIGTERM);
    EXPECT_EQ(0, first.Wait(kPromptEnd)) << first.Errors();
}

// Held stopped from the moment it holds its lock until 3 s after its launch, far past a start's
// patience of a second: the start waits, and the game comes up and raises its window.
TEST(ProgramSingleInstance, AStartBesideAGameStillStartingWaitsForIt) {
    ScratchFolders folders;
    const StoppedStart first = StartStoppedBeforeItsLoop(folders.Data());
    ASSERT_TRUE(first.game) << "no try stopped the game before its loop";
    ChildProcess second(Program(Args()), Headless(0, folders.Data()));
    std::this_thread::sleep_until(first.launched + std::chrono::seconds(3));
    first.game->Signal(SIGCONT);
    EXPECT_EQ("", second.Errors());
    EXPECT_EQ(0, second.Wait());
    std::vector<std::string> seen;
    EXPECT_TRUE(ReadUntil(*first.game, "headless: window raised", seen)) << first.game->Errors();
    first.game->Signal(SIGTERM);
    EXPECT_EQ(0, first.game->Wait(kPromptEnd)) << first.game->Errors();
}

// Starts waiting, past their patience, for a game still starting each end at the stop signal
// they are sent, as they would where no game ran, and write nothing.
TEST(ProgramSingleInstance, AStartWaitingForAGameStillStartingGivesWayToAStopSignal) {
    ScratchFolders folders;
    const StoppedStart first = StartStoppedBeforeItsLoop(folders.Data());
    ASSERT_TRUE(first.game) << "no try stopped the game before its loop";
    const std::map<std::string, std::string> before = Snapshot(folders.Data());
    const int signals[] = {SIGINT, SIGTERM, SIGHUP};
    std::vector<std::unique_ptr<ChildProcess>> waiting;
    for (std::size_t i = 0; i < std::size(signals); ++i) {
        waiting.push_back(
            std::make_unique<ChildProcess>(Program(Args()), Headless(0, folders.Data())));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    for (std::size_t i = 0; i < std::size(signals); ++i) {
        EXPECT_FALSE(waiting[i]->HasEnded()) << "start " << i << " still waiting";
        waiting[i]->Signal(signals[i]);
    }
    for (std::size_t i = 0; i < std::size(signals); ++i) {
        EXPECT_EQ(128 + signals[i], waiting[i]->Wait(std::chrono::seconds(10)))
            << "start " << i << ": " << waiting[i]->Errors();
    }
    EXPECT_EQ(before, Snapshot(folders.Data())) << "nothing written, moved or removed";
}

// A start made the moment the running game ends, as a player who closes the game and starts it
// again makes it, finds the game going: it takes the lock once the game is gone and runs as the
// game. Made a few times over, since the game may be gone before the start looks.
TEST(ProgramSingleInstance, AStartMadeAsTheGameEndsRunsAsTheGame) {
    ScratchFolders folders;
    auto game = std::make_unique<ChildProcess>(Program(Args()), Headless(0, folders.Data()));
    std::vector<std::string> seen;
    ASSERT_TRUE(ReadUntil(*game, "headless: first frame presented", seen)) << game->Errors();
    for (int turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        game->Signal(SIGTERM);
        auto next = std::make_unique<ChildProcess>(Program(Args()), Headless(0, folders.Data()));
        EXPECT_EQ(0, game->Wait(kPromptEnd)) << game->Errors();
        ASSERT_TRUE(ReadUntil(*next, "headless: first frame presented", seen)) << next->Errors();
        game = std::move(next);
    }
    game->Signal(SIGTERM);
    EXPECT_EQ(0, game->Wait(kPromptEnd)) << game->Errors();
}

// A start made while the game's closing save is held on a slow disk, past the start's patience,
// finds the game ending: it waits for it to be gone and runs as the game, soon after. Beside
// another process's file on a hung mount too, which it never looks at.
class ProgramSingleInstanceHeldSave : public testing::TestWithParam<bool> {};

TEST_P(ProgramSingleInstanceHeldSave, AStartMadeWhileTheClosingSaveIsHeldRunsAsTheGame) {
    std::optional<FileOnHungMount> hung;
    if (GetParam()) {
        hung.emplace();
        if (!hung->Hung()) {
            GTEST_SKIP() << "no hung mount here: " << FileOnHungMount::WhyNot();
        }
    }
    ScratchFolders folders;
    const fs::path held = folders.Data() / "held-calls";
    ChildProcess game(Program(Args()), WithSlowDisk(Headless(0, folders.Data()), held));
    std::vector<std::string> seen;
    ASSERT_TRUE(ReadUntil(game, "headless: first frame presented", seen)) << game.Errors();
    HoldCalls(held, std::chrono::milliseconds(2500));
    game.Signal(SIGTERM);
    const Clock::time_point signalled = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ChildProcess next(Program(Args()), Headless(0, folders.Data()));
    EXPECT_EQ(0, game.Wait()) << game.Errors();
    fs::remove(held);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        signalled + std::chrono::seconds(15) - Clock::now());
    EXPECT_TRUE(ReadUntil(next, "headless: first frame presented", seen, left))
        << "not the game within 15 s of the signal: " << next.Errors();
    next.Signal(SIGTERM);
    EXPECT_EQ(0, next.Wait()) << next.Errors();
    if (hung) {
        EXPECT_FALSE(hung->Looked()) << "the file on the hung mount was looked at";
    }
}

INSTANTIATE_TEST_SUITE_P(, ProgramSingleInstanceHeldSave, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "BesideAFileOnAHungMount" : "Alone";
                         });

// A start waiting beside a game stopped in its start, whose holder is then killed, takes the lock
// and runs as the game at once, not when the dead game's grace would have ended.
TEST(ProgramSingleInstance, AStartWaitingBesideAGameThatIsKilledRunsAsTheGame) {
    ScratchFolders folders;
    const StoppedStart first = StartStoppedBeforeItsLoop(folders.Data());
    ASSERT_TRUE(first.game) << "no try stopped the game before its loop";
    ChildProcess second(Program(Args()), Headless(0, folders.Data()));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_FALSE(second.HasEnded()) << "still waiting, past its patience: " << second.Errors();
    first.game->Signal(SIGKILL);
    EXPECT_EQ(128 + SIGKILL, first.game->Wait());
    // Half the grace left: a start that only gives up at its end says no game came.
    std::vector<std::string> seen;
    EXPECT_TRUE(
        ReadUntil(second, "headless: first frame presented", seen, std::chrono::seconds(15)))
        << second.Errors();
    second.Signal(SIGTERM);
    EXPECT_EQ(0, second.Wait(kPromptEnd)) << second.Errors();
}

} // namespace

// Two starts made beside a game stopped in its end, which is then killed: one takes the lock and
// runs as the game; the other finds that new game still coming up, waits for it as for any game
// starting, and has it raise its window. So does a third start made later.
TEST(ProgramSingleInstance, TwoStartsBesideAGameThatDiesInItsEndBothEndWell) {
    ScratchFolders folders;
    const fs::path data = folders.Data();
    const fs::path held = data / "held-calls";
    ChildProcess dying(Program(Args()), WithSlowDisk(Headless(0, data), held));
    std::vector<std::string> seen;
    ASSERT_TRUE(ReadUntil(dying, "headless: first frame presented", seen)) << dying.Errors();
    // Its closing save stays in its flush, where the game is stopped.
    HoldCalls(held, std::chrono::seconds(30));
    dying.Signal(SIGTERM);
    const fs::path lock = *NamedMutex::LockPath(kTitle);
    ASSERT_TRUE(process_scan::WithinSeconds(
        [&] { return FileBytes(lock).find("\nending ") != std::string::npos; }));
    dying.Signal(SIGSTOP);
    ASSERT_TRUE(process_scan::WithinSeconds([&] { return Stopped(dying.Pid()); }));

    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::unique_ptr<ChildProcess> starts[] = {
        std::make_unique<ChildProcess>(Program(Args()), Headless(0, data)),
        std::make_unique<ChildProcess>(Program(Args()), Headless(0, data))};
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_FALSE(starts[0]->HasEnded() || starts[1]->HasEnded())
        << "both wait for the game ending: " << starts[0]->Errors() << starts[1]->Errors();
    dying.Signal(SIGKILL);
    EXPECT_EQ(128 + SIGKILL, dying.Wait());

    // The one that ends first is the one that asked; the other is the game.
    const Clock::time_point killed = Clock::now();
    while (!starts[0]->HasEnded() && !starts[1]->HasEnded() &&
           Clock::now() - killed < std::chrono::seconds(40)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const int asker = starts[0]->HasEnded() ? 0 : 1;
    ChildProcess& game = *starts[1 - asker];
    EXPECT_EQ(0, starts[asker]->Wait(std::chrono::seconds(1))) << starts[asker]->Errors();
    EXPECT_EQ("", starts[asker]->Errors());
    EXPECT_TRUE(ReadUntil(game, "headless: first frame presented", seen)) << game.Errors();

    ChildProcess third(Program(Args()), Headless(0, data));
    EXPECT_EQ(0, third.Wait(std::chrono::seconds(10))) << third.Errors();
    fs::remove(held);
    game.Signal(SIGTERM);
    EXPECT_EQ(0, game.Wait(kPromptEnd)) << game.Errors();
}
