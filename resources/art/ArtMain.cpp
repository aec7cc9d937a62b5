// orv_art PROGRAM_DIR CONTACT_SHEET.png GLYPH_SHEET.png
// Renders every skin image and font strip, at low resolution and as the hi-res double, in
// every screen variant a picture's layout differs for, writes the five archives into the
// program's folder and draws the contact sheet and the glyph sheet (every glyph of every font,
// enlarged beside its model, kept apart so that each sheet stays a picture viewers open).
#include "resources/art/FontArt.h"
#include "resources/art/Mockup.h"
#include "resources/art/Palette.h"
#include "resources/art/SkinArt.h"
#include "resources/art/WindowIcon.h"
#include "tools/ArtOutput.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

// The ink and the background each font is mostly drawn with in the game.
struct FontLook {
    std::uint32_t ink = 0x000000;
    std::uint32_t background = kPaper;
};

FontLook LookOf(const FontDefinition& font) {
    FontLook look;
    if (font.entry == "Skin_FONT_RGB_28_WHITE.bmp") {
        look.background = kPlateMid;
    } else if (font.entry == "Skin_FONT_SIPSPECIAL.bmp") {
        look.background = kKeyBlue;
    } else if (font.entry == "Skin_FONT_STRIP.bmp") {
        look.background = kPadFace;
    } else if (font.entry == "Skin_FONT_BLUNT_FAC.bmp") {
        look.ink = 0x1F3A93;
    }
    return look;
}

std::string ResolutionLabel(int scale) {
    return scale == 1 ? " (low-res, zoomed)" : " (hi-res)";
}

// How each font reads in the game, on the background it is mostly drawn on.
void Specimen(ArtOutput& out, const FontDefinition& font, const Bitmap& strip, int scale) {
    std::u32string text = U"Sudoku 0123456789 Quick brown fox: {<}> (Hard) \\ \u00AC77% \u00A6";
    if (font.characters.size() <= 13) {
        text = font.characters + font.characters;
    }
    const FontLook look = LookOf(font);
    Bitmap shown = FontSpecimen(strip, font, text, look.ink, look.background);
    if (scale == 1) {
        // Low-resolution specimens twice as large, pixel for pixel, to judge the hinting.
        Bitmap big(shown.Width() * 2, shown.Height() * 2);
        for (int y = 0; y < big.Height(); ++y) {
            for (int x = 0; x < big.Width(); ++x) {
                big.Set(x, y, shown.At(x / 2, y / 2));
            }
        }
        shown = big;
    }
    out.Preview("specimen " + font.entry + ResolutionLabel(scale), shown);
    out.GlyphPreview("glyphs " + font.entry + ResolutionLabel(scale),
                     FontGlyphTable(strip, font, look.ink, look.background, 4 / scale));
}

void MakeFonts(ArtOutput& out) {
    out.Section("Fonts");
    for (const FontDefinition& font : FontDefinitions()) {
        for (int scale : {1, 2}) {
            const FontStripResult r = BuildFont(font, scale);
            const std::string fault = CheckFontStrip(r.strip, font, &r.widths);
            if (!fault.empty()) {
                throw std::runtime_error(font.entry + ": " + fault);
            }
            const VfsVariant v{scale == 2, false, false};
            if (font.style.alpha) {
                out.AlphaFont(font.archive, font.entry, v, r.strip);
            } else {
                out.Keyed(font.archive, font.entry, v, r.strip);
            }
            Specimen(out, font, r.strip, scale);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: orv_art PROGRAM_DIR CONTACT_SHEET.png GLYPH_SHEET.png\n");
        return 2;
    }
    try {
        ArtOutput out;
        for (const char* archive :
             {"fonts.vfs", "plindor.vfs", "varnix.vfs", "pkgs.vfs", "pkgst.vfs"}) {
            out.DeclareArchive(archive);
        }
        MakeFonts(out);
        MakeSkins(out);
        MakeMockups(out);
        out.Section("Window icon");
        out.Preview("window icon (resource 103)", DrawWindowIcon());
        out.Write(argv[1], argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orv_art: %s\n", e.what());
        return 1;
    }
    return 0;
}
