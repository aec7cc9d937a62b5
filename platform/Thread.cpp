// Thread: a std::thread with a running flag the body clears as it returns.
#include "platform/Thread.h"

bool Thread::Start(std::function<void()> body) {
    if (IsRunning()) {
        return false;
    }
    Join();
    m_running.store(true, std::memory_order_release);
    m_thread = std::thread([this, body = std::move(body)] {
        body();
        m_running.store(false, std::memory_order_release);
    });
    return true;
}

void Thread::Join() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}
