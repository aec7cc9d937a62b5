// A test's seam into the host calls of a file write: a hook that may stop any step, by its
// kind, with an error number. Each kind of step has its own hook.
#pragma once

#include <cerrno>
#include <functional>
#include <utility>

template <typename Step>
class StepHook {
public:
    static void Set(std::function<int(Step)> hook) { Hook() = std::move(hook); }

    // Runs one step (a host call answering 0 or -1 with errno): -1 with errno set by the hook
    // when it stops the step.
    template <typename Call>
    static int Run(Step step, Call call) {
        if (const auto& hook = Hook()) {
            if (const int error = hook(step); error != 0) {
                errno = error;
                return -1;
            }
        }
        return call();
    }

private:
    static std::function<int(Step)>& Hook() {
        static std::function<int(Step)> hook;
        return hook;
    }
};
