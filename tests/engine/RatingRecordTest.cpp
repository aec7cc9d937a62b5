// Level rules and level letters of the rating record.
#include "engine/RatingRecord.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The field order matters, since the tables below fill this by position.
struct Counts {
    uint16_t flags;
    uint16_t projections;
    uint16_t isolations;
    uint16_t reductions;
};

RatingRecord Make(const Counts& c) {
    RatingRecord r;
    r.m_flags = c.flags;
    r.m_projections = c.projections;
    r.m_isolations = c.isolations;
    r.m_reductions = c.reductions;
    return r;
}

TEST(RatingRecord, Level) {
    struct Case {
        const char* name;
        Counts counts;
        int standard;
        int gl;
    };
    // The standard level reads the flags: 0x4 gives 2, 0x8 gives 3, and 0x10 gives 2 with one
    // projection but 3 with two. The greater/less level ignores those flags and reads counters
    // instead, so 3 isolations give 2 and 1 reduction gives 3. From pairs upwards both agree, and
    // the hardest technique decides: 0x80 with 0x20 is 5, not 4.
    const Case cases[] = {
        {"singles only", {0x1 | 0x2, 0, 0, 0}, 1, 1},
        {"one projection", {0x10, 1, 0, 0}, 2, 1},
        {"two projections", {0x10, 2, 0, 0}, 3, 1},
        {"isolation flag, counter 0", {0x4, 0, 0, 0}, 2, 1},
        {"isolation counter without flag", {0, 0, 3, 0}, 1, 2},
        {"reduction flag", {0x8, 0, 0, 0}, 3, 1},
        {"reduction counter", {0, 0, 0, 1}, 1, 3},
        {"pairs", {0x20, 0, 0, 0}, 4, 4},
        {"triples", {0x40, 0, 0, 0}, 4, 4},
        {"quad+", {0x800, 0, 0, 0}, 4, 4},
        {"xwing beats pairs", {0x80 | 0x20, 0, 0, 0}, 5, 5},
        {"swordfish", {0x100, 0, 0, 0}, 5, 5},
        {"jellyfish", {0x200, 0, 0, 0}, 5, 5},
        {"xywing", {0x400, 0, 0, 0}, 5, 5},
        {"colours", {0x1000, 0, 0, 0}, 5, 5},
        {"gl techniques are free", {0x4000 | 0x8000, 0, 0, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        const RatingRecord r = Make(c.counts);
        EXPECT_EQ(r.Level(false), c.standard) << c.name;
        EXPECT_EQ(r.Level(true), c.gl) << c.name;
    }
}

TEST(RatingRecord, LevelLetterIsWrittenIntoTheRecord) {
    struct Case {
        Counts counts;
        const char16_t* letter;
    };
    // One row for each level from 1 to 5, giving E, R, M, H and X.
    const Case cases[] = {
        {{0, 0, 0, 0}, u"E"},    {{0x10, 1, 0, 0}, u"R"}, {{0x8, 0, 0, 0}, u"M"},
        {{0x20, 0, 0, 0}, u"H"}, {{0x80, 0, 0, 0}, u"X"},
    };
    for (const Case& c : cases) {
        RatingRecord r = Make(c.counts);
        const char16_t* text = r.LevelLetter(false);
        // This compares addresses, not text. The result points into the record itself, so it must
        // not be used after the record is gone.
        EXPECT_EQ(text, r.m_levelText);
        EXPECT_EQ(std::u16string(text), std::u16string(c.letter));
    }
}

TEST(RatingRecord, CopyFromKeepsTheLevelTextAndClearCountsKeepsItToo) {
    RatingRecord source = Make({0x80, 2, 3, 4});
    source.m_singles = 11;
    source.m_unsolved = 1;
    source.m_glIndirect = -2;
    source.m_cells = 30;
    source.m_runs = 5;
    source.m_steps = 44;
    // Called only for its side effect: flag 0x80 rates as 5 and stores X in the record.
    source.LevelLetter(false);

    RatingRecord target;
    // The target has no counts yet, so this stores E, which differs from the source's X and would
    // reveal a copied text.
    target.LevelLetter(false);
    target.CopyFrom(source);
    EXPECT_EQ(std::u16string(target.m_levelText), u"E");
    EXPECT_EQ(target.m_singles, 11);
    EXPECT_EQ(target.m_unsolved, 1);
    EXPECT_EQ(target.m_glIndirect, -2);
    EXPECT_EQ(target.m_cells, 30);
    EXPECT_EQ(target.m_runs, 5);
    EXPECT_EQ(target.m_steps, 44);
    EXPECT_EQ(target.m_flags, 0x80);

    source.ClearCounts();
    // The letter outlives the counts it came from, so it is out of step with the record until
    // LevelLetter is called again.
    EXPECT_EQ(std::u16string(source.m_levelText), u"X");
    EXPECT_EQ(source.m_singles + source.m_projections + source.m_flags + source.m_runs, 0);
}

} // namespace
