// MemoryArchive: the bytes and offsets each sequence of values produces, reading them back, and
// short buffers that must fail without reading or writing outside them.
#include "foundation/MemoryArchive.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Bytes the archive must not touch: skipped alignment bytes and everything past the end.
constexpr uint8_t kUntouched = 0xEE;

// Alignment follows the width: a Half starts at an even offset, a Word at a multiple of four.
enum class Width { Byte, Half, Word };

// The value is held in 32 bits whatever the width, so one list can mix all three.
struct Value {
    Width width;
    uint32_t value;
};

// The casts cut the value to its width, so a table value has to fit or it will not compare equal
// when read back.
bool Write(MemoryArchive& archive, const Value& v) {
    switch (v.width) {
    case Width::Byte:
        return archive.Write8(static_cast<uint8_t>(v.value));
    case Width::Half:
        return archive.Write16(static_cast<uint16_t>(v.value));
    case Width::Word:
        return archive.Write32(v.value);
    }
    // Reached only when the width is none of the enumerators.
    return false;
}

// Reads into a variable that starts as sentinel, so a failed read shows it left it alone.
bool Read(MemoryArchive& archive, Width width, uint32_t sentinel, uint32_t& out) {
    // Each case reads into a variable of the exact width, because the archive picks the size from
    // the call, and then widens it into out.
    bool ok = false;
    switch (width) {
    case Width::Byte: {
        // The cast keeps the low byte only, so a sentinel of 0xCAFE becomes 0xFE here and callers
        // must expect that.
        uint8_t v = static_cast<uint8_t>(sentinel);
        ok = archive.Read8(v);
        out = v;
        break;
    }
    case Width::Half: {
        uint16_t v = static_cast<uint16_t>(sentinel);
        ok = archive.Read16(v);
        out = v;
        break;
    }
    case Width::Word: {
        uint32_t v = sentinel;
        ok = archive.Read32(v);
        out = v;
        break;
    }
    }
    return ok;
}

constexpr uint8_t E = kUntouched;

// Each value starts at the next multiple of its own size, counted from the start of the buffer. In
// the first case the byte takes offset 0, the word skips to 4 and stores 258 as 02 01 00 00, and
// the last byte lands at 8, which makes nine bytes.
TEST(MemoryArchive, ValuesLandAlignedFromTheStart) {
    const struct {
        const char* name;
        std::vector<Value> values;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"byte, word, byte",
         {{Width::Byte, 3}, {Width::Word, 258}, {Width::Byte, 1}},
         {0x03, E, E, E, 0x02, 0x01, 0x00, 0x00, 0x01}},
        {"half after one byte", {{Width::Byte, 1}, {Width::Half, 0x1234}}, {0x01, E, 0x34, 0x12}},
        {"half after two bytes",
         {{Width::Byte, 1}, {Width::Byte, 2}, {Width::Half, 0x1234}},
         {0x01, 0x02, 0x34, 0x12}},
        {"word after a half",
         {{Width::Half, 0xFFFE}, {Width::Word, 0x80000001}},
         {0xFE, 0xFF, E, E, 0x01, 0x00, 0x00, 0x80}},
        {"word after three bytes",
         {{Width::Byte, 1}, {Width::Byte, 2}, {Width::Byte, 3}, {Width::Word, 7}},
         {0x01, 0x02, 0x03, E, 0x07, 0x00, 0x00, 0x00}},
        {"halves back to back", {{Width::Half, 1}, {Width::Half, 2}}, {0x01, 0x00, 0x02, 0x00}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> buffer(16, kUntouched);
        MemoryArchive archive;
        archive.BeginSave(buffer.data(), buffer.size());
        EXPECT_FALSE(archive.IsLoading());
        for (const Value& v : c.values) {
            EXPECT_TRUE(Write(archive, v)) << c.name;
        }
        // Size counts the skipped bytes as well as the stored ones.
        EXPECT_EQ(archive.Size(), c.bytes.size()) << c.name;
        EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + c.bytes.size()), c.bytes)
            << c.name;

        // The length is exactly what was written, so a bounds check that is off by one would
        // refuse the last value.
        archive.BeginLoad(buffer.data(), c.bytes.size());
        EXPECT_TRUE(archive.IsLoading());
        EXPECT_EQ(archive.Size(), 0u) << c.name << ": BeginLoad starts over";
        for (const Value& v : c.values) {
            // No value in the table is zero, so a read that stored nothing would fail the
            // comparison below.
            uint32_t read = 0;
            EXPECT_TRUE(Read(archive, v.width, 0, read)) << c.name;
            EXPECT_EQ(read, v.value) << c.name;
        }
        EXPECT_EQ(archive.Size(), c.bytes.size()) << c.name;
        EXPECT_FALSE(archive.Failed()) << c.name << ": a record that fits exactly";
    }
}

TEST(MemoryArchive, SignedReadsKeepTheSign) {
    // The half takes offsets 0 and 1, the word skips the two filler bytes to start at 4, and the
    // flag is at 8.
    const uint8_t bytes[] = {0xFE, 0xFF, E, E, 0xFF, 0xFF, 0xFF, 0xFF, 0x02};
    MemoryArchive archive;
    archive.BeginLoad(bytes, sizeof bytes);
    int16_t half = 0;
    int32_t word = 0;
    bool flag = false;
    EXPECT_TRUE(archive.Read16(half));
    EXPECT_TRUE(archive.Read32(word));
    EXPECT_TRUE(archive.Read8(flag));
    EXPECT_EQ(half, -2);
    EXPECT_EQ(word, -1);
    EXPECT_TRUE(flag) << "a stored 2 reads as true";
}

// The clock record (version byte, elapsed, running) cut short at every length.
TEST(MemoryArchive, TruncatedRecordFailsAndReadsNothingOutside) {
    const uint8_t record[] = {0x03, E, E, E, 0x88, 0x13, 0x00, 0x00, 0x01};
    // With alignment these fall at offsets 0, 4 to 7, and 8.
    const Width layout[] = {Width::Byte, Width::Word, Width::Byte};
    // Lengths 1 to 7 hold the first byte but not the whole word. Length 8 completes the word and 9
    // the last byte.
    const struct {
        size_t length;
        int wholeValues;
    } cases[] = {{0, 0}, {1, 1}, {4, 1}, {5, 1}, {7, 1}, {8, 2}, {9, 3}};
    for (const auto& c : cases) {
        // Past the given length the buffer holds bytes the archive must never read.
        std::vector<uint8_t> buffer(record, record + c.length);
        // The tail is real memory, so reading too far gives a wrong count of whole values instead
        // of undefined behaviour.
        buffer.resize(sizeof record + 8, 0x5A);
        MemoryArchive archive;
        archive.BeginLoad(buffer.data(), c.length);
        int whole = 0;
        for (Width width : layout) {
            // Taken before the read because a failed one must not move the position, not even over
            // alignment bytes: at length 7 the size stays 1 and does not become 4.
            const size_t before = archive.Size();
            uint32_t read = 0;
            const bool ok = Read(archive, width, 0xCAFE, read);
            if (!ok) {
                EXPECT_EQ(read, width == Width::Byte ? 0xFEu : 0xCAFEu)
                    << "length " << c.length << ": a failed read changes the variable";
                EXPECT_EQ(archive.Size(), before) << "length " << c.length;
            } else {
                ++whole;
            }
        }
        EXPECT_EQ(whole, c.wholeValues) << "length " << c.length;
        EXPECT_EQ(archive.Failed(), c.wholeValues < 3) << "length " << c.length;
    }
}

// Once a value is missing, later ones are refused even if they would fit, so a reader cannot pick
// up fields from the wrong offsets.
TEST(MemoryArchive, FailureIsStickyUntilTheNextBegin) {
    const uint8_t bytes[] = {1, 2, 3, 4, 5};
    MemoryArchive archive;
    archive.BeginLoad(bytes, sizeof bytes);
    uint8_t byte = 0;
    uint32_t word = 0;
    EXPECT_TRUE(archive.Read8(byte));
    EXPECT_FALSE(archive.Read32(word)) << "4 to 7 is past the end";
    EXPECT_FALSE(archive.Read8(byte)) << "a byte would fit, but the record is already short";
    archive.BeginLoad(bytes, sizeof bytes);
    EXPECT_FALSE(archive.Failed());
    // Starts again at offset 0, so bytes 1 to 4 form the word with the first as its lowest.
    EXPECT_TRUE(archive.Read32(word));
    EXPECT_EQ(word, 0x04030201u);
}

// The buffer has twelve bytes but the archive is told six, so a write past the limit shows up in
// bytes that can be checked.
TEST(MemoryArchive, SavingStopsAtTheCapacity) {
    std::vector<uint8_t> buffer(12, kUntouched);
    MemoryArchive archive;
    archive.BeginSave(buffer.data(), 6);
    EXPECT_TRUE(archive.Write8(9));
    EXPECT_FALSE(archive.Write32(0x01020304)) << "4 to 7 is past a capacity of 6";
    EXPECT_FALSE(archive.Write8(9)) << "failed stays failed";
    EXPECT_TRUE(archive.Failed());
    // The refused word adds neither its size nor the three bytes it would have skipped.
    EXPECT_EQ(archive.Size(), 1u);
    // Offsets 4 and 5 lie inside the capacity and still hold the filler, so a value that does not
    // fit is not written in part.
    EXPECT_EQ(buffer, std::vector<uint8_t>({9, E, E, E, E, E, E, E, E, E, E, E}));
    archive.BeginSave(buffer.data(), 6);
    EXPECT_EQ(archive.Size(), 0u) << "BeginSave starts over";
    EXPECT_FALSE(archive.Failed());
}

TEST(MemoryArchive, WrongDirectionOrNoBufferFails) {
    uint8_t bytes[4] = {};
    uint8_t byte = 0;
    MemoryArchive unused;
    EXPECT_FALSE(unused.Write8(1)) << "before any Begin";
    MemoryArchive loading;
    loading.BeginLoad(bytes, sizeof bytes);
    EXPECT_FALSE(loading.Write8(1)) << "writing while loading";
    MemoryArchive saving;
    saving.BeginSave(bytes, sizeof bytes);
    EXPECT_FALSE(saving.Read8(byte)) << "reading while saving";
    MemoryArchive null;
    // The length claims 100 bytes, so the length check alone would let the read go through the
    // null pointer.
    null.BeginLoad(nullptr, 100);
    EXPECT_FALSE(null.Read8(byte)) << "a null buffer holds nothing";
}

} // namespace
