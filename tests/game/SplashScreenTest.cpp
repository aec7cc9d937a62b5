// The root frame and the splash screen in a running application: the splash shows over a plain
// client for five seconds (fading its logo and version text in, and itself out), takes every tap
// meanwhile, then goes and lets the saved clock run; with the splash switched off it goes at the
// first frame. Its logo is centred and its version text sits at the logo's bottom right.
#include "ScreenBench.h"

#include "framework/CVxFrameLabel.h"
#include "game/screens/AppFrame.h"
#include "game/screens/LogoImage.h"
#include "game/screens/SplashScreen.h"
#include "media/Graphic.h"
#include "media/Image.h"
#include "platform/TickCount.h"

#include <algorithm>
#include <vector>

namespace {

using gametest::PaperFrame;
using gametest::ScreenBench;
using gametest::TapCounter;

// Pure green in RGB565, with no red in it; the fade-out check of the version text counts on that,
// and the splash picture's corner must differ from it.
constexpr std::uint16_t kClientColour = 0x07E0;

class SplashTest : public ScreenBench {
protected:
    // The root and the client are made while the application starts, so root and taps are set once
    // this returns. Both belong to the application's frames: after app.reset() they must not be
    // used until the next StartRoot.
    void StartRoot(int width = 240, int height = 320) {
        Start(
            [this] {
                CVxFrameParams params;
                params.m_notStylusTarget = true;
                root = new AppFrame(params, [this](const CVxFrameParams& record) {
                    auto* client = new PaperFrame(record, kClientColour);
                    taps = new TapCounter;
                    client->AddChild(taps);
                    return client;
                });
                return root;
            },
            width, height);
    }
    // One frame step whose paint comes t milliseconds after the splash was built.
    void PaintAt(std::uint32_t t) {
        // Times must rise from call to call. Without the check an earlier t would wrap around in
        // the unsigned subtraction and advance the clock by weeks. A failure here leaves this
        // helper but does not end the test that called it.
        const std::uint32_t now = backend.TickCount() - start;
        ASSERT_LE(now, t) << "the bench is already past " << t << " ms";
        backend.Advance(t - now);
        app->Step();
    }
    // The background picture's own pixel, as the splash blits it at full opacity.
    std::uint16_t BackgroundPixel(int x, int y) {
        ResourceRef picture(skin->Logo().Reference());
        return static_cast<Image*>(picture.Get())->GetPixel(x, y);
    }
    int PixelsOffBackground(const Rect& r) {
        ResourceRef picture(skin->Logo().Reference());
        const auto* background = static_cast<Image*>(picture.Get());
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                count += Shown(x, y) != background->GetPixel(x, y) ? 1 : 0;
            }
        }
        return count;
    }
    void SetUpSplash() {
        StartRoot();
        ASSERT_NE(root->Splash(), nullptr);
        start = root->Splash()->StartTick();
        // The counter covers the whole screen, so a tap that the splash lets through is counted
        // wherever it lands.
        taps->SetBounds(0, 0, 240, 320);
    }

    AppFrame* root = nullptr;
    TapCounter* taps = nullptr;
    std::uint32_t start = 0;
};

TEST_F(SplashTest, FadesTheLogoInAndItselfOutOverFiveSeconds) {
    SetUpSplash();
    enum class Corner { Background, Blend, Client };
    // The content fades in from 1000 to 1500 ms, so 1250 gives 255 * 250 / 500 = 127. From 4000 to
    // 5000 ms the whole splash fades out, content included, which at 4500 gives 127 again and lets
    // the client mix into the corner.
    const struct {
        std::uint32_t t;
        int content; // the logo's and the version text's opacity
        Corner corner;
    } cases[] = {
        {0, 0, Corner::Background},      {1000, 0, Corner::Background},
        {1250, 127, Corner::Background}, {1500, 255, Corner::Background},
        {4000, 255, Corner::Background}, {4500, 127, Corner::Blend},
    };
    const std::uint16_t background = BackgroundPixel(2, 2);
    ASSERT_NE(background, kClientColour);
    for (const auto& c : cases) {
        PaintAt(c.t);
        SplashScreen* splash = root->Splash();
        ASSERT_NE(splash, nullptr) << "gone at " << c.t;
        EXPECT_EQ(c.content, splash->Logo()->Alpha()) << "logo at " << c.t;
        EXPECT_EQ(c.content, splash->VersionLabel()->Alpha()) << "version text at " << c.t;
        EXPECT_EQ(c.content > 0, splash->VersionLabel()->IsVisible()) << "text drawn at " << c.t;
        const std::uint16_t shown = Shown(2, 2);
        switch (c.corner) {
        case Corner::Background:
            EXPECT_EQ(background, shown) << "background at " << c.t;
            break;
        case Corner::Blend:
            EXPECT_NE(background, shown) << "not faded at " << c.t;
            EXPECT_NE(kClientColour, shown) << "faded away at " << c.t;
            break;
        case Corner::Client:
            break;
        }
    }
    const SplashScreen* splash = root->Splash();
    // The paint at 5000 ms must already leave the splash out, but the frame may stay in the tree
    // until one more step has run. From then on the saved pointer serves only as an address to
    // look for.
    PaintAt(5000);
    EXPECT_EQ(kClientColour, Shown(2, 2)) << "the splash still draws at 5000 ms";
    app->Step();
    EXPECT_EQ(nullptr, root->Splash()) << "the root kept the ended splash";
    // The client is held apart from Children(), so an empty list still leaves it to be drawn.
    EXPECT_EQ(0, root->Children().Count());
    EXPECT_EQ(-1, CVxFrame::AnimatedList().IndexOfObject(splash)) << "still animated once gone";
    Settle();
    EXPECT_EQ(kClientColour, Shown(120, 160)) << "the client is not shown after the splash";
}

TEST_F(SplashTest, TheLogoShowsOnceFadedIn) {
    SetUpSplash();
    PaintAt(500);
    const Rect logo = root->Splash()->Logo()->GetRect();
    ASSERT_FALSE(logo.IsEmpty());
    EXPECT_EQ(0, PixelsOffBackground(logo)) << "the logo shows before the fade-in";
    PaintAt(2000);
    // The logo is 216 by 176 here, so more than 3801 of its pixels must differ from the picture.
    EXPECT_GT(PixelsOffBackground(logo), logo.Width() * logo.Height() / 10)
        << "the logo does not show after the fade-in";
}

// The text's brightest pixel rises from the background as far as the content's opacity takes it
// (at 127 about half as far as at 255), so it is never white while the logo is faint.
TEST_F(SplashTest, TheVersionTextFadesInWithTheLogo) {
    SetUpSplash();
    PaintAt(0);
    const Rect text = root->Splash()->VersionLabel()->GetRect();
    ASSERT_FALSE(text.IsEmpty());
    ResourceRef picture(skin->Logo().Reference());
    const auto* background = static_cast<Image*>(picture.Get());
    // The greatest rise of green (six bits) over the background within the text's rectangle.
    const auto rise = [&] {
        int most = 0;
        for (int y = text.top; y < text.bottom; ++y) {
            for (int x = text.left; x < text.right; ++x) {
                most = std::max(most,
                                (Shown(x, y) >> 5 & 63) - (background->GetPixel(x, y) >> 5 & 63));
            }
        }
        return most;
    };
    // The last time lies past the fade-in and gives the full rise against which the others are
    // measured. A full rise of 40, for instance, should be 40 * 127 / 255 = 19 at 1250 ms, give or
    // take 2 for rounding.
    const std::uint32_t times[] = {1000, 1100, 1250, 1400, 2000};
    std::vector<int> rises;
    for (const std::uint32_t t : times) {
        PaintAt(t);
        rises.push_back(rise());
    }
    const int full = rises.back();
    ASSERT_GT(full, 20) << "the version text does not show once faded in";
    for (std::size_t i = 0; i < rises.size(); ++i) {
        EXPECT_NEAR(rises[i], full * SplashScreen::FadeIn(times[i]) / 255, 2)
            << "at " << times[i] << " ms";
    }
    // Halfway through the fade-out the text is drawn at half strength on the half-faded picture.
    PaintAt(4500);
    // Red is measured because the green client adds none. White text at half strength over the
    // half-faded picture reaches at most about 15.5 + 15.5 / 2 = 23, even where the picture's red
    // is 31; at full strength it would be 31.
    int reddest = 0;
    for (int y = text.top; y < text.bottom; ++y) {
        for (int x = text.left; x < text.right; ++x) {
            reddest = std::max(reddest, Shown(x, y) >> 11);
        }
    }
    EXPECT_LE(reddest, 24) << "the text keeps its strength in the fade-out (31 is white)";
}

TEST_F(SplashTest, TakesEveryTapWhileItShows) {
    SetUpSplash();
    PaintAt(100);
    Tap(120, 160);
    EXPECT_EQ(0, taps->m_downs) << "a tap reached the game under the splash";
    PaintAt(5000);
    app->Step();
    ASSERT_EQ(nullptr, root->Splash());
    Tap(120, 160);
    EXPECT_EQ(1, taps->m_downs) << "the game takes no tap after the splash";
}

TEST_F(SplashTest, EndsAtOnceWhenSwitchedOffAndResumesTheSavedClock) {
    const struct {
        const char* name;
        bool skip;
        bool resume;
        bool runningAfterFirstFrame;
    } cases[] = {
        {"off, clock was running", true, true, true},
        {"off, clock was stopped", true, false, false},
        {"on, clock was running", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The switch and the game clock outlive the application, so each case sets them afresh,
        // and does so before the start that they are to affect.
        g_skipSplash = c.skip;
        GameClock::Instance().SetRunning(false);
        GameClock::Instance().SetResumeAfterSplash(c.resume);
        // This requires a splash even in the cases that switch it off: it is built all the same
        // and goes once the frames run.
        SetUpSplash();
        app->Step();
        EXPECT_EQ(c.runningAfterFirstFrame, GameClock::Instance().IsRunning());
        app->Step();
        EXPECT_EQ(c.skip, root->Splash() == nullptr) << "splash present after two frames";
        if (!c.skip) {
            // A splash that shows holds the clock back until its end. The check expects a running
            // clock without looking at c.resume, so it fits a row that has resume set.
            PaintAt(5000);
            EXPECT_TRUE(GameClock::Instance().IsRunning()) << "the clock stays stopped";
        }
        app.reset();
        skin.reset();
    }
}

TEST_F(SplashTest, CentresTheLogoWithTheVersionAtItsBottomRight) {
    // The logo is 216 by 176, doubled on 480 by 640, and centred: (240 - 216) / 2 = 12 and (320 -
    // 176) / 2 = 72. The version box, 60 by 26, shares the logo's right edge and ends 20 above its
    // bottom, at 248 - 20 = 228; these sizes double too.
    const struct {
        int width, height;
        Rect logo;
        Rect version;
    } cases[] = {
        {240, 320, {12, 72, 228, 248}, {168, 202, 228, 228}},
        {480, 640, {24, 144, 456, 496}, {336, 404, 456, 456}},
        {320, 240, {52, 32, 268, 208}, {208, 162, 268, 188}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        StartRoot(c.width, c.height);
        app->Step();
        ASSERT_NE(root->Splash(), nullptr);
        EXPECT_EQ(c.logo, root->Splash()->Logo()->GetRect());
        EXPECT_EQ(c.version, root->Splash()->VersionLabel()->GetRect());
        EXPECT_EQ((Rect{0, 0, c.width, c.height}), root->Splash()->GetRect());
        app.reset();
        skin.reset();
    }
}

TEST_F(SplashTest, DeletesTheClientFirstAndAStillShowingSplash) {
    SetUpSplash();
    EXPECT_EQ(root, root->GamePlay()->GetParent());
    EXPECT_EQ(root->GamePlay(), root->GetClient());
    EXPECT_TRUE(root->GamePlay()->Params().m_hasMessage);
    const SplashScreen* splash = root->Splash();
    // The splash must be in the list beforehand, or the -1 after the reset would prove nothing. No
    // time has passed since the start, so the application is torn down with the splash still up.
    ASSERT_NE(-1, CVxFrame::AnimatedList().IndexOfObject(splash));
    app.reset();
    EXPECT_EQ(-1, CVxFrame::AnimatedList().IndexOfObject(splash));
}

} // namespace
