// A guard for the tests that nothing waits on a FIFO. Opening a FIFO for reading waits for a
// writer, and for writing waits for a reader; were the code under test to wait, the guard opens
// both ends once its patience has run out, which lets the test go on, and remembers that it had
// to: the test then fails where it would otherwise hang.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

class FifoGuard {
public:
    explicit FifoGuard(std::filesystem::path fifo,
                       std::chrono::milliseconds patience = std::chrono::seconds(5))
        : m_fifo(std::move(fifo)), m_patience(patience), m_thread([this] { Watch(); }) {}
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;
    ~FifoGuard() { Stop(); }

    // Stops watching; true when a reader had to be released.
    bool Released() {
        Stop();
        return m_released;
    }

private:
    void Stop() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    void Watch() {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, m_patience, [this] { return m_done; })) {
            return;
        }
        // Opening both ends, neither of which waits, lets go a reader or a writer that waits for
        // the other end.
        const int reader = ::open(m_fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        const int writer = ::open(m_fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        for (const int end : {writer, reader}) {
            if (end >= 0) {
                ::close(end);
            }
        }
        m_released = true;
    }

    std::filesystem::path m_fifo;
    std::chrono::milliseconds m_patience;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    bool m_released = false;
    std::thread m_thread;
};
