// InstanceLock: one holder of a name at a time; a later start's raise request reaches the
// holder's message loop as a Raise message; leftovers of a holder that died block nothing; a
// holder whose lock file was deleted leaves the newer holder's socket alone.
#include "platform/InstanceLock.h"

#include "platform/Game.h"
#include "platform/HeadlessBackend.h"
#include "tests/support/ScratchFolders.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::u16string_view kTitle = u"Orvilane! V2.00";
constexpr std::chrono::milliseconds kNoWait{0};

TEST(InstanceLock, TheHolderHearsEachLaterStartOnce) {
    ScratchFolders folders;
    InstanceLock first;
    ASSERT_EQ(InstanceLock::Result::Acquired, first.Acquire(kTitle));
    EXPECT_FALSE(first.TakeRaiseRequest()) << "nothing asked yet";

    InstanceLock second;
    EXPECT_EQ(InstanceLock::Result::HeldElsewhere, second.Acquire(kTitle));
    EXPECT_FALSE(second.IsHeld());
    EXPECT_TRUE(InstanceLock::AskToRaise(kTitle));
    EXPECT_TRUE(InstanceLock::AskToRaise(kTitle));
    EXPECT_TRUE(first.TakeRaiseRequest()) << "two requests answered by one raise";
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
    EXPECT_TRUE(InstanceLock::AskToRaise(kTitle, kNoWait));
    EXPECT_TRUE(second.TakeRaiseRequest()) << "the second still hears later starts";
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
    EXPECT_TRUE(InstanceLock::AskToRaise(kTitle));
    EXPECT_TRUE(next.TakeRaiseRequest());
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
    EXPECT_TRUE(InstanceLock::AskToRaise(kTitle));
    EXPECT_TRUE(lock.TakeRaiseRequest());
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

        ASSERT_TRUE(InstanceLock::AskToRaise(kTitle));
        EXPECT_EQ(0, backend.Raised()) << "not before the loop's turn";
        EXPECT_TRUE(game.Step());
        EXPECT_EQ(1, backend.Raised());
        EXPECT_FALSE(backend.Minimised());
        game.Shutdown();
    }
    PlatformBackend::SetActive(nullptr);
}

} // namespace
