// ProcessGroup: fork, a group of the child's own, and a wait that polls the caller's stop.
#include "platform/ProcessGroup.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace {

// Waits for the killed child, through the signals that cut a wait short.
void Reap(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

bool ProcessGroup::Run(const std::function<void()>& work, const std::function<bool()>& abandon) {
    const pid_t child = ::fork();
    if (child < 0) {
        work();
        return true;
    }
    if (child == 0) {
        ::setpgid(0, 0);
        for (const int stop : {SIGINT, SIGTERM, SIGHUP}) {
            ::signal(stop, SIG_DFL);
        }
        work();
        ::_exit(0);
    }
    // Both sides set the group, so that it exists whichever runs first.
    ::setpgid(child, child);
    const timespec pause{0, kPollMs * 1000L * 1000L};
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR)) {
            return true;
        }
        if (abandon()) {
            ::kill(-child, SIGKILL);
            Reap(child);
            return false;
        }
        ::nanosleep(&pause, nullptr);
    }
}
