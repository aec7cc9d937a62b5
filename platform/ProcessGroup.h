// ProcessGroup: a piece of work run in a child process that leads a process group of its own,
// for the system's message boxes. The box's own helpers join that group, so one kill ends them
// all; the program can then stop waiting for a box that no one may be there to close.
#pragma once

#include <functional>

class ProcessGroup {
public:
    // How often a wait asks whether to give up.
    static constexpr int kPollMs = 20;

    // Runs work in the child, with the stop signals back at their default actions, and waits
    // until it returns or until abandon() says to give up, when the whole group is killed.
    // False when abandoned; where no child can be made, work runs here and true is returned.
    static bool Run(const std::function<void()>& work, const std::function<bool()>& abandon);
};
