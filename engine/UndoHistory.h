// UndoHistory: up to 100 changes of cell values in one game, stepped back and forth by
// tapping the cell of the previous or next change. Repeated changes of one cell in a row merge
// into one entry, and a merge that restores the cell's first value drops the entry.
//
// Invariant: 0 <= index <= count <= 100. Entries below index are applied, those from index to
// count-1 can be redone. Pencil and colour marks are never recorded.
#pragma once

#include <cstdint>

class MemoryArchive;
class PlayerMoves;

struct UndoEntry {
    int16_t m_x = 0;
    int16_t m_y = 0;
    int16_t m_reserved = 0;
    int16_t m_old = 0;
    int16_t m_new = 0;
    // The Scramble points the change earned; not stored.
    int16_t m_extra = 0;
};

class UndoHistory {
public:
    static constexpr int kCapacity = 100;
    static constexpr uint8_t kVersion = 1;

    virtual ~UndoHistory() = default;

    // Writes version 1. Reading version 1 replaces the history, or, when the record is cut
    // short or its index, count or an entry below count is out of range, empties it and
    // fails. Any other version leaves the history as it was and fails.
    virtual bool Serialize(MemoryArchive& archive);

    // Nothing while replaying or when full. Discards every entry that could have been redone.
    void Record(int x, int y, int oldValue, int newValue, int extra);
    // Up to three entries before index, the nearest first; returns how many.
    int PeekBack(UndoEntry out[3]) const;
    // Up to three entries from index on, the nearest first; returns how many.
    int PeekForward(UndoEntry out[3]) const;
    // Redoes the next change when it is at (x, y), else undoes the previous one when it is;
    // index moves whatever the board does with the value.
    void StepAtCell(PlayerMoves& board, int x, int y);
    // Empty, not replaying; the entries keep what they held.
    void Clear();

    int32_t Index() const { return m_index; }
    int32_t Count() const { return m_count; }
    const UndoEntry& Entry(int i) const { return m_entries[i]; }

private:
    bool Load(MemoryArchive& archive);

    UndoEntry m_entries[kCapacity];
    int32_t m_index = 0;
    int32_t m_count = 0;
    uint8_t m_replaying = 0;
};
