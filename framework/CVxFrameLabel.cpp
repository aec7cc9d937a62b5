// CVxFrameLabel: the text rectangle and the painting.
#include "framework/CVxFrameLabel.h"

#include "framework/CVxTheme.h"
#include "media/Image.h"

#include <algorithm>

namespace {

// The opacity a disabled label is drawn at, combined with the paint opacity.
constexpr int kDisabledOpacity = 125;

} // namespace

CVxFrameLabel::CVxFrameLabel(const CVxFrameLabelParams& params)
    : CVxFrame(params), m_centred(params.m_centred), m_rightAligned(params.m_rightAligned),
      m_inset(params.m_inset), m_margins(params.m_margins), m_text(params.m_text) {
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        // The painter's copy takes the theme's font and colour without holding the font.
        m_style = theme->Label();
    }
}

CVxFrameLabel::~CVxFrameLabel() = default;

// The parent must not be null: the label is added to it unconditionally. The theme's text font
// replaces the one from the label style; without a theme the label keeps its own.
CVxFrameLabel* CreateCentredTextLabel(const char16_t* text, CVxFrame* parent) {
    CVxFrameLabelParams params;
    params.m_centred = true;
    params.m_text.Set(text);
    auto* label = new CVxFrameLabel(params);
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        label->Style().m_font.SetFont(theme->TextFont());
    }
    parent->AddChild(label);
    return label;
}

const char16_t* CVxFrameLabel::GetText() {
    return m_text.Buffer();
}

// Margins are added on all four sides, while the inset always shrinks. A frame of (10, 20, 110,
// 50) with inset 2 and margins (3, 0, -4, 0) gives (15, 22, 104, 48).
Rect CVxFrameLabel::TextRect() {
    const Rect& r = GetRect();
    return {r.left + m_inset + m_margins.left, r.top + m_inset + m_margins.top,
            r.right + m_margins.right - m_inset, r.bottom + m_margins.bottom - m_inset};
}

int CVxFrameLabel::GetHeight() {
    return m_style.m_font.LineHeight(m_text) + 4;
}

void CVxFrameLabel::PaintSelf(Image* image, const Rect& clip, int alpha) {
    int a = std::min(alpha, 255);
    if (!IsEnabled()) {
        a = Image::CombineOpacity(a, kDisabledOpacity);
    }
    if (m_style.m_backgroundShown) {
        // The background fills the whole frame, not just the text rectangle.
        const Rect& r = GetRect();
        image->FillRect(clip, Image::CombineOpacity(a, m_style.m_backgroundOpacity), r.left, r.top,
                        r.right, r.bottom, m_style.m_backgroundColour);
    }
    const Rect t = TextRect();
    int offsetX = 0;
    // Centring wins over right alignment. A text 60 wide in a rectangle 100 wide is shifted by 40;
    // a text wider than the rectangle gets a negative shift, which keeps its right end aligned.
    if (!m_centred && m_rightAligned) {
        offsetX = (t.right - t.left) - m_style.m_font.TextWidth(m_text);
    }
    m_style.m_font.DrawText(m_text, clip, a, t.left, t.top, t.right, t.bottom, offsetX, 0,
                            CVxTheme::ScratchText(), image, m_centred, true);
}

bool CVxFrameLabel::HoldsText(const String& text) {
    // The contents are compared only when both sides have a buffer.
    if (!text.HasBuffer() || !m_text.HasBuffer()) {
        return text.HasBuffer() == m_text.HasBuffer();
    }
    return m_text.Equals(text.Buffer());
}
