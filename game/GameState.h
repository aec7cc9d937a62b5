// GameState: the whole running game kept across runs in one binary registry value: the
// options, the score and running flags, the game clock, the mode, the level statistics and the
// game board with its undo history. Read once at start-up, written once at shut-down.
//
// The value is version 11 (2248 bytes, 2572 when the greater/less option adds its board
// fields); versions 9 to 11 are read. It is outside input: a value is taken whole or not at
// all. A value that cannot be taken leaves the defaults in place and is kept aside under
// kUnreadableValueName, so that the next save does not lose it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/MemoryArchive.h"

class GameClock;
class GameFlow;
class LevelStatsTable;

class GameState {
public:
    static constexpr uint16_t kVersion = 11;
    static constexpr uint16_t kOldestVersion = 9;
    // No longer value is read.
    static constexpr size_t kMaxLength = 5120;
    static constexpr const char16_t* kKeyPath = u"SOFTWARE\\Tessandrel\\Orvilane";
    static constexpr const char16_t* kValueName = u"V108_State";
    static constexpr const char16_t* kUnreadableValueName = u"V108_State.unreadable";

    enum class LoadResult {
        kRestored,
        // There was no value: the current state (at start-up the defaults) was written.
        kCreated,
        // The value could not be taken: the defaults stay and the value was kept aside.
        kRejected,
    };

    // Reads and writes the flow's play state, board and options and the given statistics and
    // clock.
    GameState(GameFlow& flow, LevelStatsTable& stats, GameClock& clock);

    // Reads the value and applies it, then refreshes the Scramble cells and the board display.
    LoadResult Load();
    // Writes the current state; false, reported on stderr, when the registry refused it (the
    // value stored before stays whole).
    bool Save();
    // Writes what Save would write without changing the running game: a File or Solution mode
    // is stored as the mode leaving it would reach, with the player's grid, and a paused clock
    // as running; false, reported on stderr, when the registry refused it.
    bool SaveWithoutLeaving();
    // Saving writes version 11, leaving File or Solution first as the game flow does. Loading
    // applies the state only when all of it was read and accepted; otherwise it changes
    // nothing and returns false.
    bool Transfer(MemoryArchive& archive);

private:
    // Leaving: the flow backs out of File or Solution first, as the shut-down save does.
    bool Write(MemoryArchive& archive, bool leave);
    bool Store(bool leave);
    bool Read(MemoryArchive& archive);

    GameFlow& m_flow;
    LevelStatsTable& m_stats;
    GameClock& m_clock;
};

// Stores the bytes as the value "V108_State" of type binary, replacing the old value whole;
// false when the registry refused.
bool WriteStateBlob(const uint8_t* data, size_t length);
// The mode when it is 1, 3, 4, 5 or 6, else 2 (Setup).
int32_t ValidateGameMode(int32_t mode);
