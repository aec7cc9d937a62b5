// GameClock: the "hh:mm:ss" form, the stored record in each version, short records, and the
// time source.
#include "foundation/GameClock.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/TickCount.h"

namespace {

// Checks a clock as text, as a stored record and against the tick source. Records go through a
// MemoryArchive, so they hold a version byte, three skipped alignment bytes, the elapsed
// milliseconds as a little-endian word and then the flag bytes. E fills the skipped bytes, which
// shows that saving leaves them alone and loading ignores them.
constexpr uint8_t E = 0xEE;

// Part seconds are dropped and hours wrap at 24: 59999 ms gives 59 seconds and 25 hours gives
// 01:00:00. UINT32_MAX is 4294967 whole seconds, which is 49 days and 61367 seconds, or 17:02:47.
TEST(GameClock, FormatClock) {
    const struct {
        uint32_t milliseconds;
        const char16_t* text;
    } cases[] = {
        {0, u"00:00:00"},
        {(1 * 3600 + 2 * 60 + 3) * 1000, u"01:02:03"},
        {25 * 3600 * 1000, u"01:00:00"},
        {59999, u"00:00:59"},
        {24 * 3600 * 1000 - 1, u"23:59:59"},
        {UINT32_MAX, u"17:02:47"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::u16string(FormatClock(c.milliseconds).Buffer()), c.text) << c.milliseconds;
    }
}

TEST(GameClock, SavedRunningClockLoadsWaitingForTheSplash) {
    GameClock saved;
    saved.SetElapsed(5000);
    saved.SetRunning(true);
    // Longer than the nine-byte record, so Size has to come from the archive and not from the
    // buffer. 5000 is 0x1388, stored as 88 13 00 00.
    std::vector<uint8_t> buffer(16, E);
    MemoryArchive archive;
    archive.BeginSave(buffer.data(), buffer.size());
    saved.Serialize(archive);
    ASSERT_EQ(archive.Size(), 9u);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 9),
              std::vector<uint8_t>({3, E, E, E, 0x88, 0x13, 0, 0, 1}));

    GameClock loaded;
    // Starts out running so that the load has to clear it: a stored running flag of 1 comes back
    // as ResumeAfterSplash.
    loaded.SetRunning(true);
    archive.BeginLoad(buffer.data(), 9);
    loaded.Serialize(archive);
    EXPECT_FALSE(archive.Failed());
    EXPECT_EQ(loaded.Elapsed(), 5000u);
    EXPECT_FALSE(loaded.IsRunning());
    EXPECT_TRUE(loaded.ResumeAfterSplash());
}

// Version 3 puts its last byte into the resume flag and stops the clock. Version 2 skips one more
// byte, puts the next into the running flag and leaves the resume flag as it was. A record cut
// short changes none of the three, even when the elapsed time itself could be read.
TEST(GameClock, LoadsEachVersion) {
    const struct {
        const char* name;
        std::vector<uint8_t> record;
        size_t consumed;
        uint32_t elapsed;
        bool running;
        bool resume;
        bool failed;
    } cases[] = {
        {"version 3", {3, E, E, E, 0x88, 0x13, 0, 0, 0}, 9, 5000, false, false, false},
        {"version 2 drops a byte",
         {2, E, E, E, 0x88, 0x13, 0, 0, 0, 1},
         10,
         5000,
         true,
         true,
         false},
        {"version 2 stopped", {2, E, E, E, 0x88, 0x13, 0, 0, 1, 0}, 10, 5000, false, true, false},
        // Unknown versions read the version byte only and keep the clock: 777 ms, running.
        {"version 1", {1, E, E, E, 0x88, 0x13, 0, 0, 1}, 1, 777, true, true, false},
        {"version 4", {4, E, E, E, 0x88, 0x13, 0, 0, 1}, 1, 777, true, true, false},
        {"version 3 without its running byte",
         {3, E, E, E, 0x88, 0x13, 0, 0},
         8,
         777,
         true,
         true,
         true},
        {"version 3 cut in the elapsed time", {3, E, E, E, 0x88, 0x13}, 1, 777, true, true, true},
        {"version 2 without its running byte",
         {2, E, E, E, 0x88, 0x13, 0, 0, 0},
         9,
         777,
         true,
         true,
         true},
        {"nothing at all", {}, 0, 777, true, true, true},
    };
    for (const auto& c : cases) {
        GameClock clock;
        // These values differ from the 5000 in the records, so a field that was kept can be told
        // from one that was loaded.
        clock.SetElapsed(777);
        clock.SetRunning(true);
        clock.SetResumeAfterSplash(true);
        MemoryArchive archive;
        archive.BeginLoad(c.record.data(), c.record.size());
        clock.Serialize(archive);
        EXPECT_EQ(archive.Size(), c.consumed) << c.name;
        EXPECT_EQ(archive.Failed(), c.failed) << c.name;
        EXPECT_EQ(clock.Elapsed(), c.elapsed) << c.name;
        EXPECT_EQ(clock.IsRunning(), c.running) << c.name;
        EXPECT_EQ(clock.ResumeAfterSplash(), c.resume) << c.name;
    }
}

TEST(GameClock, ReadsThePlatformTick) {
    SetFixedTickCount(123456);
    const GameClock clock;
    uint32_t now = 0;
    EXPECT_EQ(clock.Now(), 123456u);
    EXPECT_EQ(clock.GetNow(now), 123456u);
    EXPECT_EQ(now, 123456u);
    // The fixed tick is not held by the clock object, so it has to be lifted here before the real
    // one can be read.
    SetFixedTickCount(std::nullopt);
    const uint32_t first = clock.Now();
    EXPECT_GE(clock.Now(), first) << "the real tick never runs backwards";

    const Clock none;
    EXPECT_EQ(none.GetNow(now), 0u) << "the base clock has no time source";
    // It held 123456 before, so GetNow must have written the zero.
    EXPECT_EQ(now, 0u);
}

} // namespace
