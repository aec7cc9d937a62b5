// GameState: the whole running game kept across runs in one binary registry value: the
// options, the score and running flags, the game clock, the mode, the level statistics and the
// game board with its undo history. Read once at start-up, written once at shut-down.
//
// The value is version 11 (2248 bytes, 2572 when the greater/less option adds its board
// fields); versions 9 to 11 are read. It is outside input, read record by record in order:
// what was read before any damage is kept (the options, the statistics, and the score, flags,
// clock and mode with the board they belong to); a damaged board leaves the empty Custom board
// in Setup, a damaged undo history the board with no moves. A stored mode other than Setup or
// Play, which no save writes, is damage too. A value cut short is read as far as its file goes.
// A value not read whole is kept aside, byte for byte, as kUnreadableValueName (or the first
// free name after it) while what was kept is written at once in its place: the original stays
// at the value's name until the kept state is whole there, and stays as it was when that
// cannot be written. The player is told in one message box what was kept and where the
// original went.
//
// A run that may not write the state (no single-instance lock, a damaged value that could not
// be kept aside, a key folder that cannot be listed) reads what it can but never writes, and
// says so. A run whose key cannot take the longest state (a folder that may not be written, a
// full disk) says that this game may not be saved, and still makes each save, which a shorter
// state may pass. A run that holds the lock checks before each write that the lock file
// is still its own, and that the value's file is still the one it last read or wrote; when
// either is not, that write and every later one is refused. A save that fails leaves its
// reason for the player, who is told when the game closes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/MemoryArchive.h"

class GameClock;
class GameFlow;
class InstanceLock;
class LevelStatsTable;

class GameState {
public:
    static constexpr uint16_t kVersion = 11;
    static constexpr uint16_t kOldestVersion = 9;
    // No longer value is read.
    static constexpr size_t kMaxLength = 5120;
    // The longest state a save writes: the board with its greater/less fields.
    static constexpr size_t kLargestLength = 2572;
    static constexpr const char16_t* kKeyPath = u"SOFTWARE\\Tessandrel\\Orvilane";
    static constexpr const char16_t* kValueName = u"V108_State";
    static constexpr const char16_t* kUnreadableValueName = u"V108_State.unreadable";

    enum class LoadResult {
        kRestored,
        // There was no value: the current state (at start-up the defaults) was written.
        kCreated,
        // Part of the value was taken, the rest refused; the value was kept aside.
        kPartial,
        // Nothing of the value could be taken: the defaults stay and the value was kept aside.
        kRejected,
        // The key's folder could not be listed, so a value may be there unseen: the defaults
        // stay and nothing is written.
        kUnseen,
    };

    // Why this run writes no state.
    enum class WriteBlock {
        kNone,
        // Set by the program's entry: without the single-instance lock another copy may be
        // writing.
        kNoLock,
        // A damaged value could not be kept aside (nor what was kept written), or the key's
        // folder could not be listed: nothing may replace what is there.
        kOriginalInPlace,
        // The lock file held was removed or replaced: a later start may hold the name now.
        kLockLost,
        // The value's file is not the one this run last read or wrote: another run's.
        kStateChanged,
    };

    struct LoadReport {
        LoadResult m_result = LoadResult::kRestored;
        // What of the stored value was taken.
        bool m_options = false;
        bool m_statistics = false;
        bool m_board = false;
        bool m_history = false;
        // Where a value not read whole went; empty when it stayed in place.
        std::u16string m_keptAs;
        // The one message the player was shown after reading; empty when all was read.
        std::string m_message;
    };

    // For the whole run (kOriginalInPlace is decided afresh by each Load).
    static void BlockWriting(WriteBlock why);
    static WriteBlock WritingBlocked();
    // The single-instance lock that every write checks first; null for none (not owned).
    static void GuardWith(const InstanceLock* lock);
    // Why the last save of this run failed, as the player reads it after "This game could not
    // be saved: "; empty when it succeeded, and when the start-up message already told why no
    // save is made (no lock, the original in place).
    static const std::string& SaveFailure();

    // Reads and writes the flow's play state, board and options and the given statistics and
    // clock.
    GameState(GameFlow& flow, LevelStatsTable& stats, GameClock& clock);

    // Reads the value and applies what it can, tells the player (the screen's message box)
    // when it was not read whole or this game will not be saved, then refreshes the Scramble
    // cells and the board display.
    LoadReport Load();
    // Writes the current state; false when writing is blocked or the registry refused it (the
    // value stored before stays whole).
    bool Save();
    // Writes what Save would write without changing the running game: a File or Solution mode
    // is stored as the mode leaving it would reach, with the player's grid, and a paused clock
    // as running; false when blocked or refused.
    bool SaveWithoutLeaving();
    // Saving writes version 11, leaving File or Solution first as the game flow does. Loading
    // applies the records read whole, as Load does; false unless all of it was read.
    bool Transfer(MemoryArchive& archive);

private:
    // Leaving: the flow backs out of File or Solution first, as the shut-down save does.
    bool Write(MemoryArchive& archive, bool leave);
    bool Store(bool leave);
    // The state as a save writes it; false when it could not be recorded.
    bool Record(std::vector<uint8_t>& bytes, bool leave);
    // Keeps a damaged value aside while storing what was kept in its place; what to tell of the
    // original, with unsaved := why this game will not be saved when it will not.
    std::string KeepAside(LoadReport& report, std::string& unsaved);
    // The records read in order and applied; report says which were taken.
    void Read(MemoryArchive& archive, LoadReport& report);

    GameFlow& m_flow;
    LevelStatsTable& m_stats;
    GameClock& m_clock;
};

// The mode when it is one a save writes, else 2 (Setup).
int32_t ValidateGameMode(int32_t mode);
// Whether a stored mode is one a save writes: Setup or Play (File and Solution are left first).
bool IsStoredGameMode(int32_t mode);
