// CVxFrameButton: the stylus gesture, the six signals and the plain painting.
#include "framework/CVxFrameButton.h"

#include "foundation/Signal.h"
#include "framework/CVxRadioGroup.h"
#include "framework/CVxTheme.h"
#include "media/Image.h"
#include "media/SoundManager.h"
#include "media/StylusState.h"

namespace {

// The opacity a disabled button is drawn at, combined with the paint opacity.
constexpr int kDisabledOpacity = 150;

} // namespace

// Turns stylus events into gestures, signals and a drawn state. DispatchStylus first settles a
// release that another frame took, then OnStylus picks at most one gesture method, which fires its
// signal and asks for a repaint. Everything turns on m_pressed: in a push button it follows the
// stylus, in a toggle it is the checked state, and the paint methods choose colours by it.
CVxFrameButton::CVxFrameButton(const CVxFrameButtonParams& params)
    : CVxFrame(params), m_pressed(params.m_checked), m_toggle(params.m_toggle),
      m_inert(params.m_inert), m_caption(params.m_caption) {
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        // The painter's copy takes the theme's font and colour without holding the font.
        m_style = theme->Button();
    }
}

CVxFrameButton::~CVxFrameButton() {
    // The group is told first, so that it does not go on naming a deleted button.
    if (m_group != nullptr) {
        m_group->Forget(this);
    }
}

// Taking the pointer by reference lets the new signal land in the caller's own field, so later
// calls return the same one. The event-owner part owns it, which is why the destructor deletes
// none.
Signal* CVxFrameButton::Lazy(Signal*& signal) {
    if (signal == nullptr) {
        signal = CreateSignal(u"", u"");
    }
    return signal;
}

Signal* CVxFrameButton::ClickSignal() {
    return Lazy(m_clickSignal);
}

Signal* CVxFrameButton::DoubleTapSignal() {
    return Lazy(m_doubleTapSignal);
}

Signal* CVxFrameButton::PressSignal() {
    return Lazy(m_pressSignal);
}

Signal* CVxFrameButton::DragSignal() {
    return Lazy(m_dragSignal);
}

Signal* CVxFrameButton::UncheckedSignal() {
    return Lazy(m_uncheckedSignal);
}

Signal* CVxFrameButton::CheckedSignal() {
    return Lazy(m_checkedSignal);
}

void CVxFrameButton::Click() {
    // A toggle reports a click through its checked or unchecked signal and does not fire
    // ClickSignal. The sound comes after the handlers have run.
    if (m_toggle) {
        if (m_pressed) {
            Uncheck();
        } else {
            Check();
        }
    } else {
        OnClicked();
    }
    PlayClickSound();
}

void CVxFrameButton::OnDoubleTap() {
    DoubleTapSignal()->Fire(0, 0, this, 0);
    Invalidate();
}

void CVxFrameButton::OnPress() {
    PressSignal()->Fire(0, 0, this, 0);
    // A press must not touch a toggle's checked state: an unchecked one would become checked here,
    // and the click that follows would uncheck it again.
    if (!m_toggle) {
        m_pressed = true;
        Invalidate();
    }
}

void CVxFrameButton::OnDrag() {
    DragSignal()->Fire(0, 0, this, 0);
    if (!m_toggle) {
        m_pressed = true;
        Invalidate();
    }
}

void CVxFrameButton::OnClicked() {
    // Cleared before the signal fires, so a click handler already sees the button released.
    m_pressed = false;
    ClickSignal()->Fire(0, 0, this, 0);
    Invalidate();
}

void CVxFrameButton::Uncheck() {
    // Unchecking an unchecked button is silent. As the state changes before the signal, a handler
    // that calls Uncheck again ends here instead of recursing; Check works the same way.
    if (m_pressed) {
        m_pressed = false;
        UncheckedSignal()->Fire(0, 0, this, 0);
        Invalidate();
    }
}

void CVxFrameButton::Check() {
    if (!m_pressed) {
        m_pressed = true;
        CheckedSignal()->Fire(0, 0, this, 0);
        Invalidate();
    }
}

void CVxFrameButton::PlayClickSound() {
    SoundManager& sounds = SoundManager::Instance();
    if (m_style.m_clickSound != nullptr && !sounds.IsSoundOff()) {
        sounds.PlaySound(*m_style.m_clickSound);
    }
}

// A push button follows the stylus's pressed flag first, so it shows pressed from the down (or
// a move onto it) until the up, wherever the stylus goes meanwhile.
void CVxFrameButton::OnStylus() {
    // An inert button leaves before the capture call at the end, so it neither reacts nor claims
    // the stylus.
    if (m_inert) {
        return;
    }
    StylusState& stylus = StylusState::Instance();
    if (!m_toggle && m_pressed != stylus.Pressed()) {
        const bool wasPressed = m_pressed;
        m_pressed = stylus.Pressed();
        // This release is reported wherever the stylus lifts, so a normal click on a push button
        // sends the unchecked signal first and the click signal after it.
        if (wasPressed) {
            UncheckedSignal()->FireEmpty();
        }
        Invalidate();
    }
    if (stylus.IsUp()) {
        const Rect& r = GetRect();
        // Both ends of the gesture must lie on the button. With a button spanning x 10 to 110, a
        // down at 50 dragged to 150 and lifted there releases it without a click.
        if (!stylus.Pressed() && r.Contains(stylus.DownX(), stylus.DownY()) &&
            r.Contains(stylus.LastX(), stylus.LastY())) {
            Click();
        }
        Invalidate();
    } else if (stylus.IsSecondTap()) {
        OnDoubleTap();
    } else if (stylus.IsMove()) {
        OnDrag();
    } else if (stylus.IsDown()) {
        OnPress();
    }
    stylus.SetCapture(this);
}

// An up that another frame took still releases a pressed push button. A toggle keeps its
// checked state: only a click changes that.
void CVxFrameButton::DispatchStylus() {
    StylusState& stylus = StylusState::Instance();
    // This runs before the base dispatch. With m_pressed already cleared, OnStylus finds it equal
    // to a released stylus and does not report the same release twice.
    if (stylus.IsUp() && stylus.Handled() && m_pressed && !m_toggle) {
        m_pressed = false;
        UncheckedSignal()->FireEmpty();
    }
    CVxFrame::DispatchStylus();
}

void CVxFrameButton::PaintSelf(Image* image, const Rect& clip, int alpha) {
    if (!IsEnabled()) {
        // Lowering alpha once here fades background, border and caption alike.
        alpha = Image::CombineOpacity(alpha, kDisabledOpacity);
    }
    PaintBackground(image, clip, alpha);
    PaintBorder(image, clip, alpha);
    PaintCaption(image, clip, alpha);
}

void CVxFrameButton::PaintBackground(Image* image, const Rect& clip, int alpha) {
    const Rect& r = GetRect();
    if (m_pressed) {
        image->FillRect(clip, Image::CombineOpacity(alpha, m_style.m_pressedOpacity), r.left, r.top,
                        r.right, r.bottom, m_style.m_pressedColour);
    } else {
        image->FillRect(clip, Image::CombineOpacity(alpha, m_style.m_normalOpacity), r.left, r.top,
                        r.right, r.bottom, m_style.m_normalColour);
    }
}

void CVxFrameButton::PaintBorder(Image* image, const Rect& clip, int alpha) {
    if (!m_style.m_borderShown) {
        return;
    }
    const Rect& r = GetRect();
    if (m_pressed) {
        image->DrawRect(clip, Image::CombineOpacity(alpha, m_style.m_pressedBorderOpacity), r.left,
                        r.top, r.right, r.bottom, m_style.m_pressedBorderColour);
    } else {
        image->DrawRect(clip, Image::CombineOpacity(alpha, m_style.m_borderOpacity), r.left, r.top,
                        r.right, r.bottom, m_style.m_borderColour);
    }
}

// The caption looks the same pressed or not; only the fill and the border read m_pressed.
void CVxFrameButton::PaintCaption(Image* image, const Rect& clip, int alpha) {
    const Rect& r = GetRect();
    m_style.m_font.DrawText(m_caption, clip, alpha, r.left, r.top, r.right, r.bottom, 0, 0,
                            CVxTheme::ScratchText(), image, true, true);
}
