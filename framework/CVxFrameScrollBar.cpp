// The scroll bar: dragging and paging by stylus and keys, and its painting.
//
// Only the down and the moves drag; the up just ends the capture, so a tap pages once and a drag
// stops where the stylus left it. Stylus positions are measured from the range's minimum.
#include "framework/CVxFrameScrollBar.h"

#include "foundation/Signal.h"
#include "framework/CVxTheme.h"
#include "media/Image.h"
#include "media/Keyboard.h"
#include "media/StylusState.h"

#include <algorithm>

namespace {

// Truncates toward zero; far-off values stop at a bound no screen reaches.
int ToPixels(float value) {
    // Converting a float outside int's range is undefined in C++, so the clamp has to come before
    // the cast.
    return static_cast<int>(std::clamp(value, -1.0e7f, 1.0e7f));
}

} // namespace

// The thumb's size is set here as well as in painting, so that a tap before the first paint
// already has a page length.
CVxFrameScrollBar::CVxFrameScrollBar(const CVxFrameScrollBarParams& params)
    : CVxFrame(params), m_changedSignal(CreateSignal(u"", u"")), m_draggable(params.m_draggable),
      m_autoHide(params.m_autoHide), m_vertical(params.m_vertical), m_min(params.m_min),
      m_max(params.m_max), m_thumbStart(params.m_thumbStart), m_thumbEnd(params.m_thumbEnd),
      m_thumbSize(params.m_thumbEnd - params.m_thumbStart) {
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        m_style = theme->ScrollBar();
    }
}

CVxFrameScrollBar::~CVxFrameScrollBar() = default;

// Neither clamps the thumb nor fires the signal: a thumb left outside the new range stays there
// until a drag or a page key clamps it.
void CVxFrameScrollBar::SetRange(float min, float max) {
    m_min = min;
    m_max = max;
}

// Fires no signal, so an owner can call it from a changed handler without starting a loop.
void CVxFrameScrollBar::SetThumb(float start, float end) {
    m_thumbStart = start;
    m_thumbEnd = end;
    m_thumbSize = end - start;
}

bool CVxFrameScrollBar::IsNeeded() const {
    // Compares lengths, not positions: over 0 to 100 a thumb of 40 to 60 needs the bar, one of
    // length 100 or more does not.
    return !(m_autoHide && m_thumbEnd - m_thumbStart >= m_max - m_min);
}

float CVxFrameScrollBar::UnitsPerPixel() {
    const int length = m_vertical ? GetRect().Height() : GetRect().Width();
    return length > 0 ? (m_max - m_min) / static_cast<float>(length) : 0.0f;
}

// On a 200 pixel bar over 0 to 100 a pixel is 0.5 units. With the thumb at 40 to 60, pixel 100 is
// 50, on the thumb, so a delta of 10 moves it to 45 to 65; pixel 20 is 10, before the thumb, so it
// pages back to 20 to 40. The signal fires even when clamping cancels the move.
void CVxFrameScrollBar::Drag(int x, int y, int dx, int dy) {
    const float position = static_cast<float>(m_vertical ? y - GetRect().top : x - GetRect().left);
    const float delta = static_cast<float>(m_vertical ? dy : dx);
    const float unitsPerPixel = UnitsPerPixel();
    const float s = m_min + unitsPerPixel * position;
    float move;
    if (s >= m_thumbStart && s <= m_thumbEnd) {
        move = unitsPerPixel * delta;
    } else if (s < m_thumbStart) {
        move = -m_thumbSize;
    } else {
        move = m_thumbSize;
    }
    m_thumbStart += move;
    m_thumbEnd += move;
    ClampThumb();
    m_changedSignal->Fire(0, 0, this, 0);
}

void CVxFrameScrollBar::ClampThumb() {
    if (m_thumbStart < m_min) {
        m_thumbStart = m_min;
        m_thumbEnd = m_min + m_thumbSize;
    }
    // Tested last, so a thumb longer than the range ends at max and starts below min: size 120
    // over 0 to 100 gives -20 to 100.
    if (m_thumbEnd > m_max) {
        m_thumbEnd = m_max;
        m_thumbStart = m_max - m_thumbSize;
    }
}

void CVxFrameScrollBar::OnStylus() {
    StylusState& stylus = StylusState::Instance();
    const bool needed = IsNeeded();
    SetFocusable(needed);
    if (!needed) {
        stylus.SetHandled(false);
        return;
    }
    if (!m_draggable) {
        return;
    }
    if (stylus.IsUp()) {
        // The capture is released only if this bar holds it, so an up never ends another frame's
        // capture.
        if (stylus.Capture() == this) {
            stylus.ReleaseCapture();
        }
        return;
    }
    if (!stylus.IsDown() && !stylus.IsMove()) {
        return;
    }
    stylus.SetCapture(this);
    const bool down = stylus.IsDown();
    // A down passes no movement: on the thumb it leaves the thumb in place, beside it it pages at
    // once.
    Drag(stylus.CurrentX(), stylus.CurrentY(), down ? 0 : stylus.DeltaX(),
         down ? 0 : stylus.DeltaY());
    // Owners move their content when the signal fires, so the parent is invalidated and not just
    // the bar.
    if (CVxFrame* parent = GetParent()) {
        parent->Invalidate();
    }
}

void CVxFrameScrollBar::DispatchKey() {
    const Keyboard& keyboard = Keyboard::Instance();
    if (!HasFocus() || keyboard.Consumed()) {
        return;
    }
    const std::uint32_t key = keyboard.Key();
    const bool function = keyboard.FunctionKey();
    const bool ctrl = keyboard.Ctrl();
    const float page = m_thumbEnd - m_thumbStart;
    if ((function && key == HardwareKeys::kF1) || (ctrl && key == '1')) {
        // The end must take the old start before the start moves: 40 to 60 becomes 20 to 40. Near
        // the range's edge ClampThumb then shortens the step, so 10 to 30 ends at 0 to 20.
        m_thumbEnd = m_thumbStart;
        m_thumbStart -= page;
    } else if ((function && key == HardwareKeys::kF1 + 1u) || (ctrl && key == '2')) {
        m_thumbStart = m_thumbEnd;
        m_thumbEnd += page;
    } else {
        // Other keys leave here before the consumed flag is set, so they stay available to other
        // frames.
        return;
    }
    ClampThumb();
    m_changedSignal->Fire(0, 0, this, 0);
    Keyboard::Instance().SetConsumed(true);
    if (CVxFrame* parent = GetParent()) {
        parent->Invalidate();
    }
}

void CVxFrameScrollBar::PaintSelf(Image* image, const Rect& clip, int alpha) {
    const bool needed = IsNeeded();
    SetFocusable(needed);
    if (!needed) {
        return;
    }
    // Refreshes the length that paging and clamping use.
    m_thumbSize = m_thumbEnd - m_thumbStart;
    const Rect& r = GetRect();
    const int length = m_vertical ? r.Height() : r.Width();
    const float range = m_max - m_min;
    int a = 0;
    int b = length;
    // An empty range would divide by zero; the thumb then fills the whole bar. Otherwise 40 to 60
    // of 0 to 100 on 200 pixels gives 80 to 120.
    if (range > 0.0f) {
        a = ToPixels((m_thumbStart - m_min) * static_cast<float>(length) / range);
        b = ToPixels((m_thumbEnd - m_min) * static_cast<float>(length) / range);
    }
    m_thumbRect = m_vertical ? Rect{r.left, r.top + a, r.right, r.top + b}
                             : Rect{r.left + a, r.top, r.left + b, r.bottom};
    const int opacity = Image::CombineOpacity(alpha, m_style.m_opacity);
    image->FillRect(clip, opacity, r.left, r.top, r.right, r.bottom, m_style.m_trackColour);
    image->FillRect(clip, opacity, m_thumbRect.left, m_thumbRect.top, m_thumbRect.right,
                    m_thumbRect.bottom, m_style.m_thumbColour);
    if (m_style.m_borderShown) {
        image->DrawRect(clip, Image::CombineOpacity(alpha, m_style.m_borderOpacity), r.left, r.top,
                        r.right, r.bottom, m_style.m_borderColour);
    }
}
