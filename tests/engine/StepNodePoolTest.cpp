// The step pool: allocation order, releasing from any place, the spare record, clearing.
#include "engine/StepNodePool.h"

#include "engine/SolverMasks.h"

#include "tests/engine/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using solvertest::Active;

// The chain must stay one line: tail.back null, every forward/back pair consistent, and the
// active records the stretch from the tail to the head.
void ExpectChainSound(StepNodePool& pool) {
    // Record 0 may sit anywhere in the chain after releases, so the walk goes back to the true
    // start. This also works with no active record, when Tail() is null.
    StepNode* first = pool.Record(0);
    while (first->m_back != nullptr) {
        first = first->m_back;
    }
    int linked = 0;
    StepNode* last = first;
    for (StepNode* r = first; r != nullptr; r = r->m_forward) {
        if (r->m_forward != nullptr) {
            // A failed ASSERT leaves only this helper; the calling test carries on.
            ASSERT_EQ(r->m_forward->m_back, r);
        }
        last = r;
        ++linked;
    }
    // Free records are linked too, so the count must be the whole pool of 400 whatever number is
    // active. A lower count means a release or an allocation cut part of the chain off.
    EXPECT_EQ(linked, StepNodePool::kSize);
    // The spare has to stay at the very end, behind the free records, so that it is reached only
    // when those are used up.
    EXPECT_TRUE(pool.IsSpare(last));
    if (pool.Tail() != nullptr) {
        EXPECT_EQ(pool.Tail(), first);
    }
    // Active() follows m_back from the head. Its length equals Count() only if the walk ends at
    // the oldest active record, with no free one before it.
    EXPECT_EQ(static_cast<int>(Active(pool).size()), pool.Count());
}

TEST(StepNodePool, AllocatesInArrayOrderNewestFirst) {
    auto pool = std::make_unique<StepNodePool>();
    StepNode* a = pool->Allocate();
    StepNode* b = pool->Allocate();
    StepNode* c = pool->Allocate();
    EXPECT_EQ(a, pool->Record(0));
    EXPECT_EQ(b, pool->Record(1));
    EXPECT_EQ(Active(*pool), (std::vector<StepNode*>{c, b, a}));
    EXPECT_EQ(pool->Tail(), a);
    ExpectChainSound(*pool);
}

TEST(StepNodePool, ReleaseFromAnyPlaceKeepsTheRestInOrder) {
    struct Case {
        const char* name;
        int released; // index among the five allocated, 0 the oldest
        // Indices of the records still active, newest first as Active() lists them: releasing 2 of
        // the five leaves 4, 3, 1, 0.
        std::vector<int> remaining;
    };
    const Case cases[] = {
        {"newest", 4, {3, 2, 1, 0}},
        {"middle", 2, {4, 3, 1, 0}},
        {"oldest", 0, {4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        auto pool = std::make_unique<StepNodePool>();
        StepNode* r[5];
        // Taking each pointer by reference fills the array in order of allocation, so r[0] is the
        // oldest record and r[4] the newest.
        for (StepNode*& p : r) {
            p = pool->Allocate();
        }
        pool->Release(r[c.released]);
        std::vector<StepNode*> expected;
        for (int i : c.remaining) {
            expected.push_back(r[i]);
        }
        EXPECT_EQ(Active(*pool), expected) << c.name;
        ExpectChainSound(*pool);
        // The released record is the next one handed out.
        EXPECT_EQ(pool->Allocate(), r[c.released]) << c.name;
        ExpectChainSound(*pool);
    }
}

TEST(StepNodePool, ReleasingTheOnlyRecordEmptiesTheList) {
    auto pool = std::make_unique<StepNodePool>();
    StepNode* a = pool->Allocate();
    // The single record is head and tail at once, so both ends have to become null together.
    pool->DropNewest();
    EXPECT_EQ(pool->Head(), nullptr);
    EXPECT_EQ(pool->Tail(), nullptr);
    EXPECT_EQ(pool->Count(), 0);
    pool->DropNewest(); // nothing to drop
    EXPECT_EQ(pool->Count(), 0);
    // The record dropped goes back to the front of the free ones, and the second drop on an empty
    // list must not have moved it.
    EXPECT_EQ(pool->Allocate(), a);
    ExpectChainSound(*pool);
}

TEST(StepNodePool, SpareIsHandedOutOnlyWhenAllCirculatingRecordsAreActive) {
    auto pool = std::make_unique<StepNodePool>();
    // With 400 records this takes 398. The next call takes the 399th and last circulating record,
    // so neither may be the spare.
    for (int i = 0; i < StepNodePool::kSize - 2; ++i) {
        EXPECT_FALSE(pool->IsSpare(pool->Allocate()));
    }
    StepNode* last = pool->Allocate();
    EXPECT_FALSE(pool->IsSpare(last));
    EXPECT_EQ(pool->Count(), 399);
    // The spare is handed out without becoming active: Count() stays at 399 and Head() stays on
    // the record before it. A second call therefore returns the same spare, and its holder's data
    // is replaced.
    StepNode* spare = pool->Allocate();
    EXPECT_TRUE(pool->IsSpare(spare));
    EXPECT_EQ(pool->Allocate(), spare);
    EXPECT_EQ(pool->Count(), 399);
    EXPECT_EQ(pool->Head(), last);
    ExpectChainSound(*pool);
}

TEST(StepNodePool, GivingBackTheSpareKeepsTheNewestRecord) {
    auto pool = std::make_unique<StepNodePool>();
    StepNode* newest = nullptr;
    for (int i = 0; i < StepNodePool::kSize - 1; ++i) {
        newest = pool->Allocate();
    }
    newest->m_type = StepNode::kElimination;
    // The newest record is made the last placement so that the test also shows whether releasing
    // the spare disturbs that pointer.
    pool->SetLastPlacement(newest);
    StepNode* spare = pool->Allocate();
    // The spare was never in the active list, so giving it back must not take the head off in its
    // place.
    pool->Release(spare);
    EXPECT_EQ(pool->Head(), newest);
    EXPECT_EQ(pool->Count(), 399);
    EXPECT_EQ(pool->LastPlacement(), newest);
    ExpectChainSound(*pool);
}

TEST(StepNodePool, EveryRecordHandedOutStartsClean) {
    auto pool = std::make_unique<StepNodePool>();
    for (int round = 0; round < 2; ++round) {
        // Dirty every record, then hand them out again, the spare included.
        for (int i = 0; i < StepNodePool::kSize; ++i) {
            // Records are reached by array index here, active or not, and i % 27 spreads the stale
            // marks over the row, column and box entries.
            StepNode* r = pool->Record(i);
            r->m_used = 1;
            r->m_visited = 1;
            r->m_highlightReady = 1;
            r->m_highlight[i % 27] = 0x1FF;
        }
        pool->Clear();
        // 401 calls take the 399 circulating records and then the spare twice. The second time the
        // spare carries the marks set at the end of the previous pass, so it has to be cleaned on
        // every handing out.
        for (int i = 0; i < StepNodePool::kSize + 1; ++i) {
            StepNode* r = pool->Allocate();
            ASSERT_EQ(r->m_used, 0) << i;
            ASSERT_EQ(r->m_visited, 0) << i;
            ASSERT_TRUE(solvertest::Marked(*r).empty()) << i;
            for (int e = 0; e < 27; ++e) {
                ASSERT_EQ(r->m_highlight[e], 0) << i;
            }
            r->MarkCell(1, 2);
            r->m_used = r->m_visited = 1;
        }
    }
}

TEST(StepNodePool, MarkCellClearsMarksOfAnEarlierUseFirst) {
    StepNode r;
    // Stale marks with m_highlightReady at 0 stand for a reused record: the first MarkCell must
    // wipe the entire array, from entry 0 to entry 26, before it sets its own bits.
    r.m_highlight[0] = 0x1FF;
    r.m_highlight[26] = 0x1FF;
    r.m_highlightReady = 0;
    r.MarkCell(4, 7);
    EXPECT_EQ(solvertest::Marked(r), (solvertest::Cells{{4, 7}}));
    // One cell is marked in three views: entry y holds bit x, entry 9 + x holds bit y, and entry
    // 18 + box holds the position in the box.
    EXPECT_EQ(r.m_highlight[7], 1 << 4);
    EXPECT_EQ(r.m_highlight[9 + 4], 1 << 7);
    EXPECT_EQ(r.m_highlight[18 + 7], 1 << 4); // box 7, position 3*1 + 1
    // The marks are now current, so a second call adds to them instead of wiping them.
    r.MarkCell(5, 7);
    EXPECT_EQ(solvertest::Marked(r), (solvertest::Cells{{4, 7}, {5, 7}}));
}

// Marking a unit's positions at once must leave the masks MarkCell leaves cell by cell, on top
// of marks already there.
TEST(StepNodePool, MarkUnitMarksWhatMarkCellMarks) {
    for (const int kind : {StepNode::kRow, StepNode::kColumn, StepNode::kBox}) {
        for (int u = 0; u < 9; ++u) {
            // Every set of positions is tried, from none to all nine. An open of 0b101 marks
            // positions 0 and 2, and 0 must leave the earlier mark alone.
            for (unsigned open = 0; open < 512; ++open) {
                StepNode byUnit;
                StepNode byCell;
                // Both records start with the same mark, for unit 2 the cell (6,2), so a MarkUnit
                // that overwrote entries instead of adding to them would differ.
                byUnit.MarkCell(8 - u, u);
                byCell.MarkCell(8 - u, u);
                byUnit.MarkUnit(kind, u, open);
                for (int p = 0; p < 9; ++p) {
                    if ((open >> p) & 1) {
                        const GridCell cell = CellOfUnit(kind, u, p);
                        byCell.MarkCell(cell.x, cell.y);
                    }
                }
                ASSERT_EQ(
                    std::memcmp(byUnit.m_highlight, byCell.m_highlight, sizeof byUnit.m_highlight),
                    0)
                    << "kind " << kind << ", unit " << u << ", open " << open;
            }
        }
    }
}

TEST(StepNodePool, ClearFreesEverythingAndForgetsTheLastPlacement) {
    auto pool = std::make_unique<StepNodePool>();
    StepNode* a = pool->Allocate();
    pool->Allocate();
    pool->SetLastPlacement(a);
    pool->Clear();
    EXPECT_EQ(pool->Count(), 0);
    EXPECT_EQ(pool->Head(), nullptr);
    EXPECT_EQ(pool->LastPlacement(), nullptr);
    // Clearing starts the handing out again from the oldest record.
    EXPECT_EQ(pool->Allocate(), a);
    ExpectChainSound(*pool);
}

TEST(StepNodePool, ReleasingTheLastPlacementForgetsIt) {
    auto pool = std::make_unique<StepNodePool>();
    pool->Allocate();
    StepNode* placement = pool->Allocate();
    pool->SetLastPlacement(placement);
    // A newer record puts the placement between two others, so it is released from the middle of
    // the list and not as its head.
    pool->Allocate();
    pool->Release(placement);
    EXPECT_EQ(pool->LastPlacement(), nullptr);
}

TEST(StepNodePool, LongMixedUseKeepsTheChainSound) {
    auto pool = std::make_unique<StepNodePool>();
    // The fixed seed gives the same sequence on every run, so a failure can be repeated.
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < 5000; ++i) {
        // The low bits of such a generator repeat after short periods, so the upper half is used.
        const uint32_t r = next() >> 16;
        // About one operation in three releases, and an empty pool always allocates, which also
        // keeps the modulo below from dividing by zero.
        if (r % 3 != 0 || pool->Count() == 0) {
            pool->Allocate();
        } else {
            std::vector<StepNode*> active = Active(*pool);
            pool->Release(active[r % active.size()]);
        }
        if (i % 1000 == 999) {
            pool->Clear();
        }
    }
    ExpectChainSound(*pool);
}

} // namespace
