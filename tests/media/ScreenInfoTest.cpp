// Screen detection for the seven device screens, the rotation query's answers, the profile
// cache, and the graphics object's screen image.
#include "media/Graphics.h"
#include "media/PlainImage.h"
#include "platform/HeadlessBackend.h"
#include "platform/Rasterizer.h"

#include <gtest/gtest.h>

namespace {

// Checks how a screen's size and reported orientation become flags, a rotation and a profile, and
// how the graphics object keeps its screen image in step with the rasterizer. Detection is run
// either directly through Detect or through a Graphics object that reads the active backend; the
// backend is a local, so it is made active before Graphics is used and taken out again before it
// goes. The graphics tests share one Graphics instance, so those that set a rasterizer put it back
// to null at the end.
struct Variant {
    int width, height;
    bool landscape, square, hiRes;
    int profile;
};
// The flags are written out because they do not all follow from comparing the sides: 320x320
// counts as landscape, while the squares of 240 and 480 do not. Each size has its own profile,
// from 1 to 7.
const Variant kVariants[] = {
    {240, 320, false, false, false, 2}, {320, 240, true, false, false, 3},
    {240, 240, false, true, false, 1},  {320, 320, true, true, false, 4},
    {480, 640, false, false, true, 6},  {640, 480, true, false, true, 7},
    {480, 480, false, true, true, 5},
};

TEST(ScreenInfoTest, EachDeviceScreenGetsItsFlagsAndProfile) {
    for (const Variant& v : kVariants) {
        SCOPED_TRACE(std::to_string(v.width) + "x" + std::to_string(v.height));
        HeadlessBackend backend(v.width, v.height);
        PlatformBackend::SetActive(&backend);
        Graphics graphics;
        ScreenInfo& s = graphics.Screen();
        EXPECT_EQ(v.width, s.Width());
        EXPECT_EQ(v.height, s.Height());
        EXPECT_EQ(v.landscape, s.IsLandscape());
        EXPECT_EQ(v.square, s.IsSquare());
        EXPECT_EQ(v.hiRes, s.IsHiRes());
        EXPECT_EQ(0, s.Rotation());
        EXPECT_EQ(0, s.DisplayOrientationCode());
        EXPECT_EQ(v.profile, s.GetProfile());
        PlatformBackend::SetActive(nullptr);
    }
}

// The height stays at 900, so the width alone decides. A width of -1 counts as hi-res, the same
// answer an unsigned comparison with 480 gives.
TEST(ScreenInfoTest, HiResStartsAtAWidthOf480) {
    struct Case {
        int width;
        bool hiRes;
    };
    for (const Case& c : {Case{479, false}, Case{480, true}, Case{-1, true}}) {
        ScreenInfo s;
        s.Detect(c.width, 900, 0);
        EXPECT_EQ(c.hiRes, s.IsHiRes()) << c.width;
    }
}

TEST(ScreenInfoTest, ReportedOrientationGivesTheRotation) {
    struct Case {
        int reported, rotation;
    };
    // 1, 2 and 4 stand for quarter turns. Any other value here gives 0, including 3, which is not
    // read as 1 and 2 combined, and the negative answer.
    const Case cases[] = {{0, 0}, {1, 90}, {2, 180}, {4, 270}, {8, 0}, {3, 0}, {-1, 0}};
    for (const Case& c : cases) {
        ScreenInfo s;
        s.Detect(240, 320, c.reported);
        EXPECT_EQ(c.rotation, s.Rotation()) << "reported " << c.reported;
    }
}

TEST(ScreenInfoTest, DetectionReadsTheBackendsRotation) {
    HeadlessBackend backend(320, 240);
    backend.SetDisplayOrientation(4);
    PlatformBackend::SetActive(&backend);
    Graphics graphics;
    EXPECT_EQ(270, graphics.Screen().Rotation());
    PlatformBackend::SetActive(nullptr);
}

// With an unrotated screen the code becomes 0 after detection, as the device screen test shows, so
// 4 here is the starting value and not a result.
TEST(ScreenInfoTest, OrientationCodeIsFourUntilDetected) {
    ScreenInfo s;
    EXPECT_EQ(4, s.DisplayOrientationCode());
}

// The second Detect updates the flags but not the profile: a fresh object at 640x480 answers 7,
// this one still answers 2. GetProfile should therefore not be called before the real screen has
// been detected.
TEST(ScreenInfoTest, TheFirstProfileAnswerIsKept) {
    ScreenInfo s;
    s.Detect(240, 320, 0);
    EXPECT_EQ(2, s.GetProfile());
    s.Detect(640, 480, 0);
    EXPECT_TRUE(s.IsLandscape());
    EXPECT_EQ(2, s.GetProfile());
}

TEST(GraphicsTest, SetRasterizerMakesOneScreenImagePerRasterizer) {
    Graphics& g = Graphics::Instance();
    auto back = Surface::Create(32, 24);
    auto other = Surface::Create(16, 8);
    Rasterizer first(*back), second(*other);
    // Holds only if earlier tests left the shared instance without a rasterizer.
    EXPECT_EQ(nullptr, g.GetScreenImage());

    g.SetRasterizer(&first);
    PlainImage* screen = g.GetScreenImage();
    ASSERT_NE(nullptr, screen);
    EXPECT_TRUE(screen->IsScreen());
    EXPECT_TRUE(screen->IsSurfaceNotOwned());
    // The screen image has no surface of its own; its size and active area match the rasterizer's
    // 32x24 target.
    EXPECT_EQ(nullptr, screen->GetSurface());
    EXPECT_EQ(32, screen->GetWidth());
    EXPECT_EQ((Rect{0, 0, 32, 24}), screen->ActiveRect());

    // Setting the same rasterizer again keeps the image, so pointers to it stay valid.
    g.SetRasterizer(&first);
    EXPECT_EQ(screen, g.GetScreenImage());

    g.SetRasterizer(&second);
    ASSERT_NE(nullptr, g.GetScreenImage());
    EXPECT_EQ(16, g.GetScreenImage()->GetWidth());
    EXPECT_EQ(&second, g.GetRasterizer());

    // Clearing removes the screen image too, and leaves the shared instance without a pointer to a
    // local rasterizer.
    g.SetRasterizer(nullptr);
    EXPECT_EQ(nullptr, g.GetRasterizer());
    EXPECT_EQ(nullptr, g.GetScreenImage());
}

TEST(GraphicsTest, ClipOperationsGoToTheRasterizer) {
    Graphics& g = Graphics::Instance();
    auto back = Surface::Create(32, 24);
    Rasterizer r(*back);
    g.SetRasterizer(&r);
    g.SetClip(-4, 2, 10, 50);
    // The four values are edges, not a size, and are cut to the 32x24 target: left -4 becomes 0,
    // bottom 50 becomes 24, and top 2 and right 10 stay.
    EXPECT_EQ((Rect{0, 2, 10, 24}), r.Clip());
    g.ResetClip();
    EXPECT_EQ((Rect{0, 0, 32, 24}), r.Clip());
    g.SetRasterizer(nullptr);
}

TEST(GraphicsTest, FactoriesMakePlainImages) {
    Graphics& g = Graphics::Instance();
    // The factories return raw pointers that the caller owns, hence the unique_ptr.
    std::unique_ptr<Image> plain(g.CreateImage());
    ASSERT_NE(nullptr, plain);
    EXPECT_FALSE(plain->HasEffect());
    std::unique_ptr<Image> effect(g.CreateEffectImage(true));
    ASSERT_NE(nullptr, effect);
    EXPECT_TRUE(effect->HasEffect());
    // The base class makes no images and has no screen image, so code working through it must
    // expect null.
    GraphicsBase base;
    EXPECT_EQ(nullptr, base.CreateImage());
    EXPECT_EQ(nullptr, base.GetScreenImage());
}

} // namespace
