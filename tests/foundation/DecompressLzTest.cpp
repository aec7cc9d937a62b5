// DecompressLz: the worked streams of the archive format, and damaged streams that must be
// refused without a read or write outside the buffers (the sanitizers watch for those).
#include "foundation/Lz.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct WellFormed {
    const char* name;
    Bytes stream;
    Bytes expected;
};

// The first byte of a stream names its escape byte, and other bytes stand for themselves. An
// escape is followed by a length and a distance, except that a single 00 after it yields the
// escape byte itself.
TEST(DecompressLz, ExpandsWellFormedStreams) {
    // In the third stream the escape is 00: the literals 1 and 2 are followed by a copy of length
    // 4 at distance 2, which reads bytes it has just written. In the fourth, 80 00 is a length of
    // 0 spread over two bytes, so it counts as a copy and its distance is still consumed.
    const std::vector<WellFormed> cases = {
        {"literals and a literal escape",
         {0x7E, 0x41, 0x42, 0x7E, 0x00, 0x43},
         {0x41, 0x42, 0x7E, 0x43}},
        {"overlapping copy repeats the last byte",
         {0x7E, 0x41, 0x7E, 0x03, 0x01},
         {0x41, 0x41, 0x41, 0x41}},
        {"copy of a two-byte pattern", {0x00, 1, 2, 0x00, 0x04, 0x02}, {1, 2, 1, 2, 1, 2}},
        {"length 0 copies nothing", {0x7E, 0x41, 0x7E, 0x80, 0x00, 0x01}, {0x41}},
        {"escape byte alone yields nothing", {0x55}, {}},
        {"empty stream yields nothing", {}, {}},
    };
    for (const WellFormed& c : cases) {
        Bytes out(c.expected.size());
        EXPECT_TRUE(DecompressLz(c.stream.data(), out.data(),
                                 static_cast<std::uint32_t>(c.stream.size()),
                                 static_cast<std::uint32_t>(out.size())))
            << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST(DecompressLz, ReadsMultiByteNumbersMostSignificantFirst) {
    // Length 81 00 = 128 at distance 1; then length 82 80 01 = 32769 at distance 1.
    Bytes stream = {0xEE, 0x07, 0xEE, 0x81, 0x00, 0x01, 0xEE, 0x82, 0x80, 0x01, 0x01};
    // Each byte carries seven bits, and its high bit says that another follows. So 82 80 01 is 2 *
    // 16384 + 0 * 128 + 1 = 32769, and with the first literal and the 128 copied bytes this is the
    // exact output size. The opposite byte order would give other lengths and miss it.
    Bytes out(1 + 128 + 2 * 128 * 128 + 1);
    ASSERT_TRUE(DecompressLz(stream.data(), out.data(), static_cast<std::uint32_t>(stream.size()),
                             static_cast<std::uint32_t>(out.size())));
    EXPECT_EQ(out.front(), 0x07);
    EXPECT_EQ(out.back(), 0x07);
}

// The output size is given by hand because there is no expected content to take it from.
struct Damaged {
    const char* name;
    Bytes stream;
    std::uint32_t outputSize;
};

TEST(DecompressLz, RefusesDamagedStreams) {
    // Most sizes match what the stream would yield if it were sound, so the named damage is the
    // reason for the refusal. With distance 5, for example, only one byte has been written when
    // the copy asks for the fifth one back.
    const std::vector<Damaged> cases = {
        {"escape at the very end", {0x7E, 0x41, 0x7E}, 1},
        {"number cut off after its continuation bit", {0x7E, 0x41, 0x7E, 0x81}, 4},
        {"distance missing", {0x7E, 0x41, 0x7E, 0x02}, 3},
        {"distance reaching before the output", {0x7E, 0x41, 0x7E, 0x02, 0x05}, 3},
        {"distance 0", {0x7E, 0x41, 0x7E, 0x02, 0x00}, 3},
        {"copy past the end of the output", {0x7E, 0x41, 0x7E, 0x10, 0x01}, 4},
        {"literal past the end of the output", {0x7E, 0x41, 0x42, 0x43}, 2},
        {"literal escape past the end of the output", {0x7E, 0x41, 0x7E, 0x00}, 1},
        {"number longer than 32 bits",
         {0x7E, 0x41, 0x7E, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 1},
         8},
        {"output left short", {0x7E, 0x41}, 2},
        {"empty stream for a non-empty entry", {}, 1},
    };
    for (const Damaged& c : cases) {
        // Exactly sized buffers, so any stray access is caught by AddressSanitizer.
        Bytes stream = c.stream;
        std::vector<std::uint8_t> out(c.outputSize);
        // An empty stream is passed as a null pointer with size 0, so the function must compare
        // sizes before it reads even the escape byte.
        EXPECT_FALSE(DecompressLz(stream.empty() ? nullptr : stream.data(),
                                  out.empty() ? nullptr : out.data(),
                                  static_cast<std::uint32_t>(stream.size()), c.outputSize))
            << c.name;
    }
}

} // namespace
