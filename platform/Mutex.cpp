// Mutex: ownership and recursion over a standard mutex and condition variable.
#include "platform/Mutex.h"

#include <chrono>

Mutex::Mutex(bool initiallyOwned) {
    if (initiallyOwned) {
        m_owner = std::this_thread::get_id();
        m_count = 1;
    }
}

bool Mutex::Wait(std::uint32_t milliseconds) {
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(m_lock);
    // Tested before waiting: an owner sent on to the wait below would block on a count that only
    // it can bring to 0.
    if (m_count > 0 && m_owner == self) {
        ++m_count;
        return true;
    }
    const auto free = [this] { return m_count == 0; };
    // As a plain number kInfinite would time out after about 49.7 days. With 0, wait_for tests the
    // count once and returns.
    if (milliseconds == kInfinite) {
        m_released.wait(lock, free);
    } else if (!m_released.wait_for(lock, std::chrono::milliseconds(milliseconds), free)) {
        return false;
    }
    m_owner = self;
    m_count = 1;
    return true;
}

bool Mutex::Release() {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_count == 0 || m_owner != std::this_thread::get_id()) {
        return false;
    }
    // After two successful Waits the first Release leaves the count at 1, so ownership stays and
    // nobody is woken.
    if (--m_count == 0) {
        m_owner = std::thread::id();
        m_released.notify_one();
    }
    return true;
}
