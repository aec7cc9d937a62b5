// Mutex: ownership by one thread, zero-timeout polling, re-entry by the owner, and the cancel
// pattern the puzzle generator relies on.
#include "platform/Mutex.h"

#include "platform/Thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Runs one wait on another thread and answers whether it took the mutex (releasing it again).
bool TakenElsewhere(Mutex& mutex, std::uint32_t milliseconds) {
    bool taken = false;
    Thread other;
    other.Start([&] {
        taken = mutex.Wait(milliseconds);
        if (taken) {
            mutex.Release();
        }
    });
    other.Join();
    return taken;
}

TEST(Mutex, OneThreadOwnsItAtATime) {
    Mutex cancel(true);
    EXPECT_FALSE(TakenElsewhere(cancel, 0)) << "owned by its maker";
    EXPECT_FALSE(TakenElsewhere(cancel, 20)) << "a short wait runs out";
    EXPECT_TRUE(cancel.Wait(0)) << "its owner takes it again at once";
    ASSERT_TRUE(cancel.Release());
    EXPECT_FALSE(TakenElsewhere(cancel, 0)) << "still owned once";
    ASSERT_TRUE(cancel.Release());
    EXPECT_TRUE(TakenElsewhere(cancel, 0)) << "free after the last release";
    EXPECT_FALSE(cancel.Release()) << "not owned by this thread";

    Mutex generator;
    EXPECT_TRUE(TakenElsewhere(generator, 0)) << "made free";
}

TEST(Mutex, AWorkerPollingTheCancelMutexStopsOnceItIsReleased) {
    Mutex cancel(true);
    Mutex generator;
    bool busy = true;
    std::atomic<int> polls{0};
    Thread worker;
    worker.Start([&] {
        while (!cancel.Wait(0)) {
            ++polls;
        }
        cancel.Release();
        generator.Wait(Mutex::kInfinite);
        busy = false;
        generator.Release();
    });
    while (polls.load() < 100) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(worker.IsRunning());
    ASSERT_TRUE(cancel.Release());
    worker.Join();
    ASSERT_TRUE(generator.Wait(Mutex::kInfinite));
    EXPECT_FALSE(busy);
    generator.Release();
}

} // namespace
