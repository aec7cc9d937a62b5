// orv_art PROGRAM_DIR CONTACT_SHEET.png
// Renders every skin image and font strip, at low resolution and as the hi-res double, in
// every screen variant a picture's layout differs for, writes the five archives into the
// program's folder and draws the contact sheet.
#include "resources/art/FontArt.h"
#include "resources/art/Mockup.h"
#include "resources/art/Palette.h"
#include "resources/art/SkinArt.h"
#include "resources/art/WindowIcon.h"
#include "tools/ArtOutput.h"

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

// How each font reads in the game, on the background it is mostly drawn on.
void Specimen(ArtOutput& out, const FontDefinition& font, const Bitmap& strip, int scale) {
    std::u32string text = U"Sudoku 0123456789 Quick brown fox: {<}> (Hard) \\ \u00AC77% \u00A6";
    std::uint32_t background = kPaper;
    std::uint32_t ink = 0x000000;
    if (font.characters.size() <= 13) {
        text = font.characters + font.characters;
    }
    if (font.entry == "Skin_FONT_RGB_28_WHITE.bmp") {
        background = kPlateMid;
    } else if (font.entry == "Skin_FONT_SIPSPECIAL.bmp") {
        background = kKeyBlue;
    } else if (font.entry == "Skin_FONT_STRIP.bmp") {
        background = kPadFace;
    } else if (font.entry == "Skin_FONT_BLUNT_FAC.bmp") {
        ink = 0x1F3A93;
    }
    Bitmap shown = FontSpecimen(strip, font, text, ink, background);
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
    out.Preview("specimen " + font.entry + (scale == 1 ? " (low-res, zoomed)" : " (hi-res)"),
                shown);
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
    if (argc != 3) {
        std::fprintf(stderr, "usage: orv_art PROGRAM_DIR CONTACT_SHEET.png\n");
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
        out.Write(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orv_art: %s\n", e.what());
        return 1;
    }
    return 0;
}
