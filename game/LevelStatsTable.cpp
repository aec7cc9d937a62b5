// LevelStatsTable: lookup by level and the stored table.
#include "game/LevelStatsTable.h"

LevelStatsTable& LevelStatsTable::Instance() {
    static LevelStatsTable table;
    return table;
}

LevelStats& LevelStatsTable::ForLevel(int level) {
    return level >= 1 && level <= kStoredLevels ? m_levels[level - 1] : m_levels[kStoredLevels];
}

bool LevelStatsTable::Serialize(MemoryArchive& archive) {
    if (!archive.IsLoading()) {
        archive.Write16(kVersion);
        for (int i = 0; i < kStoredLevels; ++i) {
            m_levels[i].Serialize(archive);
        }
        return !archive.Failed();
    }
    uint16_t version = 0;
    if (!archive.Read16(version) || version != kVersion) {
        return false;
    }
    LevelStats loaded[kStoredLevels];
    bool accepted = true;
    for (LevelStats& record : loaded) {
        // Every record is read, so that the stream ends after the table even when one is
        // refused.
        accepted = record.Serialize(archive) && accepted;
    }
    if (!accepted) {
        return false;
    }
    for (int i = 0; i < kStoredLevels; ++i) {
        m_levels[i] = loaded[i];
    }
    return true;
}
