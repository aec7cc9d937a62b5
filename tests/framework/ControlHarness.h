// A bare frame tree on a 240 x 320 headless screen for the controls' tests: a plain top frame
// over the screen, the controls added to it, and paints onto paper read from the back buffer.
// With a theme the controls copy its loaded styles; without one their styles are all 0.
#pragma once

#include "foundation/Handler.h"
#include "foundation/MemberDelegate.h"
#include "foundation/Signal.h"
#include "framework/CVxFrame.h"
#include "media/Graphics.h"
#include "media/PlainImage.h"
#include "tests/framework/FrameTreeBench.h"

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

class ControlHarness : public FrameTreeBench {
protected:
    static constexpr std::uint16_t kPaper = 0x0841;

    void SetUp() override {
        FrameTreeBench::SetUp();
        UseScreen(240, 320);
        screen = Graphics::Instance().GetScreenImage();
        CVxFrameParams params;
        params.m_notStylusTarget = true;
        top = std::make_unique<CVxFrame>(params);
        top->SetBounds(0, 0, 240, 320);
    }

    template <typename T>
    T* Add(T* control, Rect r) {
        top->AddChild(control);
        control->SetBounds(r.left, r.top, r.right, r.bottom);
        return control;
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

    PlainImage* screen = nullptr;
};
