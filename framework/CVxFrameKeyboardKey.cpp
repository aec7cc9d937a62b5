// CVxFrameKeyboardKey: the repeat of a held key.
#include "framework/CVxFrameKeyboardKey.h"

#include "foundation/Signal.h"
#include "media/StylusState.h"

CVxFrameKeyboardKey::CVxFrameKeyboardKey(const CVxFrameImageButtonParams& params)
    : CVxFrameImageButton(params) {}

CVxFrameKeyboardKey::~CVxFrameKeyboardKey() = default;

void CVxFrameKeyboardKey::Click() {
    if (m_repeats == 0) {
        CVxFrameImageButton::Click();
    }
}

// A repeat is the press's down delivered again while the repeat is due; every other down is a
// new press. The request is renewed on each down, so the repeat stops once the stylus slides
// off the key (the captured key still receives the down, but no longer asks).
void CVxFrameKeyboardKey::OnStylus() {
    StylusState& stylus = StylusState::Instance();
    CVxFrame* keyboard = GetParent();
    const bool down = stylus.IsDown() && !IsInert();
    const bool repeat =
        down && stylus.RepeatDue() && keyboard != nullptr && stylus.Repeater() == keyboard;
    if (down && !repeat) {
        m_repeats = 0;
    }
    CVxFrameImageButton::OnStylus();
    if (!down || keyboard == nullptr || !GetRect().Contains(stylus.LastX(), stylus.LastY())) {
        return;
    }
    stylus.RequestRepeat(keyboard, kRepeatInterval);
    if (repeat) {
        ++m_repeats;
        ClickSignal()->Fire(0, 0, static_cast<CVxFrameButton*>(this), 0);
    }
}
