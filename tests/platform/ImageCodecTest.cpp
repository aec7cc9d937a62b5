// Decoding image bytes into RGB565 surfaces and writing screenshots; broken bytes give no
// surface and never read outside the buffer; only regular files are read, and no further than
// their size when opened.
#include "platform/ImageCodec.h"

#include "tests/support/FifoGuard.h"
#include "tests/support/GrowingFile.h"
#include "tests/support/ScratchFolders.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, as BMP fields are stored: 0x1234 becomes 34 12. Bits above the lowest
// 16 are dropped.
void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half first, so 0x11223344 becomes 44 33 22 11.
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

struct Rgb {
    std::uint8_t r, g, b;
};

// A BMP with a 40-byte header, as paint programs write them.
Bytes MakeBmp(int width, int height, int bpp, const std::vector<Rgb>& pixels, bool topDown,
              const std::vector<Rgb>& palette = {}, const std::vector<int>& indices = {}) {
    // Rows are padded to whole groups of four bytes. Three pixels of 24 bits are 72 bits: (72 +
    // 31) / 32 = 3, times 4 gives 12 bytes, of which 9 are pixels.
    const int rowBytes = ((width * bpp + 31) / 32) * 4;
    const std::uint32_t paletteBytes = static_cast<std::uint32_t>(palette.size()) * 4;
    // The pixels follow the 14-byte file header, the 40-byte image header and the palette at four
    // bytes a colour. That makes 54 without a palette and 78 with six colours.
    const std::uint32_t offset = 14 + 40 + paletteBytes;
    Bytes b{'B', 'M'};
    Put32(b, offset + rowBytes * height);
    Put32(b, 0);
    Put32(b, offset);
    // The header's own size stands at byte 14, followed by the width at 18, the height at 22 and
    // the bit depth at 28. BrokenBytesGiveNoSurface changes bytes by these positions, so the order
    // and sizes of the fields written here must stay.
    Put32(b, 40);
    Put32(b, static_cast<std::uint32_t>(width));
    // A negative height marks rows stored from the top down; the cast keeps its two's complement
    // bits, so -2 is written as 0xFFFFFFFE.
    Put32(b, static_cast<std::uint32_t>(topDown ? -height : height));
    Put16(b, 1);
    Put16(b, static_cast<std::uint32_t>(bpp));
    Put32(b, 0);
    Put32(b, static_cast<std::uint32_t>(rowBytes * height));
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, static_cast<std::uint32_t>(palette.size()));
    Put32(b, 0);
    for (const Rgb& c : palette) {
        b.insert(b.end(), {c.b, c.g, c.r, 0});
    }
    // row counts rows as stored, y as seen. Bottom up with a height of 2, the first row stored is
    // y = 1, and the pixel lists are in the order seen in both cases.
    for (int row = 0; row < height; ++row) {
        const int y = topDown ? row : height - 1 - row;
        Bytes line;
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * width + x);
            // pixels is read only for 24 and 32 bits, indices only for 8, and the one in use must
            // hold width * height entries. Any other depth adds nothing, leaving rows of zeros.
            if (bpp == 24) {
                line.insert(line.end(), {pixels[i].b, pixels[i].g, pixels[i].r});
            } else if (bpp == 32) {
                line.insert(line.end(), {pixels[i].b, pixels[i].g, pixels[i].r, 0xFF});
            } else if (bpp == 8) {
                line.push_back(static_cast<std::uint8_t>(indices[i]));
            }
        }
        line.resize(static_cast<std::size_t>(rowBytes), 0);
        b.insert(b.end(), line.begin(), line.end());
    }
    return b;
}

// The values sit at the edges of truncation: 7, 3, 7 is the largest colour that still becomes 0,
// and 8, 4, 8 the smallest with 1 in each channel. Rounding to the nearest level would turn 7 into
// 1 and be noticed.
const std::vector<Rgb> kColours = {{255, 255, 255}, {255, 0, 255}, {7, 3, 7},
                                   {8, 4, 8},       {0, 0, 0},     {200, 100, 50}};
// Entry i belongs to colour i above. For 8, 4, 8 each channel is 1, and 1 << 11 | 1 << 5 | 1 is
// 0x0821; the last comes to 25, 25 and 6, or 0xCB26.
const std::uint16_t kExpected565[] = {
    0xFFFF, 0xF81F, 0x0000, 0x0821, 0x0000, (200 >> 3) << 11 | (100 >> 2) << 5 | (50 >> 3)};

TEST(ImageCodecTest, BmpColoursReduceByTruncation) {
    struct Case {
        const char* name;
        int bpp;
        bool topDown;
    };
    const Case cases[] = {{"24-bit bottom up", 24, false},
                          {"24-bit top down", 24, true},
                          {"32-bit", 32, false},
                          {"8-bit palette", 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three wide so 24-bit rows need padding.
        std::vector<int> indices = {0, 1, 2, 3, 4, 5};
        // The colours go in both as pixels and, for 8 bits, as palette, with indices 0 to 5
        // picking them in order. Every case therefore shows the same picture and shares one list
        // of expected values.
        const Bytes bmp = MakeBmp(3, 2, c.bpp, kColours, c.topDown,
                                  c.bpp == 8 ? kColours : std::vector<Rgb>{}, indices);
        auto s = ImageCodec::Decode(bmp);
        ASSERT_NE(nullptr, s);
        ASSERT_EQ(3, s->Width());
        ASSERT_EQ(2, s->Height());
        // One of the pixels is pure magenta, and even so decoding must set no colour key.
        EXPECT_FALSE(s->HasColorKey());
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(kExpected565[i], s->Pixel(i % 3, i / 3)) << "pixel " << i;
        }
    }
}

TEST(ImageCodecTest, Encoded565BmpReadsBackExactly) {
    struct Case {
        const char* name;
        Rect area;
        Rect expected;
    };
    // Right and bottom lie just outside the area, so {2, 1, 6, 4} is 4 wide and 3 high. The last
    // case is cut to the 7 x 5 surface and leaves its two bottom rows.
    const Case cases[] = {{"whole, odd width", {0, 0, 7, 5}, {0, 0, 7, 5}},
                          {"inner area", {2, 1, 6, 4}, {2, 1, 6, 4}},
                          {"area beyond the surface", {-3, 3, 20, 20}, {0, 3, 7, 5}}};
    auto s = Surface::Create(7, 5);
    // Gives each of the 35 pixels a value of its own, the largest being 50077, so nothing wraps at
    // 16 bits. A picture shifted by a row or column can't match by chance.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            s->SetPixel(x, y, static_cast<std::uint16_t>(0x1357 * (x + 1) + 0x0F0F * y));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bmp = ImageCodec::EncodeBmp565(*s, c.area);
        // 14 and 40 bytes of headers and 12 for the three colour masks make 66. Asserted first, as
        // the next lines index into the bytes.
        ASSERT_GE(bmp.size(), 66u);
        EXPECT_EQ(16, bmp[28]); // bits per pixel
        EXPECT_EQ(3, bmp[30]);  // bit fields
        auto back = ImageCodec::Decode(bmp);
        ASSERT_NE(nullptr, back);
        ASSERT_EQ(c.expected.Width(), back->Width());
        ASSERT_EQ(c.expected.Height(), back->Height());
        // The decoded picture starts at 0, 0, so the area's corner is added on the source side:
        // for the inner area, pixel 0, 0 is compared with 2, 1. The values must be equal, as 565
        // pixels lose nothing on the way.
        for (int y = 0; y < back->Height(); ++y)
            for (int x = 0; x < back->Width(); ++x)
                EXPECT_EQ(s->Pixel(c.expected.left + x, c.expected.top + y), back->Pixel(x, y));
    }
    // The area starts at x = 7, just past the last column, so nothing is left of it and no bytes
    // are made.
    EXPECT_TRUE(ImageCodec::EncodeBmp565(*s, {7, 0, 9, 5}).empty());
}

TEST(ImageCodecTest, BrokenBytesGiveNoSurface) {
    const Bytes good = MakeBmp(3, 2, 24, kColours, false);
    // Returns a copy of the good image with one byte changed, so that each case has a single fault
    // and good itself stays whole.
    auto with = [&](std::size_t at, std::uint8_t v) {
        Bytes b = good;
        b[at] = v;
        return b;
    };
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Positions are those MakeBmp writes. Byte 25 is the top of the height, making it 0x7F000002,
    // and byte 13 the top of the pixel offset, making it 0x40000036 in a file of 78 bytes. Cutting
    // one byte off the end takes only row padding, yet is refused too. In the JPEG frame, 0xEA60
    // is 60000.
    const Case cases[] = {
        {"empty", {}},
        {"just the magic", {'B', 'M'}},
        {"header cut short", Bytes(good.begin(), good.begin() + 30)},
        {"pixels cut short", Bytes(good.begin(), good.end() - 1)},
        {"zero width", with(18, 0)},
        {"huge height", with(25, 0x7F)},
        {"pixel offset past the end", with(13, 0x40)},
        {"odd bit depth", with(28, 7)},
        {"header size too small", with(14, 8)},
        {"not an image", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"jpeg marker only", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10}},
        {"jpeg frame of 60000 x 60000",
         {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0xEA, 0x60, 0xEA, 0x60, 3, 1, 0x11, 0, 0xFF, 0xD9}},
        {"png is not read", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nullptr, ImageCodec::Decode(c.bytes));
    }
    EXPECT_EQ(nullptr, ImageCodec::DecodeFile("/nonexistent/file.bmp"));
}

TEST(ImageCodecTest, OnlyRegularFilesAreReadAndNoneIsWaitedOn) {
    ScratchFolders folders;
    const std::filesystem::path dir = folders.Data();
    const Bytes good = MakeBmp(3, 2, 24, kColours, false);
    ScratchFolders::Write(dir / "good.bmp", std::string(good.begin(), good.end()));
    // Opening a FIFO to read normally blocks until someone opens it to write, so a decoder that
    // opened it plainly would hang here.
    ASSERT_EQ(::mkfifo((dir / "fifo.bmp").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.bmp");
    std::filesystem::create_symlink(dir / "good.bmp", dir / "to-good.bmp");
    std::filesystem::create_symlink(dir / "fifo.bmp", dir / "to-fifo.bmp");
    std::filesystem::create_symlink("/dev/zero", dir / "to-zero.bmp");
    // Links are followed and judged by what they lead to: the one to the good image decodes, those
    // to the FIFO and to the endless /dev/zero don't.
    const struct {
        const char* name;
        bool decodes;
    } cases[] = {
        {"good.bmp", true},     {"to-good.bmp", true}, {"fifo.bmp", false},
        {"to-fifo.bmp", false}, {"folder.bmp", false}, {"to-zero.bmp", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FifoGuard guard(dir / "fifo.bmp");
        const Watchdog watchdog(c.name);
        // The result is kept so that the guard can be asked first; a decode that came back only
        // because the guard let it go would otherwise look like a plain refusal.
        const bool decoded = ImageCodec::DecodeFile((dir / c.name).string()) != nullptr;
        EXPECT_FALSE(guard.Released()) << "waited on the FIFO";
        EXPECT_EQ(decoded, c.decodes);
    }
}

// A file is read only as far as its size when opened: one larger than any image is refused
// unread, whatever it starts with, and one that keeps growing ends the read with the image it
// started with. How far the other thread got is left to chance here; the next test gives the
// reader a size the file no longer has.
TEST(ImageCodecTest, FilesAreReadNoFurtherThanTheirSizeAtOpening) {
    ScratchFolders folders;
    const std::filesystem::path dir = folders.Data();
    const Bytes good = MakeBmp(3, 2, 24, kColours, false);
    const std::string bmp(good.begin(), good.end());
    // The file starts with a good image and is then stretched to one byte over the limit, so only
    // its size can be the reason for refusing it.
    ScratchFolders::Write(dir / "past.bmp", bmp);
    std::filesystem::resize_file(dir / "past.bmp", // sparse
                                 static_cast<std::uintmax_t>(ImageCodec::kMaxFileBytes) + 1);
    {
        const Watchdog watchdog("a file past the largest image");
        EXPECT_EQ(nullptr, ImageCodec::DecodeFile((dir / "past.bmp").string()));
    }
    const GrowingFile growing(dir / "growing.bmp", bmp, '\0');
    std::unique_ptr<Surface> decoded;
    {
        const Watchdog watchdog("a growing file");
        decoded = ImageCodec::DecodeFile((dir / "growing.bmp").string());
    }
    ASSERT_NE(nullptr, decoded);
    EXPECT_EQ(3, decoded->Width());
    EXPECT_EQ(kExpected565[0], decoded->Pixel(0, 0));
}

// The reader is given the size the file had when it was opened: a file that has grown since is
// read no further, and one that has shrunk is decoded from what it still holds, not padded out.
// The short file lacks the last of its two pixel rows, so only a reader that strays decodes it.
TEST(ImageCodecTest, AFileIsDecodedAsItStoodWhenItsSizeWasTaken) {
    ScratchFolders folders;
    const Bytes good = MakeBmp(3, 2, 24, kColours, false);
    const std::string whole(good.begin(), good.end());
    // 12 bytes are one padded row, so 78 become 66. Rows are stored bottom up, so the one lost is
    // the top row of the picture.
    const std::string cut = whole.substr(0, whole.size() - 12);
    // In the second case the file has 78 bytes and the reader is told 66; reading on to the end
    // would find the missing row. In the third it has 66 and the reader is told 78; filling up
    // with zeros would decode. holds is a reference, so both strings must outlive the table.
    const struct {
        const char* name;
        const std::string& holds;
        std::size_t sizeWhenOpened;
        bool decodes;
    } cases[] = {
        {"whole, as measured", whole, whole.size(), true},
        {"grown past its missing row since", whole, cut.size(), false},
        {"shrunk by its last row since", cut, whole.size(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = folders.Data() / "image.bmp";
        ScratchFolders::Write(path, c.holds);
        const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(file, 0);
        const auto decoded =
            ImageCodec::DecodeOpenFile(file, static_cast<std::int64_t>(c.sizeWhenOpened));
        ::close(file);
        ASSERT_EQ(c.decodes, decoded != nullptr);
        if (decoded) {
            // The two corners lie in different rows, the first from the last row stored and the
            // other from the first, so both rows were read.
            EXPECT_EQ(kExpected565[0], decoded->Pixel(0, 0));
            EXPECT_EQ(kExpected565[5], decoded->Pixel(2, 1));
        }
    }
}

TEST(ImageCodecTest, DamagedBmpsNeverReadOutsideTheirBytes) {
    // 8 bits are used so that the palette and the indices into it can be damaged too. The image
    // has 54 bytes of headers, 24 of palette and three rows of 8, 102 in all.
    const Bytes good = MakeBmp(5, 3, 8, {}, false, kColours, std::vector<int>(15, 2));
    // A fixed start value makes the same damage on each run, so a failing round can be repeated.
    // The unsigned arithmetic wraps by design.
    std::uint32_t seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        Bytes b = good;
        for (int k = 0; k < 3; ++k) {
            seed = seed * 1664525u + 1013904223u;
            b[(seed >> 8) % b.size()] = static_cast<std::uint8_t>(seed >> 24);
        }
        seed = seed * 1664525u + 1013904223u;
        // Cuts 0 to 7 bytes off the end, so sizes given in the header may no longer fit what is
        // there.
        b.erase(b.end() - static_cast<std::ptrdiff_t>((seed >> 16) % 8), b.end());
        auto s = ImageCodec::Decode(b);
        // Refusing is as good as decoding, since some damage only changes a colour. A surface that
        // is returned must have a real size.
        if (s) {
            EXPECT_GT(s->Width(), 0);
            EXPECT_GT(s->Height(), 0);
        }
    }
}

TEST(ImageCodecTest, DamagedJpegsAreRefusedOrDecodedWithinBounds) {
    std::ifstream in(ORV_TEST_DATA_DIR "/red-blue-halves.jpg", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const Bytes good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that can't be opened gives no bytes, and the remainder by b.size() below would then
    // divide by zero.
    ASSERT_FALSE(good.empty());
    std::uint32_t seed = 777;
    for (int round = 0; round < 300; ++round) {
        Bytes b = good;
        seed = seed * 1664525u + 1013904223u;
        b[(seed >> 8) % b.size()] = static_cast<std::uint8_t>(seed >> 24);
        seed = seed * 1664525u + 1013904223u;
        // Takes up to 63 bytes off the end, so the test image must be at least that long.
        b.erase(b.end() - static_cast<std::ptrdiff_t>((seed >> 16) % 64), b.end());
        if (auto s = ImageCodec::Decode(b)) {
            EXPECT_LE(s->Width(), ImageCodec::kMaxSide);
        }
    }
}

TEST(ImageCodecTest, JpegDecodesThroughTheImagingLibrary) {
    auto s = ImageCodec::DecodeFile(ORV_TEST_DATA_DIR "/red-blue-halves.jpg");
    ASSERT_NE(nullptr, s);
    ASSERT_EQ(16, s->Width());
    ASSERT_EQ(8, s->Height());
    // JPEG is lossy: allow a few levels per channel around pure red and pure blue.
    auto near = [](std::uint16_t p, int r, int g, int b) {
        // Red and blue have 5 bits and green 6, so green's limit of 4 levels is about the same
        // share of its range as 2 is for the others.
        return std::abs((p >> 11) - r) <= 2 && std::abs(((p >> 5) & 63) - g) <= 4 &&
               std::abs((p & 31) - b) <= 2;
    };
    // Both points are well away from x = 8, where the halves meet and the compression may blend
    // the colours.
    EXPECT_TRUE(near(s->Pixel(1, 4), 31, 0, 0)) << s->Pixel(1, 4);
    EXPECT_TRUE(near(s->Pixel(14, 4), 0, 0, 31)) << s->Pixel(14, 4);
}

TEST(ImageCodecTest, SavingAddsTheBmpExtension) {
    auto s = Surface::Create(2, 2);
    const std::string path = ::testing::TempDir() + "orv_codec_save";
    ASSERT_TRUE(ImageCodec::SaveBmp565(*s, {0, 0, 2, 2}, path));
    std::ifstream in(path + ".bmp", std::ios::binary);
    EXPECT_TRUE(in.good());
    // Removed so that a file left over from this run can't make a later one pass.
    std::remove((path + ".bmp").c_str());
    EXPECT_FALSE(ImageCodec::SaveBmp565(*s, {0, 0, 2, 2}, "/nonexistent/dir/shot"));
    // An empty area gives nothing to encode, so saving fails although the path itself can be
    // written.
    EXPECT_FALSE(ImageCodec::SaveBmp565(*s, {0, 0, 0, 0}, path));
}

} // namespace
