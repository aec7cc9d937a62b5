// The skin entries in the archives: each in the archive the game looks in, at the sizes and
// cell layouts its controls use, the hi-res entry the exact double of the low-resolution
// one, every screen variant served, and the key colour only where it is meant.
#include "BuiltArchives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

// The three flags are hiRes, square and landscape, in that order, so these two are the portrait
// variants of each resolution.
constexpr VfsVariant kLow{false, false, false};
constexpr VfsVariant kHigh{true, false, false};

// The kind decides which checks an entry gets. Keyed pictures are searched for colours too near
// the key, Alpha ones need a coverage companion, Jpeg ones are measured from their header, and
// Plain ones are checked for place and size alone.
enum class Kind { Keyed, Plain, Alpha, Jpeg };

struct ExpectedEntry {
    const char* name;
    const char* archive;
    Kind kind;
    int width; // low resolution; 0 where only the height is fixed
    // Also in low-resolution pixels, with 0 where the height is not fixed.
    int height;
};

// Sizes from the controls: cells x count for strips.
const ExpectedEntry kEntries[] = {
    {"Skin_CHECKBOX.bmp", "varnix.vfs", Kind::Keyed, 2 * 17, 17},
    {"Skin_SPINDIGITS.bmp", "varnix.vfs", Kind::Keyed, 10 * 20, 20},
    {"Skin_SPINOVERLAY.bmp", "varnix.vfs", Kind::Keyed, 20, 20},
    {"Skin_SPINVUP.bmp", "varnix.vfs", Kind::Keyed, 20, 10},
    {"Skin_SPINVDOWN.bmp", "varnix.vfs", Kind::Keyed, 20, 10},
    {"Skin_SPINHUP.bmp", "varnix.vfs", Kind::Keyed, 10, 20},
    {"Skin_SPINHDOWN.bmp", "varnix.vfs", Kind::Keyed, 10, 20},
    {"Skin_COLOURPICKER.bmp", "varnix.vfs", Kind::Plain, 0, 0},
    {"Plindor01.bmp", "plindor.vfs", Kind::Alpha, 0, 0},
    {"Plindor02.bmp", "plindor.vfs", Kind::Alpha, 0, 0},
    {"Skin_MENUBUTTONS.bmp", "pkgst.vfs", Kind::Keyed, 12 * 40, 15},
    {"Skin_STATEBUTTONS.bmp", "pkgst.vfs", Kind::Keyed, 19 * 40, 15},
    {"Skin_TASKBUTTONS.bmp", "pkgst.vfs", Kind::Keyed, 8 * 18, 18},
    {"Skin_SCRATCHTILES2.bmp", "pkgst.vfs", Kind::Keyed, 9 * 16, 14},
    {"Skin_SCRATCHTILES.bmp", "pkgst.vfs", Kind::Keyed, 6 * 20, 20},
    {"Skin_BACKGROUND_SELECT.bmp", "pkgst.vfs", Kind::Keyed, 0, 78},
    {"Skin_PLATE.bmp", "pkgst.vfs", Kind::Keyed, 240, 0},
    {"Skin_TILES.bmp", "pkgs.vfs", Kind::Keyed, 11 * 26, 26},
    {"Skin_SCRATCHSHADOWR.bmp", "pkgs.vfs", Kind::Alpha, 16, 80},
    {"Skin_SCRATCHSHADOWB.bmp", "pkgs.vfs", Kind::Alpha, 76, 16},
    {"Skin_SUDOKU.bmp", "pkgs.vfs", Kind::Alpha, 0, 0},
    {"Skin_LOGO_fire.jpg", "pkgs.vfs", Kind::Jpeg, 240, 320},
};

// Swaps the last four characters, so Plindor01.bmp becomes Plindor01_A.bmp. The name must end in a
// dot and three letters.
std::string Companion(const std::string& name) {
    return name.substr(0, name.size() - 4) + "_A.bmp";
}

// Width and height from a JPEG's start-of-frame marker; (0, 0) when there is none.
std::pair<int, int> JpegSize(const std::vector<std::uint8_t>& b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) {
        return {0, 0};
    }
    // The first segment follows the two-byte start marker checked above. The loop condition keeps
    // every read up to b[i + 8] inside the buffer and gives up where no 0xFF begins a segment.
    std::size_t i = 2;
    while (i + 9 < b.size() && b[i] == 0xFF) {
        const int marker = b[i + 1];
        const int length = b[i + 2] << 8 | b[i + 3];
        // Baseline and progressive frames share this layout: after the length come one precision
        // byte, the height, then the width. The pair is returned width first, so the two reads
        // look swapped.
        if (marker == 0xC0 || marker == 0xC2) {
            return {b[i + 7] << 8 | b[i + 8], b[i + 5] << 8 | b[i + 6]};
        }
        // The stored length counts its own two bytes but not the two of the marker. A segment at 2
        // with length 16 therefore puts the next one at 2 + 2 + 16 = 20.
        i += 2 + static_cast<std::size_t>(length);
    }
    return {0, 0};
}

// A missing entry gives (0, 0) instead of a failure, so callers must rule out zero before they
// trust the numbers. JPEGs are read as raw bytes for their header, while the other kinds are
// decoded as pictures.
std::pair<int, int> Size(const ExpectedEntry& e, VfsVariant v) {
    const auto& a = BuiltArchives::Get();
    if (e.kind == Kind::Jpeg) {
        const auto bytes = a.Bytes(e.archive, e.name, v);
        return bytes ? JpegSize(*bytes) : std::pair{0, 0};
    }
    const auto p = a.Picture(e.archive, e.name, v);
    return p ? std::pair{p->Width(), p->Height()} : std::pair{0, 0};
}

TEST(SkinEntries, EachEntryIsInItsArchiveOnlyAtItsSizes) {
    const auto& a = BuiltArchives::Get();
    for (const ExpectedEntry& e : kEntries) {
        const auto [w, h] = Size(e, kLow);
        const auto [hw, hh] = Size(e, kHigh);
        // This has to stop the test: with a missing entry, 0 x 0 would count as the exact double
        // of 0 x 0, and the picture dereferenced further down would not exist.
        ASSERT_GT(w * h, 0) << e.name << " missing at low resolution";
        EXPECT_EQ(hw, 2 * w) << e.name << ": hi-res is the exact double";
        EXPECT_EQ(hh, 2 * h) << e.name << ": hi-res is the exact double";
        if (e.width) {
            EXPECT_EQ(w, e.width) << e.name;
        }
        if (e.height) {
            EXPECT_EQ(h, e.height) << e.name;
        }
        for (const char* other :
             {"fonts.vfs", "plindor.vfs", "varnix.vfs", "pkgs.vfs", "pkgst.vfs"}) {
            if (std::string(other) != e.archive) {
                // A second copy in another archive is a failure even if its picture is identical.
                EXPECT_EQ(a.Find(other, e.name, kLow), nullptr) << e.name << " also in " << other;
            }
        }
        if (e.kind == Kind::Alpha) {
            const auto colour = a.Picture(e.archive, e.name, kLow);
            const auto coverage = a.Picture(e.archive, Companion(e.name), kLow);
            ASSERT_TRUE(coverage) << e.name << " has no alpha companion";
            EXPECT_EQ(coverage->Width(), colour->Width()) << e.name;
            EXPECT_EQ(coverage->Height(), colour->Height()) << e.name;
            for (int y = 0; y < coverage->Height(); ++y) {
                for (int x = 0; x < coverage->Width(); ++x) {
                    const std::uint32_t g = coverage->At(x, y);
                    // Multiplying the low byte by 0x010101 repeats it in all three channels, so
                    // 0x80 must give 0x808080. Any tint, or anything in the top byte, breaks the
                    // equality.
                    ASSERT_EQ(g, (g & 0xFF) * 0x010101u) << e.name << " coverage is grey";
                }
            }
        }
    }
    // Index 15 is Skin_BACKGROUND_SELECT.bmp, so a row inserted above it in the table means
    // changing this number. Its width is left open there and checked here: a multiple of 78, at
    // least 156.
    const auto [bw, bh] = Size(kEntries[15], kLow);
    EXPECT_EQ(bw % 78, 0) << "board tiles are whole 78 x 78 cells";
    EXPECT_GE(bw / 78, 2) << "there is a choice of board tile";
}

TEST(SkinEntries, KeyColourAppearsOnlyExactly) {
    // In a keyed picture a pixel the key swallows in RGB565 must be the key itself, or a
    // colour meant to show would vanish.
    for (const ExpectedEntry& e : kEntries) {
        if (e.kind != Kind::Keyed) {
            continue;
        }
        for (VfsVariant v : {kLow, kHigh}) {
            const Bitmap b = *BuiltArchives::Get().Picture(e.archive, e.name, v);
            int stray = 0;
            for (int y = 0; y < b.Height(); ++y) {
                for (int x = 0; x < b.Width(); ++x) {
                    // Adds 1 for each pixel that equals the key after reduction to 16 bits but not
                    // before. Exact key pixels are allowed in any number.
                    stray += To565(b.At(x, y)) == To565(kMagenta) && b.At(x, y) != kMagenta;
                }
            }
            EXPECT_EQ(stray, 0) << e.name;
        }
    }
}

TEST(SkinEntries, StripsHoldEveryCellTheControlsIndex) {
    const struct {
        const char* name;
        const char* archive;
        int cellWidth;
        // Only the listed cells are compared. Cells 14 and 15 of the state buttons, 1 and 4 of the
        // scratch tiles, and 0 and 10 of the tiles are left out, so they may be blank or repeat
        // another.
        std::vector<int> cells;
    } strips[] = {
        {"Skin_MENUBUTTONS.bmp", "pkgst.vfs", 40, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"Skin_STATEBUTTONS.bmp",
         "pkgst.vfs",
         40,
         {0, 1, 2, 3, 4, 16, 5, 17, 6, 7, 8, 9, 10, 11, 12, 13, 18}},
        {"Skin_TASKBUTTONS.bmp", "pkgst.vfs", 18, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"Skin_SCRATCHTILES2.bmp", "pkgst.vfs", 16, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"Skin_SCRATCHTILES.bmp", "pkgst.vfs", 20, {0, 2, 3, 5}},
        {"Skin_TILES.bmp", "pkgs.vfs", 26, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"Skin_CHECKBOX.bmp", "varnix.vfs", 17, {0, 1}},
    };
    for (const auto& s : strips) {
        const Bitmap b = *BuiltArchives::Get().Picture(s.archive, s.name, kLow);
        // Holds the full pixel content of each cell seen in this strip. An insert that finds its
        // content already there reports false, which is how a repeated cell shows up.
        std::set<std::vector<std::uint32_t>> seen;
        for (int cell : s.cells) {
            std::vector<std::uint32_t> pixels;
            int drawn = 0;
            for (int y = 0; y < b.Height(); ++y) {
                // Cells lie side by side over the full height: cell 2 of a strip with 40-pixel
                // cells covers columns 80 to 119.
                for (int x = cell * s.cellWidth; x < (cell + 1) * s.cellWidth; ++x) {
                    pixels.push_back(b.At(x, y));
                    drawn += b.At(x, y) != kMagenta;
                }
            }
            EXPECT_GT(drawn, 0) << s.name << " cell " << cell << " is empty";
            EXPECT_TRUE(seen.insert(pixels).second)
                << s.name << " cell " << cell << " repeats another";
        }
    }
    // Cell 0 is not in the list above because it must be the opposite of drawn: key colour in
    // every pixel.
    const Bitmap tiles = *BuiltArchives::Get().Picture("pkgs.vfs", "Skin_TILES.bmp", kLow);
    for (int y = 0; y < 26; ++y) {
        for (int x = 0; x < 26; ++x) {
            EXPECT_EQ(tiles.At(x, y), kMagenta) << "cell 0 lets the box tile show";
        }
    }
}

TEST(SkinEntries, SliceSkinsCarryFourMarksEachWay) {
    for (const char* name : {"Plindor01.bmp", "Plindor02.bmp"}) {
        for (VfsVariant v : {kLow, kHigh}) {
            const Bitmap b = *BuiltArchives::Get().Picture("plindor.vfs", name, v);
            const Bitmap a = *BuiltArchives::Get().Picture("plindor.vfs", Companion(name), v);
            std::vector<int> columns, rows;
            for (int x = 0; x < b.Width(); ++x) {
                // Marks are matched in 16 bits, so a near-magenta pixel in row 0 counts as one too
                // and would upset the count of four.
                if (To565(b.At(x, 0)) == To565(kMagenta)) {
                    columns.push_back(x);
                }
            }
            for (int y = 0; y < b.Height(); ++y) {
                if (To565(b.At(0, y)) == To565(kMagenta)) {
                    rows.push_back(y);
                }
            }
            // The counts must stop the test, since front() on an empty vector is undefined.
            ASSERT_EQ(columns.size(), 4u) << name;
            ASSERT_EQ(rows.size(), 4u) << name;
            EXPECT_GT(columns.front(), 0) << name << ": the corner pixel is no mark";
            EXPECT_GT(rows.front(), 0) << name;
            // Five slices each way, none empty, and nothing visible in the marker row and
            // column.
            int previous = -1;
            // Starting from -1 treats the left edge as a mark, so the first slice follows the same
            // rule as the rest: a mark at 5 leaves columns 0 to 4. Marks at 5 and 6 would leave
            // nothing between them and fail.
            for (int mark : columns) {
                EXPECT_GT(mark - previous, 1) << name;
                previous = mark;
            }
            EXPECT_GT(b.Width() - 1 - previous, 0) << name;
            for (int x = 0; x < a.Width(); ++x) {
                EXPECT_EQ(a.At(x, 0), 0u) << name << " row 0 is transparent";
            }
            for (int y = 0; y < a.Height(); ++y) {
                EXPECT_EQ(a.At(0, y), 0u) << name << " column 0 is transparent";
            }
        }
    }
}

TEST(SkinEntries, EveryScreenFindsAPlateAndASplashOfItsOwn) {
    const struct {
        const char* screen;
        VfsVariant v;
        int width, height;
    } screens[] = {
        {"240x320", {false, false, false}, 240, 320}, {"320x240", {false, false, true}, 320, 240},
        {"240x240", {false, true, false}, 240, 240},  {"320x320", {false, true, true}, 320, 320},
        {"480x640", {true, false, false}, 480, 640},  {"640x480", {true, false, true}, 640, 480},
        {"480x480", {true, true, false}, 480, 480},
    };
    const auto& a = BuiltArchives::Get();
    for (const auto& s : screens) {
        const VfsEntry* splash = a.Find("pkgs.vfs", "Skin_LOGO_fire.jpg", s.v);
        ASSERT_NE(splash, nullptr) << s.screen;
        // Find can answer with a fallback entry, so a non-null result does not prove that the
        // variant exists. Comparing the flags does.
        EXPECT_EQ(splash->Variant(), s.v) << s.screen << " has its own splash";
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        EXPECT_EQ(JpegSize(a.Extract("pkgs.vfs", *splash)), (std::pair{s.width, s.height}))
            << s.screen;

        const VfsEntry* plate = a.Find("pkgst.vfs", "Skin_PLATE.bmp", s.v);
        ASSERT_NE(plate, nullptr) << s.screen;
        const Bitmap p = Bitmap::DecodeBmp(a.Extract("pkgst.vfs", *plate));
        const int scale = s.v.hiRes ? 2 : 1;
        EXPECT_GE(p.Width(), s.width) << s.screen << ": the bar strip spans the screen";
        // On wide screens the panel stands beside the board and must cover the full screen height,
        // 240 rows at 320x240. Elsewhere it needs 61 rows, or 122 in hi-res; the landscape heights
        // are already real pixels and take no scale.
        const bool besideBoard = s.v.landscape && !s.v.square;
        if (besideBoard) {
            EXPECT_GE(p.Height(), s.height) << s.screen << ": panel of 80 x screen height";
        } else {
            EXPECT_GE(p.Height(), 61 * scale) << s.screen << ": panel of screen width x 61";
        }
    }
}

TEST(SkinEntries, PortraitComesFirstForEachNameAndResolution) {
    const auto& a = BuiltArchives::Get();
    for (const char* archive :
         {"fonts.vfs", "plindor.vfs", "varnix.vfs", "pkgs.vfs", "pkgst.vfs"}) {
        std::set<std::pair<std::string, bool>> seen;
        for (const VfsEntry* e : a.Archive(archive).Entries()) {
            const std::string name = BuiltArchives::Narrow(e->Name());
            const auto key = std::pair{name, e->Variant().hiRes};
            // The insert succeeds only for the first entry with this name and resolution, so later
            // variants may have any shape. The set starts afresh for each archive.
            if (seen.insert(key).second) {
                EXPECT_FALSE(e->Variant().square || e->Variant().landscape)
                    << archive << " " << name << ": first of its resolution is portrait";
            }
        }
    }
}

TEST(SkinEntries, TitlePictureHoldsTheVersionLabelAndFitsTheSmallestScreen) {
    // The label's room fixes the least height: 130 + 17 + 20 = 167 rows. The upper bounds of 240
    // come from the 240x240 screen.
    const Bitmap logo = *BuiltArchives::Get().Picture("pkgs.vfs", "Skin_SUDOKU.bmp", kLow);
    // The splash puts "V2.00" from 130 below the top to 20 above the bottom, 60 wide.
    EXPECT_GE(logo.Height() - 20 - 130, 17);
    EXPECT_GE(logo.Width(), 60);
    EXPECT_LE(logo.Width(), 240);
    EXPECT_LE(logo.Height(), 240);
}

TEST(SkinEntries, ContactSheetIsWritten) {
    // file_size throws when the file does not exist, which fails the test as well. Only the size
    // is judged, not the picture.
    EXPECT_GT(std::filesystem::file_size(ORV_CONTACT_SHEET), 10000u);
}

} // namespace
