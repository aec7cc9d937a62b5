// A String bound to a bitmap font that keeps its own measurements: after every change of its
// characters or its font it lays itself out with the font (pixel width, line height and one glyph
// rectangle per character), so that layout code can ask its size at any time and drawing reuses
// the layout. Clear is the one change that does not measure again: the old measurements stay.
//
// Holding the font keeps it loaded until the text goes.
#pragma once

#include "foundation/PlainPtrArray.h"
#include "foundation/String.h"
#include "media/ResourceRef.h"
#include "platform/Rect.h"

#include <cstdint>

class Image;

class Text : public String {
public:
    Text();
    ~Text() override;
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    void Set(const char16_t* text) override;
    void Assign(const char16_t* text) override;
    void Assign(const String& other) override;
    void Append(const char16_t* text) override;
    void Append(const String& other) override;
    void Insert(int position, const char16_t* text) override;
    void Mid(int start, int count) override;
    void SetNumber(int32_t value, int width) override;

    // The font's text drawing with the cached layout, an alpha font tinted with the style
    // first; 0 when the font yields no image, else the width.
    virtual int Draw(const Rect& clip, int opacity, int left, int top, int right, int bottom,
                     int dx, int dy, Image* scratch, Image* target, bool centreVertically,
                     bool centreHorizontally);
    // The same through the font's clipped text drawing, which no image of the program draws.
    virtual int DrawClipped(const Rect& clip, int opacity, int left, int top, int right, int bottom,
                            int dx, int dy, Image* scratch, Image* target, bool centreVertically,
                            bool centreHorizontally, const Rect& textClip);
    // Loads the font on its first use; the new height.
    virtual int Remeasure();
    // Names the other reference's font (acquiring it here), then measures.
    virtual void SetFont(const ResourceRef& font);
    // The tint colour (0x00BBGGRR) of an alpha font; measures nothing.
    virtual void SetStyle(std::uint32_t style);
    virtual int GetWidth() const;
    virtual int GetHeight() const;

    const PlainPtrArray<Rect>& Glyphs() const { return m_glyphs; }
    std::uint32_t Style() const { return m_style; }

private:
    ResourceRef m_font;
    int m_height = 0;
    int m_width = 0;
    PlainPtrArray<Rect> m_glyphs;
    std::uint32_t m_style = 0;
};
