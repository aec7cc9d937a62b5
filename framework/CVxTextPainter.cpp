// Laying a caption out and drawing it with its font.
#include "framework/CVxTextPainter.h"

#include "foundation/String.h"
#include "media/Graphic.h"

#include <string_view>

// Drawing takes two steps: the font lays the text out into m_lines, then draws from that list with
// the width, height and colour supplied here. Methods that need the font fetch it through
// m_font.Get() and return 0 or false when that gives null. m_lines is scratch, refilled by drawing
// and measuring alike, so copies and assignments leave it out.
CVxTextPainter::CVxTextPainter() = default;

CVxTextPainter::CVxTextPainter(const CVxTextPainter& other)
    : m_font(other.m_font), m_colour(other.m_colour) {}

CVxTextPainter& CVxTextPainter::operator=(const CVxTextPainter& other) {
    if (this != &other) {
        // Going through the virtual SetFromStyle lets a subclass that overrides it govern
        // assignment too.
        SetFromStyle(other, false);
    }
    return *this;
}

CVxTextPainter::~CVxTextPainter() = default;

void CVxTextPainter::SetFromStyle(const CVxTextPainter& other, bool) {
    SetFont(other.m_font);
    SetColour(other.m_colour);
}

int CVxTextPainter::DrawText(const String& text, const Rect& clip, int alpha, int left, int top,
                             int right, int bottom, int offsetX, int offsetY, Image* scratch,
                             Image* target, bool centreHorizontally, bool centreVertically) {
    Graphic* font = m_font.Get();
    if (!font) {
        return 0;
    }
    // The layout must come first: it fills the m_lines that DrawText reads below.
    const int width = font->LayoutText(text, m_lines);
    const int height = font->LineHeight();
    // Keyed fonts draw their own colours and ignore the tint.
    font->Tint(m_colour);
    // The last two flags are both bool, so putting them in this method's own order would still
    // compile but centre the wrong way round.
    font->DrawText(clip, alpha, left, top, right, bottom, offsetX, offsetY, scratch, target,
                   centreVertically, centreHorizontally, width, height, m_lines);
    return width;
}

int CVxTextPainter::TextWidth(const String& text) {
    Graphic* font = m_font.Get();
    return font ? font->LayoutText(text, m_lines) : 0;
}

int CVxTextPainter::LineHeight(const String&) {
    Graphic* font = m_font.Get();
    return font ? font->LineHeight() : 0;
}

void CVxTextPainter::SetFont(const ResourceRef& font) {
    m_font.SetFrom(font);
}

void CVxTextPainter::SetColour(std::uint32_t colour) {
    m_colour = colour;
}

bool CVxTextPainter::Holds(const String& text) {
    Graphic* font = m_font.Get();
    const String* set = font != nullptr ? font->GetCharset() : nullptr;
    if (set == nullptr) {
        return false;
    }
    const std::u16string_view characters(set->Buffer() != nullptr ? set->Buffer() : u"",
                                         static_cast<std::size_t>(set->Length()));
    // Compares single UTF-16 units, so a surrogate pair is looked up as two. An empty text passes
    // once the font has a character set.
    for (int i = 0; i < text.Length(); ++i) {
        if (characters.find(text.Buffer()[i]) == std::u16string_view::npos) {
            return false;
        }
    }
    return true;
}
