// A frame tree without an application, for the framework's tests: the stylus and the keys go
// straight to the test's top frame the way the application hands them on, and UseScreen puts
// a headless screen of the test's size under it, painted into a back buffer the test reads.
// The tests of the walks themselves set walkFromTopOnly: a move then reaches a captured frame
// through the walk alone, and a key's release walks no frame.
#pragma once

#include "framework/CVxDirtyList.h"
#include "framework/CVxFrame.h"
#include "framework/CVxTheme.h"
#include "media/Graphics.h"
#include "media/Keyboard.h"
#include "media/StylusState.h"
#include "platform/HardwareKeys.h"
#include "platform/HeadlessBackend.h"
#include "platform/Rasterizer.h"
#include "tests/support/HeadlessBench.h"

#include <gtest/gtest.h>

#include <memory>

class FrameTreeBench : public ::testing::Test {
protected:
    void SetUp() override {
        Keyboard::Instance().SetKeyList(HardwareKeys::DefaultList());
        Keyboard::Instance().Reset();
    }
    // The frames go before the theme whose styles they copied.
    void TearDown() override {
        top.reset();
        theme.reset();
        ResetBenchGlobals();
    }

    // The backend at that size with a fresh back buffer, replacing any earlier one; the dirty
    // list covers the screen.
    void UseScreen(int width, int height) {
        Graphics::Instance().SetRasterizer(nullptr);
        kit.reset();
        backend.SetScreenSize(width, height);
        PlatformBackend::SetActive(&backend);
        Graphics::Instance().DetectDisplay();
        back = Surface::Create(width, height);
        kit = std::make_unique<Rasterizer>(*back);
        Graphics::Instance().SetRasterizer(kit.get());
        CVxDirtyList::Instance().Init({0, 0, width, height});
    }
    // The theme over the archives the build put in the program's folder.
    void LoadTheme() {
        HeadlessBench::UseProgramFolder();
        theme = std::make_unique<CVxTheme>();
        theme->Load();
    }

    void Down(int x, int y) {
        StylusState& s = StylusState::Instance();
        s.RecordDown(x, y);
        top->DispatchStylus();
        s.SetHandled(true);
    }
    void Move(int x, int y) {
        StylusState& s = StylusState::Instance();
        s.RecordMove(x, y);
        if (!walkFromTopOnly && s.Capture() != nullptr) {
            s.Capture()->DispatchStylus();
        }
        top->DispatchStylus();
        s.SetHandled(true);
    }
    void Up(int x, int y) {
        StylusState& s = StylusState::Instance();
        s.RecordUp(x, y);
        if (s.Capture() != nullptr) {
            s.Capture()->DispatchStylus();
        }
        top->DispatchStylus();
        s.SetHandled(true);
        s.ReleaseCapture();
    }
    void Tap(int x, int y) {
        Down(x, y);
        Up(x, y);
    }
    void Press(std::uint32_t key) {
        Keyboard::Instance().KeyDown(key);
        top->KeyDown();
        Keyboard::Instance().KeyUp(key);
        if (!walkFromTopOnly) {
            top->DispatchKey();
        }
    }
    // A key pressed while another is held (Ctrl, Shift).
    void PressWith(std::uint32_t held, std::uint32_t key) {
        Keyboard::Instance().KeyDown(held);
        Press(key);
        Keyboard::Instance().KeyUp(held);
    }

    HeadlessBackend backend{240, 320};
    std::unique_ptr<Surface> back;
    std::unique_ptr<Rasterizer> kit;
    std::unique_ptr<CVxTheme> theme;
    std::unique_ptr<CVxFrame> top;
    bool walkFromTopOnly = false;
};
