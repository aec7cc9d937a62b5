// Draws entries onto a picture the way the game's blits do (keyed copies, coverage blends,
// fills at an opacity) and sets text with a loaded font strip, to compose mock screens for
// the contact sheet.
#pragma once

#include "tools/Bitmap.h"
#include "tools/FontLoaderRules.h"

#include <string>
#include <vector>

struct Rect {
    int left, top, right, bottom;
};

class Compositor {
public:
    explicit Compositor(Bitmap& target) : m_target(target) {}

    void Fill(Rect r, std::uint32_t rgb, int opacity = 255);
    void Outline(Rect r, std::uint32_t rgb);
    // source rectangle of a keyed picture to (x, y); magenta pixels are skipped.
    void Keyed(const Bitmap& picture, Rect source, int x, int y, int opacity = 255);
    void Opaque(const Bitmap& picture, Rect source, int x, int y, int opacity = 255);
    // colour through coverage (grey, blue channel as the game reads it).
    void Alpha(const Bitmap& colour, const Bitmap& coverage, Rect source, int x, int y,
               int opacity = 255);
    // A solid colour through coverage: how a tinted alpha font draws.
    void Tinted(std::uint32_t colour, const Bitmap& coverage, Rect source, int x, int y);

private:
    void Put(int x, int y, std::uint32_t rgb, int opacity);
    Bitmap& m_target;
};

// A font strip as the game holds it after loading.
class BitmapFont {
public:
    BitmapFont(const Bitmap& strip, const std::u32string& characters, bool alpha);

    int Width(const std::u32string& text) const;
    int Height() const { return m_height; }
    // Draws text with its line's top-left at (x, y); alpha fonts in colour.
    void Draw(Compositor& c, const std::u32string& text, int x, int y, std::uint32_t colour) const;
    // Centred in r both ways, as the text painters place captions.
    void DrawCentred(Compositor& c, const std::u32string& text, Rect r, std::uint32_t colour) const;

private:
    std::size_t Index(char32_t ch) const;
    Bitmap m_pixels;
    Bitmap m_coverage;
    std::vector<GlyphRect> m_glyphs;
    std::u32string m_characters;
    bool m_alpha;
    int m_height;
};
