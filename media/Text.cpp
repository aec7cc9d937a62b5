// Font-bound text: every change of the characters measures again.
#include "media/Text.h"

#include "media/Graphic.h"

// Keeps a string's layout in step with its characters. The overrides let String make the change
// and then call Remeasure, which asks the font for the glyph rectangles, width and height; Draw
// and DrawClipped hand these cached values back to the font without measuring. A new override that
// changes the characters has to end with Remeasure too, or the old glyphs would be drawn.
Text::Text() = default;

Text::~Text() = default;

void Text::Set(const char16_t* text) {
    String::Set(text);
    Remeasure();
}

void Text::Assign(const char16_t* text) {
    String::Assign(text);
    Remeasure();
}

void Text::Assign(const String& other) {
    String::Assign(other);
    Remeasure();
}

void Text::Append(const char16_t* text) {
    String::Append(text);
    Remeasure();
}

void Text::Append(const String& other) {
    String::Append(other);
    Remeasure();
}

void Text::Insert(int position, const char16_t* text) {
    String::Insert(position, text);
    Remeasure();
}

void Text::Mid(int start, int count) {
    String::Mid(start, count);
    Remeasure();
}

void Text::SetNumber(int32_t value, int width) {
    String::SetNumber(value, width);
    Remeasure();
}

int Text::Draw(const Rect& clip, int opacity, int left, int top, int right, int bottom, int dx,
               int dy, Image* scratch, Image* target, bool centreVertically,
               bool centreHorizontally) {
    Graphic* font = m_font.Get();
    if (!font) {
        return 0;
    }
    // The tint is set on the font at each draw because the font may serve other texts with other
    // styles; SetStyle therefore only has to store the colour.
    font->Tint(m_style);
    font->DrawText(clip, opacity, left, top, right, bottom, dx, dy, scratch, target,
                   centreVertically, centreHorizontally, m_width, m_height, m_glyphs);
    // The answer is the whole laid-out width, whatever part of it the clip rectangle let through.
    return m_width;
}

int Text::DrawClipped(const Rect& clip, int opacity, int left, int top, int right, int bottom,
                      int dx, int dy, Image* scratch, Image* target, bool centreVertically,
                      bool centreHorizontally, const Rect& textClip) {
    Graphic* font = m_font.Get();
    if (!font) {
        return 0;
    }
    font->DrawTextClipped(clip, opacity, left, top, right, bottom, dx, dy, scratch, target,
                          centreVertically, centreHorizontally, m_width, m_height, m_glyphs,
                          textClip);
    return m_width;
}

// Without a font or characters nothing is laid out, so a later Draw draws nothing stale.
int Text::Remeasure() {
    Graphic* font = m_font.Get();
    if (font && Length() > 0) {
        m_width = font->LayoutText(*this, m_glyphs);
        m_height = font->LineHeight();
    } else {
        m_glyphs.DeleteAll();
        m_width = 0;
        m_height = 0;
    }
    return m_height;
}

void Text::SetFont(const ResourceRef& font) {
    // The old glyphs belong to the old font, so the new one is measured at once.
    m_font.SetFrom(font);
    Remeasure();
}

void Text::SetStyle(std::uint32_t style) {
    m_style = style;
}

int Text::GetWidth() const {
    return m_width;
}

int Text::GetHeight() const {
    return m_height;
}
