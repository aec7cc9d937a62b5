// TickCount: the platform's millisecond tick, counted from the first reading and wrapping after
// about 49 days like the device's. Header-only, so that the foundation can read it without
// linking the platform layer.
//
// Tests pin the reading with SetFixedTickCount and release it with std::nullopt.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

inline std::optional<uint32_t>& FixedTickCount() {
    static std::optional<uint32_t> fixed;
    return fixed;
}

inline void SetFixedTickCount(std::optional<uint32_t> milliseconds) {
    FixedTickCount() = milliseconds;
}

inline uint32_t TickCount() {
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    if (const std::optional<uint32_t>& fixed = FixedTickCount()) {
        return *fixed;
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}
