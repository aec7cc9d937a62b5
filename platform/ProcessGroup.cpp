// ProcessGroup: fork and exec, a group the child makes its own before the program starts, and a
// wait that polls the caller's stop, asleep in poll() on the caller's descriptor between looks.
// Between fork and exec the child runs only calls that are safe in a signal handler: other
// threads of this process may have held locks at the fork.
#include "platform/ProcessGroup.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Waits for the child, through the signals that cut a wait short; its status.
int Reap(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

int ExitCode(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Both ends close with it; an end taken by hand is -1.
struct Pipe {
    int read = -1;
    int write = -1;
    bool Open() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            return false;
        }
        read = ends[0];
        write = ends[1];
        return true;
    }
    static void Close(int& end) {
        if (end >= 0) {
            ::close(end);
            end = -1;
        }
    }
    ~Pipe() {
        Close(read);
        Close(write);
    }
};

void CloseFrom(int first, int last, int openMax) {
    if (first > last) {
        return;
    }
    if (::close_range(static_cast<unsigned>(first), static_cast<unsigned>(last), 0) != 0) {
        for (int fd = first; fd <= last && fd < openMax; ++fd) {
            ::close(fd);
        }
    }
}

// The child's part. report is close-on-exec and hears why the exec failed, if it does.
[[noreturn]] void StartProgram(char* const argv[], int watch, int report, int openMax) {
    ::setpgid(0, 0);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) {
        ::sigaction(signal, &byDefault, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);

    constexpr int kWatch = ProcessGroup::kWatchFd;
    if (report == kWatch) {
        report = ::fcntl(report, F_DUPFD_CLOEXEC, kWatch + 1);
    }
    if (watch == kWatch) {
        ::fcntl(watch, F_SETFD, 0);
    } else {
        ::dup2(watch, kWatch);
    }
    constexpr int kLast = ~0U >> 1;
    if (report > kWatch) {
        CloseFrom(kWatch + 1, report - 1, openMax);
        CloseFrom(report + 1, kLast, openMax);
    } else {
        CloseFrom(kWatch + 1, kLast, openMax);
    }
    ::execv(argv[0], argv);
    const int error = errno;
    (void)!::write(report, &error, sizeof error);
    ::_exit(127);
}

} // namespace

int ProcessGroup::Run(const std::vector<std::string>& argv, const std::function<bool()>& abandon,
                      int wake) {
    if (argv.empty()) {
        errno = EINVAL;
        return kNotRun;
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    const int openMax = static_cast<int>(::sysconf(_SC_OPEN_MAX));
    Pipe watch, report;
    if (!watch.Open() || !report.Open()) {
        return kNotRun;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return kNotRun;
    }
    if (child == 0) {
        StartProgram(args.data(), watch.read, report.write, openMax);
    }
    Pipe::Close(watch.read);
    Pipe::Close(report.write);
    // The report's end comes with the exec, so the group exists before anything is waited on or
    // killed.
    int error = 0;
    ssize_t got;
    while ((got = ::read(report.read, &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (got > 0) {
        Reap(child);
        errno = error;
        return kNotRun;
    }
    pollfd watched{wake, POLLIN, 0};
    for (;;) {
        // Its end is seen before it is reaped: while it stays a zombie its id cannot be taken
        // by another, so the kill reaches only what is left of its group.
        siginfo_t end{};
        const int looked =
            ::waitid(P_PID, static_cast<id_t>(child), &end, WEXITED | WNOHANG | WNOWAIT);
        if (looked == 0 && end.si_pid == child) {
            ::kill(-child, SIGKILL);
            return ExitCode(Reap(child));
        }
        // Reaped elsewhere (SIGCHLD ignored, say): it is gone, and how it went is not known.
        if (looked < 0 && errno != EINTR) {
            ::kill(-child, SIGKILL);
            return kEndUnseen;
        }
        if (abandon()) {
            ::kill(-child, SIGKILL);
            Reap(child);
            return kAbandoned;
        }
        ::poll(&watched, wake >= 0 ? 1 : 0, kPollMs);
    }
}
