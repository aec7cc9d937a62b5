// RandomSource: the generator's step and its global state.
#include "foundation/RandomSource.h"

RandomSource& RandomSource::Shared() {
    static RandomSource shared;
    return shared;
}

uint32_t RandomSource::Next() {
    // Unsigned arithmetic wraps, which is the modulo 2^32.
    m_state = m_state * 1103515245u + 12345u;
    return m_state;
}
