// Font table and the drawn glyphs: the vertical greater/less signs of the board ('{' and '}'
// in the text font), the battery icons of the white font (U+00AC, U+00A6) and the four
// symbols of the keyboard font (A layer, B space, C Enter, D Backspace).
#include "resources/art/FontArt.h"

#include "resources/art/CharacterSets.h"
#include "resources/art/Palette.h"
#include "tools/Canvas.h"
#include "tools/ContactSheet.h"
#include "tools/FontFace.h"
#include "tools/FontLoaderRules.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

const std::string kFonts = "/usr/share/fonts/truetype/";
const std::string kCarlito = kFonts + "crosextra/Carlito-Regular.ttf";
const std::string kLatoBlack = kFonts + "lato/Lato-Black.ttf";
const std::string kLatoBold = kFonts + "lato/Lato-Bold.ttf";
const std::string kDejaVu = kFonts + "dejavu/DejaVuSans.ttf";
const std::string kDejaVuBold = kFonts + "dejavu/DejaVuSans-Bold.ttf";
const std::string kDejaVuCondensedBold = kFonts + "dejavu/DejaVuSansCondensed-Bold.ttf";

FontStripStyle Alpha(int height, int baseline) {
    FontStripStyle s;
    s.alpha = true;
    s.height = height;
    s.baseline = baseline;
    return s;
}

FontStripStyle Tight(FontStripStyle s) {
    s.tight = true;
    return s;
}

FontStripStyle Keyed(int height, int baseline, std::uint32_t colour, std::uint32_t matte) {
    FontStripStyle s;
    s.height = height;
    s.baseline = baseline;
    s.colour = colour;
    s.matte = matte;
    return s;
}

// A drawn glyph: a canvas of the glyph rows' height, its baseline at the strip's.
Coverage Drawn(int width, const FontStripStyle& style, int scale, void (*draw)(Canvas&)) {
    const int rows = (style.height - 1);
    Canvas c(width, rows, scale);
    draw(c);
    // Canvas row 0 is strip row 1: the baseline lies baseline - 1 rows below it.
    Coverage cov = c.ToCoverage(style.baseline * scale - 1);
    cov.advance = width * scale;
    return cov;
}

// Battery outline with its terminal; level 0..1.
void Battery(Canvas& c, double level, bool charging) {
    cairo_t* cr = c.Context();
    const double x = 1.5;
    const double y = 3.5;
    const double w = 12;
    const double h = 7;
    c.SetColour(0xFFFFFF);
    cairo_set_line_width(cr, 1.1);
    c.RoundedRect(x, y, w, h, 1.5);
    cairo_stroke(cr);
    cairo_rectangle(cr, x + w + 0.5, y + 2, 1.5, 3);
    cairo_fill(cr);
    cairo_rectangle(cr, x + 1.6, y + 1.6, (w - 3.2) * level, h - 3.2);
    cairo_fill(cr);
    if (charging) {
        // A bolt cut out of the fill.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_move_to(cr, x + 7.4, y + 0.6);
        cairo_line_to(cr, x + 4.0, y + 4.0);
        cairo_line_to(cr, x + 6.3, y + 4.0);
        cairo_line_to(cr, x + 4.8, y + 6.6);
        cairo_line_to(cr, x + 8.4, y + 3.0);
        cairo_line_to(cr, x + 6.1, y + 3.0);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
}

void BatteryIcon(Canvas& c) {
    Battery(c, 0.7, false);
}
void ChargingIcon(Canvas& c) {
    Battery(c, 1.0, true);
}

void StrokeStyle(Canvas& c) {
    cairo_t* cr = c.Context();
    c.SetColour(0xFFFFFF);
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

// Keyboard symbols, on a 13-row glyph area with the baseline at row 11.
void LayerSymbol(Canvas& c) {
    cairo_t* cr = c.Context();
    StrokeStyle(c);
    cairo_move_to(cr, 7, 1.5);
    cairo_line_to(cr, 12.5, 7);
    cairo_line_to(cr, 9.5, 7);
    cairo_line_to(cr, 9.5, 11);
    cairo_line_to(cr, 4.5, 11);
    cairo_line_to(cr, 4.5, 7);
    cairo_line_to(cr, 1.5, 7);
    cairo_close_path(cr);
    cairo_stroke(cr);
}

void SpaceSymbol(Canvas& c) {
    cairo_t* cr = c.Context();
    StrokeStyle(c);
    cairo_move_to(cr, 1.5, 7);
    cairo_line_to(cr, 1.5, 10.5);
    cairo_line_to(cr, 16.5, 10.5);
    cairo_line_to(cr, 16.5, 7);
    cairo_stroke(cr);
}

void EnterSymbol(Canvas& c) {
    cairo_t* cr = c.Context();
    StrokeStyle(c);
    cairo_move_to(cr, 12.5, 2);
    cairo_line_to(cr, 12.5, 8.5);
    cairo_line_to(cr, 2.5, 8.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 5.5, 5.5);
    cairo_line_to(cr, 2.5, 8.5);
    cairo_line_to(cr, 5.5, 11.5);
    cairo_stroke(cr);
}

void BackspaceSymbol(Canvas& c) {
    cairo_t* cr = c.Context();
    StrokeStyle(c);
    cairo_move_to(cr, 1.5, 6.5);
    cairo_line_to(cr, 5.5, 2.5);
    cairo_line_to(cr, 14.5, 2.5);
    cairo_line_to(cr, 14.5, 10.5);
    cairo_line_to(cr, 5.5, 10.5);
    cairo_close_path(cr);
    cairo_stroke(cr);
    cairo_move_to(cr, 7.5, 4.5);
    cairo_line_to(cr, 11.5, 8.5);
    cairo_move_to(cr, 11.5, 4.5);
    cairo_line_to(cr, 7.5, 8.5);
    cairo_stroke(cr);
}

// Coverage (of 255) that reads as ink.
constexpr int kInk = 96;

// The rows of a glyph that hold ink, as runs one above the other: 'i' and ':' have two.
int StackedParts(const Coverage& g) {
    int parts = 0;
    bool inPart = false;
    for (int y = 0; y < g.height; ++y) {
        bool inked = false;
        for (int x = 0; x < g.width && !inked; ++x) {
            inked = g.At(x, y) >= kInk;
        }
        parts += inked && !inPart;
        inPart = inked;
    }
    return parts;
}

int RowInk(const Coverage& g, int y) {
    int ink = 0;
    for (int x = 0; x < g.width; ++x) {
        ink = std::max<int>(ink, g.At(x, y));
    }
    return ink;
}

Coverage Cleared(const Coverage& g, int row) {
    Coverage cleared = g;
    for (int x = 0; x < g.width; ++x) {
        cleared.alpha[static_cast<std::size_t>(row * g.width + x)] = 0;
    }
    return cleared;
}

// 'i' or 'j' whose dot the hinter ran into the stem at a small size: the dotless letter with
// a dot one blank row above it, as wide as the stem's top and two rows high at most.
std::optional<Coverage> Dotted(const FontFace& face, char32_t c) {
    const auto stem = face.Render(c == U'i' ? U'\u0131' : U'\u0237');
    if (!stem || stem->height == 0) {
        return std::nullopt;
    }
    const auto period = face.Render(U'.');
    const int dotRows = std::max(1, period ? (period->height + 1) / 2 : 1);
    Coverage g = *stem;
    g.top = stem->top + 1 + dotRows;
    g.height = stem->height + 1 + dotRows;
    g.alpha.assign(static_cast<std::size_t>(g.width * g.height), 0);
    for (int y = 0; y < stem->height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            g.alpha[static_cast<std::size_t>((y + 1 + dotRows) * g.width + x)] = stem->At(x, y);
        }
    }
    for (int y = 0; y < dotRows; ++y) {
        for (int x = 0; x < g.width; ++x) {
            g.alpha[static_cast<std::size_t>(y * g.width + x)] = stem->At(x, 0);
        }
    }
    return g;
}

// A glyph reads as itself only with as many parts stacked one above the other as its outline
// has ('i', 'j', '!', '?', ':', ';', '=' and the like); at small sizes the hinter can run them
// together. The dot of 'i' and 'j' is set back above the dotless letter; elsewhere the faintest
// row that parts the ink is cleared, until the parts are all there.
Coverage WithItsParts(const FontFace& face, const FontFace& model, char32_t c, Coverage g) {
    const auto outline = model.Render(c);
    if (!outline) {
        return g;
    }
    const int wanted = StackedParts(*outline);
    if (StackedParts(g) >= wanted) {
        return g;
    }
    if (c == U'i' || c == U'j') {
        if (auto dotted = Dotted(face, c); dotted && StackedParts(*dotted) >= wanted) {
            return *dotted;
        }
    }
    while (StackedParts(g) < wanted) {
        // The faintest row whose clearing parts the ink.
        int faintest = -1;
        for (int y = 1; y + 1 < g.height; ++y) {
            if (faintest >= 0 && RowInk(g, y) >= RowInk(g, faintest)) {
                continue;
            }
            if (RowInk(g, y) >= kInk && StackedParts(Cleared(g, y)) > StackedParts(g)) {
                faintest = y;
            }
        }
        if (faintest < 0) {
            break;
        }
        g = Cleared(g, faintest);
    }
    return g;
}

// A glyph that lies wholly under the baseline ('_') is raised to end on the strip's last row
// where it would fall below it, and be lost.
Coverage WithinTheRows(Coverage g, const FontStripStyle& style) {
    const int below = style.baseline - g.top + g.height - style.height;
    if (g.top <= 0 && below > 0) {
        g.top += below;
    }
    return g;
}

// A glyph taller than the rows above the baseline (an accented capital) would lose its top, and
// 'A' with its accent cut reads as 'A' with a dot: it is taken from the face at the largest
// smaller size at which it fits, down to three quarters of the font's size.
Coverage UnderTheTop(Coverage g, char32_t c, const std::string& facePath, int pixelSize,
                     const FontStripStyle& style) {
    const int room = style.baseline - 1;
    for (int size = pixelSize - 1; g.top > room && size >= pixelSize * 3 / 4; --size) {
        const FontFace smaller(facePath, size);
        if (auto fitted = smaller.Render(c); fitted && fitted->top <= room) {
            return *fitted;
        }
    }
    return g;
}

Coverage Blank(int advance) {
    Coverage c;
    c.advance = std::max(advance, 2);
    return c;
}

} // namespace

const std::vector<FontDefinition>& FontDefinitions() {
    static const std::vector<FontDefinition> fonts = {
        // Its space: the face's 3 pixels at low resolution stand hardly wider than the letters'
        // own gaps ("installedin"); 4 part words as clearly as the face's 6 do on hi-res.
        {"Skin_FONT_FAC_18_CALIBRI_REGULAR.bmp", "fonts.vfs", CharacterSetA(), kCarlito, 15,
         Alpha(18, 14), DrawnGlyphs::BoardSigns, 4},
        {"Skin_FONT_FAC_20_XCELSION_BOLD.bmp", "fonts.vfs",
         U" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", kLatoBlack, 19, Alpha(20, 16)},
        {"Skin_FONT_RGB_20_BLACK.bmp", "fonts.vfs",
         U" ./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz(),:'-", kDejaVu, 12,
         Keyed(16, 12, 0x1A1A1A, kPaper)},
        {"Skin_FONT_RGB_26_BLACK.bmp", "fonts.vfs", CharacterSetB(), kDejaVuBold, 15,
         Keyed(19, 15, 0x141414, kPaper)},
        // The white font labels the application bar and the control panel (49 pixels for
        // "00:04:12"), so it is a small condensed face, on the plate it is drawn over.
        {"Skin_FONT_RGB_28_WHITE.bmp", "fonts.vfs", CharacterSetC(), kDejaVuCondensedBold, 10,
         Keyed(13, 11, 0xFFFFFF, kPlateMid), DrawnGlyphs::BatteryIcons},
        {"Skin_FONT_SIPSPECIAL.bmp", "fonts.vfs", U"ABCD", kDejaVuBold, 13,
         Keyed(14, 12, 0x101828, kKeyBlue), DrawnGlyphs::KeyboardSymbols},
        {"Skin_FONT_STRIP.bmp", "pkgst.vfs", U" 123456789", kDejaVuBold, 11,
         Keyed(13, 11, kPadInk, kPadFace)},
        {"Skin_FONT_BLUNT_FAC.bmp", "pkgst.vfs", U" 0123456789?X", kLatoBold, 22, Alpha(22, 20)},
        // Pencil marks: a digit's ink must fit a sixth of the pop-up pad's 20-pixel button.
        {"Skin_FONT_SCRATCH_FAC.bmp", "pkgst.vfs", U" 0123456789", kDejaVuBold, 7, Alpha(8, 7)},
        // For buttons 10 pixels high (20 on hi-res) with a focus ring of 2: the capitals' ink
        // lies in rows 2 to 7 of the button once centred, and the two rows (four) under the
        // baseline, which the button cuts off, hold the descenders and '_' in running text.
        {"Skin_FONT_CAPTION_FAC.bmp", "pkgst.vfs", CharacterSetC(), kDejaVuBold, 7,
         Tight(Alpha(12, 10))},
    };
    return fonts;
}

FontStripResult BuildFont(const FontDefinition& font, int scale) {
    FontStripStyle style = font.style;
    style.height *= scale;
    style.baseline *= scale;
    const FontFace face(font.face, font.pixelSize * scale);
    // The outlines at a size where no part of a glyph runs into another.
    const FontFace model(font.face, 64);
    const auto space = face.Render(U' ');
    // Rounded down: every glyph of a strip ends on a whole column, so the letters either side
    // of a word gap already stand up to a column apart more than the face sets them.
    const int faceSpace =
        space ? static_cast<int>(std::floor(face.Advance(U' '))) : font.pixelSize * scale / 4;
    const int spaceAdvance = scale == 1 && font.lowResSpace > 0 ? font.lowResSpace : faceSpace;

    std::vector<Coverage> glyphs;
    for (char32_t c : font.characters) {
        if (font.drawn == DrawnGlyphs::KeyboardSymbols) {
            void (*draw)(Canvas&) = c == U'A'   ? LayerSymbol
                                    : c == U'B' ? SpaceSymbol
                                    : c == U'C' ? EnterSymbol
                                                : BackspaceSymbol;
            glyphs.push_back(Drawn(c == U'B' ? 18 : 16, font.style, scale, draw));
            continue;
        }
        if (font.drawn == DrawnGlyphs::BatteryIcons && (c == U'\u00AC' || c == U'\u00A6')) {
            glyphs.push_back(
                Drawn(19, font.style, scale, c == U'\u00AC' ? BatteryIcon : ChargingIcon));
            continue;
        }
        if (font.drawn == DrawnGlyphs::BoardSigns && (c == U'{' || c == U'}')) {
            // The board's vertical signs: '<' turned to point up ('{') or down ('}').
            const auto less = face.Render(U'<');
            glyphs.push_back(less->Rotated(c == U'{'));
            continue;
        }
        if (c == U' ' || IsBlankGlyph(c)) {
            glyphs.push_back(Blank(c == 0xAD ? 2 : spaceAdvance));
            continue;
        }
        auto g = face.Render(c);
        if (!g) {
            throw std::runtime_error(font.entry + ": the face has no glyph for U+" +
                                     std::to_string(static_cast<unsigned>(c)));
        }
        Coverage fitted = UnderTheTop(std::move(*g), c, font.face, font.pixelSize * scale, style);
        glyphs.push_back(WithinTheRows(WithItsParts(face, model, c, std::move(fitted)), style));
    }
    return FontStrip::Build(glyphs, style);
}

std::string CheckFontStrip(const Bitmap& strip, const FontDefinition& font,
                           const std::vector<int>* widths) {
    Surface565 s = Surface565::From(strip);
    const std::size_t n = font.characters.size();
    if (font.style.alpha) {
        int inked = 0;
        for (int y = 1; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                inked += (s.At(x, y) & 0x1F) != 0;
            }
        }
        if (!FontLoaderRules::PackAlphaStrip(s)) {
            return "packing runs past the strip";
        }
        int kept = 0;
        for (int y = 1; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                kept += (s.At(x, y) & 0x1F) != 0;
            }
        }
        if (kept != inked) {
            return "packing lost " + std::to_string(inked - kept) + " inked pixels";
        }
    }
    const int runs = FontLoaderRules::WhiteRunCount(s);
    if (runs != static_cast<int>(n)) {
        return std::to_string(runs) + " marker runs for " + std::to_string(n) + " characters";
    }
    const std::vector<GlyphRect> glyphs = FontLoaderRules::ScanGlyphs(s, n);
    for (std::size_t k = 0; k < n; ++k) {
        if (glyphs[k].Width() <= 0) {
            return "glyph " + std::to_string(k) + " has no width";
        }
        if (widths && glyphs[k].Width() != (*widths)[k]) {
            return "glyph " + std::to_string(k) + " is " + std::to_string(glyphs[k].Width()) +
                   " wide, meant " + std::to_string((*widths)[k]);
        }
    }
    return "";
}

Bitmap FontSpecimen(const Bitmap& strip, const FontDefinition& font, const std::u32string& text,
                    std::uint32_t ink, std::uint32_t background) {
    Surface565 s = Surface565::From(strip);
    Bitmap source = strip;
    if (font.style.alpha) {
        FontLoaderRules::PackAlphaStrip(s);
        source = Bitmap(s.width, s.height);
        for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                source.Set(x, y, (s.At(x, y) & 0x1F) << 3);
            }
        }
    }
    const std::vector<GlyphRect> glyphs = FontLoaderRules::ScanGlyphs(s, font.characters.size());
    std::vector<std::size_t> indices;
    int width = 8;
    for (char32_t c : text) {
        std::size_t i = font.characters.find(c);
        if (i == std::u32string::npos) {
            i = 10;
        }
        indices.push_back(i);
        width += glyphs[i].Width();
    }
    Bitmap out(width, strip.Height() + 6, background);
    int x = 4;
    for (std::size_t i : indices) {
        const GlyphRect g = glyphs[i];
        for (int y = 1; y < strip.Height(); ++y) {
            for (int gx = g.left; gx < g.right; ++gx) {
                const std::uint32_t p = source.At(gx, y);
                if (font.style.alpha) {
                    const std::uint32_t a = std::min<std::uint32_t>(255, (p & 0xFF) * 255 / 248);
                    std::uint32_t c = 0;
                    for (int sh = 0; sh <= 16; sh += 8) {
                        const std::uint32_t bg = (background >> sh) & 0xFF;
                        const std::uint32_t fg = (ink >> sh) & 0xFF;
                        c |= ((bg * (255 - a) + fg * a) / 255) << sh;
                    }
                    out.Set(x + gx - g.left, y + 2, c);
                } else if (To565(p) != To565(kMagenta)) {
                    out.Set(x + gx - g.left, y + 2, p);
                }
            }
        }
        x += g.Width();
    }
    return out;
}

Bitmap FontGlyphTable(const Bitmap& strip, const FontDefinition& font, std::uint32_t ink,
                      std::uint32_t background, int zoom) {
    constexpr std::uint32_t kModelInk = 0x7A7F88;
    constexpr std::uint32_t kTick = 0xD04040;
    const FontFace model(kDejaVu, 13);
    std::vector<Bitmap> glyphs;
    int cellWidth = 18;
    for (char32_t c : font.characters) {
        // A specimen of the one character: 4 columns of margin each side, 2 rows above.
        const Bitmap one = FontSpecimen(strip, font, std::u32string(1, c), ink, background);
        glyphs.push_back(one.Crop(4, 0, one.Width() - 4, one.Height()));
        cellWidth = std::max(cellWidth, glyphs.back().Width() * zoom + 6);
    }
    // As many cells a row as the contact sheet shows in one piece.
    const int columns = std::max(8, (kContactSheetPieceWidth - 1) / cellWidth);
    const int modelHeight = 18;
    const int glyphHeight = strip.Height() + 6;
    const int cellHeight = modelHeight + glyphHeight * zoom + 5;
    const int rows = (static_cast<int>(glyphs.size()) + columns - 1) / columns;
    Bitmap table(columns * cellWidth + 1, rows * cellHeight + 1, 0xFFFFFF);
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        const int x0 = static_cast<int>(k % columns) * cellWidth;
        const int y0 = static_cast<int>(k / columns) * cellHeight;
        table.Fill(x0, y0, x0 + cellWidth + 1, y0 + 1, 0xB0B0B0);
        table.Fill(x0, y0, x0 + 1, y0 + cellHeight + 1, 0xB0B0B0);
        if (const auto m = model.Render(font.characters[k])) {
            for (int y = 0; y < m->height; ++y) {
                for (int x = 0; x < m->width; ++x) {
                    const int px = x0 + 4 + m->left + x;
                    const int py = y0 + 14 - m->top + y;
                    if (m->At(x, y) > kInk && px > x0 && px < x0 + cellWidth && py > y0 &&
                        py < y0 + modelHeight) {
                        table.Set(px, py, kModelInk);
                    }
                }
            }
        }
        const Bitmap& g = glyphs[k];
        const int gx = x0 + 3;
        const int gy = y0 + modelHeight;
        for (int y = 0; y < g.Height(); ++y) {
            for (int x = 0; x < g.Width(); ++x) {
                table.Fill(gx + x * zoom, gy + y * zoom, gx + (x + 1) * zoom, gy + (y + 1) * zoom,
                           g.At(x, y));
            }
        }
        // The glyph's columns, so a gap it leaves beside its ink is seen.
        table.Fill(gx, gy + g.Height() * zoom + 1, gx + g.Width() * zoom,
                   gy + g.Height() * zoom + 3, kTick);
    }
    return table;
}
