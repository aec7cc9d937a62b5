// The dirty-rectangle pool: newest first, merging per tag, and never refusing a rectangle.
#include "framework/CVxDirtyList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Fills a dirty list and compares its nodes, its count or a merged rectangle with what is
// expected. Contents copies the linked nodes from head to tail into plain entries, so a test can
// check order, rectangles and tags in one comparison. The tests make their own list on the heap
// instead of using the shared instance, so none sees another's rectangles.
struct Entry {
    Rect rect;
    int tag;
    friend bool operator==(const Entry&, const Entry&) = default;
};

std::vector<Entry> Contents(const CVxDirtyList& list) {
    std::vector<Entry> entries;
    for (CVxDirtyList::Node* node = list.Head(); node != nullptr; node = node->m_next) {
        entries.push_back({node->m_rect, node->m_tag});
    }
    return entries;
}

TEST(DirtyListTest, InitHoldsTheWholeScreenAndAddPutsTheNewestFirst) {
    auto list = std::make_unique<CVxDirtyList>();
    EXPECT_TRUE(list->IsEmpty());
    list->Init({0, 0, 240, 320});
    list->Add({1, 2, 3, 4}, 1);
    EXPECT_EQ((std::vector<Entry>{{{1, 2, 3, 4}, 1}, {{0, 0, 240, 320}, 0}}), Contents(*list));
}

TEST(DirtyListTest, CollectMergesOneTagAndLeavesTheOther) {
    struct Case {
        const char* name;
        int tag;
        bool found;
        Rect merged;
        size_t left;
    };
    // Tag 0 holds {10,0,20,70} and {5,30,60,40}. Their union takes the smaller left and top and
    // the larger right and bottom, giving {5,0,60,70}, and both nodes leave the list, so one of
    // three remains.
    const Case cases[] = {
        {"changes", 0, true, {5, 0, 60, 70}, 1},
        {"ticks", 1, true, {100, 100, 110, 110}, 2},
        {"a tag nobody used", 2, false, {0, 0, 0, 0}, 3},
    };
    for (const Case& c : cases) {
        auto list = std::make_unique<CVxDirtyList>();
        list->Add({10, 0, 20, 70}, 0);
        list->Add({100, 100, 110, 110}, 1);
        list->Add({5, 30, 60, 40}, 0);
        // The nines are a marker: for an unused tag the call must overwrite them with an empty
        // rectangle, not leave them as they were.
        Rect merged{9, 9, 9, 9};
        EXPECT_EQ(c.found, list->Collect(c.tag, merged)) << c.name;
        EXPECT_EQ(c.merged, merged) << c.name;
        EXPECT_EQ(c.left, static_cast<size_t>(list->Count())) << c.name;
    }
}

TEST(DirtyListTest, At195NodesEachTagIsMergedBeforeTheNewRectangleGoesIn) {
    auto list = std::make_unique<CVxDirtyList>();
    for (int i = 0; i < 194; ++i) {
        list->Add({i, i, i + 1, i + 1}, i % 2);
    }
    list->Add({500, 500, 501, 501}, 0);
    EXPECT_EQ(195, list->Count()) << "below the threshold nothing merges";
    list->Add({-5, -5, -4, -4}, 1);
    // The odd squares 1 to 193 carry tag 1 and merge to {1,1,194,194}. The even ones start at 0
    // and join the square at 500, giving {0,0,501,501}. The new rectangle stays unmerged at the
    // head.
    EXPECT_EQ(
        (std::vector<Entry>{{{-5, -5, -4, -4}, 1}, {{1, 1, 194, 194}, 1}, {{0, 0, 501, 501}, 0}}),
        Contents(*list));
    for (int i = 0; i < 1000; ++i) {
        list->Add({0, 0, 1, 1}, 0);
    }
    EXPECT_LE(list->Count(), CVxDirtyList::kMergeAt) << "the pool never runs out";
}

TEST(DirtyListTest, FreedNodesGoBackToThePool) {
    auto list = std::make_unique<CVxDirtyList>();
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < CVxDirtyList::kMergeAt; ++i) {
            list->Add({0, 0, 1, 1}, 0);
        }
        // Freeing from the tail takes the oldest node first. The last one freed must clear both
        // ends of the list, and the next round starts again from empty.
        while (!list->IsEmpty()) {
            list->Free(list->Tail());
        }
    }
    EXPECT_EQ(nullptr, list->Head());
    EXPECT_EQ(nullptr, list->Tail());
}

} // namespace
