// Plain images drawing onto the screen image and onto each other: opacity and alpha, clips and
// active rectangles, keys, tiles, scaling, shapes, pixels, loading and surface ownership.
#include "media/Graphics.h"
#include "media/PlainImage.h"
#include "platform/ImageCodec.h"
#include "platform/Rasterizer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kMagenta = 0xF81F;
constexpr std::uint16_t kBackground = 0x0841;
const Rect kAll{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};

std::uint16_t RefBlend(std::uint16_t s, std::uint16_t d, int opacity) {
    const int w = (opacity + 1) / 8;
    const int r = ((s >> 11) * w + (d >> 11) * (32 - w)) / 32;
    const int g = (((s >> 5) & 63) * w + ((d >> 5) & 63) * (32 - w)) / 32;
    const int b = ((s & 31) * w + (d & 31) * (32 - w)) / 32;
    return static_cast<std::uint16_t>(r << 11 | g << 5 | b);
}

// A 120x80 back buffer behind the graphics singleton, cleared to one colour.
class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        back = Surface::Create(120, 80);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 120; ++x)
                back->SetPixel(x, y, kBackground);
        kit = std::make_unique<Rasterizer>(*back);
        Graphics::Instance().SetRasterizer(kit.get());
        screen = Graphics::Instance().GetScreenImage();
        ASSERT_NE(nullptr, screen);
    }
    void TearDown() override { Graphics::Instance().SetRasterizer(nullptr); }

    // An image of w x h whose pixel (x, y) is Pattern(x, y).
    static std::uint16_t Pattern(int x, int y) {
        return static_cast<std::uint16_t>(0x1000 + x * 37 + y * 1031);
    }
    static std::unique_ptr<PlainImage> Patterned(int w, int h) {
        auto image = std::make_unique<PlainImage>();
        image->Create(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image->SetPixel(x, y, Pattern(x, y));
        return image;
    }
    std::uint16_t At(int x, int y) const { return back->Pixel(x, y); }
    int CountNot(std::uint16_t value) const {
        int n = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 120; ++x)
                n += back->Pixel(x, y) != value;
        return n;
    }

    std::unique_ptr<Surface> back;
    std::unique_ptr<Rasterizer> kit;
    PlainImage* screen = nullptr;
};

TEST(OpacityTest, CombinesCallerAndImageOpacity) {
    struct Case {
        int opacity, alpha, combined;
    };
    const Case cases[] = {{0, 255, 0},     {128, 255, 128}, {10, 10, 0},    {255, 255, 255},
                          {255, 0, 0},     {15, 15, 0},     {31, 31, 3},    {200, 100, 78},
                          {255, 128, 128}, {1, 255, 1},     {300, 255, 255}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.combined, Image::CombineOpacity(c.opacity, c.alpha))
            << c.opacity << " with " << c.alpha;
    }
}

TEST(ColourTest, ConvertsByTruncation) {
    struct Case {
        std::uint32_t colour;
        std::uint16_t rgb565;
        std::uint32_t back;
    };
    const Case cases[] = {
        {0xFFFFFF, 0xFFFF, 0xF8FCF8}, {0xFF00FF, 0xF81F, 0xF800F8}, {0x0000FF, 0xF800, 0x0000F8},
        {0xFF0000, 0x001F, 0xF80000}, {0x00FF00, 0x07E0, 0x00FC00}, {0x070307, 0x0000, 0x000000},
        {0x64FFFF, 0xFFEC, 0x60FCF8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rgb565, Image::ToRgb565(c.colour)) << std::hex << c.colour;
        EXPECT_EQ(c.back, Image::FromRgb565(c.rgb565)) << std::hex << c.rgb565;
    }
}

TEST_F(ImageTest, BlitLandsOnTheBackBufferAtTheCombinedOpacity) {
    struct Case {
        int opacity, alpha;
    };
    const Case cases[] = {{255, 255}, {128, 255}, {255, 128}, {0, 255}, {10, 10}, {200, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.opacity) + " with alpha " + std::to_string(c.alpha));
        SetUp();
        auto image = Patterned(10, 6);
        image->SetAlpha(c.alpha);
        image->Blit(kAll, c.opacity, 2, 1, 8, 5, 30, 20, screen);
        const int combined = Image::CombineOpacity(c.opacity, c.alpha);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 120; ++x) {
                const bool inside = x >= 30 && x < 36 && y >= 20 && y < 24;
                const std::uint16_t want =
                    inside && combined > 0
                        ? RefBlend(Pattern(x - 28, y - 19), kBackground, combined)
                        : kBackground;
                ASSERT_EQ(want, At(x, y)) << x << "," << y;
            }
        TearDown();
    }
}

TEST_F(ImageTest, KeyedBlitLeavesTheTargetUnderMagenta) {
    auto image = Patterned(4, 4);
    image->SetPixel(1, 1, kMagenta);
    image->SetPixel(2, 3, kMagenta);
    image->SetColorKey(0xFF00FF);
    image->Blit(kAll, 255, 0, 0, 4, 4, 10, 10, screen);
    EXPECT_EQ(kBackground, At(11, 11));
    EXPECT_EQ(kBackground, At(12, 13));
    EXPECT_EQ(Pattern(0, 0), At(10, 10));
    EXPECT_EQ(Pattern(3, 3), At(13, 13));
}

TEST_F(ImageTest, ClipsUseTheWholeTargetOrItsActiveRectangle) {
    auto target = std::make_unique<PlainImage>();
    target->Create(20, 20);
    target->FillRect565(kAll, 255, 0, 0, 20, 20, 0);
    ASSERT_TRUE(target->SetActiveRect({5, 5, 15, 15}));
    auto image = Patterned(20, 20);
    struct Case {
        const char* name;
        bool activeRectCounts;
        std::function<void()> draw;
    };
    const Case cases[] = {
        {"Blit ignores the active rectangle", false,
         [&] { image->Blit(kAll, 255, 0, 0, 20, 20, 0, 0, target.get()); }},
        {"BlitClipped keeps to it", true,
         [&] {
             image->BlitClipped(kAll, 255, {0, 0, 20, 20}, 0, 0, target.get());
         }},
        {"StretchBlit keeps to it", true,
         [&] { image->StretchBlit(kAll, 255, 0, 0, 20, 20, 0, 0, 20, 20, target.get()); }},
        {"TileFill keeps to it", true,
         [&] { image->TileFill(kAll, 255, target.get(), 0, 0, 20, 20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target->FillRect565(kAll, 255, 0, 0, 20, 20, 0);
        c.draw();
        EXPECT_EQ(Pattern(7, 7), target->GetPixel(7, 7));
        EXPECT_EQ(c.activeRectCounts ? 0 : Pattern(2, 2), target->GetPixel(2, 2));
        EXPECT_EQ(c.activeRectCounts ? 0 : Pattern(17, 17), target->GetPixel(17, 17));
    }
    EXPECT_EQ(kBackground, At(7, 7)) << "drawing onto an image leaves the back buffer alone";
}

TEST_F(ImageTest, BlitClippedDrawsAKeyedPictureAsAWhiteSilhouetteFrom252) {
    struct Case {
        int opacity;
        bool keyed;
        std::uint16_t expected;
    };
    const std::uint16_t p = Pattern(1, 0);
    const Case cases[] = {{255, true, 0xFFFF},
                          {252, true, RefBlend(0xFFFF, kBackground, 252)},
                          {251, true, RefBlend(p, kBackground, 251)},
                          {255, false, p}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.opacity) + (c.keyed ? " keyed" : ""));
        auto image = Patterned(3, 1);
        image->SetPixel(0, 0, kMagenta);
        if (c.keyed) {
            image->SetColorKey(0xFF00FF);
        }
        back->SetPixel(50, 50, kBackground);
        back->SetPixel(51, 50, kBackground);
        image->BlitClipped(kAll, c.opacity, {0, 0, 3, 1}, 50, 50, screen);
        EXPECT_EQ(c.expected, At(51, 50));
        EXPECT_EQ(c.keyed ? kBackground : kMagenta, At(50, 50));
    }
}

TEST_F(ImageTest, BlitEffectIsABlitFollowedByTheSoftEdge) {
    auto image = std::make_unique<PlainImage>();
    image->Create(5, 5);
    image->FillRect565(kAll, 255, 0, 0, 5, 5, kMagenta);
    image->SetPixel(2, 2, 0xFFFF);
    image->SetColorKey(0xFF00FF);
    image->BlitEffect(kAll, 255, {0, 0, 5, 5}, 10, 10, screen);
    EXPECT_EQ(0xFFFF, At(12, 12));
    // A key pixel beside the white one averages white with three background pixels.
    const std::uint16_t edge = static_cast<std::uint16_t>(
        ((31 + 3 * (kBackground >> 11)) / 4) << 11 |
        ((63 + 3 * ((kBackground >> 5) & 63)) / 4) << 5 | ((31 + 3 * (kBackground & 31)) / 4));
    EXPECT_EQ(edge, At(11, 12));
    EXPECT_EQ(edge, At(12, 13));
    EXPECT_EQ(kBackground, At(11, 11)) << "a diagonal neighbour is not softened";
}

TEST_F(ImageTest, TileFillDrawsWholeTilesCutOnlyByTheClip) {
    struct Case {
        const char* name;
        Rect area;
        Rect clip;
        int columns, rows;
    };
    const Case cases[] = {
        {"100 wide with 20-pixel tiles: 6 columns", {0, 0, 100, 10}, kAll, 6, 2},
        {"exact fit still adds one", {0, 0, 20, 10}, kAll, 2, 2},
        {"narrower than a tile", {0, 0, 5, 5}, kAll, 1, 1},
        {"negative width under a tile", {10, 0, 0, 5}, kAll, 1, 1},
        {"negative by more than a tile", {50, 0, 0, 5}, kAll, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto tile = Patterned(20, 10);
        tile->TileFill(c.clip, 255, screen, c.area.left, c.area.top, c.area.right, c.area.bottom);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 120; ++x) {
                const int i = (x - c.area.left) / 20, j = (y - c.area.top) / 10;
                const bool tiled =
                    x >= c.area.left && y >= c.area.top && i < c.columns && j < c.rows;
                ASSERT_EQ(tiled ? Pattern((x - c.area.left) % 20, (y - c.area.top) % 10)
                                : kBackground,
                          At(x, y))
                    << x << "," << y;
            }
        TearDown();
    }
}

TEST_F(ImageTest, TileFillOverAHugeAreaVisitsOnlyTheVisibleTiles) {
    auto tile = Patterned(1, 1);
    tile->TileFill(kAll, 255, screen, INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2);
    EXPECT_EQ(0, CountNot(Pattern(0, 0)));
}

TEST_F(ImageTest, EmptyImagesAndSourcesDrawNothing) {
    PlainImage empty;
    auto image = Patterned(10, 10);
    Rect result{};
    ScaledPlacement zeroScale{{0, 0, 10, 10}, 50, 40, screen, {0, 0, 120, 80}, 0.0f};
    ScaledPlacement negativeScale = zeroScale;
    negativeScale.scale = -2.0f;
    ScaledPlacement nanScale = zeroScale;
    nanScale.scale = std::nanf("");
    ScaledPlacement emptySource = zeroScale;
    emptySource.scale = 2.0f;
    emptySource.source = {5, 5, 5, 10};
    ScaledPlacement fine = zeroScale;
    fine.scale = 2.0f;
    struct Case {
        const char* name;
        std::function<void()> draw;
    };
    const Case cases[] = {
        {"tile fill of an image without surface",
         [&] { empty.TileFill(kAll, 255, screen, 0, 0, 100, 50); }},
        {"blit of an image without surface",
         [&] { empty.Blit(kAll, 255, 0, 0, 10, 10, 0, 0, screen); }},
        {"scaled, image without surface",
         [&] { empty.BlitScaledCentred(&result, kAll, 255, fine); }},
        {"scale 0", [&] { image->BlitScaledCentred(&result, kAll, 255, zeroScale); }},
        {"negative scale", [&] { image->BlitScaledCentred(&result, kAll, 255, negativeScale); }},
        {"scale not a number", [&] { image->BlitScaledCentred(&result, kAll, 255, nanScale); }},
        {"scaled, empty source",
         [&] { image->BlitScaledCentred(&result, kAll, 255, emptySource); }},
        {"scaled at opacity 0", [&] { image->BlitScaledCentred(&result, kAll, 0, fine); }},
        {"stretch from an empty source",
         [&] { image->StretchBlit(kAll, 255, 3, 3, 3, 9, 0, 0, 50, 50, screen); }},
        {"stretch onto an empty target",
         [&] { image->StretchBlit(kAll, 255, 0, 0, 10, 10, 20, 20, 20, 60, screen); }},
        {"rotation of an image without surface",
         [&] { empty.BlitRotated(kAll, 255, 50, 40, screen, 1.0f); }},
        {"blit onto an image without surface",
         [&] { image->Blit(kAll, 255, 0, 0, 10, 10, 0, 0, &empty); }},
        {"tile fill onto an image without surface",
         [&] { image->TileFill(kAll, 255, &empty, 0, 0, 50, 50); }},
        {"fill onto an image without surface",
         [&] { empty.FillRect(kAll, 255, 0, 0, 50, 50, 0xFFFFFF); }},
        {"line onto an image without surface",
         [&] { empty.DrawLine(kAll, 255, 0, 0, 50, 50, 0xFFFFFF); }},
        {"outline onto an image without surface",
         [&] { empty.DrawRect(kAll, 255, 0, 0, 50, 50, 0xFFFFFF); }},
        {"blit onto no target", [&] { image->Blit(kAll, 255, 0, 0, 10, 10, 0, 0, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        result = {7, 7, 7, 7};
        c.draw();
        EXPECT_EQ(0, CountNot(kBackground));
        if (std::string(c.name).find("scale") != std::string::npos) {
            EXPECT_EQ((Rect{-1, -1, -1, -1}), result);
        }
    }
}

TEST_F(ImageTest, ScaledCentredBlitPlacesAndCutsTheStretch) {
    struct Case {
        const char* name;
        float scale;
        int centreX, centreY;
        Rect bounds, clip;
        Rect expected;
    };
    const Case cases[] = {
        {"doubled about (50, 50)", 2.0f, 50, 50, {0, 0, 120, 80}, kAll, {40, 40, 60, 60}},
        {"halved", 0.5f, 50, 50, {0, 0, 120, 80}, kAll, {47, 47, 52, 52}},
        {"cut by the bounds", 2.0f, 50, 50, {45, 0, 120, 55}, kAll, {45, 40, 60, 55}},
        {"cut by the clip", 2.0f, 50, 50, {0, 0, 120, 80}, {0, 0, 52, 80}, {40, 40, 52, 60}},
        {"hanging off the target", 3.0f, 5, 5, {-50, -50, 200, 200}, kAll, {0, 0, 20, 20}},
        {"bounds outside the target", 2.0f, 50, 50, {200, 200, 300, 300}, kAll, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto image = Patterned(10, 10);
        Rect result;
        image->BlitScaledCentred(&result, c.clip, 255,
                                 {{0, 0, 10, 10}, c.centreX, c.centreY, screen, c.bounds, c.scale});
        EXPECT_EQ(c.expected, result);
        if (!c.expected.IsEmpty()) {
            // Every pixel inside the result was drawn from the image; nothing outside.
            int drawn = 0;
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 120; ++x)
                    drawn += At(x, y) != kBackground;
            EXPECT_EQ(c.expected.Width() * c.expected.Height(), drawn);
        }
        TearDown();
    }
}

TEST_F(ImageTest, ScaledCentredBlitAtScaleOneIsAPlainBlit) {
    auto image = Patterned(10, 6);
    Rect result;
    image->BlitScaledCentred(&result, kAll, 255,
                             {{0, 0, 10, 6}, 50, 40, screen, {0, 0, 120, 80}, 1.0f});
    EXPECT_EQ((Rect{45, 37, 55, 43}), result);
    EXPECT_EQ(Pattern(0, 0), At(45, 37));
    EXPECT_EQ(Pattern(9, 5), At(54, 42));
    EXPECT_EQ(60, CountNot(kBackground));
}

TEST_F(ImageTest, ShapesDrawOntoTheImageItself) {
    struct Case {
        const char* name;
        std::function<void(Image&)> draw;
        std::vector<std::pair<int, int>> drawn;
    };
    const Case cases[] = {
        {"fill excludes right and bottom",
         [](Image& i) { i.FillRect(kAll, 255, 1, 1, 3, 3, 0xFFFFFF); },
         {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
        {"outline runs to right - 1 and bottom - 1",
         [](Image& i) { i.DrawRect(kAll, 255, 1, 1, 4, 4, 0xFFFFFF); },
         {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}},
        {"line from end to end",
         [](Image& i) { i.DrawLine(kAll, 255, 0, 4, 3, 4, 0xFFFFFF); },
         {{0, 4}, {1, 4}, {2, 4}, {3, 4}}},
        {"clipped fill",
         [](Image& i) {
             i.FillRect({2, 0, 3, 9}, 255, 0, 0, 9, 2, 0xFFFFFF);
         },
         {{2, 0}, {2, 1}}},
        {"565 fill unconverted",
         [](Image& i) { i.FillRect565(kAll, 255, 4, 4, 5, 5, 0xFFFF); },
         {{4, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlainImage image;
        image.Create(6, 6);
        image.FillRect565(kAll, 255, 0, 0, 6, 6, 0);
        c.draw(image);
        std::vector<std::pair<int, int>> drawn;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                if (image.GetPixel(x, y) == 0xFFFF)
                    drawn.emplace_back(x, y);
        EXPECT_EQ(c.drawn, drawn);
        EXPECT_EQ(0, CountNot(kBackground));
    }
    screen->FillRect(kAll, 255, 0, 0, 2, 1, 0xFFFFFF);
    EXPECT_EQ(0xFFFF, At(1, 0));
    EXPECT_EQ(2, CountNot(kBackground));
}

TEST_F(ImageTest, ActiveRectangleIsCutToTheImage) {
    struct Case {
        Rect requested, active;
        bool answer;
    };
    const Case cases[] = {{{-5, -5, 10, 10}, {0, 0, 10, 10}, true},
                          {{30, 30, 40, 40}, {0, 0, 0, 0}, false},
                          {{3, 4, 50, 50}, {3, 4, 20, 20}, true},
                          {{5, 5, 5, 9}, {0, 0, 0, 0}, false}};
    for (const Case& c : cases) {
        auto image = Patterned(20, 20);
        EXPECT_EQ(c.answer, image->SetActiveRect(c.requested));
        EXPECT_EQ(c.active, image->ActiveRect());
    }
}

TEST_F(ImageTest, PixelsOutsideOrWithoutASurfaceReadZero) {
    auto image = Patterned(4, 3);
    EXPECT_EQ(Pattern(3, 2), image->GetPixel(3, 2));
    for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, 3}, {0, -1}}) {
        image->SetPixel(x, y, 0xFFFF);
        EXPECT_EQ(0, image->GetPixel(x, y));
    }
    PlainImage empty;
    EXPECT_EQ(0, empty.GetWidth());
    EXPECT_EQ(0, empty.GetHeight());
    EXPECT_EQ(0, empty.GetPixel(0, 0));
    empty.SetPixel(0, 0, 1);
    empty.SetColorKey(0xFF00FF);
    EXPECT_EQ(0, empty.LineHeight()); // a font without a strip has no height
    EXPECT_EQ(kBackground, screen->GetPixel(5, 5));
    screen->SetPixel(5, 5, 0x1234);
    EXPECT_EQ(0x1234, At(5, 5));
}

TEST_F(ImageTest, LoadingFromBytesReplacesTheSurface) {
    auto source = Surface::Create(6, 4);
    source->SetPixel(5, 3, 0xABCD);
    const std::vector<std::uint8_t> bmp = ImageCodec::EncodeBmp565(*source, {0, 0, 6, 4});
    PlainImage image;
    image.Create(2, 2);
    image.SetActiveRect({0, 0, 1, 1});
    image.LoadFromMemory(bmp);
    EXPECT_EQ(6, image.GetWidth());
    EXPECT_EQ(4, image.GetHeight());
    EXPECT_EQ((Rect{0, 0, 6, 4}), image.ActiveRect());
    EXPECT_EQ(0xABCD, image.GetPixel(5, 3));
    EXPECT_FALSE(image.GetSurface()->HasColorKey());
    image.SetColorKey(255, 0, 255);
    EXPECT_EQ(kMagenta, image.GetSurface()->ColorKey());

    const std::vector<std::uint8_t> broken(bmp.begin(), bmp.begin() + 40);
    image.LoadFromMemory(broken);
    EXPECT_EQ(0, image.GetWidth());
    EXPECT_EQ((Rect{0, 0, 0, 0}), image.ActiveRect());
    image.Blit(kAll, 255, 0, 0, 6, 4, 0, 0, screen);
    EXPECT_EQ(0, CountNot(kBackground));
}

TEST_F(ImageTest, SharedAndAttachedSurfacesAreFreedByTheirOwnerOnly) {
    auto owner = Patterned(3, 3);
    {
        PlainImage sharer;
        sharer.Share(*owner);
        EXPECT_TRUE(sharer.IsSurfaceNotOwned());
        EXPECT_EQ(owner->GetSurface(), sharer.GetSurface());
        EXPECT_EQ((Rect{0, 0, 3, 3}), sharer.ActiveRect());
    }
    EXPECT_EQ(Pattern(2, 2), owner->GetPixel(2, 2));
    {
        PlainImage attached;
        attached.Attach(owner->GetSurface(), true);
        EXPECT_EQ((Rect{0, 0, 0, 0}), attached.ActiveRect()) << "attach keeps the active rect";
        attached.FreeAndOwn();
        EXPECT_EQ(nullptr, attached.GetSurface());
    }
    EXPECT_EQ(Pattern(1, 1), owner->GetPixel(1, 1));
    auto surface = Surface::Create(2, 2);
    PlainImage adopter;
    adopter.Attach(surface.release(), false);
    EXPECT_EQ(2, adopter.GetWidth());
}

TEST_F(ImageTest, FreeingTheScreenImagesSurfaceMakesItAnOrdinaryImage) {
    EXPECT_EQ(120, screen->GetWidth());
    EXPECT_EQ(80, screen->GetHeight());
    screen->FreeSurface();
    EXPECT_FALSE(screen->IsScreen());
    EXPECT_EQ(0, screen->GetWidth());
    auto image = Patterned(4, 4);
    image->Blit(kAll, 255, 0, 0, 4, 4, 0, 0, screen);
    EXPECT_EQ(0, CountNot(kBackground));
}

TEST_F(ImageTest, BlitMaskedShowsTheBackgroundThroughMagenta) {
    auto background = Patterned(120, 80);
    auto image = std::make_unique<PlainImage>();
    image->Create(3, 1);
    image->SetPixel(0, 0, 0x07E0);
    image->SetPixel(1, 0, kMagenta);
    image->SetPixel(2, 0, 0x001F);
    const int opacity = 255;
    image->BlitMasked(kAll, &opacity, 0, 0, 3, 1, 10, 20, 10, 20, background.get(), screen);
    EXPECT_EQ(0x07E0, At(10, 20));
    EXPECT_EQ(Pattern(11, 20), At(11, 20));
    EXPECT_EQ(0x001F, At(12, 20));
    image->BlitMasked(kAll, nullptr, 0, 0, 3, 1, 10, 30, 10, 30, background.get(), screen);
    EXPECT_EQ(kBackground, At(10, 30));
}

TEST_F(ImageTest, RotationIgnoresTheClip) {
    auto image = Patterned(4, 4);
    image->BlitRotated({0, 0, 1, 1}, 255, 60, 40, screen, 0.0f);
    EXPECT_EQ(Pattern(0, 0), At(58, 38));
    EXPECT_EQ(Pattern(3, 3), At(61, 41));
    EXPECT_EQ(16, CountNot(kBackground));
}

} // namespace

namespace {

// Plain images do not tile sub-rectangles; the alpha image does, through this shared tiling.
class SubRectTiler : public PlainImage {
public:
    void TileSubRect(const Rect& clip, int opacity, Image* target, int areaLeft, int areaTop,
                     int areaRight, int areaBottom, int sourceLeft, int sourceTop, int sourceRight,
                     int sourceBottom) override {
        DrawSubRectTiles(clip, opacity, target, {areaLeft, areaTop, areaRight, areaBottom},
                         {sourceLeft, sourceTop, sourceRight, sourceBottom});
    }
};

TEST_F(ImageTest, PlainImagesDoNotTileSubRectangles) {
    auto image = Patterned(10, 10);
    image->TileSubRect(kAll, 255, screen, 0, 0, 50, 50, 0, 0, 5, 5);
    EXPECT_EQ(0, CountNot(kBackground));
}

TEST_F(ImageTest, SubRectTilesStopAtTheAreasRightAndBottomEdges) {
    struct Case {
        const char* name;
        Rect area, source, clip;
        int drawn;
    };
    const Case cases[] = {
        {"10x10 over 25x25: 3x3 tiles, the last 5 wide",
         {0, 0, 25, 25},
         {0, 0, 10, 10},
         kAll,
         25 * 25},
        {"a part of the picture", {10, 10, 30, 20}, {2, 2, 6, 6}, kAll, 20 * 10},
        {"clipped", {0, 0, 25, 25}, {0, 0, 10, 10}, {0, 0, 12, 100}, 12 * 25},
        {"empty source rectangle", {0, 0, 25, 25}, {3, 3, 3, 8}, kAll, 0},
        {"inverted source rectangle", {0, 0, 25, 25}, {8, 8, 3, 3}, kAll, 0},
        {"area narrower than a tile", {0, 0, 4, 4}, {0, 0, 10, 10}, kAll, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        SubRectTiler image;
        image.Create(10, 10);
        image.FillRect565(kAll, 255, 0, 0, 10, 10, 0xFFFF);
        image.TileSubRect(c.clip, 255, screen, c.area.left, c.area.top, c.area.right, c.area.bottom,
                          c.source.left, c.source.top, c.source.right, c.source.bottom);
        EXPECT_EQ(c.drawn, CountNot(kBackground));
        TearDown();
    }
    SetUp();
    SubRectTiler empty;
    empty.TileSubRect(kAll, 255, screen, 0, 0, 25, 25, 0, 0, 10, 10);
    EXPECT_EQ(0, CountNot(kBackground));
}

} // namespace
