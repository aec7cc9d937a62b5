// The fixed pool of 400 step records and the active list, newest first.
//
// All 400 records form one chain: the active records from the tail (oldest) forward to the
// head (newest), then the free records, then the spare (the last record of the array).
// Only 399 records circulate; with all of them active, Allocate hands out the spare, which
// is never linked, so the records made then are neither walked nor turned into hints.
// The tail's back link is always null, so a walk along back links ends at the tail.
#pragma once

#include "engine/StepNode.h"

class StepNodePool {
public:
    static constexpr int kSize = 400;
    static_assert(CarriedRecords::kCapacity >= kSize);

    StepNodePool();
    StepNodePool(const StepNodePool&) = delete;
    StepNodePool& operator=(const StepNodePool&) = delete;

    // Chains the records in array order; nothing active, no last placement.
    void Init();
    // A record with no marks and clear used and visited bytes; the new head unless the
    // spare had to be handed out.
    StepNode* Allocate() {
        StepNode* record;
        if (m_count == kSize - 1) {
            record = &m_records[kSize - 1];
        } else {
            record = m_freeHead;
            m_freeHead = record->m_forward;
            if (record >= m_records + m_reached) {
                m_reached = static_cast<int>(record - m_records) + 1;
            }
            if (m_head == nullptr) {
                m_tail = record;
            }
            m_head = record;
            ++m_count;
        }
        // Records that are never marked (placements, singles, reductions) are read by the
        // dependency walk and the hints all the same: they must not show an earlier use's marks.
        record->m_used = 0;
        record->m_visited = 0;
        record->ClearHighlight();
        return record;
    }
    // Returns an active record to the free records. Giving back the spare changes nothing
    // in the list. Releasing the last placement forgets it.
    void Release(StepNode* record);
    void DropNewest();
    // Every active record becomes free; no last placement.
    void Clear();
    // Used and visited back to 0 on every record the free list ever handed out: on the whole
    // active list, in one sweep of the array instead of a walk along the links. Free records
    // are cleared as they are handed out anyway.
    void ClearWalkMarks() {
        for (int i = 0; i < m_reached; ++i) {
            m_records[i].m_used = 0;
            m_records[i].m_visited = 0;
        }
    }

    StepNode* Head() const { return m_head; }
    StepNode* Tail() const { return m_tail; }
    int Count() const { return m_count; }
    bool IsSpare(const StepNode* record) const { return record == &m_records[kSize - 1]; }
    StepNode* Record(int i) { return &m_records[i]; }

    // The most recent placement record, or null.
    StepNode* LastPlacement() const { return m_lastPlacement; }
    void SetLastPlacement(StepNode* record) { m_lastPlacement = record; }

private:
    StepNode m_records[kSize];
    StepNode* m_head = nullptr;
    StepNode* m_tail = nullptr;
    StepNode* m_freeHead = nullptr;
    int m_count = 0;
    StepNode* m_lastPlacement = nullptr;
    // One past the highest record the free list has handed out; the records above it were
    // never used.
    int m_reached = 0;
};
