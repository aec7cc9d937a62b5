// The framework's images: the check box, the digit spinner's wheel, arrows and overlay, the
// colour picker's palette (varnix.vfs) and the two sliced button skins (plindor.vfs).
#include "resources/art/Drawing.h"
#include "resources/art/Palette.h"
#include "resources/art/SkinArt.h"
#include "tools/ArtOutput.h"

#include <cmath>

namespace {

const Face kLightFace{0xFFFFFF, 0xE4EAF2, 0x7E8EA6, 0.0};
const Face kAccentFace{0x5AA2FF, 0x2A6FD8, 0x1D56AD, 0.25};

// Two cells of 17 x 17: unchecked, checked.
Bitmap CheckBox(int scale) {
    Canvas c(34, 17, scale);
    for (int cell = 0; cell < 2; ++cell) {
        const double x = cell * 17 + 2;
        DrawFace(c, x, 2, 13, 13, 3, cell ? kAccentFace : kLightFace);
        if (cell) {
            cairo_t* cr = c.Context();
            cairo_move_to(cr, x + 3, 8.6);
            cairo_line_to(cr, x + 5.6, 11);
            cairo_line_to(cr, x + 10.2, 5);
            c.SetColour(0xFFFFFF);
            cairo_set_line_width(cr, 1.9);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        }
    }
    return c.ToKeyed(kPaper);
}

// Ten cells of 20 x 20 on a drum, cell k showing k. The wheel rolls through neighbouring
// cells, so the drum's shading is the same in every cell.
Bitmap SpinDigits(int scale) {
    Canvas c(200, 20, scale);
    cairo_t* cr = c.Context();
    cairo_pattern_t* drum = cairo_pattern_create_linear(0, 0, 0, 20);
    cairo_pattern_add_color_stop_rgb(drum, 0, 0.80, 0.84, 0.90);
    cairo_pattern_add_color_stop_rgb(drum, 0.5, 0.99, 0.995, 1.0);
    cairo_pattern_add_color_stop_rgb(drum, 1, 0.80, 0.84, 0.90);
    cairo_rectangle(cr, 0, 0, 200, 20);
    cairo_set_source(cr, drum);
    cairo_fill(cr);
    cairo_pattern_destroy(drum);
    c.SetColour(kPadInk);
    for (int k = 0; k < 10; ++k) {
        const std::u32string digit(1, static_cast<char32_t>(U'0' + k));
        const double w = c.TextWidth(fonts::kLatoBlack, 15, digit);
        c.Text(fonts::kLatoBlack, 15, digit, k * 20 + (20 - w) / 2, 15.5);
    }
    return c.ToKeyed(kPaper);
}

// Drawn over the window at opacity 100: dark bands at the top and bottom give the wheel its
// curve; the middle is left clear.
Bitmap SpinOverlay(int scale) {
    Canvas c(20, 20, scale);
    cairo_t* cr = c.Context();
    for (int band = 0; band < 2; ++band) {
        cairo_pattern_t* p = band == 0 ? cairo_pattern_create_linear(0, 0, 0, 5)
                                       : cairo_pattern_create_linear(0, 20, 0, 15);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.12, 0.17, 0.27, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.42, 0.49, 0.60, 1);
        cairo_rectangle(cr, 0, band == 0 ? 0 : 15, 20, 5);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    return c.ToKeyed(0x405070);
}

Bitmap SpinArrow(int width, int height, Direction d, int scale) {
    Canvas c(width, height, scale);
    const Face face{0xF4F7FB, 0xD3DCE8, 0x6F8199, 0.0};
    DrawFace(c, 0, 0, width, height, 3, face);
    DrawChevron(c, width / 2.0,
                height / 2.0 + (d == Direction::Up     ? 0.5
                                : d == Direction::Down ? -0.5
                                                       : 0),
                6, d, kPadInk);
    return c.ToKeyed(kPaper);
}

// The picker's palette: hue across, from white at the top through the full colour to black
// at the bottom, with a grey ramp in the last columns. Unkeyed: its pixels are the colours.
Bitmap ColourPicker(int scale) {
    const int w = 128 * scale;
    const int h = 64 * scale;
    const int greyStart = 116 * scale;
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y) {
        const double v = (y + 0.5) / h; // 0 top .. 1 bottom
        for (int x = 0; x < w; ++x) {
            std::uint32_t rgb;
            if (x >= greyStart) {
                const auto g = static_cast<std::uint32_t>(std::lround(255 * (1 - v)));
                rgb = g << 16 | g << 8 | g;
            } else {
                const double hue = 6.0 * x / greyStart;
                const double f = hue - std::floor(hue);
                double r = 0, g = 0, bl = 0;
                switch (static_cast<int>(hue)) {
                case 0:
                    r = 1, g = f;
                    break;
                case 1:
                    r = 1 - f, g = 1;
                    break;
                case 2:
                    g = 1, bl = f;
                    break;
                case 3:
                    g = 1 - f, bl = 1;
                    break;
                case 4:
                    r = f, bl = 1;
                    break;
                default:
                    r = 1, bl = 1 - f;
                    break;
                }
                auto shade = [v](double channel) {
                    const double c =
                        v < 0.5 ? 1 - (1 - channel) * (v / 0.5) : channel * (1 - (v - 0.5) / 0.5);
                    return static_cast<std::uint32_t>(std::lround(255 * c));
                };
                rgb = shade(r) << 16 | shade(g) << 8 | shade(bl);
            }
            b.Set(x, y, rgb);
        }
    }
    return b;
}

// A 5 x 5 slice skin: the face is drawn at its natural size, then a marker column is put in
// after each of the first four column slices and a marker row after each of the first four
// row slices. Row 0 and column 0, which carry the marks, are transparent, so the marks
// belong to no slice and nothing else in that row or column is magenta.
struct SlicedSkin {
    Bitmap colour;
    Bitmap coverage;
};

SlicedSkin Sliced(const Face& face, int scale) {
    // Slice sizes in pixels; the middle slices (2) are tiled. Hi-res doubles the ends and
    // widens the tiled middles by the four marker pixels, so the picture is the exact double.
    const int s = scale;
    const int cols[5] = {6 * s, 2 * s, 4 * s + 4 * (s - 1), 2 * s, 6 * s};
    const int rows[5] = {6 * s, 6 * s, 2 * s + 4 * (s - 1), 5 * s, 6 * s};
    int bodyW = 0, bodyH = 0;
    for (int k = 0; k < 5; ++k) {
        bodyW += cols[k];
        bodyH += rows[k];
    }
    // Drawn in device pixels: a canvas at scale 1 of the body's pixel size.
    Canvas c(bodyW, bodyH, 1);
    cairo_t* cr = c.Context();
    const double m = 1; // transparent margin: row 0 and column 0 stay clear
    cairo_rectangle(cr, 1, 1, bodyW - 1, bodyH - 1);
    cairo_clip(cr);
    const double w = bodyW - 2 * m;
    const double h = bodyH - 2 * m;
    // Soft shadow under the face.
    c.RoundedRect(m + 0.5, m + 1.5 * s, w - 1, h - 1, 5 * s);
    c.SetColour(0x000000, 0.18);
    cairo_fill(cr);
    // The face: light at the top, flat through the tiled middle rows, darker below.
    const double flatTop = rows[0] + rows[1];
    const double flatBottom = flatTop + rows[2];
    cairo_pattern_t* p = cairo_pattern_create_linear(0, m, 0, m + h - 1.5 * s);
    auto stop = [p](double at, std::uint32_t rgb) {
        cairo_pattern_add_color_stop_rgb(p, at, ((rgb >> 16) & 0xFF) / 255.0,
                                         ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    };
    const std::uint32_t mid = MixColour(face.top, face.bottom, 0.45);
    const double span = h - 1.5 * s;
    stop(0, face.top);
    stop((flatTop - m) / span, mid);
    stop((flatBottom - m) / span, mid);
    stop(1, face.bottom);
    c.RoundedRect(m, m, w, h - 1.5 * s, 5 * s);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    c.SetColour(face.border);
    cairo_set_line_width(cr, s);
    cairo_stroke(cr);
    // Highlight just inside the top edge.
    cairo_move_to(cr, m + 5 * s, m + 1.5 * s);
    cairo_line_to(cr, m + w - 5 * s, m + 1.5 * s);
    c.SetColour(0xFFFFFF, 0.8);
    cairo_set_line_width(cr, s);
    cairo_stroke(cr);

    const Bitmap bodyColour = c.ToColour();
    const Bitmap bodyAlpha = c.ToAlphaGrey();
    SlicedSkin out{Bitmap(bodyW + 4, bodyH + 4, 0), Bitmap(bodyW + 4, bodyH + 4, 0)};
    // Maps body coordinates to picture coordinates: one column (row) further per mark.
    auto place = [](const int* sizes, int v) {
        int at = 0, k = 0;
        while (k < 4 && v >= at + sizes[k]) {
            at += sizes[k];
            ++k;
        }
        return v + k;
    };
    for (int y = 0; y < bodyH; ++y) {
        for (int x = 0; x < bodyW; ++x) {
            const int px = place(cols, x);
            const int py = place(rows, y);
            out.colour.Set(px, py, bodyColour.At(x, y));
            out.coverage.Set(px, py, bodyAlpha.At(x, y));
        }
    }
    // A mark follows slice k at the sum of the sizes before it plus the marks before it.
    int cx = 0, cy = 0;
    for (int k = 0; k < 4; ++k) {
        cx += cols[k];
        cy += rows[k];
        out.colour.Set(cx + k, 0, kMagenta);
        out.colour.Set(0, cy + k, kMagenta);
        out.coverage.Set(cx + k, 0, 0);
        out.coverage.Set(0, cy + k, 0);
    }
    return out;
}

} // namespace

void MakeFrameworkSkins(ArtOutput& out) {
    out.Section("Framework images (varnix.vfs) and button skins (plindor.vfs)");
    for (int scale : {1, 2}) {
        const VfsVariant v{scale == 2, false, false};
        out.Keyed("varnix.vfs", "Skin_CHECKBOX.bmp", v, CheckBox(scale));
        out.Keyed("varnix.vfs", "Skin_SPINDIGITS.bmp", v, SpinDigits(scale));
        out.Keyed("varnix.vfs", "Skin_SPINOVERLAY.bmp", v, SpinOverlay(scale));
        out.Keyed("varnix.vfs", "Skin_SPINVUP.bmp", v, SpinArrow(20, 10, Direction::Up, scale));
        out.Keyed("varnix.vfs", "Skin_SPINVDOWN.bmp", v, SpinArrow(20, 10, Direction::Down, scale));
        out.Keyed("varnix.vfs", "Skin_SPINHUP.bmp", v, SpinArrow(10, 20, Direction::Right, scale));
        out.Keyed("varnix.vfs", "Skin_SPINHDOWN.bmp", v, SpinArrow(10, 20, Direction::Left, scale));
        out.Opaque("varnix.vfs", "Skin_COLOURPICKER.bmp", v, ColourPicker(scale));
        const SlicedSkin accent = Sliced({0xF2F8FF, 0xB9D3F7, 0x3F6FB0}, scale);
        out.AlphaPair("plindor.vfs", "Plindor01.bmp", "Plindor01_A.bmp", v, accent.colour,
                      accent.coverage);
        const SlicedSkin neutral = Sliced({0xFFFFFF, 0xD9E1EC, 0x6D7F99}, scale);
        out.AlphaPair("plindor.vfs", "Plindor02.bmp", "Plindor02_A.bmp", v, neutral.colour,
                      neutral.coverage);
    }
}
