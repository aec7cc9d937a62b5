// RandomSource: the linear congruential generator behind everything random in the game.
//
// state := state x 1103515245 + 12345 (mod 2^32). Boards are generated from a seed through this
// sequence, so the same seed, level, symmetry and options give the same board only as long as
// these constants and the draw rules below never change.
//
// Shared() is the new-game dialog's source of random seeds, used on the UI thread only. The
// generator keeps an instance of its own, seeded from the request on its worker thread, so a
// seed drawn during a generation never changes that generation's board. A state is not
// synchronised: each instance belongs to one thread at a time.
#pragma once

#include <cstdint>

class RandomSource {
public:
    explicit RandomSource(uint32_t seed = 0) : m_state(seed) {}
    RandomSource(const RandomSource&) = delete;
    RandomSource& operator=(const RandomSource&) = delete;

    static RandomSource& Shared();

    void Seed(uint32_t seed) { m_state = seed; }
    uint32_t State() const { return m_state; }

    // Steps the state and returns the new one.
    uint32_t Next();
    // Steps, then the new state modulo n (n > 0).
    uint32_t Below(uint32_t n) { return Next() % n; }
    // Steps, then the lowest bit of the new state.
    bool Bit() { return (Next() & 1u) != 0; }

private:
    uint32_t m_state;
};
