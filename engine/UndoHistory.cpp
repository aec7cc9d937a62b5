// The undo history: recording with merging, stepping, and its stored record.
//
// The stored record is version 1: count, index, then all 100 entries without their extra
// value, which therefore reads back as whatever the entry held.
#include "engine/UndoHistory.h"

#include "engine/PlayerMoves.h"
#include "foundation/MemoryArchive.h"

// Keeps the changes in one array split by an index: recording writes there and cuts off what lay
// beyond, while undo and redo only move it. A change goes into the slot at the index first, then
// folds into the entry before it if both concern one cell: 0 to 5 and 5 to 7 become 0 to 7, and a
// return to 0 drops the entry. Stepping replays a value through the board with recording switched
// off. Loading checks a local copy before it touches the array.
void UndoHistory::Record(int x, int y, int oldValue, int newValue, int extra) {
    if (m_replaying || m_index >= kCapacity) {
        return;
    }
    UndoEntry& entry = m_entries[m_index];
    entry.m_x = static_cast<int16_t>(x);
    entry.m_y = static_cast<int16_t>(y);
    entry.m_old = static_cast<int16_t>(oldValue);
    entry.m_new = static_cast<int16_t>(newValue);
    entry.m_extra = static_cast<int16_t>(extra);
    if (m_index > 0 && m_entries[m_index - 1].m_x == x && m_entries[m_index - 1].m_y == y) {
        UndoEntry& merged = m_entries[m_index - 1];
        merged.m_new = static_cast<int16_t>(newValue);
        if (merged.m_old == merged.m_new) {
            m_index = m_count = m_index - 1;
        } else {
            m_count = m_index;
        }
        return;
    }
    m_index = m_count = m_index + 1;
}

int UndoHistory::PeekBack(UndoEntry out[3]) const {
    int n = 0;
    // With index 2 this yields entries 1 and 0 and returns 2; the rest of out is not written.
    for (int i = m_index - 1; i >= 0 && n < 3; --i) {
        out[n++] = m_entries[i];
    }
    return n;
}

int UndoHistory::PeekForward(UndoEntry out[3]) const {
    int n = 0;
    // Stops at count, not at capacity, because slots from count on may still hold discarded
    // changes.
    for (int i = m_index; i < m_count && n < 3; ++i) {
        out[n++] = m_entries[i];
    }
    return n;
}

void UndoHistory::StepAtCell(PlayerMoves& board, int x, int y) {
    UndoEntry next[3];
    UndoEntry previous[3];
    const bool hasNext = PeekForward(next) > 0 && next[0].m_x == x && next[0].m_y == y;
    const bool hasPrevious = PeekBack(previous) > 0 && previous[0].m_x == x && previous[0].m_y == y;
    int value;
    int step;
    // The next change is tried first, so it wins if both neighbours are at this cell. Redo takes
    // the new value, undo the old one.
    if (hasNext) {
        value = next[0].m_new;
        step = 1;
    } else if (hasPrevious) {
        value = previous[0].m_old;
        step = -1;
    } else {
        return;
    }
    // A Record call made while the board sets the value would cut off the redo entries, so the
    // flag covers exactly this call.
    m_replaying = 1;
    board.SetCellByUser(x, y, value);
    m_replaying = 0;
    m_index += step;
}

void UndoHistory::Clear() {
    m_index = 0;
    m_count = 0;
    m_replaying = 0;
}

bool UndoHistory::Serialize(MemoryArchive& archive) {
    if (archive.IsLoading()) {
        return Load(archive);
    }
    archive.Write8(kVersion);
    archive.Write32(static_cast<uint32_t>(m_count));
    archive.Write32(static_cast<uint32_t>(m_index));
    // Every slot is written whatever the count, which gives the record a fixed length that Load
    // reads back in the same field order.
    for (const UndoEntry& e : m_entries) {
        archive.Write16(static_cast<uint16_t>(e.m_x));
        archive.Write16(static_cast<uint16_t>(e.m_y));
        archive.Write16(static_cast<uint16_t>(e.m_reserved));
        archive.Write16(static_cast<uint16_t>(e.m_old));
        archive.Write16(static_cast<uint16_t>(e.m_new));
    }
    return !archive.Failed();
}

bool UndoHistory::Load(MemoryArchive& archive) {
    uint8_t version = 0;
    if (!archive.Read8(version) || version != kVersion) {
        return false;
    }
    int32_t count = 0;
    int32_t index = 0;
    UndoEntry entries[kCapacity];
    archive.Read32(count);
    archive.Read32(index);
    for (int i = 0; i < kCapacity; ++i) {
        // Carried over from the same slot, or the final copy would reset it to 0.
        entries[i].m_extra = m_entries[i].m_extra;
        archive.Read16(entries[i].m_x);
        archive.Read16(entries[i].m_y);
        archive.Read16(entries[i].m_reserved);
        archive.Read16(entries[i].m_old);
        archive.Read16(entries[i].m_new);
    }
    // Index between 0 and count also rules out a negative count. The capacity test must hold
    // before the loop below uses count as its bound.
    bool valid = !archive.Failed() && index >= 0 && index <= count && count <= kCapacity;
    for (int i = 0; valid && i < count; ++i) {
        const UndoEntry& e = entries[i];
        valid = e.m_x >= 0 && e.m_x <= 8 && e.m_y >= 0 && e.m_y <= 8 && e.m_old >= 0 &&
                e.m_old <= 9 && e.m_new >= 0 && e.m_new <= 9;
    }
    if (!valid) {
        Clear();
        return false;
    }
    for (int i = 0; i < kCapacity; ++i) {
        m_entries[i] = entries[i];
    }
    m_count = count;
    m_index = index;
    m_replaying = 0;
    return true;
}
