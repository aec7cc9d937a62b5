// GeneratorOptions: copying the Extreme limits and testing a rating against them.
#include "engine/GeneratorOptions.h"

#include "engine/RatingRecord.h"

// Keeps the player's limits on seven techniques in a consistent form and checks a rated board
// against them, counter by counter in the same order.
void GeneratorOptions::SetExtremeLimits(const int16_t minimum[kTechniques],
                                        const int16_t maximum[kTechniques]) {
    for (int i = 0; i < kTechniques; ++i) {
        m_maximumCounts[i] = maximum[i];
        // A minimum of 5 with a maximum of 3 is stored as 3, so no range is empty.
        m_minimumCounts[i] = minimum[i] > maximum[i] ? maximum[i] : minimum[i];
    }
}

bool GeneratorOptions::ExtremeTestPasses(const RatingRecord& rating) const {
    const int counts[kTechniques] = {rating.m_triples, rating.m_quadPlus,  rating.m_xWing,
                                     rating.m_xyWing,  rating.m_swordfish, rating.m_jellyfish,
                                     rating.m_colours};
    for (int i = 0; i < kTechniques; ++i) {
        if (counts[i] < m_minimumCounts[i] || counts[i] > m_maximumCounts[i]) {
            // The first counter out of range decides: the board passes only if its rating has a
            // nonzero unsolved count.
            return rating.m_unsolved != 0;
        }
    }
    return true;
}
