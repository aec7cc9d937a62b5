// The slider: its value from the stylus, and its painting.
#include "framework/CVxFrameSlider.h"

#include "foundation/Signal.h"
#include "framework/CVxTheme.h"
#include "media/Image.h"
#include "media/StylusState.h"

#include <algorithm>

namespace {

// Maps a stylus position to a float value and paints that value back as a bar split into a filled
// and an empty part. A press or move goes from OnStylus to SetFromStylus and a second tap to
// ResetToDefault; both store the value, fire the changed signal, then ask for a repaint. The
// stylus mapping and the bar use the same inset from the style, so the split follows the stylus.
int ToPixels(float value) {
    // The clamp comes before the cast because converting a float beyond int's range is undefined;
    // 1e7 also leaves room to add the frame's coordinates.
    return static_cast<int>(std::clamp(value, -1.0e7f, 1.0e7f));
}

} // namespace

CVxFrameSlider::CVxFrameSlider(const CVxFrameSliderParams& params)
    : CVxFrame(params), m_changedSignal(CreateSignal(u"", u"")), m_vertical(params.m_vertical),
      m_value(params.m_value), m_defaultValue(params.m_defaultValue), m_min(params.m_min),
      m_max(params.m_max) {
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        m_style = theme->Slider();
    }
}

CVxFrameSlider::~CVxFrameSlider() = default;

void CVxFrameSlider::OnStylus() {
    const StylusState& stylus = StylusState::Instance();
    if (stylus.IsSecondTap()) {
        ResetToDefault();
    } else if (stylus.IsDown() || stylus.IsMove()) {
        SetFromStylus();
    }
}

void CVxFrameSlider::ResetToDefault() {
    m_value = m_defaultValue;
    m_changedSignal->Fire(0, 0, this, 0);
    Invalidate();
}

void CVxFrameSlider::SetFromStylus() {
    StylusState& stylus = StylusState::Instance();
    const Rect& r = GetRect();
    const int g = m_style.m_inset;
    // Counted up from the bottom for a vertical slider, as y grows downwards. With left 10, inset
    // 5 and a length of 100, x = 40 gives pos 25 and, over 0 to 100, the value 25.
    const int pos = m_vertical ? r.bottom - g - stylus.LastY() : stylus.LastX() - g - r.left;
    const int length = (m_vertical ? r.Height() : r.Width()) - 2 * g;
    if (length <= 0) {
        return;
    }
    m_value = (m_max - m_min) * static_cast<float>(pos) / static_cast<float>(length) + m_min;
    // Positions beyond the track end at its limits. std::clamp needs its low bound no higher than
    // its high one, which std::max ensures even for a reversed range.
    m_value = std::clamp(m_value, m_min, std::max(m_min, m_max));
    if (m_style.m_notBelowDefault && m_value < m_defaultValue) {
        m_value = m_defaultValue;
    }
    // Keeps the moves of a drag coming here after the stylus leaves the frame.
    stylus.SetCapture(this);
    m_changedSignal->Fire(0, 0, this, 0);
    Invalidate();
}

void CVxFrameSlider::PaintSelf(Image* image, const Rect& clip, int alpha) {
    PaintBackground(image, clip, alpha);
    PaintBar(image, clip, alpha);
}

void CVxFrameSlider::PaintBackground(Image* image, const Rect& clip, int alpha) {
    const Rect& r = GetRect();
    const int opacity = Image::CombineOpacity(alpha, m_style.m_backgroundOpacity);
    image->FillRect(clip, opacity, r.left, r.top, r.right, r.bottom, m_style.m_backgroundColour);
    image->DrawRect(clip, opacity, r.left, r.top, r.right, r.bottom, m_style.m_frameBorderColour);
}

void CVxFrameSlider::PaintBar(Image* image, const Rect& clip, int alpha) {
    const Rect& r = GetRect();
    const int g = m_style.m_inset;
    const Rect inner{r.left + g, r.top + g, r.right - g, r.bottom - g};
    const int opacity = Image::CombineOpacity(alpha, m_style.m_barOpacity);
    const float range = m_max - m_min;
    // As (value - min) * length / range, in that order: the split pixel depends on it.
    auto filled = [&](int length) {
        // A value of 25 in 0 to 100 fills 20 of 80 pixels; an empty range fills none, which also
        // avoids dividing by zero.
        return range > 0.0f ? ToPixels((m_value - m_min) * static_cast<float>(length) / range) : 0;
    };
    if (m_vertical) {
        const int split = inner.bottom - filled(inner.Height());
        image->FillRect(clip, opacity, inner.left, split, inner.right, inner.bottom,
                        m_style.m_filledColour);
        image->FillRect(clip, opacity, inner.left, inner.top, inner.right, split,
                        m_style.m_emptyColour);
    } else {
        const int split = inner.left + filled(inner.Width());
        image->FillRect(clip, opacity, inner.left, inner.top, split, inner.bottom,
                        m_style.m_filledColour);
        image->FillRect(clip, opacity, split, inner.top, inner.right, inner.bottom,
                        m_style.m_emptyColour);
    }
    if (m_style.m_barBorderShown) {
        image->DrawRect(clip, opacity, inner.left, inner.top, inner.right, inner.bottom,
                        m_style.m_barBorderColour);
    }
}
