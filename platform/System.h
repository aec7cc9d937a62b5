// The operating-system services the program calls directly: a millisecond tick count, sleeping,
// the local time and the power status. They go to the active backend, so that under the
// headless backend the tick count is a virtual clock that only sleeping and the test advance.
#pragma once

#include <cstdint>

struct SystemTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;     // 1-12
    std::uint16_t dayOfWeek = 0; // 0 Sunday
    std::uint16_t day = 0;       // 1-31
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t millisecond = 0;
};

struct PowerStatus {
    static constexpr int kUnknownPercent = 255;
    int batteryPercent = kUnknownPercent; // 0-100, or kUnknownPercent
    bool charging = false;
};

class System {
public:
    // Milliseconds, increasing while the program runs; wraps after 49 days like the device's.
    static std::uint32_t TickCount();
    static void Sleep(std::uint32_t milliseconds);
    static SystemTime LocalTime();
    // Asked afresh on every call.
    static PowerStatus Power();
};
