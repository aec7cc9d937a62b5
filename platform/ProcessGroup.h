// ProcessGroup: another program run in a child process that leads a process group of its own,
// for the system's message boxes. The program starts as a fresh image, with nothing of this
// process's but its standard descriptors and the environment: no handlers, no statics, no locks
// or files. Its own helpers join its group, so one kill ends them all; the caller can then stop
// waiting for a box that no one may be there to close. Should this process end without giving
// up (a kill -9 included), the program learns it from the watch descriptor and ends its group.
#pragma once

#include <functional>
#include <string>
#include <vector>

class ProcessGroup {
public:
    // How often a wait asks whether to give up, at the least.
    static constexpr int kPollMs = 20;
    // The program's read end of a pipe whose write end only this process holds, until Run
    // returns: it reaches its end when this process ends, however it ends.
    static constexpr int kWatchFd = 3;
    // The argument by which the caller tells the program that it is given the watch: a program
    // run any other way may find anything on descriptor 3, and takes none of it for a watch.
    static constexpr const char* kWatchArgument = "--watch";
    // Run's answers other than an exit code.
    static constexpr int kAbandoned = -1;
    static constexpr int kNotRun = -2;
    static constexpr int kEndUnseen = -3;

    // Runs the program (argv[0] its path) with every signal at its default action and none
    // blocked, and waits until it ends or until abandon() says to give up, when the whole group
    // is killed and reaped; once the program has ended, however it ended, what is left of its
    // group is killed too. abandon is asked every kPollMs, and at once whenever the descriptor
    // wake (-1 for none) has something to read: it is abandon's to read it away. The program's
    // exit code (128 + the signal that ended it); kEndUnseen where it was reaped elsewhere (SIGCHLD
    // ignored) and how it ended is unknown; kAbandoned; or kNotRun with errno saying why, when no
    // child could be made or the program could not be started, this process left as it was.
    static int Run(const std::vector<std::string>& argv, const std::function<bool()>& abandon,
                   int wake = -1);
};
