// CVxFrameTab: the page's background and border.
#include "framework/CVxFrameTab.h"

#include "framework/CVxTheme.h"
#include "media/Image.h"

// Paints a page as a filled rectangle with a border on top, each with its own opacity from the
// style combined with the alpha handed in. The style is taken from the theme once, at
// construction; without a theme it keeps its defaults.
CVxFrameTab::CVxFrameTab(const CVxFrameTabParams& params)
    : CVxFrame(params), m_title(params.m_text) {
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        m_style = theme->Tab();
    }
}

CVxFrameTab::~CVxFrameTab() = default;

void CVxFrameTab::PaintSelf(Image* image, const Rect& clip, int alpha) {
    // The fill goes first; it covers the same rectangle and could hide the border.
    PaintBackground(image, clip, alpha);
    PaintBorder(image, clip, alpha);
}

void CVxFrameTab::PaintBorder(Image* image, const Rect& clip, int alpha) {
    const Rect& r = GetRect();
    image->DrawRect(clip, Image::CombineOpacity(alpha, m_style.m_borderOpacity), r.left, r.top,
                    r.right, r.bottom, m_style.m_borderColour);
}

void CVxFrameTab::PaintBackground(Image* image, const Rect& clip, int alpha) {
    const Rect& r = GetRect();
    image->FillRect(clip, Image::CombineOpacity(alpha, m_style.m_backgroundOpacity), r.left, r.top,
                    r.right, r.bottom, m_style.m_backgroundColour);
}
