// Thread: one worker thread the program starts and waits for; the puzzle generator runs on one.
//
// A Thread object runs at most one body at a time. Destroying it waits for a body that still
// runs, so no worker outlives what it was started to work on.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

class Thread {
public:
    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    ~Thread() { Join(); }

    // False while a body started earlier still runs; a finished one is waited for first.
    bool Start(std::function<void()> body);
    // True from Start until the body has returned.
    bool IsRunning() const { return m_running.load(std::memory_order_acquire); }
    // Waits for the body to return; nothing when none was started.
    void Join();

private:
    std::thread m_thread;
    std::atomic<bool> m_running{false};
};
