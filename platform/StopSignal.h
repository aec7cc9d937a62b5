// StopSignal: the flag that SIGINT, SIGTERM and SIGHUP raise while a game runs. The game's
// handlers raise it, and start the end's deadline besides (Game), and its loop takes it at the
// start of the next turn; a box that stands gives way to it at once, wherever it was shown.
//
// A raise also writes a byte to a wake-up pipe of our own, so that a wait in poll() on its read
// end ends at once, whichever thread the signal came to.
#pragma once

#include <atomic>
#include <csignal>

class StopSignal {
public:
    // Safe in a signal handler, on any thread; errno is kept.
    static void Raise();
    static bool Raised() { return s_raised != 0; }
    // Empties the wake-up pipe too.
    static void Clear();
    // The wake-up pipe's read end, readable after a raise until Clear or EmptyWakePipe; -1 where
    // no pipe could be made. Both ends are close-on-exec and non-blocking. Made by the first
    // call, which must come before any handler that raises (Game::Start makes it).
    static int WakeDescriptor();
    // Reads away what the pipe holds, leaving the flag as it is.
    static void EmptyWakePipe();

private:
    static inline volatile std::sig_atomic_t s_raised = 0;
    static inline std::atomic<int> s_wakeRead{-1};
    static inline std::atomic<int> s_wakeWrite{-1};
};
