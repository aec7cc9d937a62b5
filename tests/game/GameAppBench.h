// The whole game on the headless backend: the real GameApp with the built archives, one run at
// a time on a screen size, runs of one test sharing its scratch data folder; taps and keys go in
// as window messages and frame steps run in real time. Every repaint the frame step leaves out
// is made anyway and must find the picture it would have painted.
#pragma once

#include "engine/GeneratorJob.h"
#include "engine/HintList.h"
#include "foundation/GameClock.h"
#include "framework/CVxFrameButton.h"
#include "framework/CVxFrameMessage.h"
#include "framework/CVxFrameSkinButton.h"
#include "game/GameApp.h"
#include "game/GameBoard.h"
#include "game/GameFlow.h"
#include "game/LevelStatsTable.h"
#include "game/Options.h"
#include "game/PlayState.h"
#include "game/screens/BoardStatsLauncher.h"
#include "game/screens/BoardView.h"
#include "game/screens/ControlPanel.h"
#include "game/screens/GamePlay.h"
#include "media/Graphics.h"
#include "media/Keyboard.h"
#include "media/StylusState.h"
#include "platform/DeviceFiles.h"
#include "platform/HeadlessBackend.h"
#include "platform/ProgramResources.h"
#include "resources/EmbeddedResources.h"
#include "tests/support/ScratchFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

class GameAppBench : public ::testing::Test {
public:
    // The program's globals as a first run finds them.
    static void ResetGlobals() {
        Options::Instance().SetDefaults();
        Options::Instance().m_showSplash = 0;
        g_skipSplash = true;
        for (int level = 1; level <= 6; ++level) {
            LevelStatsTable::Instance().ForLevel(level).Reset();
        }
        GameBoard& board = GameBoard::Instance();
        board.StopGeneration();
        board.Grid().Clear();
        board.History().Clear();
        HintList::Instance().DeleteAll();
        GameClock::Instance().SetRunning(false);
        GameClock::Instance().SetElapsed(0);
        GameClock::Instance().SetResumeAfterSplash(false);
    }

    void SetUp() override {
        DeviceFiles::SetProgramHostFolder(ORV_PROGRAM_DIR);
        ProgramResources::Install(&EmbeddedResource);
        ResetGlobals();
        CVxApplication::CheckLeftOutRepaints(true);
    }
    void TearDown() override {
        End();
        EXPECT_EQ(0, CVxApplication::LeftOutRepaintsThatDiffered())
            << "repaints left out that would have changed the picture";
        CVxApplication::CheckLeftOutRepaints(false);
        GameBoard::Instance().Job().SetRunLimit(0);
        ResetGlobals();
        // The splash as a first run has it, for the tests of this binary that come after.
        Options::Instance().SetDefaults();
        g_skipSplash = false;
        Keyboard::Instance().Reset();
        StylusState::Instance().RecordUp(0, 0);
        StylusState::Instance().ReleaseCapture();
        ProgramResources::Install(nullptr);
        PlatformBackend::SetActive(nullptr);
        Graphics::Instance().DetectDisplay();
    }

    void Start(int width = 240, int height = 320) {
        backend.SetScreenSize(width, height);
        PlatformBackend::SetActive(&backend);
        Graphics::Instance().DetectDisplay();
        Keyboard::Instance().Reset();
        app = std::make_unique<GameApp>();
        ASSERT_TRUE(app->Start());
        Settle();
    }
    void End() {
        if (app) {
            app->Shutdown();
            app.reset();
        }
    }

    GamePlay& Screen() { return *app->Screen(); }
    GameFlow& Flow() { return Screen().Flow(); }
    PlayState& Play() { return Flow().Play(); }
    Board& Grid() { return GameBoard::Instance().Grid(); }
    ControlPanel& Panel() { return *Screen().Panel(); }
    CVxFrameMessage* Box() { return dynamic_cast<CVxFrameMessage*>(Screen().MessageChild()); }

    void Deliver() {
        while (backend.PendingEvents() > 0) {
            app->Step();
        }
    }
    void Settle() {
        app->Step();
        app->Step();
    }
    void Tap(int x, int y) {
        backend.StylusDown(x, y);
        Deliver();
        backend.StylusUp(x, y);
        Deliver();
        Settle();
    }
    void TapCentreOf(CVxFrame* frame) {
        const Rect& r = frame->GetRect();
        Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void TapCell(int x, int y) {
        int cx = 0;
        int cy = 0;
        Screen().Board()->CellCentre(x, y, cx, cy);
        Tap(cx, cy);
    }
    void PressKey(int key) {
        backend.KeyDown(key);
        backend.KeyUp(key);
        Deliver();
    }

    // Frame steps until the generation's board is handed over; the statistics it shows, when
    // "Show stats after generation" is on, are closed with their OK, which starts the game.
    void AwaitHandOver() {
        BoardStatsLauncher* stats = Screen().BoardStatsLauncher();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while ((GameBoard::Instance().Job().IsBusy() || Play().m_deferredStart == 0) &&
               Play().m_mode != kPlayMode && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            app->Step();
        }
        Settle();
        if (stats->IsVisible()) {
            ASSERT_NE(nullptr, stats->OkButton());
            TapCentreOf(stats->OkButton());
        }
    }

    // A generated Easy board, handed over on the frame step and started.
    void StartEasyGame(int32_t seed = 4711) {
        Flow().EnterSetupMode();
        ASSERT_TRUE(Flow().GenerateBoard(seed, 1));
        AwaitHandOver();
        ASSERT_EQ(kPlayMode, Play().m_mode);
        ASSERT_EQ(1, Play().m_timingActive);
        Settle();
    }

    ScratchFolders folders;
    HeadlessBackend backend;
    std::unique_ptr<GameApp> app;
};
