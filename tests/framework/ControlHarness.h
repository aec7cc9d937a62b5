// A bare frame tree on a 240 x 320 headless screen for the controls' tests: stylus events and
// key presses delivered the way the application delivers them, and a back buffer to paint on.
// With a theme the controls copy its loaded styles; without one their styles are all 0.
#pragma once

#include "foundation/Handler.h"
#include "foundation/MemberDelegate.h"
#include "foundation/Signal.h"
#include "framework/CVxDirtyList.h"
#include "framework/CVxFrame.h"
#include "framework/CVxTheme.h"
#include "media/Graphics.h"
#include "media/Image.h"
#include "media/Keyboard.h"
#include "media/PlainImage.h"
#include "media/StylusState.h"
#include "platform/DeviceFiles.h"
#include "platform/HardwareKeys.h"
#include "platform/HeadlessBackend.h"
#include "platform/Rasterizer.h"

#include <gtest/gtest.h>

#include <memory>

// Counts a control's changed signals. It must not outlive a firing of the signal; the link
// it leaves behind names it without using it.
class ChangeCounter {
public:
    explicit ChangeCounter(Signal* signal)
        : m_handler(u"", u"", new MemberDelegate<ChangeCounter>(this, &ChangeCounter::OnChange)) {
        signal->Connect(&m_handler);
    }
    void OnChange(const EventArgs&) { ++count; }
    int count = 0;

private:
    Handler m_handler;
};

class ControlHarness : public ::testing::Test {
protected:
    static constexpr std::uint16_t kPaper = 0x0841;

    void SetUp() override {
        PlatformBackend::SetActive(&backend);
        Graphics::Instance().DetectDisplay();
        back = Surface::Create(240, 320);
        kit = std::make_unique<Rasterizer>(*back);
        Graphics::Instance().SetRasterizer(kit.get());
        screen = Graphics::Instance().GetScreenImage();
        Keyboard::Instance().SetKeyList(HardwareKeys::DefaultList());
        Keyboard::Instance().Reset();
        CVxFrameParams params;
        params.m_notStylusTarget = true;
        top = std::make_unique<CVxFrame>(params);
        top->SetBounds(0, 0, 240, 320);
    }
    void TearDown() override {
        top.reset();
        theme.reset();
        DeviceFiles::SetProgramHostFolder({});
        Keyboard::Instance().Reset();
        StylusState::Instance().RecordUp(0, 0);
        StylusState::Instance().ReleaseCapture();
        StylusState::Instance().SetActiveText(nullptr);
        CVxDirtyList::Instance().Init({});
        Graphics::Instance().SetRasterizer(nullptr);
        PlatformBackend::SetActive(nullptr);
        Graphics::Instance().DetectDisplay();
    }

    // The theme over the archives the build put in the program's folder.
    void LoadTheme() {
        DeviceFiles::SetProgramHostFolder(ORV_PROGRAM_DIR);
        theme = std::make_unique<CVxTheme>();
        theme->Load();
    }
    template <typename T>
    T* Add(T* control, Rect r) {
        top->AddChild(control);
        control->SetBounds(r.left, r.top, r.right, r.bottom);
        return control;
    }

    void Down(int x, int y) {
        StylusState::Instance().RecordDown(x, y);
        top->DispatchStylus();
        StylusState::Instance().SetHandled(true);
    }
    void Move(int x, int y) {
        StylusState& s = StylusState::Instance();
        s.RecordMove(x, y);
        if (s.Capture() != nullptr) {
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
        top->DispatchKey();
    }
    // A key pressed while another is held (Ctrl, Shift).
    void PressWith(std::uint32_t held, std::uint32_t key) {
        Keyboard::Instance().KeyDown(held);
        Press(key);
        Keyboard::Instance().KeyUp(held);
    }

    void Paint() {
        screen->FillRect565({0, 0, 240, 320}, 255, 0, 0, 240, 320, kPaper);
        top->Paint(screen, {0, 0, 240, 320}, 255);
    }
    std::uint16_t At(int x, int y) const { return back->Pixel(x, y); }
    bool Untouched(const Rect& r) const { return AllOf(r, kPaper); }
    bool AllOf(const Rect& r, std::uint16_t colour) const {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                if (back->Pixel(x, y) != colour) {
                    return false;
                }
            }
        }
        return true;
    }

    HeadlessBackend backend{240, 320};
    std::unique_ptr<Surface> back;
    std::unique_ptr<Rasterizer> kit;
    PlainImage* screen = nullptr;
    std::unique_ptr<CVxTheme> theme;
    std::unique_ptr<CVxFrame> top;
};
