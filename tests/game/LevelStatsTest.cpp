// Level statistics: the running average with its cap, best and worst times, the best score, the
// stored record in versions 1 to 3 with the records that are refused, and the table of levels
// with its place inside the saved game state.
#include "game/LevelStats.h"
#include "game/LevelStatsTable.h"

#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Fields as a stored record holds them, in the stored order.
struct Stored {
    uint16_t version;
    uint32_t average;
    int16_t counted;
    int16_t cap;
    uint32_t best;
    uint32_t worst;
    int32_t bestScore;
    int32_t games;
};

// Builds a record by hand, without LevelStats, so that tests can store values the class would
// refuse. Later fields are added by version: 20 bytes for version 1, 24 for version 2 and 28 from
// version 3 on, counting the two pad bytes after the version.
Bytes Store(const Stored& s) {
    Bytes bytes(64, 0);
    MemoryArchive out;
    out.BeginSave(bytes.data(), bytes.size());
    out.Write16(s.version);
    out.Write32(s.average);
    out.Write16(static_cast<uint16_t>(s.counted));
    out.Write16(static_cast<uint16_t>(s.cap));
    out.Write32(s.best);
    out.Write32(s.worst);
    if (s.version >= 2) {
        out.Write32(static_cast<uint32_t>(s.bestScore));
    }
    if (s.version >= 3) {
        out.Write32(static_cast<uint32_t>(s.games));
    }
    // Trimmed to what was written, so that the reader meets the end of the data right after the
    // last field.
    bytes.resize(out.Size());
    return bytes;
}

// Serialize works in both directions; the archive's mode decides. The result is false when the
// record is refused.
bool Load(LevelStats& stats, const Bytes& bytes) {
    MemoryArchive in;
    in.BeginLoad(bytes.data(), bytes.size());
    return stats.Serialize(in);
}

// A record in which no field is zero: average 6500, best 4000, worst 9000, two games, score 77. A
// field wrongly cleared or overwritten therefore shows.
LevelStats Played() {
    LevelStats stats;
    stats.AddTime(4000);
    stats.AddTime(9000);
    stats.SubmitScore(77);
    return stats;
}

// The average is updated from the old average, not from a stored sum, and the weight of a new time
// never falls below a fifth. After six times of 100, a time of 700 gives (100 x 4 + 700) / 5 =
// 220. Two times of 4000000000 add up to more than 32 bits hold; a wrapped sum would give
// 1852516352.
TEST(LevelStats, AverageBestWorstAndGamesFollowTheTimes) {
    const struct {
        const char* name;
        std::vector<uint32_t> times;
        uint32_t average, best, worst;
        int32_t games;
    } cases[] = {
        {"no games", {}, 0, 0, 0, 0},
        {"one game sets all three", {700}, 700, 700, 700, 1},
        {"two games", {100, 200}, 150, 100, 200, 2},
        {"three games", {100, 200, 300}, 200, 100, 300, 3},
        {"integer division", {100, 101}, 100, 100, 101, 2},
        {"the sixth game weighs a fifth", {100, 100, 100, 100, 100, 100, 700}, 220, 100, 700, 7},
        {"long games do not wrap the sum",
         {4000000000u, 4000000000u},
         4000000000u,
         4000000000u,
         4000000000u,
         2},
    };
    for (const auto& c : cases) {
        LevelStats stats;
        for (uint32_t t : c.times) {
            stats.AddTime(t);
        }
        EXPECT_EQ(stats.Average(), c.average) << c.name;
        EXPECT_EQ(stats.Best(), c.best) << c.name;
        EXPECT_EQ(stats.Worst(), c.worst) << c.name;
        EXPECT_EQ(stats.GamesPlayed(), c.games) << c.name;
        // The count used for averaging stops at the cap while the number of games goes on: seven
        // games leave it at no more than five.
        EXPECT_LE(stats.m_counted, LevelStats::kCap) << c.name;
    }
}

// The steps are 100, then (100 + 200) / 2 = 150, then (150 x 2 + 300) / 3 = 200.
TEST(LevelStats, AverageStepsAsEachTimeComesIn) {
    LevelStats stats;
    std::vector<uint32_t> averages;
    for (uint32_t t : {100u, 200u, 300u}) {
        stats.AddTime(t);
        averages.push_back(stats.Average());
    }
    EXPECT_EQ(averages, (std::vector<uint32_t>{100, 150, 200}));
}

TEST(LevelStats, FasterTimesOnlyCountBelowTheBest) {
    LevelStats fresh;
    // An empty record has a best time of 0 and no time lies below that, so the first time has to
    // come through AddTime.
    fresh.AddTimeIfFaster(1000);
    EXPECT_EQ(fresh.GamesPlayed(), 0) << "a record without a best takes nothing";

    LevelStats stats;
    stats.AddTime(5000);
    // A slower time and an equal one are both ignored completely: neither the number of games nor
    // the average moves.
    stats.AddTimeIfFaster(6000);
    stats.AddTimeIfFaster(5000);
    EXPECT_EQ(stats.GamesPlayed(), 1);
    // A faster time counts as a full game, so the average becomes (5000 + 4000) / 2 = 4500 as well
    // as the best changing.
    stats.AddTimeIfFaster(4000);
    EXPECT_EQ(stats.GamesPlayed(), 2);
    EXPECT_EQ(stats.Best(), 4000u);
    EXPECT_EQ(stats.Average(), 4500u);
}

TEST(LevelStats, SubmitScoreKeepsTheHighest) {
    LevelStats stats;
    // The steps build on one another. The best score starts at 0, so zero and negative scores
    // never improve it, and repeating the best is no improvement either.
    const struct {
        int32_t score;
        bool improved;
        int32_t best;
    } steps[] = {{0, false, 0}, {-10, false, 0}, {40, true, 40}, {40, false, 40}, {41, true, 41}};
    for (const auto& s : steps) {
        EXPECT_EQ(stats.SubmitScore(s.score), s.improved) << s.score;
        EXPECT_EQ(stats.BestScore(), s.best) << s.score;
    }
}

TEST(LevelStats, ResetEmptiesTheRecordAndRestoresTheCap) {
    LevelStats stats = Played();
    stats.Reset();
    EXPECT_EQ(stats, LevelStats());
    EXPECT_EQ(stats.m_cap, 5);
}

TEST(LevelStats, GamesStopAtTheTopOfTheirRange) {
    LevelStats stats;
    // Loading is the practical way to reach the largest number of games. The next game must leave
    // it there, since adding one would overflow a signed integer, while the average still moves:
    // (10 + 20) / 2 = 15.
    ASSERT_TRUE(Load(stats, Store({3, 10, 1, 5, 10, 10, 0, std::numeric_limits<int32_t>::max()})));
    stats.AddTime(20);
    EXPECT_EQ(stats.GamesPlayed(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(stats.Average(), 15u);
}

TEST(LevelStats, StoredRecordRoundTripsAndTakesTwentyEightBytes) {
    LevelStats stats = Played();
    // Filled with a value other than zero, so that a version byte left unwritten would spoil the
    // version check below.
    Bytes bytes(64, 0xEE);
    MemoryArchive out;
    out.BeginSave(bytes.data(), bytes.size());
    ASSERT_TRUE(stats.Serialize(out));
    // The version takes bytes 0 and 1, two pad bytes bring the average to offset 4, and the games
    // end at byte 27.
    EXPECT_EQ(out.Size(), 28u);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 3) << "version first";

    LevelStats back;
    bytes.resize(out.Size());
    ASSERT_TRUE(Load(back, bytes));
    EXPECT_EQ(back, stats);
}

TEST(LevelStats, OlderVersionsReadWhatTheyStore) {
    const struct {
        const char* name;
        Stored stored;
        int32_t bestScore, games;
    } cases[] = {
        {"version 1 has no score or games", {1, 300, 2, 5, 100, 500, 0, 0}, 0, 0},
        {"version 2 has no games", {2, 300, 2, 5, 100, 500, 12, 0}, 12, 0},
        {"version 3 has both", {3, 300, 2, 5, 100, 500, 12, 9}, 12, 9},
    };
    for (const auto& c : cases) {
        // Starts from a played record with score 77 and two games. Fields that an old version
        // lacks must therefore be set to 0, not left as they were.
        LevelStats stats = Played();
        ASSERT_TRUE(Load(stats, Store(c.stored))) << c.name;
        EXPECT_EQ(stats.Average(), 300u) << c.name;
        EXPECT_EQ(stats.m_counted, 2) << c.name;
        EXPECT_EQ(stats.Best(), 100u) << c.name;
        EXPECT_EQ(stats.Worst(), 500u) << c.name;
        EXPECT_EQ(stats.BestScore(), c.bestScore) << c.name;
        EXPECT_EQ(stats.GamesPlayed(), c.games) << c.name;
    }
}

TEST(LevelStats, RefusedRecordsChangeNothing) {
    // The accepted record that the cases spoil in one respect each. The worst time lies at bytes
    // 16 to 19, so 18 bytes cut it in half. The two cap cases store a count of 0 or a cap no count
    // can fit, and the count itself must lie between 0 and the cap.
    const Bytes good = Store({3, 300, 2, 5, 100, 500, 12, 9});
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"version 0", Store({0, 300, 2, 5, 100, 500, 12, 9})},
        {"version 4", Store({4, 300, 2, 5, 100, 500, 12, 9})},
        {"empty", {}},
        {"only the version", Bytes(good.begin(), good.begin() + 2)},
        {"cut in the worst time", Bytes(good.begin(), good.begin() + 18)},
        {"cut in the games", Bytes(good.begin(), good.end() - 1)},
        {"cap of 0", Store({3, 300, 0, 0, 100, 500, 12, 9})},
        {"negative cap", Store({3, 300, 0, -5, 100, 500, 12, 9})},
        {"count of -1", Store({3, 300, -1, 5, 100, 500, 12, 9})},
        {"count above the cap", Store({3, 300, 6, 5, 100, 500, 12, 9})},
        {"negative games", Store({3, 300, 2, 5, 100, 500, 12, -1})},
    };
    for (const auto& c : cases) {
        LevelStats stats = Played();
        EXPECT_FALSE(Load(stats, c.bytes)) << c.name;
        EXPECT_EQ(stats, Played()) << c.name;
        // Proves that the hidden count and cap survived too: (6500 x 2 + 6000) / 3 = 6333 after
        // integer division.
        stats.AddTime(6000);
        EXPECT_EQ(stats.Average(), 6333u) << c.name << ": the record still averages";
    }
}

TEST(LevelStatsTable, LevelsOneToFiveHaveTheirOwnRecordsAndTheRestShareCustom) {
    LevelStatsTable table;
    // ForLevel returns a reference into the table, so comparing addresses shows whether two levels
    // share a record.
    LevelStats* custom = &table.ForLevel(6);
    for (int level : {0, 7, -1, 1000}) {
        EXPECT_EQ(&table.ForLevel(level), custom) << level;
    }
    for (int level = 1; level <= 5; ++level) {
        EXPECT_NE(&table.ForLevel(level), custom) << level;
        for (int other = 1; other < level; ++other) {
            EXPECT_NE(&table.ForLevel(level), &table.ForLevel(other)) << level << " " << other;
        }
    }
}

// The table saved where the game state keeps it: after 108 bytes of other records.
struct StateBytes {
    Bytes bytes = Bytes(400, 0);
    // Where the stored data ends, kept apart from the buffer's size so that a test can shorten the
    // data without touching the bytes.
    size_t end = 0;
};

// The offset matters because padding depends on the position in the archive. 54 values of two
// bytes make 108, and the two-byte table version then puts the first record at 110.
StateBytes SaveAtStateOffset(LevelStatsTable& table) {
    StateBytes state;
    MemoryArchive out;
    out.BeginSave(state.bytes.data(), state.bytes.size());
    for (int i = 0; i < 54; ++i) {
        out.Write16(0);
    }
    // Non-fatal, because a fatal check cannot be used in a function that returns a value.
    EXPECT_TRUE(table.Serialize(out));
    state.end = out.Size();
    return state;
}

bool LoadAtStateOffset(LevelStatsTable& table, const StateBytes& state, size_t* end = nullptr) {
    MemoryArchive in;
    in.BeginLoad(state.bytes.data(), state.end);
    uint16_t skipped;
    // The same 54 values are read past, so that the reader's position, and with it the padding it
    // skips, matches the writer's.
    for (int i = 0; i < 54; ++i) {
        in.Read16(skipped);
    }
    const bool ok = table.Serialize(in);
    if (end) {
        *end = in.Size();
    }
    return ok;
}

uint32_t Le32(const Bytes& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

TEST(LevelStatsTable, StoresFiveRecordsInOneHundredFortyBytesAtOffset108) {
    LevelStatsTable table;
    // Level 6 gets a time as well, so that the last check can show it was left out of the stored
    // data.
    for (int level = 1; level <= 6; ++level) {
        table.ForLevel(level).AddTime(static_cast<uint32_t>(1000 * level));
    }
    const StateBytes state = SaveAtStateOffset(table);
    // The first record needs no padding and takes 26 bytes, the other four take 28 each: 108 + 2 +
    // 26 + 4 x 28 = 248.
    EXPECT_EQ(state.end, 248u);
    EXPECT_EQ(state.bytes[108] | state.bytes[109] << 8, 1) << "table version";
    EXPECT_EQ(Le32(state.bytes, 112), 1000u) << "first record's average, unpadded";
    EXPECT_EQ(Le32(state.bytes, 140), 2000u) << "second record's average, after two pad bytes";
    EXPECT_EQ(Le32(state.bytes, 224), 5000u) << "fifth record's average";

    LevelStatsTable back;
    size_t end = 0;
    ASSERT_TRUE(LoadAtStateOffset(back, state, &end));
    EXPECT_EQ(end, 248u);
    for (int level = 1; level <= 5; ++level) {
        EXPECT_EQ(back.ForLevel(level), table.ForLevel(level)) << level;
    }
    EXPECT_EQ(back.ForLevel(6), LevelStats()) << "the Custom record is not stored";
}

TEST(LevelStatsTable, RefusedTablesChangeNoRecord) {
    LevelStatsTable source;
    for (int level = 1; level <= 5; ++level) {
        source.ForLevel(level).AddTime(777);
    }
    const StateBytes good = SaveAtStateOffset(source);
    // Works on a copy, so the good table serves every case. The records start at 110, 136, 164,
    // 192 and 220, and within the fifth the cap lies 10 bytes in.
    auto withByte = [&](size_t at, uint8_t value) {
        StateBytes s = good;
        s.bytes[at] = value;
        return s;
    };
    auto cut = [&](size_t length) {
        StateBytes s = good;
        s.end = length;
        return s;
    };
    const struct {
        const char* name;
        StateBytes state;
    } cases[] = {
        {"table version 2", withByte(108, 2)},
        {"third record of version 9", withByte(110 + 26 + 28, 9)},
        {"fifth record with a cap of 0", withByte(220 + 10, 0)},
        {"cut inside the fifth record", cut(240)},
        {"cut after the version", cut(110)},
    };
    for (const auto& c : cases) {
        LevelStatsTable table;
        table.ForLevel(2).AddTime(1234);
        EXPECT_FALSE(LoadAtStateOffset(table, c.state)) << c.name;
        // In the cases that fail at the third or fifth record, the earlier ones read well. They
        // must still not reach the table: level 2 keeps 1234 instead of taking 777, and level 1
        // stays empty.
        EXPECT_EQ(table.ForLevel(2).Average(), 1234u) << c.name;
        EXPECT_EQ(table.ForLevel(1).GamesPlayed(), 0) << c.name;
        EXPECT_EQ(table.ForLevel(5).GamesPlayed(), 0) << c.name;
    }
}

} // namespace
