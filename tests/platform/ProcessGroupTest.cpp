// ProcessGroup: another program run apart, in a group of its own, with nothing of the caller's
// but the standard descriptors and the watch, waited for until it ends or until the caller gives
// up, when every process of the group goes with it.
#include "platform/ProcessGroup.h"
#include "tests/support/IgnoredSignal.h"
#include "tests/support/ProcessScan.h"
#include "tests/support/ScratchFolders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

namespace {

int RunScript(const std::string& script, int patience = 500) {
    int asked = 0;
    return ProcessGroup::Run({"/bin/sh", "-c", script}, [&] { return ++asked > patience; });
}

// A helper of the program's that the stop signals do not end, as a box's own may be.
constexpr const char* kStubbornHelper = "(trap '' INT TERM HUP; exec sleep 30) & ";

// The stop signals are ignored or blocked here, as a game's may be (started under nohup, say),
// and a descriptor is left open across exec, as a lock file's may be.
TEST(ProcessGroup, TheProgramStartsAfreshInAGroupOfItsOwn) {
    const IgnoredSignal interrupt(SIGINT);
    const IgnoredSignal terminate(SIGTERM);
    sigset_t hangUp, previousMask;
    sigemptyset(&hangUp);
    sigaddset(&hangUp, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &hangUp, &previousMask);
    const int inherited = ::open("/dev/null", O_RDONLY);
    const int high = ::fcntl(inherited, F_DUPFD, 40);

    const struct {
        const char* name;
        const char* script;
        int code;
    } cases[] = {
        {"its exit code is told", "exit 7", 7},
        {"it leads its own group", "[ \"$(cut -d' ' -f5 /proc/$$/stat)\" = $$ ]", 0},
        {"it holds only the standard descriptors and the watch's read end",
         "find /proc/$$/fd -mindepth 1 ! -name '[0-3]' -exec false {} + && [ -p /proc/$$/fd/3 ] "
         "&& grep -q '^flags:[[:space:]]*0*$' /proc/$$/fdinfo/3",
         0},
        {"SIGINT ends it", "kill -INT $$; exit 1", 128 + SIGINT},
        {"SIGTERM ends it", "kill -TERM $$; exit 1", 128 + SIGTERM},
        {"SIGHUP ends it", "kill -HUP $$; exit 1", 128 + SIGHUP},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.code, RunScript(c.script)) << c.name;
    }

    ::close(inherited);
    ::close(high);
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
}

// A box that no one closes, with a helper of its own as the system's box has: giving up ends
// both at once, and the program is reaped.
TEST(ProcessGroup, GivingUpEndsTheWholeGroup) {
    ScratchFolders folders;
    const std::filesystem::path told = folders.Data() / "group";
    const std::string script = std::string(kStubbornHelper) + "echo $$ > " + told.string() +
                               ".part && mv " + told.string() + ".part " + told.string() + "; wait";
    pid_t group = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ProcessGroup::kAbandoned, ProcessGroup::Run({"/bin/sh", "-c", script}, [&] {
                  std::ifstream in(told);
                  return static_cast<bool>(in >> group);
              }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ASSERT_GT(group, 0);
    int status = 0;
    EXPECT_EQ(-1, ::waitpid(group, &status, WNOHANG)) << "the killed program was left unreaped";
    EXPECT_EQ(ECHILD, errno);
    EXPECT_TRUE(process_scan::GroupGoes(group)) << "a process of the group outlived it";
}

// With SIGCHLD ignored the program is reaped as it ends, and the wait can no longer see how it
// ended: that is never taken for a clean end.
TEST(ProcessGroup, AProgramReapedElsewhereHasEndedInAWayUnknown) {
    const IgnoredSignal childEnds(SIGCHLD);
    EXPECT_EQ(ProcessGroup::kEndUnseen, RunScript("exit 0", 250)) << "the wait gave up instead";
}

// Once the program has ended, however it ended, and even where it was reaped elsewhere, nothing
// of its group is left: a box's helper never outlives the box.
TEST(ProcessGroup, WhatIsLeftOfTheGroupEndsWithTheProgram) {
    const struct {
        const char* name;
        const char* end;
        int code;
        bool childEndsIgnored = false;
    } cases[] = {
        {"it exits", "exit 4", 4},
        {"it is killed", "kill -KILL $$", 128 + SIGKILL},
        {"it is terminated", "kill -TERM $$", 128 + SIGTERM},
        {"it is reaped elsewhere", "exit 0", ProcessGroup::kEndUnseen, true},
    };
    for (const auto& c : cases) {
        ScratchFolders folders;
        const std::filesystem::path told = folders.Data() / "group";
        const std::string script =
            std::string(kStubbornHelper) + "echo $$ > " + told.string() + "; " + c.end;
        std::optional<IgnoredSignal> childEnds;
        if (c.childEndsIgnored) {
            childEnds.emplace(SIGCHLD);
        }
        EXPECT_EQ(c.code, RunScript(script)) << c.name;
        pid_t group = 0;
        std::ifstream(told) >> group;
        ASSERT_GT(group, 0) << c.name;
        EXPECT_TRUE(process_scan::GroupGoes(group)) << c.name << ": its helper outlived it";
    }
}

// The watch pipe's read end may already be descriptor 3 here, where that descriptor was free:
// it must still reach the program.
TEST(ProcessGroup, TheWatchReachesTheProgramWhereverItsPipeLies) {
    const char* hasTheWatch = "[ -p /proc/$$/fd/3 ]";
    const int kept = ::fcntl(ProcessGroup::kWatchFd, F_DUPFD_CLOEXEC, 10);
    // What descriptor 3 was, close-on-exec included, is put back.
    const int keptFlags = ::fcntl(ProcessGroup::kWatchFd, F_GETFD);
    for (const bool free : {false, true}) {
        if (free) {
            ::close(ProcessGroup::kWatchFd);
        } else if (kept < 0) {
            ASSERT_EQ(ProcessGroup::kWatchFd, ::open("/dev/null", O_RDONLY | O_CLOEXEC));
        }
        EXPECT_EQ(0, RunScript(hasTheWatch)) << (free ? "descriptor 3 free" : "descriptor 3 taken");
    }
    if (kept >= 0) {
        ::dup2(kept, ProcessGroup::kWatchFd);
        ::fcntl(ProcessGroup::kWatchFd, F_SETFD, keptFlags);
        ::close(kept);
    }
}

TEST(ProcessGroup, AMissingProgramIsNotRunAndTheCallerKeepsItsHandlers) {
    struct sigaction note {
    }, previous, after;
    note.sa_handler = [](int) {};
    sigaction(SIGTERM, &note, &previous);
    EXPECT_EQ(ProcessGroup::kNotRun,
              ProcessGroup::Run({"/nonexistent/orvilane-box"}, [] { return false; }));
    EXPECT_EQ(ENOENT, errno);
    sigaction(SIGTERM, &previous, &after);
    EXPECT_EQ(after.sa_handler, note.sa_handler);
}

} // namespace
