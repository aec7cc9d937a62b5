// What a thread of this process is blocked in, as /proc/self/task/<tid>/syscall tells it: the
// system call's number and its arguments. A test sees another thread come to a wait without
// sleeping for it to get there.
#pragma once

#include <sys/syscall.h>
#include <sys/types.h>

#include <array>
#include <fstream>
#include <optional>
#include <string>

struct BlockedCall {
    long number = -1;
    std::array<unsigned long, 6> arguments{};
};

// nullopt while the thread runs, or where the kernel does not tell.
inline std::optional<BlockedCall> BlockedCallOf(pid_t thread) {
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/syscall");
    BlockedCall call;
    if (!(in >> call.number) || call.number < 0) {
        return std::nullopt;
    }
    for (unsigned long& argument : call.arguments) {
        std::string hex;
        if (!(in >> hex)) {
            return std::nullopt;
        }
        argument = std::stoul(hex, nullptr, 16);
    }
    return call;
}

// Whether the thread is blocked in a poll (poll or ppoll: some hosts have only the newer), over
// that many descriptors where descriptors is not 0.
inline bool BlockedInPoll(pid_t thread, unsigned long descriptors = 0) {
    const std::optional<BlockedCall> call = BlockedCallOf(thread);
    if (!call) {
        return false;
    }
    bool poll = call->number == SYS_ppoll;
#ifdef SYS_poll
    poll = poll || call->number == SYS_poll;
#endif
    return poll && (descriptors == 0 || call->arguments[1] == descriptors);
}
