// The two passes that turn a font strip's pixels into a font, shared by the image loaders and
// the build's checks of the strips it draws: the marker scan, which finds each character's
// columns from the white runs of row 0, and the packing of alpha strips, which marks every glyph
// after the first and closes the gaps between them. Both work on RGB565 pixels in place and
// never read or write outside the strip.
#pragma once

#include <cstdint>
#include <span>

class GlyphStrip {
public:
    static constexpr std::uint16_t kMarker = 0xFFFF;

    // The columns [left, right) of one glyph.
    struct Columns {
        int left = 0;
        int right = 0;
        int Width() const { return right - left; }
    };

    struct Packing {
        // The packed strip occupies columns 0 to width - 1; never more than the strip had.
        int width = 0;
        // False when the strip has no marker run (left as it was) or when the packing would
        // have run past the strip's end; the columns that did not fit were dropped.
        bool complete = false;
    };

    // pitch is in pixels.
    GlyphStrip(std::uint16_t* pixels, int width, int height, int pitch);

    // The k-th white run of row 0 for the k-th entry; once the runs give out, every further
    // entry repeats the one before (the first one, on a strip without runs, is the empty range
    // at the right edge).
    void ScanMarkers(std::span<Columns> glyphs) const;
    int MarkerRuns() const;

    // An alpha strip as stored marks only its first glyph; the others follow, each set off by
    // empty columns. Packing moves every later glyph left to leave one blank column marked with
    // it and one unmarked separator after it (two with oneSeparator false). Glyphs need two empty
    // columns between them in the stored strip: with only one, the separator of a glyph clears
    // the first column of the next.
    Packing Pack(bool oneSeparator);

private:
    std::uint16_t& At(int x, int y) const { return m_pixels[y * m_pitch + x]; }
    // No pixel of rows fromRow to the bottom above 32, i.e. nearly black.
    bool IsEmptyColumn(int x, int fromRow) const;
    void CopyColumn(int from, int to) const;
    // Clears the column when it lies inside the strip; false when it does not.
    bool ClearColumn(int x) const;

    std::uint16_t* m_pixels;
    int m_width;
    int m_height;
    int m_pitch;
};
