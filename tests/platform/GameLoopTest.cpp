// The game class's loop, input handling and shutdown on the headless backend.
#include "platform/EndDeadline.h"
#include "platform/Game.h"
#include "platform/HeadlessBackend.h"
#include "platform/ImageCodec.h"
#include "platform/InstanceLock.h"
#include "platform/NamedMutex.h"
#include "platform/ProgramResources.h"
#include "platform/TickCount.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/IgnoredSignal.h"
#include "tests/support/PromptEnd.h"
#include "tests/support/ScratchFolders.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

class RecordingGame : public Game {
public:
    std::vector<std::string> calls;
    int ends = 0;
    bool initResult = true;
    bool shutdownInFrame = false;

    bool OnInit() override {
        calls.push_back("init");
        return initResult;
    }
    void OnEnd() override {
        ++ends;
        calls.push_back("end");
        if (onEnd) {
            onEnd();
        }
    }
    std::function<void()> onEnd;
    void OnFrame() override {
        calls.push_back("frame");
        if (shutdownInFrame) {
            Shutdown();
        }
    }
    void OnSuspend() override {
        calls.push_back("suspend");
        Game::OnSuspend();
    }
    void OnResume() override {
        calls.push_back("resume");
        Game::OnResume();
    }
    void OnKeyDown(int key) override { calls.push_back("keydown " + std::to_string(key)); }
    void OnKeyUp(int key) override { calls.push_back("keyup " + std::to_string(key)); }
    void OnStylusDown(int x, int y) override { Record("down", x, y); }
    void OnStylusMove(int x, int y) override { Record("move", x, y); }
    void OnStylusUp(int x, int y) override { Record("up", x, y); }

private:
    void Record(const char* what, int x, int y) {
        calls.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    }
};

class GameLoopTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformBackend::SetActive(&backend); }
    void TearDown() override { PlatformBackend::SetActive(nullptr); }

    HeadlessBackend backend{240, 320};
};

using Calls = std::vector<std::string>;

TEST_F(GameLoopTest, ConfigurationStartsFromTheScreenVariant) {
    RecordingGame game;
    EXPECT_EQ(240, game.Config().width);
    EXPECT_EQ(320, game.Config().height);
    game.SetTitle(u"Orvilane! V2.00 \u00a3");
    ASSERT_TRUE(game.Start());
    EXPECT_EQ("Orvilane! V2.00 \xc2\xa3", backend.LastWindow().title);
    EXPECT_EQ(240, backend.LastWindow().width);
    ASSERT_NE(nullptr, game.GetDisplay());
    EXPECT_EQ(240, game.GetDisplay()->Width());
    EXPECT_EQ(320, game.GetDisplay()->Height());
}

TEST_F(GameLoopTest, MessagesComeFirstThenOneFrameStepPerTurn) {
    RecordingGame game;
    ASSERT_TRUE(game.Start());
    backend.KeyDown(65);
    backend.KeyUp(65);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(game.Step());
    }
    EXPECT_EQ((Calls{"init", "keydown 65", "keyup 65", "frame", "frame"}), game.calls);
}

TEST_F(GameLoopTest, SuspendedLoopSleeps200MsPerTurnUntilActivated) {
    RecordingGame game;
    ASSERT_TRUE(game.Start());
    backend.Deactivate();
    backend.Deactivate();
    game.Step();
    game.Step();
    EXPECT_TRUE(game.IsSuspended());
    const auto before = backend.TotalSlept();
    game.Step();
    game.Step();
    EXPECT_EQ(before + 400, backend.TotalSlept());
    backend.Activate();
    game.Step();
    game.Step();
    EXPECT_EQ((Calls{"init", "suspend", "resume", "frame"}), game.calls);
}

// A backend on which the window is asked to close once the loop has slept a while.
class ClosingBackend : public HeadlessBackend {
public:
    ClosingBackend() : HeadlessBackend(240, 320) {}
    void Sleep(std::uint32_t milliseconds) override {
        HeadlessBackend::Sleep(milliseconds);
        if (closeAfter >= 0 && TotalSlept() >= static_cast<std::uint64_t>(closeAfter)) {
            closeAfter = -1;
            CloseRequest();
        }
    }
    int closeAfter = -1;
};

// A close that waited out the frame's sleep (333 ms at 3 frames per second) would make the
// window linger; the sleep ends within one 10 ms slice of the request instead.
TEST(GameLoop, AFramesSleepEndsOnceTheWindowIsAskedToClose) {
    const struct {
        const char* name;
        int closeAfter; // ms slept before the close arrives; -1 for none
        bool signal;
        bool windowLost;
        std::uint64_t slept;
    } cases[] = {
        {"nothing asked", -1, false, false, 333},
        {"a close already waiting", 0, false, false, 0},
        {"a close arriving during the sleep", 45, false, false, 50},
        {"a stop signal", -1, true, false, 0},
        {"the window destroyed elsewhere", -1, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClosingBackend backend;
        PlatformBackend::SetActive(&backend);
        {
            RecordingGame game;
            ASSERT_TRUE(game.Start());
            if (c.closeAfter == 0) {
                backend.CloseRequest();
            } else {
                backend.closeAfter = c.closeAfter;
            }
            if (c.signal) {
                std::raise(SIGTERM);
            }
            if (c.windowLost) {
                backend.LoseWindow();
            }
            game.Pace(333);
            EXPECT_EQ(backend.TotalSlept(), c.slept);
            EXPECT_EQ(game.ends, 0) << "the loop's next turn ends the game";
            game.Step();
            EXPECT_EQ(game.IsRunning(), c.slept == 333);
        }
        PlatformBackend::SetActive(nullptr);
    }
}

TEST_F(GameLoopTest, StylusPositionsAreClampedOntoTheScreenAndMovesNeedADown) {
    struct Case {
        const char* name;
        std::function<void(HeadlessBackend&)> input;
        Calls expected;
    };
    const Case cases[] = {
        {"inside",
         [](HeadlessBackend& b) { b.StylusDown(10, 20), b.StylusMove(11, 21), b.StylusUp(12, 22); },
         {"down 10,20", "move 11,21", "up 12,22"}},
        {"outside on every side",
         [](HeadlessBackend& b) {
             b.StylusDown(-5, 700), b.StylusMove(240, -1), b.StylusUp(999, 320);
         },
         {"down 0,319", "move 239,0", "up 239,319"}},
        {"move and up without a down",
         [](HeadlessBackend& b) { b.StylusMove(5, 5), b.StylusUp(5, 5); },
         {}},
        {"second down while down",
         [](HeadlessBackend& b) {
             b.StylusDown(1, 1), b.StylusDown(2, 2), b.StylusUp(3, 3), b.StylusMove(4, 4);
         },
         {"down 1,1", "up 3,3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingGame game;
        ASSERT_TRUE(game.Start());
        game.calls.clear();
        c.input(backend);
        while (backend.PendingEvents() > 0) {
            game.Step();
        }
        EXPECT_EQ(c.expected, game.calls);
        game.Shutdown();
    }
}

TEST_F(GameLoopTest, ShutdownRunsExactlyOnceWhateverEndsTheGame) {
    struct Case {
        const char* name;
        std::function<void(RecordingGame&, HeadlessBackend&)> end;
    };
    const Case cases[] = {
        {"asked for", [](RecordingGame& g, HeadlessBackend&) { g.Shutdown(); }},
        {"asked for twice", [](RecordingGame& g, HeadlessBackend&) { g.Shutdown(), g.Shutdown(); }},
        {"window closed",
         [](RecordingGame&, HeadlessBackend& b) { b.CloseRequest(), b.CloseRequest(); }},
        {"asked for during a frame",
         [](RecordingGame& g, HeadlessBackend&) { g.shutdownInFrame = true; }},
        {"window destroyed by another program",
         [](RecordingGame&, HeadlessBackend& b) { b.LoseWindow(), b.LoseWindow(); }},
        {"SIGINT", [](RecordingGame&, HeadlessBackend&) { std::raise(SIGINT); }},
        {"SIGTERM", [](RecordingGame&, HeadlessBackend&) { std::raise(SIGTERM); }},
        {"SIGHUP, the terminal closed",
         [](RecordingGame&, HeadlessBackend&) { std::raise(SIGHUP); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingGame game;
        ASSERT_TRUE(game.Start());
        const int closedBefore = backend.WindowsClosed();
        c.end(game, backend);
        int turns = 0;
        while (game.Step() && ++turns < 10) {
        }
        EXPECT_FALSE(game.IsRunning());
        EXPECT_EQ(1, game.ends);
        EXPECT_EQ(closedBefore + 1, backend.WindowsClosed());
        EXPECT_FALSE(backend.WindowOpen());
        EXPECT_FALSE(game.Step());
        game.Shutdown();
        EXPECT_EQ(1, game.ends);
    }
}

// The lock of the tests that give the game one, and whether its note says the game is ending.
constexpr std::u16string_view kLockName = u"Game loop test";
bool EndNoted() {
    const std::string note = ScratchFolders::Read(*NamedMutex::LockPath(kLockName));
    return NamedMutex::EndingFrom(note, ::getpid()).has_value();
}

// A later start tells a game that is ending from one that does not answer by its lock's note:
// the note says so before the game's end runs, whatever ends it, and at once for a stop signal,
// which may come while the loop is held in a save and takes its turn only after it.
TEST_F(GameLoopTest, TheLockNotesTheEndBeforeTheGameEndsWhateverEndsIt) {
    struct Case {
        const char* name;
        std::function<void(RecordingGame&, HeadlessBackend&)> end;
        bool notedAtOnce;
    };
    const Case cases[] = {
        {"asked for", [](RecordingGame& g, HeadlessBackend&) { g.Shutdown(); }, true},
        {"window closed", [](RecordingGame&, HeadlessBackend& b) { b.CloseRequest(); }, false},
        {"window destroyed by another program",
         [](RecordingGame&, HeadlessBackend& b) { b.LoseWindow(); }, false},
        {"SIGTERM", [](RecordingGame&, HeadlessBackend&) { std::raise(SIGTERM); }, true},
        {"SIGHUP", [](RecordingGame&, HeadlessBackend&) { std::raise(SIGHUP); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchFolders folders;
        InstanceLock lock;
        ASSERT_EQ(InstanceLock::Result::Acquired, lock.Acquire(kLockName));
        RecordingGame game;
        bool notedInItsEnd = false;
        game.onEnd = [&] { notedInItsEnd = EndNoted(); };
        game.SetInstanceLock(&lock);
        ASSERT_TRUE(game.Start());
        EXPECT_FALSE(EndNoted()) << "a game in play";
        c.end(game, backend);
        EXPECT_EQ(c.notedAtOnce, EndNoted()) << "before the loop's next turn";
        int turns = 0;
        while (game.Step() && ++turns < 10) {
        }
        EXPECT_EQ(1, game.ends);
        EXPECT_TRUE(notedInItsEnd);
    }
}

// A stop signal may come between a failed call and the look at its error, which the player is
// told: the handler keeps errno, though its own note in the lock fails too.
TEST_F(GameLoopTest, AStopSignalKeepsTheErrorNumberThoughItsNoteFails) {
    const ScratchFolders folders;
    InstanceLock lock;
    ASSERT_EQ(InstanceLock::Result::Acquired, lock.Acquire(kLockName));
    RecordingGame game;
    game.SetInstanceLock(&lock);
    ASSERT_TRUE(game.Start());
    {
        // Below the note's first line: its end's line cannot be written.
        const FileSizeLimit limit(1);
        errno = ENOSPC;
        std::raise(SIGTERM);
        EXPECT_EQ(ENOSPC, errno);
    }
    EXPECT_FALSE(EndNoted()) << "the note written after all";
    while (game.Step()) {
    }
}

// Once the terminal that started the game is gone, a line written there fails instead of ending
// or stopping the game; the signals' actions come back when the game goes.
TEST_F(GameLoopTest, AWriteWhereTheTerminalWasNeitherEndsNorStopsTheGame) {
    struct sigaction pipeBefore {
    }, ttouBefore{};
    ::sigaction(SIGPIPE, nullptr, &pipeBefore);
    ::sigaction(SIGTTOU, nullptr, &ttouBefore);
    {
        RecordingGame game;
        ASSERT_TRUE(game.Start());
        int ends[2];
        ASSERT_EQ(0, ::pipe(ends));
        ::close(ends[0]);
        errno = 0;
        EXPECT_EQ(-1, ::write(ends[1], "x", 1));
        EXPECT_EQ(EPIPE, errno);
        ::close(ends[1]);
        struct sigaction ttou {};
        ::sigaction(SIGTTOU, nullptr, &ttou);
        EXPECT_EQ(SIG_IGN, ttou.sa_handler) << "a background write is not stopped";
        EXPECT_TRUE(game.Step());
        game.Shutdown();
    }
    struct sigaction pipeAfter {
    }, ttouAfter{};
    ::sigaction(SIGPIPE, nullptr, &pipeAfter);
    ::sigaction(SIGTTOU, nullptr, &ttouAfter);
    EXPECT_EQ(pipeBefore.sa_handler, pipeAfter.sa_handler);
    EXPECT_EQ(ttouBefore.sa_handler, ttouAfter.sa_handler);
}

// Started under nohup, the game outlives its terminal as it was asked to.
TEST_F(GameLoopTest, AGameStartedWithSighupIgnoredOutlivesItsTerminal) {
    const IgnoredSignal hangUp(SIGHUP);
    RecordingGame game;
    ASSERT_TRUE(game.Start());
    std::raise(SIGHUP);
    EXPECT_TRUE(game.Step());
    EXPECT_EQ(0, game.ends);
    game.Shutdown();
}

// A launcher may leave SIGCHLD ignored, when the ends of the game's boxes could not be seen: the
// game puts it to its default while it runs, and back as it was when it goes.
TEST_F(GameLoopTest, AGameStartedWithSigchldIgnoredSeesItsChildrenEnd) {
    const IgnoredSignal childEnds(SIGCHLD);
    {
        RecordingGame game;
        ASSERT_TRUE(game.Start());
        const pid_t child = ::fork();
        if (child == 0) {
            ::_exit(7);
        }
        int status = 0;
        EXPECT_EQ(child, ::waitpid(child, &status, 0));
        EXPECT_EQ(7, WEXITSTATUS(status));
        game.Shutdown();
    }
    EXPECT_TRUE(childEnds.StillIgnored());
}

// A launcher may block the signals the game relies on (as a script's sigmask does, across its
// exec): the game unblocks them while it runs, ends on each stop signal, and puts the mask back.
TEST_F(GameLoopTest, AGameStartedWithItsSignalsBlockedEndsOnEachStopSignal) {
    const int relied[] = {SIGINT, SIGTERM, SIGHUP, SIGCHLD};
    sigset_t blocked, before;
    sigemptyset(&blocked);
    for (const int signal : relied) {
        sigaddset(&blocked, signal);
    }
    ::pthread_sigmask(SIG_BLOCK, &blocked, &before);
    for (const int stop : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(stop));
        sigset_t inPlay, after;
        {
            RecordingGame game;
            ASSERT_TRUE(game.Start());
            ::pthread_sigmask(SIG_SETMASK, nullptr, &inPlay);
            std::raise(stop);
            game.Step();
            EXPECT_EQ(1, game.ends);
        }
        ::pthread_sigmask(SIG_SETMASK, nullptr, &after);
        for (const int signal : relied) {
            EXPECT_FALSE(sigismember(&inPlay, signal)) << ::strsignal(signal);
            EXPECT_TRUE(sigismember(&after, signal)) << ::strsignal(signal);
        }
        // A signal left waiting is taken here rather than by its default action.
        const timespec now{0, 0};
        while (::sigtimedwait(&blocked, nullptr, &now) > 0) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// As a library call does that waits for what never comes (a thread that could not be made).
void HoldForever() {
    std::mutex mutex;
    std::condition_variable never;
    std::unique_lock<std::mutex> lock(mutex);
    never.wait(lock, [] { return false; });
}

// Where the loop's thread is held, and which stop signal comes first (0 for none). A save is
// held past the deadline, as a disk that spins up holds it.
enum class Held {
    Nowhere,
    InStart,
    InFrame,
    InEnd,
    InClose,
    InASaveInPlay,            // a save of the game in play, the signal come meanwhile
    InTheClosingSave,         // the closing save itself
    AfterTheClosingSave,      // in the end, once the closing save is made
    InAndAfterTheClosingSave, // both
    InEndAfterASaveInPlay,    // in the end, with no closing save, after a save made in play
};
struct HeldRow {
    const char* name;
    Held held;
    int signal;
    int exitCode;
    const char* told; // what standard error reads, as a pattern
    // Started with the stop signals, SIGCHLD and SIGALRM blocked, as by a launcher.
    bool blocked = false;
};

void PrintTo(const HeldRow& row, std::ostream* out) {
    *out << row.name;
}

// A save that the disk holds that long; the closing one says it was made.
void Save(std::chrono::milliseconds held, bool closing) {
    EndDeadline::SaveHold hold;
    std::this_thread::sleep_for(held);
    hold.Made();
    if (closing) {
        std::fputs("closing save made\n", stderr);
    }
}

constexpr std::chrono::milliseconds kSaveHeld = std::chrono::seconds(Game::kEndPatienceSeconds + 1);

class HeldBackend : public HeadlessBackend {
public:
    HeldBackend() : HeadlessBackend(240, 320) {}
    void CloseWindow() override {
        if (holdClose) {
            HoldForever();
        }
        HeadlessBackend::CloseWindow();
    }
    bool holdClose = false;
};

class HeldGame : public Game {
public:
    explicit HeldGame(const HeldRow& row) : m_row(row) {}
    bool OnInit() override {
        if (m_row.held == Held::InStart) {
            std::raise(m_row.signal);
            HoldForever();
        }
        return true;
    }
    void OnFrame() override {
        if (m_row.signal != 0) {
            std::raise(m_row.signal);
        } else {
            Shutdown();
        }
        if (m_row.held == Held::InFrame) {
            HoldForever();
        }
        if (m_row.held == Held::InASaveInPlay) {
            Save(kSaveHeld, false);
        }
        if (m_row.held == Held::InEndAfterASaveInPlay) {
            Save(std::chrono::milliseconds(0), false);
        }
    }
    void OnEnd() override {
        const bool heldInSave =
            m_row.held == Held::InTheClosingSave || m_row.held == Held::InAndAfterTheClosingSave;
        if (heldInSave || m_row.held == Held::InASaveInPlay ||
            m_row.held == Held::AfterTheClosingSave) {
            Save(heldInSave ? kSaveHeld : std::chrono::milliseconds(0), true);
        }
        if (m_row.held == Held::InEnd || m_row.held == Held::AfterTheClosingSave ||
            m_row.held == Held::InAndAfterTheClosingSave ||
            m_row.held == Held::InEndAfterASaveInPlay) {
            HoldForever();
        }
    }

private:
    const HeldRow& m_row;
};

const HeldRow kHeldRows[] = {
    {"SigintHeldInTheStart", Held::InStart, SIGINT, 128 + SIGINT,
     "^orvilane: SIGINT came, but the game was held up, so it ended 3\\.[0-4] s later without its "
     "closing save; the game is as it was last saved\\.\n$"},
    {"SigtermHeldInAFrame", Held::InFrame, SIGTERM, 128 + SIGTERM,
     "^orvilane: SIGTERM came, but the game was held up, so it ended 3\\.[0-4] s later without "
     "its closing save; the game is as it was last saved\\.\n$"},
    {"SigtermHeldInAFrameWhereItsSignalsWereBlocked", Held::InFrame, SIGTERM, 128 + SIGTERM,
     "^orvilane: SIGTERM came, but the game was held up, so it ended 3\\.[0-4] s later without "
     "its closing save; the game is as it was last saved\\.\n$",
     true},
    {"SighupHeldInTheEnd", Held::InEnd, SIGHUP, 128 + SIGHUP,
     "^orvilane: SIGHUP came, but the game's end was held up, so it ended 3\\.[0-4] s later "
     "without its closing save; the game is as it was last saved\\.\n$"},
    // A save made in play is not the closing save.
    {"SigtermHeldInTheEndAfterASaveInPlay", Held::InEndAfterASaveInPlay, SIGTERM, 128 + SIGTERM,
     "^orvilane: SIGTERM came, but the game's end was held up, so it ended 3\\.[0-4] s later "
     "without its closing save; the game is as it was last saved\\.\n$"},
    {"SigtermThenHeldClosingTheWindow", Held::InClose, SIGTERM, 0, "^$"},
    {"EndedThenHeldClosingTheWindow", Held::InClose, 0, 0, "^$"},
    // A save is never cut: the one under way is finished, and the closing save follows it.
    {"SigtermInASaveHeldPastTheDeadline", Held::InASaveInPlay, SIGTERM, 0, "^closing save made\n$"},
    {"SighupInAClosingSaveHeldPastTheDeadline", Held::InTheClosingSave, SIGHUP, 0,
     "^closing save made\n$"},
    {"SigintHeldAfterTheClosingSave", Held::AfterTheClosingSave, SIGINT, 128 + SIGINT,
     "^closing save made\norvilane: SIGINT came, but the game's end was held up after its "
     "closing save, so it ended 3\\.[0-4] s later; the game is as its closing save left it\\.\n$"},
    // The deadline comes again after the save: the line tells when the game ended.
    {"SigtermHeldInAndAfterTheClosingSave", Held::InAndAfterTheClosingSave, SIGTERM, 128 + SIGTERM,
     "^closing save made\norvilane: SIGTERM came, but the game's end was held up after its "
     "closing save, so it ended 7\\.[0-9] s later; the game is as its closing save left it\\.\n$"},
};

// Each row is a test of its own, so that their waits run side by side.
class GameLoopHeldDeathTest : public testing::TestWithParam<HeldRow> {};

// Once a stop signal has come, or the game has ended, the process is gone within the end's
// patience whatever the loop's thread is held in outside its saves, with a line that tells when
// and whether the closing save was made, and the status Run would have returned where it was.
TEST_P(GameLoopHeldDeathTest, TheProcessEndsWithinTheEndsPatience) {
    const HeldRow& row = GetParam();
    EXPECT_EXIT(
        {
            // Before the watchdog's thread, which would take the signals otherwise.
            if (row.blocked) {
                sigset_t blocked;
                sigemptyset(&blocked);
                for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGCHLD, SIGALRM}) {
                    sigaddset(&blocked, signal);
                }
                ::pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
            }
            // Longer than the patience; a hang turns into a failure.
            const Watchdog watchdog(row.name, std::chrono::seconds(Game::kEndPatienceSeconds + 7));
            HeldBackend backend;
            backend.holdClose = row.held == Held::InClose;
            PlatformBackend::SetActive(&backend);
            HeldGame game(row);
            std::exit(game.Run());
        },
        ::testing::ExitedWithCode(row.exitCode), row.told);
}

INSTANTIATE_TEST_SUITE_P(EveryHold, GameLoopHeldDeathTest, testing::ValuesIn(kHeldRows),
                         [](const testing::TestParamInfo<HeldRow>& info) {
                             return info.param.name;
                         });

// The process goes on once the game is gone: the deadline was the game's.
const HeldRow kEndedBySigterm{"EndedBySigterm", Held::Nowhere, SIGTERM, 0, ""};

TEST(GameLoopDeathTest, ADestroyedGameCallsOffItsDeadline) {
    EXPECT_EXIT(
        {
            HeadlessBackend backend(240, 320);
            PlatformBackend::SetActive(&backend);
            {
                HeldGame game(kEndedBySigterm);
                game.Run();
            }
            std::this_thread::sleep_for(std::chrono::seconds(Game::kEndPatienceSeconds + 1));
            std::fputs("went on", stderr);
            std::exit(7);
        },
        ::testing::ExitedWithCode(7), "^went on$");
}

// An alarm the process was given before the game ran (as one set before an exec lives on) still
// ends it as it would have: the deadline's handler is only the game's once its deadline runs.
TEST(GameLoopDeathTest, AnAlarmTheProcessWasGivenStillGoesOff) {
    class EndlessGame : public Game {
    public:
        void OnFrame() override { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }
    };
    EXPECT_EXIT(
        {
            const Watchdog watchdog("the given alarm", std::chrono::seconds(10));
            HeadlessBackend backend(240, 320);
            PlatformBackend::SetActive(&backend);
            EndlessGame game;
            ::alarm(1);
            game.Run();
        },
        ::testing::KilledBySignal(SIGALRM), "");
}

// The report comes from inside whatever call met the loss; a handler that meets it again while
// it writes must not come round again, but end the process there.
TEST(GameLoopDeathTest, ADisplayLostAgainInItsHandlerEndsAtOnce) {
    EXPECT_EXIT(
        {
            PlatformBackend::SetDisplayLostHandler([](std::string_view why) {
                std::fprintf(stderr, "%s\n", std::string(why).c_str());
                PlatformBackend::ReportDisplayLost("lost again");
            });
            PlatformBackend::ReportDisplayLost("lost");
        },
        ::testing::ExitedWithCode(0), "^lost\n$");
}

TEST_F(GameLoopTest, RunReturnsZeroAfterAnOrdinaryEnd) {
    // An end held up would end this process at the deadline, with the status of a pass.
    const Watchdog watchdog("the game's run", kPromptEnd);
    RecordingGame game;
    game.shutdownInFrame = true;
    EXPECT_EQ(0, game.Run());
    EXPECT_EQ((Calls{"init", "frame", "end"}), game.calls);
}

TEST_F(GameLoopTest, AWindowThatCannotBeMadeShowsTheFatalErrorBox) {
    backend.FailNextOpen("no display");
    RecordingGame game;
    EXPECT_EQ(1, game.Run());
    ASSERT_EQ(1u, backend.FatalErrors().size());
    EXPECT_EQ("Fatal Error: The window could not be created: no display", backend.FatalErrors()[0]);
    EXPECT_TRUE(game.calls.empty());
}

TEST_F(GameLoopTest, AFailedInitialisationEndsTheGame) {
    RecordingGame game;
    game.initResult = false;
    EXPECT_FALSE(game.Start());
    EXPECT_EQ((Calls{"init", "end"}), game.calls);
    EXPECT_FALSE(backend.WindowOpen());
}

// As operator new does when no memory is left.
void RunOutOfMemory() {
    if (const std::new_handler handler = std::get_new_handler()) {
        handler();
    }
    throw std::bad_alloc();
}

// Out of memory part way through the start: the box says so (or standard error, where the box
// itself finds no memory) and the process ends there with the failed start's status; the
// half-built game is neither ended nor destroyed, nor unwound.
TEST(GameLoopDeathTest, AStartThatRunsOutOfMemorySaysSoAndEndsNothingOfTheGame) {
    class TellingBackend : public HeadlessBackend {
    public:
        explicit TellingBackend(bool boxStarved)
            : HeadlessBackend(240, 320), m_boxStarved(boxStarved) {}
        void ShowFatalError(std::string_view title, std::string_view text) override {
            if (m_boxStarved) {
                RunOutOfMemory();
            }
            std::fprintf(stderr, "%s: %s\n", std::string(title).c_str(), std::string(text).c_str());
        }

    private:
        bool m_boxStarved;
    };
    class StarvedGame : public RecordingGame {
    public:
        ~StarvedGame() override { std::fputs("destroyed\n", stderr); }
        bool OnInit() override {
            RunOutOfMemory();
            return true;
        }
        void OnEnd() override { std::fputs("ended\n", stderr); }
    };
    for (const bool boxStarved : {false, true}) {
        SCOPED_TRACE(boxStarved ? "the box finds no memory" : "the box shows");
        EXPECT_EXIT(
            {
                TellingBackend backend(boxStarved);
                PlatformBackend::SetActive(&backend);
                StarvedGame game;
                game.Run();
            },
            ::testing::ExitedWithCode(Game::kStartFailedExitCode),
            "^Fatal Error: The game could not start: there is not enough memory\\.\n$");
    }
}

void HandlerFromBeforeTheStart() {
    throw std::bad_alloc();
}

// Memory that runs out once the start is over is not the start's to end: the new handler in
// play, and after a failed start, is the one from before the start.
TEST_F(GameLoopTest, TheStartsMemoryHandlerGoesWithTheStart) {
    class HandlerGame : public RecordingGame {
    public:
        std::new_handler inFrame = nullptr;
        void OnFrame() override {
            inFrame = std::get_new_handler();
            Shutdown();
        }
    };
    const std::new_handler outside = std::set_new_handler(HandlerFromBeforeTheStart);
    for (const bool starts : {true, false}) {
        SCOPED_TRACE(starts ? "in play" : "after a failed start");
        // An end held up would end this process at the deadline, with the status of a pass.
        const Watchdog watchdog("the game's run", kPromptEnd);
        HandlerGame game;
        game.initResult = starts;
        game.Run();
        EXPECT_EQ(starts ? HandlerFromBeforeTheStart : nullptr, game.inFrame);
        EXPECT_EQ(HandlerFromBeforeTheStart, std::get_new_handler());
    }
    std::set_new_handler(outside);
}

TEST_F(GameLoopTest, MinimiseShowsTheWindowMinimised) {
    RecordingGame game;
    ASSERT_TRUE(game.Start());
    game.Minimise();
    EXPECT_TRUE(backend.Minimised());
}

TEST_F(GameLoopTest, DisplayPresentsTheBackBufferAndReadsOnePixel) {
    RecordingGame game;
    ASSERT_TRUE(game.Start());
    Display& display = *game.GetDisplay();
    display.GetRasterizer().FillRect({10, 20, 30, 40}, 0xF81F);
    display.Update();
    EXPECT_EQ(1, backend.Presented());
    EXPECT_EQ(0xF81F, backend.FramePixel(10, 20));
    EXPECT_EQ(0, backend.FramePixel(30, 40));
    EXPECT_EQ(0xF81F, display.ReadPixel(29, 39));
    EXPECT_EQ(0, display.ReadPixel(-1, 0));
    EXPECT_EQ(0, display.ReadPixel(240, 0));
    game.Shutdown();
    display.Update();
    EXPECT_EQ(1, backend.Presented());
}

TEST_F(GameLoopTest, AScreenshotReadsBackIntoTheSamePixels) {
    RecordingGame game;
    ASSERT_TRUE(game.Start());
    Display& display = *game.GetDisplay();
    Surface& back = display.BackBuffer();
    for (int y = 0; y < back.Height(); ++y)
        for (int x = 0; x < back.Width(); ++x)
            back.SetPixel(x, y, static_cast<std::uint16_t>(x * 977 + y * 131));
    const std::string path = ::testing::TempDir() + "orv_screenshot";
    ASSERT_TRUE(display.SaveScreenArea({0, 0, 240, 320}, path));
    auto read = ImageCodec::DecodeFile(path + ".bmp");
    ASSERT_NE(nullptr, read);
    ASSERT_EQ(240, read->Width());
    ASSERT_EQ(320, read->Height());
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 240; ++x)
            ASSERT_EQ(back.Pixel(x, y), read->Pixel(x, y)) << x << "," << y;
    std::remove((path + ".bmp").c_str());
}

std::span<const std::uint8_t> IconLookup(int id) {
    static const std::uint8_t bytes[] = {'B', 'M', 1, 2, 3};
    return id == 103 ? std::span<const std::uint8_t>(bytes) : std::span<const std::uint8_t>{};
}

TEST_F(GameLoopTest, WindowIconComesFromTheProgramResources) {
    ProgramResources::Install(&IconLookup);
    RecordingGame game;
    ASSERT_TRUE(game.Start());
    game.SetWindowIcon(103);
    EXPECT_EQ(5u, backend.IconBytes());
    game.SetWindowIcon(7);
    EXPECT_EQ(0u, backend.IconBytes());
    ProgramResources::Install(nullptr);
}

TEST_F(GameLoopTest, SystemServicesRunOnTheVirtualClock) {
    const std::uint32_t start = System::TickCount();
    System::Sleep(33);
    backend.Advance(7);
    EXPECT_EQ(start + 40, System::TickCount());
    EXPECT_EQ(start + 40, TickCount());
    SystemTime t;
    t.hour = 13;
    t.minute = 5;
    backend.SetLocalTime(t);
    EXPECT_EQ(13, System::LocalTime().hour);
    backend.SetPower({57, true});
    EXPECT_EQ(57, System::Power().batteryPercent);
    EXPECT_TRUE(System::Power().charging);
}

} // namespace
