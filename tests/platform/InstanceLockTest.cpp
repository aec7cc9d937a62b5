// InstanceLock: one holder of a name at a time; a later start's raise request reaches the
// holder's message loop as a Raise message and is answered from there, so a holder that takes
// no requests answers none, however many wait, while one still starting is waited for, though
// not for ever; leftovers of a holder that died block nothing; a holder whose lock file was
// deleted leaves the newer holder's socket alone; a program the holder starts holds none of the
// lock's files.
#include "platform/InstanceLock.h"

#include "platform/Game.h"
#include "platform/HeadlessBackend.h"
#include "platform/StopSignal.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFolders.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <set>
#include <stdexcept>
#include <thread>

namespace {

constexpr std::u16string_view kTitle = u"Orvilane! V2.00";
constexpr std::chrono::milliseconds kNoWait{0};

// Asks on another thread, as a later start would, while the holder's loop takes requests until
// the asking ends; whether the asker had its answer.
bool AskWhileTaking(InstanceLock& holder, int askers = 1) {
    std::vector<std::future<bool>> asked;
    for (int i = 0; i < askers; ++i) {
        asked.push_back(
            std::async(std::launch::async, [] { return InstanceLock::AskToRaise(kTitle); }));
    }
    bool answered = true;
    for (std::future<bool>& a : asked) {
        while (a.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
            holder.TakeRaiseRequest();
        }
        answered = a.get() && answered;
    }
    return answered;
}

// A holder in another process, as a game still starting: it holds the name from the start,
// and runs its loop, taking requests, only from RunLoop on.
class StartingHolder {
public:
    StartingHolder() {
        int ready[2], run[2];
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(run, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe");
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(run[1]);
            InstanceLock lock;
            char byte = lock.Acquire(kTitle) == InstanceLock::Result::Acquired ? 1 : 0;
            if (::write(ready[1], &byte, 1) == 1 && byte == 1 && ::read(run[0], &byte, 1) == 1) {
                // The loop's turns, until the test ends it.
                pollfd p{run[0], POLLIN, 0};
                while (::poll(&p, 1, 5) == 0) {
                    lock.TakeRaiseRequest();
                }
            }
            lock.Release();
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(run[0]);
        m_run = run[1];
        char byte = 0;
        m_holding = ::read(ready[0], &byte, 1) == 1 && byte == 1;
        ::close(ready[0]);
    }
    StartingHolder(const StartingHolder&) = delete;
    StartingHolder& operator=(const StartingHolder&) = delete;
    ~StartingHolder() {
        ::close(m_run);
        ::waitpid(m_pid, nullptr, 0);
    }

    bool Holding() const { return m_holding; }
    void RunLoop() { [[maybe_unused]] const ssize_t written = ::write(m_run, "r", 1); }

private:
    pid_t m_pid = 0;
    int m_run = -1;
    bool m_holding = false;
};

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
    EXPECT_FALSE(InstanceLock::AskToRaise(kTitle, kNoWait)) << "no holder left";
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
    EXPECT_FALSE(InstanceLock::AskToRaise(kTitle, std::chrono::milliseconds(100)));
    {
        const Watchdog watchdog("asking a holder whose queue is full");
        for (int i = 0; i < 20; ++i) {
            EXPECT_FALSE(InstanceLock::AskToRaise(kTitle, kNoWait)) << "start " << i;
        }
    }

    std::atomic<bool> asking = false;
    auto asked = std::async(std::launch::async, [&asking] {
        asking = true;
        return InstanceLock::AskToRaise(kTitle, std::chrono::seconds(5));
    });
    while (!asking) {
        std::this_thread::yield();
    }
    // Long enough for the start to meet the full queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(holder.TakeRaiseRequest()) << "the queue taken at last";
    while (asked.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        holder.TakeRaiseRequest();
    }
    EXPECT_TRUE(asked.get()) << "the start that met the full queue answered";
    EXPECT_TRUE(AskWhileTaking(holder)) << "and later starts answered again";
}

// A holder that has not run its loop yet is still starting, however long past a start's
// patience, until its grace ends.
TEST(InstanceLock, AHolderStillStartingIsWaitedForUntilItsLoopRuns) {
    ScratchFolders folders;
    StartingHolder holder;
    ASSERT_TRUE(holder.Holding());
    auto asked = std::async(std::launch::async, [] {
        return InstanceLock::AskToRaise(kTitle, std::chrono::milliseconds(200));
    });
    EXPECT_EQ(std::future_status::timeout, asked.wait_for(std::chrono::seconds(1)))
        << "still waiting, past its patience";
    holder.RunLoop();
    EXPECT_TRUE(asked.get()) << "answered once the loop runs";
}

// A holder that never reaches its loop is given up at the end of its grace, and a stop signal
// ends the wait at once.
TEST(InstanceLock, AHolderThatNeverRunsItsLoopIsGivenUp) {
    ScratchFolders folders;
    StartingHolder holder;
    ASSERT_TRUE(holder.Holding());
    {
        const Watchdog watchdog("asking a holder past its grace");
        EXPECT_FALSE(InstanceLock::AskToRaise(kTitle, std::chrono::milliseconds(100),
                                              std::chrono::seconds(1)));
    }
    {
        const Watchdog watchdog("asking after a stop signal");
        auto asked =
            std::async(std::launch::async, [] { return InstanceLock::AskToRaise(kTitle); });
        EXPECT_EQ(std::future_status::timeout, asked.wait_for(std::chrono::milliseconds(300)))
            << "waiting, within its grace";
        StopSignal::Raise();
        EXPECT_FALSE(asked.get());
        StopSignal::Clear();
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
    EXPECT_FALSE(InstanceLock::AskToRaise(kTitle, kNoWait)) << "nobody listens there";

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
        EXPECT_TRUE(asked.get()) << "answered from the loop";
        EXPECT_EQ(1, backend.Raised());
        EXPECT_FALSE(backend.Minimised());
        game.Shutdown();
    }
    PlatformBackend::SetActive(nullptr);
}

} // namespace
