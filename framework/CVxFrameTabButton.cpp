// CVxFrameTabButton: the tab's fill and its three or four edges.
#include "framework/CVxFrameTabButton.h"

#include "framework/CVxTheme.h"
#include "media/Image.h"

// Paints a tab in one of two looks, chosen by IsPressed: the fill takes its colour and opacity
// from the checked or the normal half of the tab style, and the outline does the same. The style
// comes from the theme at construction when there is one; painting makes no use of the page.
CVxFrameTabButton::CVxFrameTabButton(const CVxFrameTabButtonParams& params)
    : CVxFrameButton(params), m_page(params.m_page) {
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        m_tabStyle = theme->TabButton();
    }
}

CVxFrameTabButton::~CVxFrameTabButton() = default;

void CVxFrameTabButton::PaintBackground(Image* image, const Rect& clip, int alpha) {
    const Rect& r = GetRect();
    const CVxTabButtonStyle& s = m_tabStyle;
    if (IsPressed()) {
        image->FillRect(clip, Image::CombineOpacity(alpha, s.m_checkedOpacity), r.left, r.top,
                        r.right, r.bottom, s.m_checkedColour);
    } else {
        image->FillRect(clip, Image::CombineOpacity(alpha, s.m_normalOpacity), r.left, r.top,
                        r.right, r.bottom, s.m_normalColour);
    }
}

void CVxFrameTabButton::PaintBorder(Image* image, const Rect& clip, int alpha) {
    const Rect& r = GetRect();
    const CVxTabButtonStyle& s = m_tabStyle;
    const bool checked = IsPressed();
    const int opacity =
        Image::CombineOpacity(alpha, checked ? s.m_checkedBorderOpacity : s.m_normalBorderOpacity);
    const std::uint32_t colour = checked ? s.m_checkedBorderColour : s.m_normalBorderColour;
    // The rectangle's right and bottom lie just outside it, so the last column and row are at
    // minus 1: bounds 0 to 28 put the right edge on column 27, where the next tab in the strip
    // starts.
    image->DrawLine(clip, opacity, r.left, r.top, r.left, r.bottom - 1, colour);
    image->DrawLine(clip, opacity, r.left, r.bottom - 1, r.right - 1, r.bottom - 1, colour);
    image->DrawLine(clip, opacity, r.right - 1, r.top, r.right - 1, r.bottom - 1, colour);
    if (!checked) {
        image->DrawLine(clip, opacity, r.left, r.top, r.right - 1, r.top, colour);
    }
}
