// CVxFrameListitem: the selection flag and the row's painting.
#include "framework/CVxFrameListitem.h"

#include "framework/CVxTheme.h"
#include "media/Image.h"

#include <algorithm>

namespace {

// The text keeps this far in from the row's left and right edges, and its ink the theme's
// margin inside the border.
int TextInset(bool borderShown) {
    const CVxTheme* theme = CVxTheme::Instance();
    const int border = borderShown ? 1 : 0;
    return std::max(2, theme != nullptr ? border + theme->TextMargin() : 2);
}

// The longest start of the text that fits room pixels with "..." after it, so that a long
// file name ends clear of the row's right border; glyph widths add up, so the width grows
// with the length kept and a halving search finds it.
String Shortened(CVxTextPainter& font, const String& text, int room) {
    const auto withEllipsis = [&text](int kept) {
        String s(text);
        s.Mid(0, kept);
        s.Append(u"...");
        return s;
    };
    int low = 0;
    int high = text.Length() - 1;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (font.TextWidth(withEllipsis(mid)) <= room) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return withEllipsis(low);
}

} // namespace

CVxFrameListitem::CVxFrameListitem(const CVxFrameListitemParams& params)
    : CVxFrame(params), m_text(params.m_text), m_selected(params.m_selected) {
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        m_style = theme->Listitem();
    }
    SetHeight(m_style.m_itemHeight);
}

CVxFrameListitem::~CVxFrameListitem() = default;

bool CVxFrameListitem::Deselect() {
    if (!m_selected) {
        return false;
    }
    m_selected = false;
    OnDeselected();
    return true;
}

bool CVxFrameListitem::Select() {
    if (m_selected) {
        return false;
    }
    m_selected = true;
    OnSelected();
    return true;
}

bool CVxFrameListitem::Toggle() {
    if (!Deselect()) {
        Select();
    }
    return m_selected;
}

void CVxFrameListitem::OnSelected() {}

void CVxFrameListitem::OnDeselected() {}

void CVxFrameListitem::PaintSelf(Image* image, const Rect& clip, int alpha) {
    PaintBackground(image, clip, alpha);
    PaintBorder(image, clip, alpha);
    PaintText(image, clip, alpha);
}

void CVxFrameListitem::PaintBorder(Image* image, const Rect& clip, int alpha) {
    if (!m_style.m_borderShown) {
        return;
    }
    const Rect& r = GetRect();
    image->DrawRect(clip, Image::CombineOpacity(alpha, m_style.m_borderOpacity), r.left, r.top,
                    r.right, r.bottom, m_style.m_borderColour);
}

void CVxFrameListitem::PaintText(Image* image, const Rect& clip, int alpha) {
    const Rect& r = GetRect();
    const int inset = TextInset(m_style.m_borderShown);
    CVxTextPainter& font = m_style.m_font;
    const int room = r.right - r.left - 2 * inset;
    const auto draw = [&](const String& text) {
        font.DrawText(text, clip, alpha, r.left + inset, r.top, r.right, r.bottom, 0, 0,
                      CVxTheme::ScratchText(), image, false, false);
    };
    if (font.TextWidth(m_text) <= room) {
        draw(m_text);
    } else {
        draw(Shortened(font, m_text, room));
    }
}

void CVxFrameListitem::PaintBackground(Image* image, const Rect& clip, int alpha) {
    if (!m_style.m_backgroundShown) {
        return;
    }
    const Rect& r = GetRect();
    const std::uint32_t colour = m_selected ? m_style.m_selectedColour : m_style.m_backgroundColour;
    const int opacity = m_selected ? m_style.m_selectedOpacity : m_style.m_backgroundOpacity;
    image->FillRect(clip, Image::CombineOpacity(alpha, opacity), r.left, r.top, r.right, r.bottom,
                    colour);
}
