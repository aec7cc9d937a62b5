// The headless bench with the game skin loaded from the built archives, for the tests of the
// game's screens: the root frame is the test's, frame steps run on the virtual clock, and the
// presented frames are read back.
#pragma once

#include "foundation/GameClock.h"
#include "framework/CVxFrame.h"
#include "game/GameSkin.h"
#include "game/Options.h"
#include "media/StylusState.h"
#include "platform/ProgramResources.h"
#include "resources/EmbeddedResources.h"
#include "tests/support/BenchApplication.h"
#include "tests/support/HeadlessBench.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace gametest {

// Loads the skin while the display exists, then builds the frames through the test's maker.
class ScreenApplication : public BenchApplication {
public:
    ScreenApplication(GameSkin& skin, std::function<CVxFrame*()> makeRoot)
        : m_skin(skin), m_makeRoot(std::move(makeRoot)) {}

    bool OnInit() override {
        m_skin.Load();
        return CVxApplication::OnInit();
    }
    CVxFrame* CreateRootFrame() override {
        return m_makeRoot ? m_makeRoot() : CVxApplication::CreateRootFrame();
    }

private:
    GameSkin& m_skin;
    std::function<CVxFrame*()> m_makeRoot;
};

// A frame filled with one RGB565 colour, standing for the game-play screen.
class PaperFrame : public CVxFrame {
public:
    PaperFrame(const CVxFrameParams& params, std::uint16_t colour)
        : CVxFrame(params), m_colour(colour) {}
    void PaintSelf(Image* image, const Rect& clip, int alpha) override {
        const Rect& r = GetRect();
        image->FillRect565(clip, alpha, r.left, r.top, r.right, r.bottom, m_colour);
    }

private:
    std::uint16_t m_colour;
};

// A frame that counts the stylus downs it receives.
class TapCounter : public CVxFrame {
public:
    TapCounter() : CVxFrame(CVxFrameParams{}) {}
    void OnStylus() override {
        if (StylusState::Instance().IsDown()) {
            ++m_downs;
        }
    }
    int m_downs = 0;
};

class ScreenBench : public ::testing::Test, public HeadlessBench {
public:
    void SetUp() override {
        ProgramResources::Install(&EmbeddedResource);
        ResetStartUp();
    }
    // The frames go before the skin whose slots they name.
    void TearDown() override {
        app.reset();
        skin.reset();
        ResetStartUp();
        ResetBenchGlobals();
    }

    // Starts the application on a screen of that size with the test's root frame.
    void Start(std::function<CVxFrame*()> makeRoot, int width = 240, int height = 320) {
        backend.SetScreenSize(width, height);
        Attach();
        UseProgramFolder();
        skin = std::make_unique<GameSkin>();
        app = std::make_unique<ScreenApplication>(*skin, std::move(makeRoot));
        ASSERT_TRUE(app->Start());
    }

    std::unique_ptr<GameSkin> skin;

private:
    // No splash skipped and the game clock stopped, as at a first start.
    static void ResetStartUp() {
        g_skipSplash = false;
        GameClock::Instance().SetRunning(false);
        GameClock::Instance().SetResumeAfterSplash(false);
    }
};

} // namespace gametest
