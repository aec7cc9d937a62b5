/*
 * Keeps a stop request as a flag and wakes a waiter through a pipe. Raise sets the flag before
 * writing its byte, and until WakeDescriptor has made the pipe it sets only the flag.
 */
#include "platform/StopSignal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");

void StopSignal::Raise() {
    s_raised = 1;
    const int fd = s_wakeWrite.load(std::memory_order_relaxed);
    if (fd >= 0) {
        // write may change errno, which the code interrupted by a signal may still need.
        const int saved = errno;
        // A full pipe is readable already.
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
        errno = saved;
    }
}

void StopSignal::Clear() {
    s_raised = 0;
    EmptyWakePipe();
}

int StopSignal::WakeDescriptor() {
    static const int made = [] {
        int ends[2];
        // Non-blocking ends keep Raise from hanging on a full pipe and let EmptyWakePipe's loop
        // end on an empty one.
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
            return -1;
        }
        s_wakeRead = ends[0];
        s_wakeWrite = ends[1];
        return ends[0];
    }();
    return made;
}

void StopSignal::EmptyWakePipe() {
    const int fd = s_wakeRead.load(std::memory_order_relaxed);
    if (fd < 0) {
        return;
    }
    char bytes[64];
    while (::read(fd, bytes, sizeof bytes) > 0) {
    }
}
