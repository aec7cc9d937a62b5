// RandomSource: the exact sequence, which every generated board depends on.
#include "foundation/RandomSource.h"

#include <gtest/gtest.h>

namespace {

// Pins the generator to exact 32-bit values for single steps, for two steps in one formula and for
// bounded and single-bit draws. Next returns the new state itself, so later tests can tell how far
// a draw has moved by comparing State with Next from an equal seed.
TEST(RandomSource, SequenceFromSeeds) {
    const struct {
        uint32_t seed;
        uint32_t first;
        uint32_t second;
    } cases[] = {
        {0, 12345u, 3554416254u},
        {1, 1103527590u, 2524885223u},
        {0xFFFFFFFFu, 3191464396u, 288979989u},
    };
    for (const auto& c : cases) {
        RandomSource random(c.seed);
        EXPECT_EQ(random.Next(), c.first) << "seed " << c.seed;
        EXPECT_EQ(random.Next(), c.second) << "seed " << c.seed;
        EXPECT_EQ(random.State(), c.second) << "seed " << c.seed;
    }
}

TEST(RandomSource, TwoStepsAtOnceMatchTheStoredShortcut) {
    for (uint32_t seed : {0u, 1u, 42u, 999999u, 0x80000000u, 0xFFFFFFFFu}) {
        RandomSource random(seed);
        random.Next();
        // Unsigned arithmetic wraps at 2^32 as the steps do. Seed 0 leaves just the addend, the
        // second value in the table above.
        EXPECT_EQ(random.Next(), seed * 3265436265u + 3554416254u) << "seed " << seed;
    }
}

TEST(RandomSource, DrawsStepOnceEach) {
    const struct {
        const char* name;
        uint32_t seed;
        uint32_t n;
        // The remainder of the next value: 12345 modulo 9 is 6.
        uint32_t below;
    } cases[] = {
        {"below 9 from 0", 0, 9, 6},
        {"below 1 is always 0", 0, 1, 0},
        {"below 2^32 - 1 from 1", 1, 0xFFFFFFFFu, 1103527590u},
        // The new-game dialog's seed from a tick count of 0, shown as 012345.
        {"six-digit seed from tick 0", 0, 1000000, 12345},
    };
    for (const auto& c : cases) {
        RandomSource random(c.seed);
        EXPECT_EQ(random.Below(c.n), c.below) << c.name;
        // Even a draw below 1, whose result is known beforehand, must step.
        EXPECT_EQ(random.State(), RandomSource(c.seed).Next()) << c.name << ": one step";
    }
    RandomSource random(0);
    EXPECT_TRUE(random.Bit()) << "12345 is odd";
    EXPECT_FALSE(random.Bit()) << "3554416254 is even";
}

TEST(RandomSource, SharedStateIsSeeded) {
    RandomSource& shared = RandomSource::Shared();
    // The state is shared, so it is seeded before a value is expected.
    shared.Seed(0);
    EXPECT_EQ(shared.Next(), 12345u);
    EXPECT_EQ(&RandomSource::Shared(), &shared);
}

} // namespace
