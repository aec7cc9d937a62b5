// A running application on the headless backend with the game skin loaded from the built
// archives, for the tests of the game's screens: the root frame is the test's, gestures and keys
// go in as window messages, frame steps run on the virtual clock, and the presented frames are
// read back.
#pragma once

#include "foundation/GameClock.h"
#include "framework/CVxApplication.h"
#include "framework/CVxFrame.h"
#include "game/GameSkin.h"
#include "game/Options.h"
#include "media/Graphics.h"
#include "media/Keyboard.h"
#include "media/PlainImage.h"
#include "media/StylusState.h"
#include "platform/DeviceFiles.h"
#include "platform/HeadlessBackend.h"
#include "platform/ProgramResources.h"
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace gametest {

// Loads the skin while the display exists, then builds the frames through the test's maker.
class ScreenApplication : public CVxApplication {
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

class ScreenBench : public ::testing::Test {
public:
    void SetUp() override {
        ProgramResources::Install(&EmbeddedResource);
        g_skipSplash = false;
        GameClock::Instance().SetRunning(false);
        GameClock::Instance().SetResumeAfterSplash(false);
    }
    // The frames go before the skin whose slots they name.
    void TearDown() override {
        app.reset();
        skin.reset();
        g_skipSplash = false;
        GameClock::Instance().SetRunning(false);
        GameClock::Instance().SetResumeAfterSplash(false);
        Keyboard::Instance().Reset();
        StylusState::Instance().RecordUp(0, 0);
        StylusState::Instance().ReleaseCapture();
        ProgramResources::Install(nullptr);
        PlatformBackend::SetActive(nullptr);
        Graphics::Instance().DetectDisplay();
        DeviceFiles::SetProgramHostFolder({});
    }

    // Starts the application on a screen of that size with the test's root frame.
    void Start(std::function<CVxFrame*()> makeRoot, int width = 240, int height = 320) {
        backend.SetScreenSize(width, height);
        PlatformBackend::SetActive(&backend);
        Graphics::Instance().DetectDisplay();
        Keyboard::Instance().Reset();
        DeviceFiles::SetProgramHostFolder(ORV_PROGRAM_DIR);
        skin = std::make_unique<GameSkin>();
        app = std::make_unique<ScreenApplication>(*skin, std::move(makeRoot));
        ASSERT_TRUE(app->Start());
    }

    // Every queued message delivered, one loop turn each.
    void Deliver() {
        while (backend.PendingEvents() > 0) {
            app->Step();
        }
    }
    void Tap(int x, int y) {
        backend.StylusDown(x, y);
        backend.StylusUp(x, y);
        Deliver();
    }
    void PressKey(int key) {
        backend.KeyDown(key);
        backend.KeyUp(key);
        Deliver();
    }
    // Frame steps until both display buffers hold the same picture.
    void Settle() {
        app->Step();
        app->Step();
    }
    std::uint16_t Shown(int x, int y) const { return backend.FramePixel(x, y); }

    HeadlessBackend backend{240, 320};
    std::unique_ptr<GameSkin> skin;
    std::unique_ptr<ScreenApplication> app;
};

} // namespace gametest
