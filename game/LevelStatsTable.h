// LevelStatsTable: the one table of level statistics: one record per level, Easy to eXtreme,
// and a sixth for Custom boards that lives only for the run (it is not stored).
//
// Inside the saved game state the table starts at offset 108 and takes 140 bytes: its version,
// then the five stored records, each 32-bit value aligned from the start of the state.
#pragma once

#include <cstdint>

#include "foundation/MemoryArchive.h"
#include "game/LevelStats.h"

class LevelStatsTable {
public:
    static constexpr uint16_t kVersion = 1;
    static constexpr int kStoredLevels = 5;

    LevelStatsTable() = default;
    virtual ~LevelStatsTable() = default;

    // The program's one table, empty until the saved game state is read.
    static LevelStatsTable& Instance();

    // Levels 1 to 5; any other level (6, Custom, or anything else) gives the Custom record.
    virtual LevelStats& ForLevel(int level);
    // Writes version 1 and the five level records. Reading takes version 1 only, and takes the
    // five records only when every one of them is accepted: otherwise false, and the table
    // keeps what it held.
    virtual bool Serialize(MemoryArchive& archive);

private:
    LevelStats m_levels[kStoredLevels + 1];
};
