// Alpha images over a test back buffer: coverage blits, keyed colour surfaces, missing surfaces,
// tiles and scaling, tinting, and alpha fonts packed, tinted and drawn at full strength.
#include "media/AlphaImage.h"
#include "media/Graphics.h"
#include "media/PlainImage.h"
#include "platform/ImageCodec.h"
#include "platform/Rasterizer.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Draws small alpha images onto a 120 x 80 back buffer and reads single pixels and the bounding
// box of the changed area. The fixture puts a rasterizer behind the Graphics singleton and fills
// the buffer with a background colour that the drawn pictures do not use, so a changed pixel means
// something was drawn. Pictures come either from Solid and Patterned, which write both surfaces by
// hand, or from BMP bytes made by Bmp and loaded from memory. Tests that go through several cases
// call SetUp again for a clean buffer, which also replaces the screen pointer.
constexpr std::uint16_t kBackground = 0x0841;
constexpr std::uint16_t kColour = 0x6D3A;
constexpr std::uint16_t kRed = 0xF800;
constexpr std::uint16_t kMagenta = 0xF81F;
// A clip that cuts nothing. The limits are halved so that right minus left still fits an int:
// 1073741823 + 1073741824 is exactly INT_MAX.
const Rect kAll{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};

std::vector<std::uint8_t> Bmp(const Surface& s) {
    return ImageCodec::EncodeBmp565(s, {0, 0, s.Width(), s.Height()});
}

// Tells pixels apart by position, so a test can see which source pixel landed where. The largest
// picture used is 20 x 20, whose last pixel is 4096 + 703 + 19589 = 24388, so the cast loses
// nothing, and the smallest value, 0x1000, stays above kBackground.
std::uint16_t Pattern(int x, int y) {
    return static_cast<std::uint16_t>(0x1000 + x * 37 + y * 1031);
}

// w x h of one colour, every coverage pixel the same.
std::unique_ptr<AlphaImage> Solid(int w, int h, std::uint16_t colour, std::uint16_t coverage) {
    auto image = std::make_unique<AlphaImage>();
    image->Create(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image->SetPixel(x, y, colour);
            // The coverage surface is written directly, beside the colour one. Only its blue
            // channel weighs when drawn, as the coverage cases below show.
            image->GetAlphaSurface()->SetPixel(x, y, coverage);
        }
    }
    return image;
}

// The pattern at full coverage.
std::unique_ptr<AlphaImage> Patterned(int w, int h) {
    auto image = Solid(w, h, 0, 0xFFFF);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image->SetPixel(x, y, Pattern(x, y));
        }
    }
    return image;
}

class AlphaImageTest : public ::testing::Test {
protected:
    // The order matters: the rasterizer is built on the new surface, then registered, and only
    // then is the screen image fetched and filled. Tests call this again in mid-body, so nothing
    // may keep an old screen pointer or back buffer across the call.
    void SetUp() override {
        back = Surface::Create(120, 80);
        kit = std::make_unique<Rasterizer>(*back);
        Graphics::Instance().SetRasterizer(kit.get());
        screen = Graphics::Instance().GetScreenImage();
        screen->FillRect565(kAll, 255, 0, 0, 120, 80, kBackground);
    }
    // The singleton outlives the fixture, so it must let go of the rasterizer before kit is
    // destroyed.
    void TearDown() override { Graphics::Instance().SetRasterizer(nullptr); }

    std::uint16_t At(int x, int y) const { return back->Pixel(x, y); }
    // Bounding box of the pixels that differ from the background, with right and bottom exclusive.
    // If nothing was drawn the box stays inside out, with left at INT_MAX, and that is how tests
    // check for an untouched screen.
    Rect Touched() const {
        Rect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (int y = 0; y < back->Height(); ++y) {
            for (int x = 0; x < back->Width(); ++x) {
                if (back->Pixel(x, y) != kBackground) {
                    r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1),
                         std::max(r.bottom, y + 1)};
                }
            }
        }
        return r;
    }

    // Declared before kit, so that it is destroyed after the rasterizer that draws on it.
    std::unique_ptr<Surface> back;
    std::unique_ptr<Rasterizer> kit;
    PlainImage* screen = nullptr;
};

TEST_F(AlphaImageTest, CoverageWeighsTheColourOverTheTarget) {
    struct Case {
        const char* name;
        std::uint16_t coverage;
        int opacity, alpha;
        int weight; // out of 32
    };
    // A weight of 32 is the full colour. Blue 31 counts as 32 and blue 16 as 16, while 0xFFE0 has
    // no blue bits and so weighs 0. Opacity and the image's own alpha each halve the weight at
    // 128.
    const Case cases[] = {
        {"black coverage leaves the target", 0x0000, 255, 255, 0},
        {"white coverage at 255 gives the colour", 0xFFFF, 255, 255, 32},
        {"only the blue channel counts", 0x001F, 255, 255, 32},
        {"red and green alone cover nothing", 0xFFE0, 255, 255, 0},
        {"half coverage blends half", 0x0010, 255, 255, 16},
        {"half opacity halves full coverage", 0xFFFF, 128, 255, 16},
        {"the image's alpha combines with the opacity", 0xFFFF, 255, 128, 16},
        {"opacity 0 draws nothing", 0xFFFF, 0, 255, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        auto image = Solid(4, 3, kColour, c.coverage);
        image->SetAlpha(c.alpha);
        image->Blit(kAll, c.opacity, 0, 0, 4, 3, 10, 20, screen);
        EXPECT_EQ(Rasterizer::Blend(kColour, kBackground, c.weight), At(11, 21)) << c.name;
        // The picture is 4 wide and drawn at x = 10, so 13 is its last column and 14 must stay
        // background.
        EXPECT_EQ(kBackground, At(14, 21)) << c.name;
    }
    // The table takes its expected colours from Blend itself; this ties its top weight to the
    // unmixed colour.
    EXPECT_EQ(kColour, Rasterizer::Blend(kColour, kBackground, 32));
}

TEST_F(AlphaImageTest, KeyedColourSurfaceDrawsAsKeyed) {
    auto image = Solid(4, 1, kColour, 0x0000); // no coverage at all
    image->SetPixel(1, 0, kMagenta);
    // With a key on the colour surface the coverage no longer counts: pixels with coverage 0 are
    // drawn, and only the magenta one at x = 1 is left out.
    image->SetColorKey(0xFF00FFu);
    image->Blit(kAll, 255, 0, 0, 4, 1, 10, 10, screen);
    EXPECT_EQ(kColour, At(10, 10));
    EXPECT_EQ(kBackground, At(11, 10));
    EXPECT_EQ(kColour, At(13, 10));
}

TEST_F(AlphaImageTest, MissingSurfacesDrawNothing) {
    auto colour = Surface::Create(4, 4);
    const std::vector<std::uint8_t> good = Bmp(*colour);
    // Starts with the BMP signature but ends long before a full header, so decoding has to fail.
    const std::vector<std::uint8_t> broken = {'B', 'M', 1, 2, 3};
    struct Case {
        const char* name;
        const std::vector<std::uint8_t>& colour;
        const std::vector<std::uint8_t>& alpha;
        int width;
    };
    // The width follows the colour surface alone: 4 when only the coverage is missing, 0 when the
    // colour is. Drawing needs both, so the first case has a size and still paints nothing.
    const Case cases[] = {
        {"no alpha surface", good, broken, 4},
        {"no colour surface", broken, good, 0},
        {"neither", broken, broken, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        AlphaImage image;
        image.LoadPairFromMemory(c.colour, c.alpha);
        EXPECT_EQ(c.width, image.GetWidth()) << c.name;
        image.Blit(kAll, 255, 0, 0, 4, 4, 0, 0, screen);
        image.TileFill(kAll, 255, screen, 0, 0, 20, 20);
        image.TileSubRect(kAll, 255, screen, 0, 0, 20, 20, 0, 0, 2, 2);
        Rect result;
        image.BlitScaledCentred(&result, kAll, 255, {{0, 0, 4, 4}, 20, 20, screen, kAll, 2.0f});
        EXPECT_EQ(INT_MAX, Touched().left) << c.name;
    }
}

TEST_F(AlphaImageTest, BlitStaysInsideTheTargetsActiveRectangle) {
    PlainImage target;
    target.Create(20, 20);
    // Right and bottom are exclusive, so (9, 9) is the last pixel painted and (10, 9) the first
    // one spared. The clip passed to Blit is kAll, which leaves the active rectangle as the only
    // limit inside the target.
    target.SetActiveRect({5, 5, 10, 10});
    auto image = Solid(20, 20, kColour, 0xFFFF);
    image->Blit(kAll, 255, 0, 0, 20, 20, 0, 0, &target);
    EXPECT_EQ(kColour, target.GetPixel(5, 5));
    EXPECT_EQ(kColour, target.GetPixel(9, 9));
    EXPECT_EQ(0, target.GetPixel(4, 5));
    EXPECT_EQ(0, target.GetPixel(10, 9));
}

TEST_F(AlphaImageTest, TilesAndScaledCopiesDrawThroughCoverage) {
    auto image = Patterned(10, 10);
    // Tiles start at 0, 10 and 20 and are cut at 25, so (24, 24) shows tile pixel (4, 4).
    image->TileSubRect(kAll, 255, screen, 0, 0, 25, 25, 0, 0, 10, 10);
    EXPECT_EQ((Rect{0, 0, 25, 25}), Touched()) << "3 x 3 tiles, the last ones 5 wide";
    EXPECT_EQ(Pattern(4, 4), At(24, 24));
    EXPECT_EQ(Pattern(0, 3), At(20, 3));

    SetUp();
    auto tile = Patterned(20, 20);
    // TileFill lays whole tiles and one more than fits: 100 / 20 + 1 = 6 columns and 10 / 20 + 1 =
    // 1 row. The painted area is therefore 120 x 20, larger than the 100 x 10 asked for.
    tile->TileFill(kAll, 255, screen, 0, 0, 100, 10);
    EXPECT_EQ((Rect{0, 0, 120, 20}), Touched()) << "6 columns, the last cut only by the clip";
    EXPECT_EQ(Pattern(19, 19), At(119, 19));

    SetUp();
    Rect result;
    // The 10 x 10 source doubled is 20 x 20, and centred on (50, 50) it runs from 40 to 60. The
    // rectangle actually used comes back through result.
    image->BlitScaledCentred(&result, kAll, 255, {{0, 0, 10, 10}, 50, 50, screen, kAll, 2.0f});
    EXPECT_EQ((Rect{40, 40, 60, 60}), result);
    EXPECT_EQ(result, Touched());
    EXPECT_EQ(Pattern(9, 9), At(59, 59));
}

TEST_F(AlphaImageTest, TintRepaintsOnlyASingleLoadedPicture) {
    auto source = Surface::Create(6, 4);
    for (int x = 0; x < 6; ++x) {
        source->SetPixel(x, 1, 0xFFFF);
    }
    const std::vector<std::uint8_t> bytes = Bmp(*source);

    AlphaImage single;
    single.LoadFromMemory(bytes);
    EXPECT_TRUE(single.IsTintable());
    EXPECT_EQ(0xFFFF, single.GetAlphaSurface()->Pixel(3, 1)) << "the picture is its coverage";
    // Colours given to Tint carry red in the low byte, so 0x0000FF is red. The colour surface is
    // repainted in full, even where the picture was black, while the coverage keeps the picture's
    // shape.
    single.Tint(0x0000FF);
    EXPECT_EQ(kRed, single.GetPixel(0, 0));
    EXPECT_EQ(kRed, single.GetPixel(5, 3));
    single.Blit(kAll, 255, 0, 0, 6, 4, 0, 0, screen);
    EXPECT_EQ(kRed, At(2, 1)) << "red where the picture covered";
    EXPECT_EQ(kBackground, At(2, 2)) << "nothing where it was black";

    AlphaImage pair;
    // A picture loaded with its own coverage has real colours to lose, so Tint leaves it as it is.
    pair.LoadPairFromMemory(bytes, bytes);
    EXPECT_FALSE(pair.IsTintable());
    pair.Tint(0x0000FF);
    EXPECT_EQ(0xFFFF, pair.GetPixel(0, 1));
    EXPECT_EQ(0, pair.GetPixel(0, 0));
}

// A tint again in the same colour must still repaint a strip that anything wrote on since, and
// repaint it all when the active rectangle grew; a blended tint blends again each time.
TEST_F(AlphaImageTest, TintAgainRepaintsWhatChangedSince) {
    struct Case {
        const char* change;
        void (*apply)(AlphaImage&);
        int alpha;
    };
    // The changes fall inside the active rectangle {1, 1, 8, 6}, apart from the one that widens
    // it. They reach the pixels by different routes, including raw pointers from Row and Lock, so
    // a repeated tint may not be skipped just because colour and alpha are the same. With rows of
    // 9 pixels, index 9 + 1 is the pixel (1, 1).
    const Case cases[] = {
        {"nothing", [](AlphaImage&) {}, 255},
        {"a pixel of its last row", [](AlphaImage& f) { f.SetPixel(6, 5, kColour); }, 255},
        {"a row of the surface", [](AlphaImage& f) { f.GetSurface()->Row(3)[4] = kColour; }, 255},
        {"the locked pixels", [](AlphaImage& f) { f.GetSurface()->Lock()[9 + 1] = kColour; }, 255},
        {"a fill", [](AlphaImage& f) { f.FillRect(kAll, 255, 2, 2, 4, 4, 0x00FF00); }, 255},
        {"a blit onto it",
         [](AlphaImage& f) {
             const auto other = Solid(2, 2, kColour, 0xFFFF);
             other->Blit(kAll, 255, 0, 0, 2, 2, 3, 3, &f);
         },
         255},
        {"a wider active rectangle", [](AlphaImage& f) { f.ResetActiveRect(); }, 255},
        {"nothing, blended", [](AlphaImage&) {}, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        AlphaImage font;
        font.LoadFromMemory(Bmp(*Surface::Create(9, 7)));
        ASSERT_TRUE(font.SetActiveRect({1, 1, 8, 6}));
        font.SetAlpha(c.alpha);
        font.Tint(0x0000FF);
        font.SetAlpha(255);
        c.apply(font);
        font.SetAlpha(c.alpha);
        font.Tint(0x0000FF);
        const int w = Rasterizer::WeightOf(c.alpha);
        // At full weight the second tint simply gives red. Below that it mixes red over the result
        // of the first, starting from black, so the expected value is blended twice.
        const std::uint16_t tinted =
            w == 32 ? kRed : Rasterizer::Blend(kRed, Rasterizer::Blend(kRed, 0, w), w);
        // Read after the change, because the widening case has to be painted over the new, larger
        // rectangle. Pixels outside it must still be black.
        const Rect painted = font.ActiveRect();
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 9; ++x) {
                const bool inside = x >= painted.left && x < painted.right && y >= painted.top &&
                                    y < painted.bottom;
                ASSERT_EQ(inside ? tinted : 0, font.GetPixel(x, y)) << x << "," << y;
            }
        }
    }
}

// An alpha strip as stored: the first glyph ("a", ink 2 wide) marked by a white run of 3, then
// "b" (3 wide, its first column at half coverage) and "c" (2 wide), each after 3 empty columns,
// and one empty column at the end.
std::vector<std::uint8_t> StoredAlphaStrip() {
    auto s = Surface::Create(15, 5);
    auto ink = [&](int x, std::uint16_t coverage) {
        for (int y = 1; y < 5; ++y) {
            s->SetPixel(x, y, coverage);
        }
    };
    // The marker run sits alone in row 0; the ink starts at row 1, so the two never mix.
    for (int x = 0; x < 3; ++x) {
        s->SetPixel(x, 0, 0xFFFF);
    }
    ink(0, 0xFFFF), ink(1, 0xFFFF);
    // Blue is 16 of 31 in 0x8410, which gives the weight 16 that the drawing test expects for this
    // column.
    ink(6, 0x8410), ink(7, 0xFFFF), ink(8, 0xFFFF);
    ink(12, 0xFFFF), ink(13, 0xFFFF);
    return Bmp(*s);
}

TEST_F(AlphaImageTest, AlphaFontPacksTintsAndDrawsAtFullStrength) {
    AlphaImage font;
    font.LoadFromMemory(StoredAlphaStrip());
    // Packing must come before SetCharset, which reads the glyph table from the packed strip. A
    // glyph keeps its ink plus one blank column, and one separating column follows: (2 + 2) + (3 +
    // 2) + (2 + 2) = 13 columns.
    font.PackGlyphStrip(true);
    EXPECT_EQ(13, font.GetWidth());
    EXPECT_EQ(13, font.GetAlphaSurface()->Width());
    EXPECT_EQ((Rect{0, 0, 15, 5}), font.ActiveRect()) << "packing keeps the active rectangle";
    font.SetCharset(String(u"abc"));
    ASSERT_EQ(3, font.GlyphCount());
    EXPECT_EQ((Rect{0, 1, 3, 5}), font.GetGlyphs()[0]);
    EXPECT_EQ((Rect{4, 1, 8, 5}), font.GetGlyphs()[1]);
    EXPECT_EQ((Rect{9, 1, 12, 5}), font.GetGlyphs()[2]);

    PlainPtrArray<Rect> glyphs;
    // The blank column counts towards the width: 3 + 4 + 3 = 10.
    const int width = font.LayoutText(String(u"abc"), glyphs);
    EXPECT_EQ(10, width);
    EXPECT_EQ(5, font.LineHeight());
    font.Tint(0x0000FF);
    // An alpha font is drawn straight from its coverage, so no scratch image is passed. The glyphs
    // start at x = 29, 32 and 36, and c's ink ends at 37, hence the exclusive right edge of 38.
    font.DrawText(kAll, 100, 0, 0, 60, 20, 4, 0, nullptr, screen, true, true, width, 5, glyphs);
    // Centred: x = 30 - 5 = 25, y = 10 - 2 = 8; the offset moves it to x = 29.
    EXPECT_EQ((Rect{29, 8, 38, 12}), Touched()) << "c's blank column is the last";
    EXPECT_EQ(kRed, At(29, 8)) << "opacity 100 is not applied to an alpha font";
    EXPECT_EQ(Rasterizer::Blend(kRed, kBackground, 16), At(32, 8)) << "b's soft first column";
    EXPECT_EQ(kRed, At(34, 11));
    EXPECT_EQ(kBackground, At(31, 8)) << "a's blank column";
}

TEST_F(AlphaImageTest, AlphaFontWithoutSurfaceStaysEmpty) {
    // Nothing is loaded, yet the whole sequence of calls must run through, measure 0 and leave the
    // screen alone.
    AlphaImage font;
    font.PackGlyphStrip(true);
    font.SetCharset(String(u" 0123456789"));
    font.Tint(0x0000FF);
    PlainPtrArray<Rect> glyphs;
    EXPECT_EQ(0, font.LayoutText(String(u"42"), glyphs));
    EXPECT_EQ(0, font.GetWidth());
    EXPECT_EQ(0, font.LineHeight());
    font.DrawText(kAll, 255, 0, 0, 60, 20, 0, 0, nullptr, screen, true, true, 0, 0, glyphs);
    EXPECT_EQ(INT_MAX, Touched().left);
}

TEST(GraphicsFactoryTest, MakesEachKindOfImage) {
    Graphics& g = Graphics::Instance();
    const std::unique_ptr<Image> alpha(g.CreateAlphaImage());
    EXPECT_NE(nullptr, dynamic_cast<AlphaImage*>(alpha.get()));
    const std::unique_ptr<Image> effectAlpha(g.CreateEffectAlphaImage(true));
    ASSERT_NE(nullptr, dynamic_cast<AlphaImage*>(effectAlpha.get()));
    // An alpha image made with the effect flag set still reports no effect, unlike the text image
    // below.
    EXPECT_FALSE(effectAlpha->HasEffect());
    const std::unique_ptr<Image> text(g.CreateTextImage(true));
    ASSERT_NE(nullptr, text);
    EXPECT_TRUE(text->HasEffect());
    String face(u"Tahoma");
    text->SetFont(face, 12);
    PlainPtrArray<Rect> glyphs;
    EXPECT_EQ(0, text->LayoutText(String(u"Hi"), glyphs));
}

} // namespace
