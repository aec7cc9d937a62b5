// RandomSource: the generator's step and its global state.
#include "foundation/RandomSource.h"

RandomSource& RandomSource::Shared() {
    static RandomSource shared;
    return shared;
}

uint32_t RandomSource::Next() {
    // Unsigned arithmetic wraps, which is the modulo 2^32.
    const uint32_t next = m_state.load(std::memory_order_relaxed) * 1103515245u + 12345u;
    m_state.store(next, std::memory_order_relaxed);
    return next;
}
