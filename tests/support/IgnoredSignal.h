// A signal ignored for the object's life, as a launcher may leave it; its action before is put
// back however the test ends.
#pragma once

#include <signal.h>

class IgnoredSignal {
public:
    explicit IgnoredSignal(int signal) : m_signal(signal) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(signal, &ignore, &m_before);
    }
    IgnoredSignal(const IgnoredSignal&) = delete;
    IgnoredSignal& operator=(const IgnoredSignal&) = delete;
    ~IgnoredSignal() { ::sigaction(m_signal, &m_before, nullptr); }

    bool StillIgnored() const {
        struct sigaction now {};
        ::sigaction(m_signal, nullptr, &now);
        return now.sa_handler == SIG_IGN;
    }

private:
    int m_signal;
    struct sigaction m_before {};
};
