// Level rules of the rating record. In the greater/less variant the GL techniques are free:
// only reductions, isolations and the harder techniques raise the level.
#include "engine/RatingRecord.h"

void RatingRecord::CopyFrom(const RatingRecord& other) {
    char16_t text[11];
    for (int i = 0; i < 11; ++i) {
        text[i] = m_levelText[i];
    }
    *this = other;
    for (int i = 0; i < 11; ++i) {
        m_levelText[i] = text[i];
    }
}

void RatingRecord::ClearCounts() {
    CopyFrom(RatingRecord());
}

int RatingRecord::Level(bool gl) const {
    if (m_flags & (kXWing | kSwordfish | kJellyfish | kXYWing | kColours)) {
        return 5;
    }
    if (m_flags & (kPairs | kTriples | kQuadPlus)) {
        return 4;
    }
    if (gl) {
        // The counter decides here, not the flag.
        if (m_reductions != 0) {
            return 3;
        }
        return m_isolations == 0 ? 1 : 2;
    }
    if (m_projections >= 2 || (m_flags & (kReductions | kPairs))) {
        return 3;
    }
    if (m_flags & kIsolations) {
        return 2;
    }
    return m_projections == 0 ? 1 : 2;
}

const char16_t* RatingRecord::LevelLetter(bool gl) {
    static constexpr char16_t kLetters[] = u"?ERMHX";
    const int level = Level(gl);
    m_levelText[0] = level >= 1 && level <= 5 ? kLetters[level] : kLetters[0];
    m_levelText[1] = 0;
    return m_levelText;
}
