// One step record of the logic solver: what a technique found, the cells it touched, and the
// links of the step pool it lives in.
//
// Numbers are 0..8. The highlight masks hold the touched cells three ways: entries 0-8 rows
// (entry y, bit x), 9-17 columns (entry 9+x, bit y), 18-26 boxes (entry 18+b, bit of the
// position 3*(y%3) + x%3). The back link leads to older records, the forward link to newer
// ones and then the free records.
#pragma once

#include <cstdint>
#include <cstring>

class RatingRecord;
struct CarriedRecords;

struct alignas(64) StepNode {
    enum Type : uint32_t {
        kPlacement = 1,
        kSingle = 2,
        kElimination = 3,
        kReduction = 4,
        kProjection = 5,
        kNRule = 6,
        kXWing = 7,
        kSwordfish = 8,
        kJellyfish = 9,
        kXYWing = 10,
        kColours = 13,
        kGLSingle = 14,
        kGLDirect = 15,
        kGLIndirect = 16,
    };
    // Units of the kind field.
    enum Kind : int32_t { kRow = 1, kColumn = 2, kBox = 3 };

    // Marks (x, y) in the highlight masks, first clearing marks left from an earlier use.
    void MarkCell(int x, int y) {
        if (!m_highlightReady) {
            ClearHighlight();
        }
        m_highlight[y] |= static_cast<uint16_t>(1 << x);
        m_highlight[9 + x] |= static_cast<uint16_t>(1 << y);
        m_highlight[18 + 3 * (y / 3) + x / 3] |= static_cast<uint16_t>(1 << (3 * (y % 3) + x % 3));
    }
    // Marks the cells of unit u of a kind (kRow, kColumn or kBox) at the positions set in open,
    // as MarkCell would one by one; positions as in CellOfUnit.
    void MarkUnit(int kind, int u, unsigned open);
    // No marks; the masks are ready for the next one.
    void ClearHighlight() {
        std::memset(m_highlight, 0, sizeof m_highlight);
        m_highlightReady = 1;
    }
    bool Marks(int x, int y) const { return (m_highlight[y] >> x) & 1; }
    bool TouchesRow(int y) const { return m_highlight[y] != 0; }
    bool TouchesColumn(int x) const { return m_highlight[9 + x] != 0; }
    bool TouchesBox(int b) const { return m_highlight[18 + b] != 0; }

    // The dependency walk: counts this record and the older records it rests on into
    // rating and returns the step's score. Records walked once (visited) add nothing again.
    // With carried, a hidden placement's walk takes the ELIMINATION records it lists by
    // number instead of passing over every one of them, and every record the walk marks used
    // is noted there.
    int32_t ScoreChain(RatingRecord& rating, CarriedRecords* carried = nullptr);

    // The fields every walk reads come first, so that passing over a record mostly touches
    // its first cache line; the colour map, read only by colouring hints, comes last.
    uint32_t m_type = 0;
    // Placement: 1 hidden, 0 naked; other types: set by the dependency walk.
    uint8_t m_flag = 0;
    uint8_t m_used = 0;
    uint8_t m_visited = 0;
    // 0: the highlight masks must be zeroed before the first mark.
    uint8_t m_highlightReady = 1;
    int32_t m_kind = 0;
    // The number 0..8; a set of numbers for NRULE and the greater/less types.
    int16_t m_number = 0;
    int16_t m_a1 = 0;
    int16_t m_b1 = 0;
    StepNode* m_back = nullptr;
    uint16_t m_highlight[27] = {};
    StepNode* m_forward = nullptr;
    int16_t m_a2 = 0;
    int16_t m_b2 = 0;
    int16_t m_a3 = 0;
    int16_t m_b3 = 0;
    int16_t m_a4 = 0;
    int16_t m_b4 = 0;
    // Fish: the AND of the lines' masks (a clear bit is a covered cross line).
    int16_t m_union = 0;
    uint32_t m_resultKind = 0;
    int16_t m_colourMap[81] = {};

private:
    struct Walk;

    int32_t Score(Walk& walk);
    int32_t ScorePlacement(Walk& walk);
    int32_t WalkReduction(Walk& walk);
    int32_t WalkProjection(Walk& walk);
    int32_t WalkNRule(Walk& walk);
    int32_t WalkSameNumber(Walk& walk);
    int32_t WalkXYWingCells(Walk& walk);
    int32_t WalkGLSource(Walk& walk);
};

// What a run keeps of its records between placements. The ELIMINATION records of its earlier
// steps, by number: from m_newest back to the tail the active list holds these and no other.
// And the records that walks since the last clear marked used: the only ones whose walk marks
// need clearing before the next placement.
struct CarriedRecords {
    static constexpr int kCapacity = 400;

    void Clear() {
        m_newest = nullptr;
        for (uint16_t& count : m_count) {
            count = 0;
        }
        m_markedCount = 0;
    }
    // A record of no number 0..8 is left out: no placement's walk counts it.
    void Add(StepNode* record) {
        const int n = record->m_number;
        if (n >= 0 && n < 9) {
            m_records[n][m_count[n]++] = record;
        }
    }
    void ClearWalkMarks() {
        for (int i = 0; i < m_markedCount; ++i) {
            m_marked[i]->m_used = 0;
            m_marked[i]->m_visited = 0;
        }
        m_markedCount = 0;
    }

    const StepNode* m_newest = nullptr;
    uint16_t m_count[9] = {};
    int m_markedCount = 0;
    StepNode* m_records[9][kCapacity];
    // A walk marks a record at most once, and may write one slot past its last entry.
    StepNode* m_marked[kCapacity + 1];
};
