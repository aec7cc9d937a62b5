// InstanceLock: one holder of a name at a time; a later start's raise request reaches the
// holder's message loop as a Raise message and is answered from there, so a holder that takes
// no requests answers none, however many wait, while one still starting is waited for, though
// not for ever; a holder that ends or dies while a start waits leaves that start the name;
// leftovers of a holder that died block nothing; a holder whose lock file was
// deleted leaves the newer holder's socket alone; a program the holder starts holds none of the
// lock's files.
#include "platform/InstanceLock.h"

#include "platform/Game.h"
#include "platform/HeadlessBackend.h"
#include "platform/StopSignal.h"
#include "tests/support/BlockedCall.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileOnHungMount.h"
#include "tests/support/HolderProcess.h"
#include "tests/support/ScratchFolders.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <future>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

// A reply by name in a failure's message.
static void PrintTo(InstanceLock::Reply reply, std::ostream* out) {
    const char* names[] = {"Raised", "Unanswered", "Free"};
    *out << names[static_cast<int>(reply)];
}

namespace {

constexpr std::u16string_view kTitle = u"Orvilane! V2.00";
constexpr std::chrono::milliseconds kNoWait{0};

using Reply = InstanceLock::Reply;

// Asks on another thread, as a later start would, while the holder's loop takes requests until
// the asking ends; whether the asker had its answer.
bool AskWhileTaking(InstanceLock& holder, int askers = 1) {
    std::vector<std::future<Reply>> asked;
    for (int i = 0; i < askers; ++i) {
        asked.push_back(
            std::async(std::launch::async, [] { return InstanceLock::AskToRaise(kTitle); }));
    }
    bool answered = true;
    for (std::future<Reply>& a : asked) {
        while (a.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
            holder.TakeRaiseRequest();
        }
        answered = a.get() == Reply::Raised && answered;
    }
    return answered;
}

// Whether a thread of this process is blocked in one of the system calls given: the sign that
// an asker has come to a wait of its own, seen without sleeping for it.
bool BlockedIn(pid_t thread, const std::vector<long>& calls) {
    const std::optional<BlockedCall> call = BlockedCallOf(thread);
    return call && std::find(calls.begin(), calls.end(), call->number) != calls.end();
}

// The calls a sleep and a poll are made with; some hosts have only the newer of each.
const std::vector<long> kSleeps = {
#ifdef SYS_nanosleep
    SYS_nanosleep,
#endif
    SYS_clock_nanosleep};
const std::vector<long> kPolls = {
#ifdef SYS_poll
    SYS_poll,
#endif
    SYS_ppoll};

// Asks on another thread, and returns once the asker has come to a wait in one of the calls
// of each set given, in turn, or has its reply.
std::future<Reply> AskUntilItWaitsIn(const std::vector<std::vector<long>>& waits,
                                     std::chrono::milliseconds patience) {
    // Shared with the asker, which may still be setting it as this goes on.
    const auto thread = std::make_shared<std::promise<pid_t>>();
    std::future<pid_t> started = thread->get_future();
    std::future<Reply> asked = std::async(std::launch::async, [thread, patience] {
        thread->set_value(::gettid());
        return InstanceLock::AskToRaise(kTitle, patience);
    });
    const pid_t asker = started.get();
    const Watchdog watchdog("waiting for the asker to wait");
    for (const std::vector<long>& calls : waits) {
        while (asked.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready &&
               !BlockedIn(asker, calls)) {
        }
    }
    return asked;
}

// The files a process has open, by device and inode.
std::set<std::pair<dev_t, ino_t>> OpenFiles(pid_t pid) {
    std::set<std::pair<dev_t, ino_t>> files;
    for (const auto& fd :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        struct stat file {};
        if (::stat(fd.path().c_str(), &file) == 0) {
            files.emplace(file.st_dev, file.st_ino);
        }
    }
    return files;
}

TEST(InstanceLock, TheHolderHearsEachLaterStartOnce) {
    ScratchFolders folders;
    InstanceLock first;
    ASSERT_EQ(InstanceLock::Result::Acquired, first.Acquire(kTitle));
    EXPECT_FALSE(first.TakeRaiseRequest()) << "nothing asked yet";

    InstanceLock second;
    EXPECT_EQ(InstanceLock::Result::HeldElsewhere, second.Acquire(kTitle));
    EXPECT_FALSE(second.IsHeld());
    EXPECT_TRUE(AskWhileTaking(first, 2)) << "both asking answered";
    EXPECT_FALSE(first.TakeRaiseRequest()) << "taken already";

    first.Release();
    EXPECT_FALSE(std::filesystem::exists(*InstanceLock::SocketPath(kTitle)));
    EXPECT_EQ(Reply::Free, InstanceLock::AskToRaise(kTitle, kNoWait)) << "no holder left";
    EXPECT_EQ(InstanceLock::Result::Acquired, second.Acquire(kTitle));
}

// Deleting the lock file lets a second holder take the name and its socket: the first, ending
// later, must not take the second's socket with it.
TEST(InstanceLock, AHolderWhoseLockFileWasDeletedLeavesTheNewerHoldersSocket) {
    ScratchFolders folders;
    InstanceLock first;
    ASSERT_EQ(InstanceLock::Result::Acquired, first.Acquire(kTitle));
    EXPECT_TRUE(first.IsStillHeld());
    ASSERT_TRUE(std::filesystem::remove(*NamedMutex::LockPath(kTitle)));
    EXPECT_FALSE(first.IsStillHeld());
    InstanceLock second;
    ASSERT_EQ(InstanceLock::Result::Acquired, second.Acquire(kTitle));
    first.Release();
    EXPECT_TRUE(AskWhileTaking(second)) << "the second still hears later starts";
}

// A holder that ran its loop, then stopped or hung: the kernel still queues the connections, but
// nobody answers them. Once the queue is full a start must not wait on it for ever either, but a
// queue taken within its patience still lets it through.
TEST(InstanceLock, AHolderThatTakesNoRequestsAnswersNone) {
    ScratchFolders folders;
    InstanceLock holder;
    ASSERT_EQ(InstanceLock::Result::Acquired, holder.Acquire(kTitle));
    EXPECT_FALSE(holder.TakeRaiseRequest()) << "the loop's first turn";
    EXPECT_EQ(Reply::Unanswered, InstanceLock::AskToRaise(kTitle, std::chrono::milliseconds(100)));
    {
        const Watchdog watchdog("asking a holder whose queue is full");
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(Reply::Unanswered, InstanceLock::AskToRaise(kTitle, kNoWait))
                << "start " << i;
        }
    }

    // A start that meets the full queue tries again, and so is answered once it is taken.
    std::future<Reply> asked = AskUntilItWaitsIn({kSleeps}, std::chrono::seconds(5));
    EXPECT_TRUE(holder.TakeRaiseRequest()) << "the queue taken at last";
    while (asked.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        holder.TakeRaiseRequest();
    }
    EXPECT_EQ(Reply::Raised, asked.get()) << "the start that met the full queue answered";
    EXPECT_TRUE(AskWhileTaking(holder)) << "and later starts answered again";
}

// A holder that has not run its loop yet is still starting, however long past a start's
// patience, until the grace from its own launch ends (30 s, as the README gives).
TEST(InstanceLock, AHolderStillStartingIsWaitedForUntilItsLoopRuns) {
    const struct {
        const char* name;
        std::chrono::milliseconds launchedAgo;
    } cases[] = {
        {"just launched", std::chrono::seconds(0)},
        {"launched 20 s ago", std::chrono::seconds(20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolders folders;
        HolderProcess holder(kTitle, {.launchedAgo = c.launchedAgo});
        ASSERT_TRUE(holder.Holding());
        auto asked = std::async(std::launch::async, [] {
            return InstanceLock::AskToRaise(kTitle, std::chrono::milliseconds(200));
        });
        EXPECT_EQ(std::future_status::timeout, asked.wait_for(std::chrono::seconds(1)))
            << "still waiting, past its patience";
        holder.RunLoop();
        EXPECT_EQ(Reply::Raised, asked.get()) << "answered once the loop runs";
    }
}

// A holder that never reaches its loop is given up at the end of its grace, counted from its
// launch: one launched longer ago than that, at once. A stop signal ends the wait at once.
TEST(InstanceLock, AHolderThatNeverRunsItsLoopIsGivenUp) {
    const struct {
        const char* name;
        std::chrono::milliseconds launchedAgo;
        std::chrono::milliseconds grace;
    } cases[] = {
        {"a grace of a second", std::chrono::seconds(0), std::chrono::seconds(1)},
        {"launched past its grace", InstanceLock::kStartGrace + std::chrono::seconds(1),
         InstanceLock::kStartGrace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolders folders;
        HolderProcess holder(kTitle, {.launchedAgo = c.launchedAgo});
        ASSERT_TRUE(holder.Holding());
        // Far less than the grace: a wait counted from the first refusal, or from the asking
        // process's own launch, ends the test here.
        const Watchdog watchdog("asking a holder past its grace");
        EXPECT_EQ(Reply::Unanswered,
                  InstanceLock::AskToRaise(kTitle, std::chrono::milliseconds(100), c.grace));
    }
    ScratchFolders folders;
    HolderProcess holder(kTitle);
    ASSERT_TRUE(holder.Holding());
    const Watchdog watchdog("asking after a stop signal");
    auto asked = std::async(std::launch::async, [] { return InstanceLock::AskToRaise(kTitle); });
    EXPECT_EQ(std::future_status::timeout, asked.wait_for(std::chrono::milliseconds(300)))
        << "waiting, within its grace";
    StopSignal::Raise();
    EXPECT_EQ(Reply::Unanswered, asked.get());
    StopSignal::Clear();
}

// A holder that dies while a start waits for it to come up leaves the name to that start at
// once, whether it had made its socket or only held its lock.
TEST(InstanceLock, AHolderThatDiesWhileAStartWaitsLeavesItTheName) {
    const struct {
        const char* name;
        HolderProcess::Holds holds;
    } cases[] = {
        {"a holder still starting", HolderProcess::Holds::InstanceLock},
        {"a holder between its lock and its socket", HolderProcess::Holds::Mutex},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolders folders;
        HolderProcess holder(kTitle, {.holds = c.holds});
        ASSERT_TRUE(holder.Holding());
        auto asked = std::async(std::launch::async, [] {
            return InstanceLock::AskToRaise(kTitle, std::chrono::milliseconds(200));
        });
        EXPECT_EQ(std::future_status::timeout, asked.wait_for(std::chrono::seconds(1)))
            << "still waiting, past its patience";
        holder.Kill();
        const Watchdog watchdog("asking a holder that died");
        EXPECT_EQ(Reply::Free, asked.get());
    }
}

// A holder that ends while a start waits for its answer, as a game does at a stop signal,
// closes the start's connection unanswered: the start takes the name once it is free.
TEST(InstanceLock, AHolderThatEndsWhileAStartWaitsForItsAnswerLeavesItTheName) {
    ScratchFolders folders;
    InstanceLock holder;
    ASSERT_EQ(InstanceLock::Result::Acquired, holder.Acquire(kTitle));
    EXPECT_FALSE(holder.TakeRaiseRequest()) << "the loop's first turn";
    std::future<Reply> asked = AskUntilItWaitsIn({kPolls}, std::chrono::seconds(20));
    holder.Release();
    const Watchdog watchdog("asking a holder that ended");
    EXPECT_EQ(Reply::Free, asked.get());
}

// A holder that has begun its end answers no more, but is waited for past a start's patience,
// until it is gone or its end began longer ago than the grace (30 s, as long as a slow disk's
// saves may take); the start then names it as any holder that does not answer.
// Beside another process's file on a hung mount, too: telling who holds the name after the holder
// has gone looks at no file of another process.
TEST(InstanceLock, AHolderThatHasBegunItsEndIsWaitedForUntilItIsGone) {
    using std::chrono::milliseconds;
    const FileOnHungMount hung;
    if (!hung.Hung()) {
        std::printf("no hung mount here: %s\n", FileOnHungMount::WhyNot().c_str());
    }
    {
        ScratchFolders folders;
        HolderProcess holder(kTitle, {.ending = true});
        ASSERT_TRUE(holder.Holding());
        auto asked = std::async(std::launch::async,
                                [] { return InstanceLock::AskToRaise(kTitle, milliseconds(200)); });
        EXPECT_EQ(std::future_status::timeout, asked.wait_for(std::chrono::seconds(1)))
            << "still waiting, past its patience";
        holder.Kill();
        const Watchdog watchdog("asking a holder that ended");
        EXPECT_EQ(Reply::Free, asked.get());
    }
    ScratchFolders folders;
    HolderProcess holder(kTitle, {.ending = true});
    ASSERT_TRUE(holder.Holding());
    const Watchdog watchdog("asking a holder ending past its grace");
    EXPECT_EQ(Reply::Unanswered,
              InstanceLock::AskToRaise(kTitle, milliseconds(100), InstanceLock::kStartGrace,
                                       milliseconds(300)));
    EXPECT_FALSE(hung.Looked()) << "the file on the hung mount was looked at";
}

// A holder that dies in its end while its lock and socket live on in a process that cannot be
// named (here this one, whose files the dead holder shared): the start cannot tell who holds the
// name now, so it gives the holder that took over patience of its own, from when the dying one
// went, and is answered.
TEST(InstanceLock, AHolderThatTakesOverFromADyingOneIsGivenPatienceOfItsOwn) {
    using std::chrono::milliseconds;
    ScratchFolders folders;
    InstanceLock lock;
    ASSERT_EQ(InstanceLock::Result::Acquired, lock.Acquire(kTitle));
    EXPECT_FALSE(lock.TakeRaiseRequest()) << "the loop's first turn";
    const pid_t dying = ::fork();
    if (dying == 0) {
        ::pause();
        ::_exit(0);
    }
    ScratchFolders::Write(*NamedMutex::LockPath(kTitle),
                          std::to_string(dying) + " " +
                              std::to_string(NamedMutex::Launched().count()) + "\nending " +
                              std::to_string(NamedMutex::SinceBoot().count()) + "\n");
    const std::optional<NamedMutex::Holder> seen = NamedMutex::FindHolder(kTitle);
    ASSERT_TRUE(seen && seen->pid == dying && seen->ending) << "the dying holder is seen ending";

    // Its second wait for an answer: it has seen the dying holder once.
    constexpr milliseconds kPatience{1000};
    std::future<Reply> asked = AskUntilItWaitsIn({kPolls, kSleeps, kPolls}, kPatience);
    ::kill(dying, SIGKILL);
    ::waitpid(dying, nullptr, 0);
    // The patience the start had for the dying holder has run out by now.
    std::this_thread::sleep_for(kPatience * 3 / 2);
    ASSERT_EQ(std::future_status::timeout, asked.wait_for(milliseconds(0)))
        << "still waiting for the holder that took over";
    const Watchdog watchdog("answering the start");
    while (asked.wait_for(milliseconds(5)) != std::future_status::ready) {
        lock.TakeRaiseRequest();
    }
    EXPECT_EQ(Reply::Raised, asked.get());
}

// A note whose end lies ahead of the start's clock, as a game in another time namespace or a
// process that is not the game may leave, is waited for only the grace from when the start
// first saw it: the start then names the holder.
TEST(InstanceLock, AnEndNotedAheadIsWaitedForTheGraceFromWhenItWasFirstSeen) {
    using std::chrono::milliseconds;
    const struct {
        const char* name;
        std::string ending;
    } cases[] = {
        {"ten minutes ahead",
         std::to_string((NamedMutex::SinceBoot() + std::chrono::minutes(10)).count())},
        {"the largest number", "9223372036854775807"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolders folders;
        HolderProcess holder(kTitle, {.ending = true, .endingNoted = c.ending});
        ASSERT_TRUE(holder.Holding());
        const std::optional<NamedMutex::Holder> seen = NamedMutex::FindHolder(kTitle);
        ASSERT_TRUE(seen && seen->ending) << "the end is read as noted";
        const auto asked = std::chrono::steady_clock::now();
        const Watchdog watchdog("asking a holder whose end lies ahead");
        EXPECT_EQ(Reply::Unanswered,
                  InstanceLock::AskToRaise(kTitle, milliseconds(100), InstanceLock::kStartGrace,
                                           milliseconds(500)));
        const auto waited = std::chrono::steady_clock::now() - asked;
        EXPECT_GE(waited, milliseconds(500)) << "waited for, as an ending holder";
        // The grace and one patience after it, with room for a busy machine: a wait of twice
        // the grace or more counts from elsewhere.
        EXPECT_LT(waited, milliseconds(1000)) << "waited for no longer than the grace";
    }
}

// Neither the lock file nor the socket may outlive the holder in a program it starts: that
// program would keep the lock, and every later start would find it held.
TEST(InstanceLock, AProgramTheHolderStartsHoldsNoneOfItsFiles) {
    ScratchFolders folders;
    const std::set<std::pair<dev_t, ino_t>> before = OpenFiles(::getpid());
    InstanceLock lock;
    ASSERT_EQ(InstanceLock::Result::Acquired, lock.Acquire(kTitle));
    std::set<std::pair<dev_t, ino_t>> held;
    for (const auto& file : OpenFiles(::getpid())) {
        if (before.count(file) == 0) {
            held.insert(file);
        }
    }
    ASSERT_EQ(2u, held.size()) << "the lock file and the socket";

    ChildProcess sleeper({"/bin/sleep", "30"});
    {
        // Until the exec, the child is a copy of this process with every file of it.
        const Watchdog watchdog("waiting for the child's exec");
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
        const std::filesystem::path child = "/proc/" + std::to_string(sleeper.Pid()) + "/exe";
        std::error_code error;
        while (std::filesystem::read_symlink(child, error) == self) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    for (const auto& file : OpenFiles(sleeper.Pid())) {
        EXPECT_EQ(0u, held.count(file)) << "inode " << file.second << " open in the child";
    }
    lock.Release();
    NamedMutex next;
    EXPECT_EQ(NamedMutex::Result::Created, next.Create(kTitle)) << "the lock went with its holder";
}

// A holder killed outright leaves its lock file and its socket file behind.
TEST(InstanceLock, WhatAKilledHolderLeftIsTakenOver) {
    ScratchFolders folders;
    const pid_t child = ::fork();
    if (child == 0) {
        InstanceLock lock;
        lock.Acquire(kTitle);
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(std::filesystem::exists(*InstanceLock::SocketPath(kTitle)));
    EXPECT_EQ(Reply::Free, InstanceLock::AskToRaise(kTitle, kNoWait)) << "nobody listens there";

    InstanceLock next;
    ASSERT_EQ(InstanceLock::Result::Acquired, next.Acquire(kTitle));
    EXPECT_TRUE(AskWhileTaking(next));
}

// Socket addresses hold about a hundred bytes of path; the data folder may lie much deeper.
TEST(InstanceLock, WorksInADataFolderOfAnyDepth) {
    ScratchFolders folders;
    std::filesystem::path deep = folders.Data();
    for (int i = 0; i < 8; ++i) {
        deep /= std::string(40, static_cast<char>('a' + i));
    }
    ::setenv(UserDataFolder::kVariable, deep.c_str(), 1);
    InstanceLock lock;
    ASSERT_EQ(InstanceLock::Result::Acquired, lock.Acquire(kTitle));
    EXPECT_GT(InstanceLock::SocketPath(kTitle)->string().size(), 300u);
    EXPECT_TRUE(AskWhileTaking(lock));
}

TEST(InstanceLock, ARequestRaisesTheWindowOnTheLoopsTurn) {
    ScratchFolders folders;
    HeadlessBackend backend;
    PlatformBackend::SetActive(&backend);
    {
        InstanceLock lock;
        ASSERT_EQ(InstanceLock::Result::Acquired, lock.Acquire(kTitle));
        Game game;
        game.SetInstanceLock(&lock);
        ASSERT_TRUE(game.Start());
        backend.MinimiseWindow();
        EXPECT_TRUE(game.Step());
        EXPECT_EQ(0, backend.Raised());

        auto asked =
            std::async(std::launch::async, [] { return InstanceLock::AskToRaise(kTitle); });
        while (asked.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
            EXPECT_TRUE(game.Step());
        }
        EXPECT_EQ(Reply::Raised, asked.get()) << "answered from the loop";
        EXPECT_EQ(1, backend.Raised());
        EXPECT_FALSE(backend.Minimised());
        game.Shutdown();
    }
    PlatformBackend::SetActive(nullptr);
}

} // namespace
