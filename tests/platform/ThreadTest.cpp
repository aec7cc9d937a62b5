// Thread: one body at a time, a finished one replaced by the next, waited for on destruction.
#include "platform/Thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

TEST(Thread, RunsOneBodyAtATime) {
    std::atomic<bool> release{false};
    std::atomic<int> runs{0};
    Thread thread;
    EXPECT_FALSE(thread.IsRunning());
    ASSERT_TRUE(thread.Start([&] {
        // Held here until release is set, the body cannot end before the busy checks below have
        // run.
        while (!release.load()) {
            std::this_thread::yield();
        }
        ++runs;
    }));
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_FALSE(thread.Start([&] { runs += 100; })) << "a request while busy is refused";
    release = true;
    // Setting release only lets the body go on; the wait makes its end certain before IsRunning is
    // asked.
    thread.Join();
    EXPECT_FALSE(thread.IsRunning());
    ASSERT_TRUE(thread.Start([&] { ++runs; })) << "a finished thread takes the next body";
    thread.Join();
    // One from each accepted body, 1 + 1; the refused one would have added 100.
    EXPECT_EQ(runs.load(), 2);
}

TEST(Thread, DestructionWaitsForTheBody) {
    std::atomic<bool> finished{false};
    {
        Thread thread;
        thread.Start([&] {
            // Keeps the body unfinished as the scope closes, so a destructor that did not wait
            // would leave finished false at the check.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            finished = true;
        });
    }
    EXPECT_TRUE(finished.load());
}

} // namespace
