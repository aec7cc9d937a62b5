// Draws one text in one bitmap font and one colour inside a rectangle: the piece of every style
// record that holds a font. It names a font of the skin resource set (loaded on its first
// draw), lays the text out into its own reusable glyph list and hands the drawing to the font,
// optionally centred either way. Note the order of the centring flags: across, then down, the
// opposite of the fonts' own text drawing.
//
// A copy names the same font without holding it, with the same colour and a list of its own.
#pragma once

#include "foundation/PlainPtrArray.h"
#include "media/ResourceRef.h"
#include "platform/Rect.h"

#include <cstdint>

class Graphic;
class Image;
class String;

class CVxTextPainter {
public:
    CVxTextPainter();
    CVxTextPainter(const CVxTextPainter& other);
    CVxTextPainter& operator=(const CVxTextPainter& other);
    virtual ~CVxTextPainter();

    // The other painter's font and colour; the font is not acquired either way.
    virtual void SetFromStyle(const CVxTextPainter& other, bool acquire);
    // 0, drawing nothing, when the font cannot be loaded; else the text's width.
    virtual int DrawText(const String& text, const Rect& clip, int alpha, int left, int top,
                         int right, int bottom, int offsetX, int offsetY, Image* scratch,
                         Image* target, bool centreHorizontally, bool centreVertically);
    // 0 without a font.
    virtual int TextWidth(const String& text);
    virtual int LineHeight(const String& text);
    // Names the same font as the reference, without acquiring it.
    virtual void SetFont(const ResourceRef& font);
    // 0x00BBGGRR.
    virtual void SetColour(std::uint32_t colour);

    // Whether the font's character set holds every character of the text; false without a
    // font. A missing character would be drawn as the set's fallback glyph.
    bool Holds(const String& text);

    const ResourceRef& Font() const { return m_font; }
    // The font's image, held from the first success on; null when it cannot be loaded.
    Graphic* FontImage() { return m_font.Get(); }
    std::uint32_t Colour() const { return m_colour; }

private:
    ResourceRef m_font;
    std::uint32_t m_colour = 0;
    PlainPtrArray<Rect> m_lines;
};
