// RandomSource: the linear congruential generator behind everything random in the game.
//
// state := state x 1103515245 + 12345 (mod 2^32). Boards are generated from a seed through this
// sequence, so the same seed, level, symmetry and options give the same board only as long as
// these constants and the draw rules below never change.
//
// Shared() is the one global state, seeded by the generator's worker thread and by the new-game
// dialog on the UI thread. Its state is atomic so that both may use it; a seeding on the UI
// thread during a generation still changes that generation's sequence. Code that needs a
// sequence of its own keeps its own instance.
#pragma once

#include <atomic>
#include <cstdint>

class RandomSource {
public:
    explicit RandomSource(uint32_t seed = 0) : m_state(seed) {}
    RandomSource(const RandomSource&) = delete;
    RandomSource& operator=(const RandomSource&) = delete;

    static RandomSource& Shared();

    void Seed(uint32_t seed) { m_state.store(seed, std::memory_order_relaxed); }
    uint32_t State() const { return m_state.load(std::memory_order_relaxed); }

    // Steps the state and returns the new one.
    uint32_t Next();
    // Steps, then the new state modulo n (n > 0).
    uint32_t Below(uint32_t n) { return Next() % n; }
    // Steps, then the lowest bit of the new state.
    bool Bit() { return (Next() & 1u) != 0; }

private:
    std::atomic<uint32_t> m_state;
};
