// An image that can also serve as a bitmap font: a character set and one glyph rectangle per
// character, read from the marker row of its strip (row 0: one white run per character, in set
// order; the glyph pictures fill rows 1 to the bottom). Never made by itself; plain and alpha
// images derive from it.
//
// A font without a surface (its archive entry missing) has an empty glyph table: every character
// lays out as an empty rectangle, so its text measures 0 and draws nothing.
#pragma once

#include "foundation/String.h"
#include "media/Image.h"

#include <memory>

class GlyphImage : public Image {
public:
    // A character missing from the set takes the glyph of the set's eleventh character.
    static constexpr int kFallbackGlyph = 10;

    GlyphImage();
    ~GlyphImage() override;

    int GlyphCount() const { return m_glyphCount; }

    void SetCharset(const String& characters) override;
    // The sum of the glyph widths; no spacing and no kerning.
    int LayoutText(const String& text, PlainPtrArray<Rect>& glyphs) override;
    // The strip's height, marker row included.
    int LineHeight() const override;
    void FreeGlyphs() override;
    const String* GetCharset() const override;
    // Null while the table is empty.
    const Rect* GetGlyphs() const override;

protected:
    // Where a text of width x height starts in (left, top, right, bottom), before the offsets.
    static void PlaceText(int left, int top, int right, int bottom, bool centreVertically,
                          bool centreHorizontally, int width, int height, int& x, int& y);

private:
    std::unique_ptr<Rect[]> m_glyphs;
    int m_glyphCount = 0;
    String m_charset;
};
