// Options: defaults, the version-28 round trip, every older layout from 8 to 27 read from a
// stream built out of the stored-layout table below, and the records that are refused.
#include "game/Options.h"

#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "media/SoundManager.h"

namespace {

using Setter = std::function<void(Options&, int32_t)>;

// The five factories below turn a member pointer or an array index into a Setter, so the layout
// table can name a field of any type in one uniform column. The argument arrives as int32_t and is
// narrowed here to the field's own width.
Setter Flag(uint8_t Options::*field) {
    return [field](Options& o, int32_t v) { o.*field = static_cast<uint8_t>(v); };
}
Setter Value(int32_t Options::*field) {
    return [field](Options& o, int32_t v) { o.*field = v; };
}
// The colours are unsigned, so the cast back from int32_t restores the bit pattern that ReadValue
// passed through a signed type.
Setter Colour(uint32_t Options::*field) {
    return [field](Options& o, int32_t v) { o.*field = static_cast<uint32_t>(v); };
}
// The index is captured by value, which lets the loops in StoredLayout pass their loop variable
// and have the setter run long after the loop has ended.
Setter Minimum(int i) {
    return [i](Options& o, int32_t v) { o.m_minimumCounts[i] = static_cast<int16_t>(v); };
}
Setter Maximum(int i) {
    return [i](Options& o, int32_t v) { o.m_maximumCounts[i] = static_cast<int16_t>(v); };
}
Setter Hints(int i) {
    return [i](Options& o, int32_t v) { o.m_hintSwitches[i] = static_cast<uint8_t>(v); };
}
// Stands in for bytes that a version stores but the record no longer keeps. The width still takes
// up room in the stream, so a reader that forgot to step over it would shift what follows.
const Setter kDropped = [](Options&, int32_t) {};

// One stored value: the versions that store it, its width in bytes and where it lands.
struct Item {
    // Both ends are inclusive. A field whose width changed has two entries with adjoining ranges,
    // such as 8 to 22 at two bytes and 23 to 28 at four for m_colourA.
    int first;
    int last;
    int width;
    Setter set;
};

// The stored order of every version, oldest layout differences included.
std::vector<Item> StoredLayout() {
    using O = Options;
    // Order matters twice: Build writes the entries in this sequence, and an entry's index also
    // decides its test value. A new entry belongs at its place in the stream, not at the end.
    std::vector<Item> items = {
        {8, 28, 1, Flag(&O::m_pureLogic)},
        {8, 28, 1, Flag(&O::m_keepPadOpen)},
        {8, 28, 1, Flag(&O::m_pointSymmetry)},
        {13, 28, 1, Flag(&O::m_verticalSymmetry)},
        {13, 28, 1, Flag(&O::m_horizontalSymmetry)},
        {13, 28, 1, Flag(&O::m_quadSymmetry)},
        {13, 13, 1, kDropped},
        {8, 28, 1, Flag(&O::m_highlightObvious)},
        {8, 9, 1, kDropped},
        {8, 28, 1, Flag(&O::m_playSound)},
        {8, 28, 1, Flag(&O::m_numbersOverHighlights)},
        {8, 28, 1, Flag(&O::m_autoPencil)},
        {8, 28, 1, Flag(&O::m_autoPencilRemove)},
        {8, 28, 1, Flag(&O::m_stickyPencil)},
        {19, 28, 1, Flag(&O::m_pencilHintSolves)},
        {18, 28, 1, Flag(&O::m_autoComplete)},
        {27, 28, 1, Flag(&O::m_greaterLess)},
        {8, 28, 1, Flag(&O::m_blackout)},
        {9, 28, 1, Flag(&O::m_scramble)},
        {26, 28, 1, Flag(&O::m_screenshotOnHelp)},
        {8, 22, 2, Value(&O::m_colourA)},
        {23, 28, 4, Value(&O::m_colourA)},
        {28, 28, 4, Colour(&O::m_numberColour)},
        {28, 28, 4, Colour(&O::m_pencilColour)},
        {8, 22, 2, Value(&O::m_colourB)},
        {23, 28, 4, Value(&O::m_colourB)},
        {8, 22, 2, Value(&O::m_boardTile)},
        {23, 28, 4, Value(&O::m_boardTile)},
        {8, 28, 1, Flag(&O::m_tintRegions)},
        {8, 28, 1, Flag(&O::m_showSplash)},
        {11, 28, 1, Flag(&O::m_highlightIncorrect)},
        {24, 28, 1, Flag(&O::m_saveNameIsSeed)},
        {25, 28, 1, Flag(&O::m_statsAfterGeneration)},
        // The shorter block of minimum counts of versions 12 to 19.
        {12, 19, 2, kDropped},
        {12, 19, 2, kDropped},
        {12, 19, 2, kDropped},
        {12, 19, 2, kDropped},
        {12, 19, 2, Minimum(O::kTriples)},
        {12, 19, 2, Minimum(O::kQuads)},
        {12, 19, 2, Minimum(O::kXWings)},
        {16, 19, 2, Minimum(O::kXYWings)},
        {12, 19, 2, Minimum(O::kSwordfish)},
        {15, 19, 2, Minimum(O::kJellyfish)},
        {17, 19, 2, Minimum(O::kColours)},
    };
    // From version 20 the full set of minimums replaces the shorter block, followed by all the
    // maximums. Earlier versions store no maximums, so those keep what the record held before
    // loading.
    for (int i = 0; i < O::kTechniques; ++i) {
        items.push_back({20, 28, 2, Minimum(i)});
    }
    for (int i = 0; i < O::kTechniques; ++i) {
        items.push_back({20, 28, 2, Maximum(i)});
    }
    // These two switches joined the stream one version after the rest, at 22, yet are stored ahead
    // of them. The loop therefore starts at kTripleHints with version 21.
    items.push_back({22, 28, 1, Hints(O::kProjectionHints)});
    items.push_back({22, 28, 1, Hints(O::kPairHints)});
    for (int i = O::kTripleHints; i < O::kHintSwitches; ++i) {
        items.push_back({21, 28, 1, Hints(i)});
    }
    return items;
}

// What a version that lacks a field sets it to; fields not listed keep their values.
struct Fixed {
    int first;
    int last;
    Setter set;
    int32_t value;
};
// Each range here ends just before the version that starts storing the field: m_scramble is fixed
// for version 8 only and is stored from 9. No version both stores and fixes a field, so the two
// loops in Build cannot overwrite one another's results.
const std::vector<Fixed> kFixedWhenAbsent = {
    {8, 12, Flag(&Options::m_verticalSymmetry), 0},
    {8, 12, Flag(&Options::m_horizontalSymmetry), 0},
    {8, 12, Flag(&Options::m_quadSymmetry), 0},
    {8, 18, Flag(&Options::m_pencilHintSolves), 0},
    {8, 17, Flag(&Options::m_autoComplete), 0},
    {8, 26, Flag(&Options::m_greaterLess), 0},
    {8, 8, Flag(&Options::m_scramble), 0},
    {8, 10, Flag(&Options::m_highlightIncorrect), 1},
    {8, 23, Flag(&Options::m_saveNameIsSeed), 1},
    {8, 24, Flag(&Options::m_statsAfterGeneration), 1},
};

// A record whose every field differs from the defaults, the fixed values and the stream.
Options Current() {
    Options o;
    // Filling by bytes makes an untouched field easy to recognise: a flag reads 7, a 16-bit count
    // 0x0707 and a 32-bit colour 0x07070707. OlderVersionSpecifics relies on these exact values.
    std::memset(static_cast<void*>(&o), 7, sizeof o);
    o.m_playSound = 1;
    return o;
}

// A stored value unique to item i; 16-bit ones have the sign bit set so widening shows.
uint32_t StoredValue(size_t i, int width) {
    // The index is added to a base that depends on the width. Entry 20, the two-byte m_colourA,
    // gets 0x8014. One-byte values start at 0x40, which keeps them clear of 0, 1 and the 7 that
    // Current() leaves, and the table is short enough for them to fit in a byte.
    switch (width) {
    case 1:
        return 0x40 + i;
    case 2:
        return 0x8000 + i;
    default:
        return 0x01020300 + i;
    }
}

int32_t ReadValue(uint32_t stored, int width) {
    // Two-byte values pass through int16_t so that the sign is extended: 0x8014 becomes -32748
    // rather than 32788. The other widths keep their value or bit pattern.
    return width == 2 ? static_cast<int16_t>(stored) : static_cast<int32_t>(stored);
}

// The buffer keeps its full size, while length counts just the part that was written. Readers must
// be given length, or they would see the filler as data.
struct Stream {
    std::vector<uint8_t> bytes;
    size_t length = 0;
};

// The stream of one version and the record a reader must make of it from Current().
Stream Build(int version, Options& expected) {
    Stream stream;
    stream.bytes.assign(256, 0xEE);
    MemoryArchive out;
    out.BeginSave(stream.bytes.data(), stream.bytes.size());
    out.Write16(static_cast<uint16_t>(version));
    expected = Current();
    // Loading clears this field before anything is read, so versions below 26, which do not store
    // it, end with 0. It has to come before the loop, where versions 26 to 28 put their stored
    // value over it.
    expected.m_screenshotOnHelp = 0;
    const std::vector<Item> items = StoredLayout();
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (version < item.first || version > item.last) {
            continue;
        }
        // The index counts the entries of the whole table, including those skipped for this
        // version, so an entry has the same value in each version that stores it.
        const uint32_t stored = StoredValue(i, item.width);
        item.width == 1   ? out.Write8(static_cast<uint8_t>(stored))
        : item.width == 2 ? out.Write16(static_cast<uint16_t>(stored))
                          : out.Write32(stored);
        // The expectation is built beside the bytes from the same entry, going through ReadValue
        // so that it holds the widened number a reader must produce.
        item.set(expected, ReadValue(stored, item.width));
    }
    for (const Fixed& fixed : kFixedWhenAbsent) {
        if (version >= fixed.first && version <= fixed.last) {
            fixed.set(expected, fixed.value);
        }
    }
    stream.length = out.Size();
    return stream;
}

class OptionsTest : public ::testing::Test {
protected:
    // The sound switch and the splash flag are global, and a successful load sets them from the
    // record. They are reset here so that one test's load cannot decide another's result.
    void SetUp() override {
        SoundManager::Instance().SetSoundOff(false);
        g_skipSplash = false;
    }
    void TearDown() override { SoundManager::Instance().SetSoundOff(false); }

    static bool Load(Options& options, const void* bytes, size_t length, size_t* used = nullptr) {
        MemoryArchive in;
        in.BeginLoad(bytes, length);
        const bool ok = options.Serialize(in);
        // After a load, Size() gives the bytes consumed, which lets a test tell a layout read too
        // short or too long from one that matches.
        if (used != nullptr) {
            *used = in.Size();
        }
        return ok;
    }
    static std::vector<uint8_t> Save(const Options& options) {
        std::vector<uint8_t> bytes(256, 0);
        MemoryArchive out;
        out.BeginSave(bytes.data(), bytes.size());
        // Serialize handles both directions and is not const because loading writes to the record.
        // The cast relies on saving leaving the record alone, which the round-trip test checks.
        EXPECT_TRUE(const_cast<Options&>(options).Serialize(out));
        bytes.resize(out.Size());
        return bytes;
    }
};

TEST_F(OptionsTest, Defaults) {
    const Options o;
    EXPECT_EQ(o.m_pureLogic, 1);
    EXPECT_EQ(o.m_pointSymmetry, 1);
    // The fields are unsigned bytes, so a sum of 0 proves that all three are 0.
    EXPECT_EQ(o.m_verticalSymmetry + o.m_horizontalSymmetry + o.m_quadSymmetry, 0);
    EXPECT_EQ(o.m_playSound, 1);
    EXPECT_EQ(o.m_showSplash, 1);
    EXPECT_EQ(o.m_greaterLess, 0);
    EXPECT_EQ(o.m_numberColour, 0xFF0000u);
    EXPECT_EQ(o.m_pencilColour, 0xFF3200u);
    const int16_t minimums[] = {0, 0, 0, 1, 0, 0, 1};
    for (int i = 0; i < Options::kTechniques; ++i) {
        EXPECT_EQ(o.m_minimumCounts[i], minimums[i]) << i;
        EXPECT_EQ(o.m_maximumCounts[i], 9) << i;
    }
    for (uint8_t hints : o.m_hintSwitches) {
        EXPECT_EQ(hints, 1);
    }
}

TEST_F(OptionsTest, Version28RoundTripsAndAppliesTheSwitches) {
    Options saved;
    std::memset(static_cast<void*>(&saved), 0, sizeof saved);
    saved.m_playSound = 0;
    saved.m_showSplash = 0;
    saved.m_screenshotOnHelp = 1;
    // The negative colour and the negative count below show that signs survive at both widths,
    // four bytes here and two there.
    saved.m_colourA = -5;
    saved.m_numberColour = 0x123456;
    saved.m_boardTile = 3;
    saved.m_minimumCounts[Options::kColours] = -2;
    saved.m_maximumCounts[Options::kTriples] = 4;
    saved.m_hintSwitches[Options::kColourHints] = 0;
    const Options before = saved;
    const std::vector<uint8_t> bytes = Save(saved);
    EXPECT_EQ(saved, before) << "saving changed the record";
    EXPECT_FALSE(SoundManager::Instance().IsSoundOff()) << "saving touched the sound switch";
    EXPECT_FALSE(g_skipSplash) << "saving touched the splash flag";
    // 20 bytes of version and flags, five 32-bit values, five flags, one alignment byte,
    // fourteen counts and nine hint switches.
    EXPECT_EQ(bytes.size(), 83u);

    // This starts from the defaults, which differ from the saved record in fields such as
    // m_playSound, so equality afterwards must come from the load.
    Options loaded;
    size_t used = 0;
    ASSERT_TRUE(Load(loaded, bytes.data(), bytes.size(), &used));
    EXPECT_EQ(loaded, before);
    EXPECT_EQ(used, bytes.size());
    // The zeros saved in m_playSound and m_showSplash take effect on loading only: the sound goes
    // off and the splash is skipped.
    EXPECT_TRUE(SoundManager::Instance().IsSoundOff());
    EXPECT_TRUE(g_skipSplash);
}

TEST_F(OptionsTest, EveryStoredVersionReadsItsOwnLayout) {
    for (int version = Options::kOldestVersion; version <= Options::kVersion; ++version) {
        Options expected;
        const Stream stream = Build(version, expected);
        Options options = Current();
        size_t used = 0;
        EXPECT_TRUE(Load(options, stream.bytes.data(), stream.length, &used)) << version;
        // The size check catches what the field comparison may miss, such as a dropped value at
        // the wrong width.
        EXPECT_EQ(used, stream.length) << "version " << version << " read the wrong size";
        EXPECT_TRUE(options == expected) << "version " << version << " read a field wrongly";
    }
}

// Older versions one by one, each with the values it must read.
TEST_F(OptionsTest, OlderVersionSpecifics) {
    // These conditions are written out as plain values instead of being derived from the layout
    // table, so a mistake in the table does not carry over into them.
    const struct {
        const char* name;
        int version;
        std::function<bool(const Options&)> holds;
    } cases[] = {
        {"v8 turns off the three new symmetries and Scramble", 8,
         [](const Options& o) {
             return o.m_verticalSymmetry == 0 && o.m_quadSymmetry == 0 && o.m_scramble == 0;
         }},
        {"v8 sets the three later flags on", 8,
         [](const Options& o) {
             return o.m_highlightIncorrect == 1 && o.m_saveNameIsSeed == 1 &&
                    o.m_statsAfterGeneration == 1;
         }},
        {"v8 keeps the counts", 8,
         [](const Options& o) {
             return o.m_minimumCounts[Options::kXYWings] == 0x0707 &&
                    o.m_maximumCounts[Options::kColours] == 0x0707;
         }},
        {"v22 widens a 16-bit colour A with its sign", 22,
         [](const Options& o) { return o.m_colourA < 0; }},
        {"v21 keeps the Projection and Pair hint switches", 21,
         [](const Options& o) {
             // The 7s come from Current(), as version 21 does not store these two switches. The
             // third must have changed, since it is the first hint switch that version does store.
             return o.m_hintSwitches[Options::kProjectionHints] == 7 &&
                    o.m_hintSwitches[Options::kPairHints] == 7 &&
                    o.m_hintSwitches[Options::kTripleHints] != 7;
         }},
        {"v27 keeps the entry colours", 27,
         [](const Options& o) { return o.m_numberColour == 0x07070707u; }},
    };
    for (const auto& c : cases) {
        Options expected;
        const Stream stream = Build(c.version, expected);
        Options options = Current();
        ASSERT_TRUE(Load(options, stream.bytes.data(), stream.length)) << c.name;
        EXPECT_TRUE(c.holds(options)) << c.name;
    }
}

TEST_F(OptionsTest, Version22ColourAOfFFFFReadsAsMinusOne) {
    Options expected;
    Stream stream = Build(22, expected);
    // Colour A follows the version and the sixteen flags of version 22.
    const size_t offset = 2 + 16;
    // Both bytes are overwritten after Build, so expected no longer matches colour A and only that
    // field is checked. 0xFFFF must widen to -1; without sign extension it would read as 65535.
    stream.bytes[offset] = 0xFF;
    stream.bytes[offset + 1] = 0xFF;
    Options options = Current();
    ASSERT_TRUE(Load(options, stream.bytes.data(), stream.length));
    EXPECT_EQ(options.m_colourA, -1);
}

TEST_F(OptionsTest, RefusedRecordsChangeNothingButScreenshotOnHelp) {
    Options saved;
    // Sound and splash are both off in the saved bytes, so a refused record that still applied its
    // switches would show up in the two checks at the end of the loop.
    saved.m_playSound = 0;
    saved.m_showSplash = 0;
    std::vector<uint8_t> bytes = Save(saved);
    struct Case {
        const char* name;
        uint16_t version;
        size_t length;
    };
    std::vector<Case> cases = {
        {"version 29", 29, bytes.size()}, {"version 7", 7, bytes.size()},
        {"version 0", 0, bytes.size()},   {"empty buffer", 28, 0},
        {"version byte only", 28, 1},
    };
    // Starting at 2 leaves the version whole, so these cases reach the fields and run out there.
    // They cover each length from 2 up to one byte short of the full record.
    for (size_t cut = 2; cut < bytes.size(); ++cut) {
        cases.push_back({"record cut short", 28, cut});
    }
    for (const Case& c : cases) {
        // The version is patched in place, low byte first, and rewritten for each case, so the 28
        // of a later case undoes the 29, 7 or 0 of an earlier one.
        bytes[0] = static_cast<uint8_t>(c.version);
        bytes[1] = static_cast<uint8_t>(c.version >> 8);
        Options options = Current();
        // The field is set to 1 so that its clearing is visible. It is the single change a refused
        // load makes, even with an empty buffer, and the other fields must keep their 7s.
        options.m_screenshotOnHelp = 1;
        Options expected = options;
        expected.m_screenshotOnHelp = 0;
        EXPECT_FALSE(Load(options, bytes.data(), c.length)) << c.name << " " << c.length;
        EXPECT_TRUE(options == expected) << c.name << " " << c.length;
        EXPECT_FALSE(SoundManager::Instance().IsSoundOff()) << c.name << " " << c.length;
        EXPECT_FALSE(g_skipSplash) << c.name << " " << c.length;
    }
}

} // namespace
