// A watchdog for code that must never hang, such as a reader handed an endless file. While the
// object lives a thread waits; should the patience run out first, the test program ends at once
// with a line that names what hung, which turns a hang into a failure.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class Watchdog {
public:
    explicit Watchdog(std::string what,
                      std::chrono::milliseconds patience = std::chrono::seconds(10))
        : m_what(std::move(what)), m_patience(patience), m_thread([this] { Watch(); }) {}
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    ~Watchdog() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

private:
    void Watch() {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_wake.wait_for(lock, m_patience, [this] { return m_done; })) {
            std::fprintf(stderr, "watchdog: %s did not end within %lld ms\n", m_what.c_str(),
                         static_cast<long long>(m_patience.count()));
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        }
    }

    std::string m_what;
    std::chrono::milliseconds m_patience;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};
