// LevelStats: the running average and the stored record in its versions 1 to 3.
#include "game/LevelStats.h"

#include <limits>

void LevelStats::AddTime(uint32_t time) {
    if (m_counted < m_cap) {
        ++m_counted;
    }
    // A stored count at the top of its range stays there rather than wrapping negative.
    if (m_games < std::numeric_limits<int32_t>::max()) {
        ++m_games;
    }
    if (m_counted == 1) {
        m_average = m_best = m_worst = time;
        return;
    }
    // Taken in 64 bits: the weighted sum of long games passes 32 bits; the quotient never does.
    const uint64_t sum = time + static_cast<uint64_t>(m_counted - 1) * m_average;
    m_average = static_cast<uint32_t>(sum / static_cast<uint64_t>(m_counted));
    if (time < m_best) {
        m_best = time;
    }
    if (time > m_worst) {
        m_worst = time;
    }
}

void LevelStats::AddTimeIfFaster(uint32_t time) {
    if (time < m_best) {
        AddTime(time);
    }
}

uint32_t LevelStats::Average() const {
    return m_counted != 0 ? m_average : 0;
}

uint32_t LevelStats::Best() const {
    return m_counted != 0 ? m_best : 0;
}

uint32_t LevelStats::Worst() const {
    return m_counted != 0 ? m_worst : 0;
}

bool LevelStats::SubmitScore(int32_t score) {
    if (score <= m_bestScore) {
        return false;
    }
    m_bestScore = score;
    return true;
}

void LevelStats::Reset() {
    *this = LevelStats();
}

bool LevelStats::Serialize(MemoryArchive& archive) {
    if (!archive.IsLoading()) {
        Save(archive);
        return !archive.Failed();
    }
    uint16_t version = 0;
    if (!archive.Read16(version) || version < 1 || version > kVersion) {
        return false;
    }
    LevelStats loaded;
    archive.Read32(loaded.m_average);
    archive.Read16(loaded.m_counted);
    archive.Read16(loaded.m_cap);
    archive.Read32(loaded.m_best);
    archive.Read32(loaded.m_worst);
    if (version >= 2) {
        archive.Read32(loaded.m_bestScore);
    }
    if (version >= 3) {
        archive.Read32(loaded.m_games);
    }
    // A read past the end fails and every read after it too, so one check covers them all.
    if (archive.Failed() || !loaded.IsConsistent()) {
        return false;
    }
    *this = loaded;
    return true;
}

void LevelStats::Save(MemoryArchive& archive) const {
    archive.Write16(kVersion);
    archive.Write32(m_average);
    archive.Write16(static_cast<uint16_t>(m_counted));
    archive.Write16(static_cast<uint16_t>(m_cap));
    archive.Write32(m_best);
    archive.Write32(m_worst);
    archive.Write32(static_cast<uint32_t>(m_bestScore));
    archive.Write32(static_cast<uint32_t>(m_games));
}

bool LevelStats::IsConsistent() const {
    return m_cap >= 1 && m_counted >= 0 && m_counted <= m_cap && m_games >= 0;
}
