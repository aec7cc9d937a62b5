// The archive writer: the byte layout of version 1 archives with version 3 entries, the
// order that lets the program's three-pass lookup find each screen's variant, and refusals.
#include "tools/VfsWriter.h"

#include "foundation/Vfs.h"
#include "tests/support/ScratchFolders.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The flags stand in the order hiRes, square, landscape, the same order as bytes 33 to 35 of the
// layout checked below.
constexpr VfsVariant kPortrait{false, false, false};
constexpr VfsVariant kLandscape{false, false, true};
constexpr VfsVariant kSquare{false, true, false};
constexpr VfsVariant kSquare320{false, true, true};
constexpr VfsVariant kHiPortrait{true, false, false};
constexpr VfsVariant kHiLandscape{true, false, true};
// No entry is ever added with this variant; it serves to ask for a screen that must fall back.
constexpr VfsVariant kHiSquare{true, true, false};

// Little-endian, and four bytes must exist from at on. The top byte is widened first because
// shifting 0x80 or more by 24 as an int would reach the sign bit.
std::uint32_t U32At(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

TEST(VfsWriter, WritesTheDocumentedLayout) {
    VfsWriter w;
    const Bytes data = {1, 2, 3, 4};
    w.Add("A.bmp", kHiLandscape, data);
    const Bytes b = w.Serialise();
    ASSERT_GE(b.size(), 35u);
    EXPECT_EQ(U32At(b, 0), 1u) << "archive version";
    EXPECT_EQ(U32At(b, 4), 1u) << "entry count";
    EXPECT_EQ(U32At(b, 8), 3u) << "entry version";
    EXPECT_EQ(U32At(b, 12), 0u) << "first string is empty";
    EXPECT_EQ(U32At(b, 16), 5u) << "name length";
    EXPECT_EQ(std::string(b.begin() + 20, b.begin() + 25), "A.bmp");
    // The five-byte name starts at 20, so the stored size sits at 25, the original size at 29, the
    // three flags at 33 and the data at 36. A name of another length shifts all of these.
    const std::uint32_t stored = U32At(b, 25);
    EXPECT_EQ(U32At(b, 29), 4u) << "original size";
    EXPECT_EQ(b[33], 1) << "hi-res";
    EXPECT_EQ(b[34], 0) << "square";
    EXPECT_EQ(b[35], 1) << "landscape";
    EXPECT_EQ(b.size(), 36u + stored) << "stored bytes end the file";
}

TEST(VfsWriter, PortraitComesFirstSoEveryScreenFindsItsVariant) {
    VfsWriter w;
    // Added in an unhelpful order: variants before the portrait entry.
    w.Add("Plate", kSquare320, Bytes{4});
    // Each payload is one distinct byte, so the extracted data alone tells which entry a lookup
    // chose.
    w.Add("Plate", kHiLandscape, Bytes{6});
    w.Add("Plate", kLandscape, Bytes{2});
    w.Add("Plate", kHiPortrait, Bytes{5});
    w.Add("Plate", kSquare, Bytes{3});
    w.Add("Plate", kPortrait, Bytes{1});
    w.Add("Other", kPortrait, Bytes{9});
    ScratchFolders folders;
    w.WriteFile((folders.Program() / "plate.vfs").string());
    // Opened by bare name, so the lookup must lead to the scratch program folder the archive was
    // just written to.
    Vfs r(u"plate.vfs", kPortrait);

    ASSERT_EQ(r.GetState(), Vfs::State::Complete);
    ASSERT_EQ(r.Count(), 7);
    // The portrait entry was added sixth but must be stored first, which shows that the writer
    // reorders.
    EXPECT_TRUE((*r.Entries().begin())->Name().Equals(u"Plate"));
    EXPECT_EQ((*r.Entries().begin())->Variant(), kPortrait);

    const struct {
        const char* screen;
        VfsVariant flags;
        std::uint8_t expected;
    } screens[] = {
        {"240x320", kPortrait, 1},
        {"320x240", kLandscape, 2},
        {"240x240", kSquare, 3},
        {"320x320", kSquare320, 4},
        {"480x640", kHiPortrait, 5},
        {"640x480", kHiLandscape, 6},
        {"480x480 falls back to hi-res portrait", kHiSquare, 5},
    };
    // The hi-res square screen has no entry of its own and must get payload 5, the hi-res
    // portrait, not the low-res square with 3.
    for (const auto& s : screens) {
        const VfsEntry* e = r.FindEntry(u"Plate", s.flags);
        ASSERT_NE(e, nullptr) << s.screen;
        Bytes data;
        ASSERT_TRUE(r.Extract(*e, data)) << s.screen;
        EXPECT_EQ(data, Bytes{s.expected}) << s.screen;
    }
    EXPECT_EQ(r.FindEntry(u"plate", kPortrait), nullptr) << "names compare case-sensitively";
    ASSERT_NE(r.FindEntry(u"Other", kHiPortrait), nullptr)
        << "a low-res entry serves by name alone";
}

TEST(VfsWriter, RefusesNamesTheArchiveCannotHold) {
    const struct {
        const char* why;
        std::string name;
    } cases[] = {
        {"empty", ""},
        {"256 bytes", std::string(256, 'a')},
        {"non-ASCII byte", "Skin_\xE9.bmp"},
        {"control character", "Skin\n.bmp"},
    };
    for (const auto& c : cases) {
        // A fresh writer for each case, so that a refusal can only come from the name.
        VfsWriter w;
        EXPECT_THROW(w.Add(c.name, kPortrait, Bytes{1}), std::invalid_argument) << c.why;
    }
    VfsWriter w;
    // 255 bytes is the longest name accepted, one below the refused 256. The second Add carries
    // different data and is still refused, so content plays no part in what counts as a duplicate.
    w.Add(std::string(255, 'a'), kPortrait, Bytes{1});
    EXPECT_THROW(w.Add(std::string(255, 'a'), kPortrait, Bytes{2}), std::invalid_argument)
        << "the same name and variant twice";
}

} // namespace
