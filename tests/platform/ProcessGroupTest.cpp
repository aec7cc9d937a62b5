// ProcessGroup: work run apart, waited for until it ends or until the caller gives up, when
// every process of the group goes with it.
#include "platform/ProcessGroup.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>

namespace {

TEST(ProcessGroup, WorkRunsApartAndIsWaitedFor) {
    int pipeEnds[2];
    ASSERT_EQ(0, ::pipe(pipeEnds));
    const pid_t self = ::getpid();
    int asked = 0;
    EXPECT_TRUE(ProcessGroup::Run(
        [&] {
            const pid_t pid = ::getpid(), group = ::getpgrp();
            const bool apart = pid != self && group == pid;
            (void)!::write(pipeEnds[1], apart ? "y" : "n", 1);
        },
        [&] { return ++asked > 500; }));
    ::close(pipeEnds[1]);
    char answer = 0;
    EXPECT_EQ(1, ::read(pipeEnds[0], &answer, 1));
    EXPECT_EQ('y', answer) << "another process, leading its own group";
    ::close(pipeEnds[0]);
}

// A box that no one closes, with a helper of its own as the system's box has: giving up ends
// both at once. The pipe's write end is left with the two alone, so it reads its end once both
// are gone.
TEST(ProcessGroup, GivingUpEndsTheWholeGroup) {
    int pipeEnds[2];
    ASSERT_EQ(0, ::pipe(pipeEnds));
    int asked = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ProcessGroup::Run(
        [&] {
            ::close(pipeEnds[0]);
            // A helper left behind ends by itself, so that a failure cannot hang the run.
            if (::fork() == 0) {
                ::sleep(10);
                ::_exit(0);
            }
            ::pause();
        },
        [&] { return ++asked == 5; }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ::close(pipeEnds[1]);
    pollfd end{pipeEnds[0], POLLIN, 0};
    ASSERT_EQ(1, ::poll(&end, 1, 2000)) << "a process of the group outlived it";
    char byte = 0;
    EXPECT_EQ(0, ::read(pipeEnds[0], &byte, 1));
    ::close(pipeEnds[0]);
}

} // namespace
