// StopSignal: the flag that SIGINT, SIGTERM and SIGHUP raise while a game runs. The game's
// handlers raise it, and start the end's deadline besides (Game), and its loop takes it at the
// start of the next turn; a box that stands gives way to it at once, wherever it was shown.
#pragma once

#include <csignal>

class StopSignal {
public:
    // Safe in a signal handler.
    static void Raise() { s_raised = 1; }
    static bool Raised() { return s_raised != 0; }
    static void Clear() { s_raised = 0; }

private:
    static inline volatile std::sig_atomic_t s_raised = 0;
};
