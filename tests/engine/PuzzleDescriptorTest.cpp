// Seed lines, descriptions and level changes of the puzzle descriptor.
#include "engine/PuzzleDescriptor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A String whose Buffer() is null reads as empty text here, because std::u16string must not be
// built from a null pointer.
std::u16string Text(const String& s) {
    return s.Buffer() != nullptr ? std::u16string(s.Buffer()) : std::u16string();
}

struct Puzzle {
    int32_t seed;
    int32_t level;
    uint8_t point, vertical, horizontal, quad, pure;
};

PuzzleDescriptor Make(const Puzzle& p) {
    PuzzleDescriptor d;
    d.m_seed = p.seed;
    d.m_level = p.level;
    d.m_point = p.point;
    d.m_vertical = p.vertical;
    d.m_horizontal = p.horizontal;
    d.m_quad = p.quad;
    d.m_pure = p.pure;
    return d;
}

TEST(PuzzleDescriptor, SeedLineAndDescription) {
    struct Case {
        Puzzle puzzle;
        const char16_t* seedLine;
        const char16_t* description;
        uint32_t colour;
    };
    const Case cases[] = {
        {{4711, 2, 0, 1, 0, 0, 1}, u"004711RVP", u"V2.00 / Regular / 004711 / V / P", 0x64FFAF},
        {{0, 6, 0, 0, 0, 0, 0}, u"000000CNN", u"V2.00 / Custom", 0xC8C8C8},
        {{999999, 1, 1, 0, 0, 1, 0}, u"999999ESN", u"V2.00 / Easy / 999999 / S / NP", 0x64FF64},
        {{42, 3, 0, 0, 1, 1, 0}, u"000042MHN", u"V2.00 / Medium / 000042 / H / NP", 0x64FFFF},
        {{7, 4, 0, 0, 0, 1, 1}, u"000007HQP", u"V2.00 / Hard / 000007 / Q / P", 0x64AFFF},
        {{123456, 5, 0, 0, 0, 0, 0}, u"123456XNN", u"V2.00 / Extreme / 123456 / NS / NP", 0x6464FF},
        {{5, 0, 0, 0, 0, 0, 0}, u"000005.NN", u"V2.00 / 000005 / NS / NP", 0x12345678},
        {{5, 9, 0, 1, 0, 0, 1}, u"000005.VP", u"V2.00 / 000005 / V / P", 0x12345678},
    };
    // For seed 4711, level 2, vertical and pure, the seed line is the seed padded to six digits,
    // 004711, then R, V and P. Levels 0 and 9 put a dot in place of the level letter, and level 6
    // cuts the description down to the version and Custom.
    for (const Case& c : cases) {
        const PuzzleDescriptor d = Make(c.puzzle);
        String line;
        d.WriteSeedLine(line);
        EXPECT_EQ(Text(line), c.seedLine);
        // Describe has to replace this text, not append to it.
        String description(u"stale");
        // The rows with levels 0 and 9 expect this same value back, so Describe must leave the
        // colour alone when the level is outside 1 to 6.
        uint32_t colour = 0x12345678;
        d.Describe(description, colour);
        EXPECT_EQ(Text(description), c.description);
        EXPECT_EQ(colour, c.colour);
    }
}

TEST(PuzzleDescriptor, SetLevelKeepsTheLevelForValuesOutsideOneToSix) {
    struct Case {
        int32_t level;
        int32_t expected;
    };
    // One descriptor passes through the rows in order, so the last three expect the 3 set before
    // them. Moving a row changes what the later ones should expect.
    const Case cases[] = {{1, 1}, {6, 6}, {3, 3}, {0, 3}, {7, 3}, {-1, 3}};
    PuzzleDescriptor d;
    for (const Case& c : cases) {
        d.SetLevel(c.level);
        EXPECT_EQ(d.m_level, c.expected) << c.level;
    }
}

} // namespace
