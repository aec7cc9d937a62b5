// LzCompressor must be the exact inverse of DecompressLz for every kind of input and every
// escape byte, and must actually compress what the archives hold.
#include "tools/LzCompressor.h"
#include "BuiltArchives.h"
#include "foundation/Lz.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The original lends only its size, which tells the decompressor how many bytes to expect. Empty
// vectors go in as null with size 0. A refused stream records a failure, yet the buffer still
// comes back for the caller to compare.
Bytes RoundTrip(const Bytes& data, const Bytes& stream) {
    Bytes out(data.size());
    EXPECT_TRUE(DecompressLz(
        stream.empty() ? nullptr : stream.data(), out.empty() ? nullptr : out.data(),
        static_cast<std::uint32_t>(stream.size()), static_cast<std::uint32_t>(out.size())));
    return out;
}

// The fixed seed gives the same bytes on every run, since the standard pins down what mt19937
// yields. Values stay below alphabet, so 4 gives only 0 to 3 and many chance repeats.
Bytes Random(std::size_t n, unsigned seed, int alphabet = 256) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& v : b) {
        v = static_cast<std::uint8_t>(rng() % alphabet);
    }
    return b;
}

// A picture-like buffer: rows of 24-bit pixels with runs, gradients and repeats.
Bytes PictureLike(int width, int height) {
    Bytes b;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Tiles of 7 x 5 pixels, a third of them in the key colour. On row 0, x 0 to 6 gives 0
            // and is key, x 7 to 13 gives 1 and is not, and x 21 gives 3 and is key again.
            const bool key = ((x / 7 + y / 5) % 3) == 0;
            b.push_back(key ? 0xFF : static_cast<std::uint8_t>(x / 4 * 3));
            b.push_back(key ? 0x00 : static_cast<std::uint8_t>(y / 8 * 5));
            b.push_back(key ? 0xFF : static_cast<std::uint8_t>(x / 16 ^ y / 16));
        }
    }
    return b;
}

struct Case {
    const char* name;
    Bytes data;
};

std::vector<Case> Cases() {
    Bytes ramp(1000);
    for (std::size_t k = 0; k < ramp.size(); ++k) {
        ramp[k] = static_cast<std::uint8_t>(k);
    }
    Bytes allEscapes(300, 0x00); // every byte is the least frequent one
    Bytes runs;
    for (int r = 0; r < 40; ++r) {
        // Lengths run from 1 to 197: r 28 gives 1 + 196, r 29 wraps to 1 + 3. Neighbouring values
        // differ by 37 modulo 256, so two runs never merge.
        runs.insert(runs.end(), static_cast<std::size_t>(1 + r * 7 % 200),
                    static_cast<std::uint8_t>(r * 37));
    }
    return {
        {"empty", {}},
        {"one byte", {0x42}},
        {"all-equal bytes", Bytes(70000, 0xAB)},
        {"every byte is the escape", allEscapes},
        {"runs of varying length", runs},
        {"random bytes", Random(20000, 1)},
        {"random over four symbols", Random(20000, 2, 4)},
        {"ramp of every byte value", ramp},
        {"picture-like rows", PictureLike(120, 40)},
    };
}

TEST(LzCompressor, RoundTripsThroughTheDecompressor) {
    for (const Case& c : Cases()) {
        const Bytes stream = LzCompressor::Compress(c.data);
        EXPECT_EQ(RoundTrip(c.data, stream), c.data) << c.name;
    }
}

TEST(LzCompressor, RoundTripsWithEveryEscapeByte) {
    const Bytes data = PictureLike(30, 10);
    const Bytes mixed = Random(3000, 7, 16);
    // The mixed data holds no value above 15, so the low escapes collide with literals and those
    // from 16 up with none.
    for (int e = 0; e < 256; ++e) {
        const auto escape = static_cast<std::uint8_t>(e);
        EXPECT_EQ(RoundTrip(data, LzCompressor::Compress(data, escape)), data) << "escape " << e;
        EXPECT_EQ(RoundTrip(mixed, LzCompressor::Compress(mixed, escape)), mixed) << "escape " << e;
    }
}

TEST(LzCompressor, ChoosesTheLeastFrequentByteAsEscape) {
    Bytes data(512);
    for (std::size_t k = 0; k < data.size(); ++k) {
        data[k] = static_cast<std::uint8_t>(k); // each value twice
    }
    data[100] = 7; // 100 now occurs once, 7 three times
    EXPECT_EQ(LzCompressor::ChooseEscape(data), 100);
    EXPECT_EQ(LzCompressor::ChooseEscape(Bytes(10, 0)), 1) << "an absent byte wins, lowest first";
    EXPECT_EQ(LzCompressor::Compress(data).front(), 100);
}

TEST(LzCompressor, CompressesRepetitiveData) {
    const struct {
        const char* name;
        Bytes data;
        double maxRatio;
    } cases[] = {
        {"all-equal bytes", Bytes(70000, 0xAB), 0.001},
        {"picture-like rows", PictureLike(240, 80), 0.5},
    };
    // The limits come to 70 bytes for the 70000 equal ones and 28800 for the picture's 240 x 80 x
    // 3 = 57600.
    for (const auto& c : cases) {
        const Bytes stream = LzCompressor::Compress(c.data);
        EXPECT_LT(static_cast<double>(stream.size()), c.maxRatio * c.data.size()) << c.name;
    }
    const Bytes noise = Random(5000, 3);
    // For 5000 bytes the limit is 5052. The least frequent of 256 values occurs at most 19 times
    // among them, so one extra byte per escaped literal fits easily.
    EXPECT_LE(LzCompressor::Compress(noise).size(), noise.size() + noise.size() / 100 + 2)
        << "random data must not grow by more than its escapes";
}

TEST(LzCompressor, StreamHasNoZeroLengthsAndNoDistanceBeforeTheStart) {
    // Walk the stream as the decompressor does and check every copy.
    for (const Case& c : Cases()) {
        const Bytes s = LzCompressor::Compress(c.data);
        if (s.empty()) {
            continue;
        }
        const std::uint8_t e = s[0];
        std::size_t i = 1;
        std::size_t o = 0;
        // Numbers are base 128, highest group first, and a set top bit means more follows: 0x82
        // 0x2C is 2 * 128 + 44 = 300.
        auto number = [&] {
            std::uint32_t v = 0;
            while (s[i] & 0x80) {
                v = (v << 7) | (s[i++] & 0x7F);
            }
            return (v << 7) | s[i++];
        };
        while (i < s.size()) {
            // The escape followed by 0 is one literal escape byte; followed by anything else it
            // starts a copy. The next byte is only peeked at, because in a copy it begins the
            // length.
            if (s[i++] != e) {
                ++o;
            } else if (s[i] == 0) {
                ++i;
                ++o;
            } else {
                const std::uint32_t length = number();
                const std::uint32_t distance = number();
                // A zero written as 0x80 0x00 would get past the test for a 0 byte, so the value
                // itself is checked.
                ASSERT_GT(length, 0u) << c.name;
                ASSERT_GT(distance, 0u) << c.name;
                // o counts the bytes produced so far, so a distance equal to o reaches back to the
                // very first one.
                ASSERT_LE(distance, o) << c.name;
                o += length;
            }
        }
        EXPECT_EQ(o, c.data.size()) << c.name;
    }
}

} // namespace

namespace {

TEST(LzCompressor, RoundTripsEveryEntryTheBuildWrote) {
    std::size_t entries = 0;
    for (const char* name : {"fonts.vfs", "plindor.vfs", "varnix.vfs", "pkgs.vfs", "pkgst.vfs"}) {
        for (const VfsEntry* e : BuiltArchives::Get().Archive(name).Entries()) {
            const std::string entryName = BuiltArchives::Narrow(e->Name());
            const Bytes data = BuiltArchives::Get().Extract(name, *e);
            ASSERT_EQ(data.size(), e->OriginalSize()) << entryName;
            EXPECT_EQ(RoundTrip(data, LzCompressor::Compress(data)), data) << entryName;
            if (entryName.ends_with(".bmp")) {
                EXPECT_LT(e->StoredSize(), e->OriginalSize()) << entryName << " was not compressed";
            }
            ++entries;
        }
    }
    // Without this floor, empty archives would let the loop pass with nothing checked.
    EXPECT_GT(entries, 60u);
}

} // namespace
