// The glyph table of a bitmap font and text layout over it.
#include "media/GlyphImage.h"

#include "media/GlyphStrip.h"

#include <vector>

// Cuts a font strip into one rectangle per character and turns text into a row of those
// rectangles. SetCharset must run after the strip is loaded, and again when the strip changes,
// because LayoutText only looks up the table it built.
GlyphImage::GlyphImage() = default;

GlyphImage::~GlyphImage() = default;

void GlyphImage::SetCharset(const String& characters) {
    m_charset = characters;
    FreeGlyphs();
    Surface* strip = PixelSource();
    const int n = characters.Length();
    if (!strip || n == 0) {
        // The old table is already gone, so without a strip or characters all text lays out with
        // zero width.
        return;
    }
    std::vector<GlyphStrip::Columns> columns(static_cast<std::size_t>(n));
    GlyphStrip(strip->Lock(), strip->Width(), strip->Height(), strip->Pitch()).ScanMarkers(columns);
    strip->Unlock();
    m_glyphs = std::make_unique<Rect[]>(static_cast<std::size_t>(n));
    m_glyphCount = n;
    const int h = strip->Height();
    for (int k = 0; k < n; ++k) {
        // Row 0 stays out of the glyphs: a strip 12 high gives rectangles from 1 to 12, 11 rows
        // tall.
        m_glyphs[k] = {columns[k].left, 1, columns[k].right, h};
    }
}

int GlyphImage::LayoutText(const String& text, PlainPtrArray<Rect>& glyphs) {
    glyphs.DeleteAll();
    const int length = text.Length();
    if (length == 0) {
        return 0;
    }
    const char16_t* characters = text.Buffer();
    const char16_t* set = m_charset.Buffer();
    const int setLength = m_charset.Length();
    int width = 0;
    for (int c = 0; c < length; ++c) {
        int index = kFallbackGlyph;
        for (int k = 0; k < setLength; ++k) {
            // The first match wins, so a repeated character uses its earliest glyph.
            if (set[k] == characters[c]) {
                index = k;
                break;
            }
        }
        // A set of ten or fewer characters has no fallback glyph: the character takes no room.
        const Rect glyph = index < m_glyphCount ? m_glyphs[index] : Rect{};
        // The array gets its own copy, one per character even when empty, and DeleteAll frees them
        // at the next layout.
        glyphs.Add(new Rect(glyph));
        width += glyph.Width();
    }
    return width;
}

int GlyphImage::LineHeight() const {
    return GetHeight();
}

void GlyphImage::FreeGlyphs() {
    m_glyphs.reset();
    m_glyphCount = 0;
}

const String* GlyphImage::GetCharset() const {
    return &m_charset;
}

const Rect* GlyphImage::GetGlyphs() const {
    return m_glyphs.get();
}

void GlyphImage::PlaceText(int left, int top, int right, int bottom, bool centreVertically,
                           bool centreHorizontally, int width, int height, int& x, int& y) {
    x = left;
    y = top;
    if (centreHorizontally) {
        // Each half is rounded down separately: 11 wide with text of 4 gives 5 - 2 = 3. Text wider
        // than the area starts left of it, as 20 in 10 gives -5.
        x = left + (right - left) / 2 - width / 2;
    }
    if (centreVertically) {
        y = top + (bottom - top) / 2 - height / 2;
    }
}
