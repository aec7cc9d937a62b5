// Mutex: a mutex as the device's kernel kept it. One thread owns it at a time; its owner may
// take it again without blocking, and releases it once for every time it took it. A wait has a
// timeout in milliseconds: 0 only tries, kInfinite waits as long as it takes.
//
// The game board's cancel mutex is made owned by the main thread and released only as the game
// ends; the generator's worker polls it with Wait(0) and stops once it succeeds. A thread must
// release what it owns before it ends: there is no abandoned state to hand on.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class Mutex {
public:
    static constexpr std::uint32_t kInfinite = 0xFFFFFFFF;

    explicit Mutex(bool initiallyOwned = false);
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    // True once the calling thread owns the mutex; false when the time ran out first.
    bool Wait(std::uint32_t milliseconds);
    // False, changing nothing, when the calling thread does not own the mutex.
    bool Release();

private:
    std::mutex m_lock;
    std::condition_variable m_released;
    std::thread::id m_owner;
    std::uint32_t m_count = 0;
};
