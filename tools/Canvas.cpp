// Cairo canvas and its conversions; see Canvas.h.
#include "tools/Canvas.h"

#include "tools/FontFace.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Reads cairo's premultiplied pixels and turns them into the picture forms the archives need. Each
// To method walks the canvas in output pixels, fetches a pixel through Pixel, and then composites
// it over a colour, divides the alpha out, or keeps only the alpha. Drawing works in
// low-resolution units through the scale set by the constructor, except Text, which renders glyphs
// at the final size and places them in output pixels.
std::uint32_t Channel(std::uint32_t c, int shift) {
    return (c >> shift) & 0xFF;
}

std::uint32_t Unpremultiply(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    if (a == 0) {
        return 0;
    }
    // Rounds to nearest by adding half the divisor: a stored 64 at alpha 128 gives (16320 + 64) /
    // 128 = 128. The cap covers a channel larger than its alpha.
    auto un = [a](std::uint32_t v) { return std::min<std::uint32_t>(255, (v * 255 + a / 2) / a); };
    return un(Channel(argb, 16)) << 16 | un(Channel(argb, 8)) << 8 | un(Channel(argb, 0));
}

// Premultiplied source over an opaque background.
std::uint32_t Over(std::uint32_t argb, std::uint32_t background) {
    const std::uint32_t a = argb >> 24;
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // The source channel is already multiplied by its alpha, so only the background is
        // weighted. Half-covered red, 0x80800000, over white gives 128 + 127 = 255 in red and 127
        // in green and blue.
        const std::uint32_t v =
            Channel(argb, shift) + (Channel(background, shift) * (255 - a) + 127) / 255;
        out |= std::min<std::uint32_t>(v, 255) << shift;
    }
    return out;
}

} // namespace

// m_surface has to be declared before m_cairo in the class, because members are initialised in
// declaration order and the context is created from the surface.
Canvas::Canvas(int width, int height, int scale)
    : m_width(width), m_height(height), m_scale(scale),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale)),
      m_cairo(cairo_create(m_surface)) {
    cairo_scale(m_cairo, scale, scale);
}

Canvas::~Canvas() {
    cairo_destroy(m_cairo);
    cairo_surface_destroy(m_surface);
}

std::uint32_t Canvas::Pixel(int x, int y) const {
    // Flushing makes cairo finish pending drawing before its memory is read directly. The stride
    // is in bytes and may exceed four times the width, so rows are found through it.
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
}

Bitmap Canvas::ToKeyed(std::uint32_t matte) const {
    Bitmap out(PixelWidth(), PixelHeight(), kMagenta);
    for (int y = 0; y < PixelHeight(); ++y) {
        for (int x = 0; x < PixelWidth(); ++x) {
            const std::uint32_t p = Pixel(x, y);
            if ((p >> 24) < 128) {
                continue;
            }
            std::uint32_t c = Over(p, matte);
            // Blending can produce a colour such as 0xFF03FF, which truncates to the same RGB565
            // value as magenta and would turn transparent. The replacement 0xF808F8 has a green of
            // 2 in RGB565, so it stays distinct while looking almost the same.
            if (To565(c) == To565(kMagenta)) {
                c = 0xF808F8;
            }
            out.Set(x, y, c);
        }
    }
    return out;
}

Bitmap Canvas::ToOpaque(std::uint32_t background) const {
    Bitmap out(PixelWidth(), PixelHeight());
    for (int y = 0; y < PixelHeight(); ++y) {
        for (int x = 0; x < PixelWidth(); ++x) {
            out.Set(x, y, Over(Pixel(x, y), background));
        }
    }
    return out;
}

Bitmap Canvas::ToColour() const {
    Bitmap out(PixelWidth(), PixelHeight());
    for (int y = 0; y < PixelHeight(); ++y) {
        for (int x = 0; x < PixelWidth(); ++x) {
            out.Set(x, y, Unpremultiply(Pixel(x, y)));
        }
    }
    return out;
}

Bitmap Canvas::ToAlphaGrey() const {
    Bitmap out(PixelWidth(), PixelHeight());
    for (int y = 0; y < PixelHeight(); ++y) {
        for (int x = 0; x < PixelWidth(); ++x) {
            const std::uint32_t a = Pixel(x, y) >> 24;
            out.Set(x, y, a << 16 | a << 8 | a);
        }
    }
    return out;
}

// The result describes the whole canvas as one glyph, with no left bearing and an advance of its
// full width. baselineRow is stored unscaled, so it counts output pixels as the width and height
// do.
Coverage Canvas::ToCoverage(int baselineRow) const {
    Coverage c;
    c.width = PixelWidth();
    c.height = PixelHeight();
    c.left = 0;
    c.top = baselineRow;
    c.advance = c.width;
    c.alpha.resize(static_cast<std::size_t>(c.width * c.height));
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            c.alpha[static_cast<std::size_t>(y * c.width + x)] =
                static_cast<std::uint8_t>(Pixel(x, y) >> 24);
        }
    }
    return c;
}

void Canvas::Text(const std::string& fontPath, double size, const std::u32string& text, double x,
                  double baseline) {
    // The size is rounded to whole output pixels after scaling: 7.5 becomes 8 at scale 1 and 15 at
    // scale 2. TextWidth must round the same way, or measured and drawn text would differ.
    const FontFace face(fontPath, static_cast<int>(std::lround(size * m_scale)));
    double pen = x * m_scale;
    const double base = baseline * m_scale;
    cairo_save(m_cairo);
    // The glyph masks are already at output size, so the canvas scale is lifted while they are
    // placed; otherwise they would be enlarged a second time. The restore at the end brings it
    // back.
    cairo_identity_matrix(m_cairo);
    for (char32_t c : text) {
        const auto g = face.Render(c);
        if (!g) {
            // A character for which the face returns nothing is skipped without moving the pen,
            // and TextWidth leaves it out too.
            continue;
        }
        if (g->width > 0 && g->height > 0) {
            cairo_surface_t* mask =
                cairo_image_surface_create(CAIRO_FORMAT_A8, g->width, g->height);
            cairo_surface_flush(mask);
            unsigned char* data = cairo_image_surface_get_data(mask);
            const int stride = cairo_image_surface_get_stride(mask);
            for (int y = 0; y < g->height; ++y) {
                for (int gx = 0; gx < g->width; ++gx) {
                    data[y * stride + gx] = g->At(gx, y);
                }
            }
            cairo_surface_mark_dirty(mask);
            // Paints the current colour through the mask. The pen and baseline are rounded here
            // only, so each mask lands on whole pixels without being resampled and rounding errors
            // do not add up along the line.
            cairo_mask_surface(m_cairo, mask, std::round(pen) + g->left, std::round(base) - g->top);
            cairo_surface_destroy(mask);
        }
        // Runs for glyphs without pixels too, so that a space still takes its width.
        pen += g->advance;
    }
    cairo_restore(m_cairo);
}

double Canvas::TextWidth(const std::string& fontPath, double size,
                         const std::u32string& text) const {
    const FontFace face(fontPath, static_cast<int>(std::lround(size * m_scale)));
    double width = 0;
    for (char32_t c : text) {
        if (const auto g = face.Render(c)) {
            width += g->advance;
        }
    }
    return width / m_scale;
}

void Canvas::SetColour(std::uint32_t rgb, double alpha) {
    cairo_set_source_rgba(m_cairo, Channel(rgb, 16) / 255.0, Channel(rgb, 8) / 255.0,
                          Channel(rgb, 0) / 255.0, alpha);
}

void Canvas::RoundedRect(double x, double y, double w, double h, double r) {
    // Keeps opposite corners from overlapping: a 10 by 4 box asked for radius 5 gets 2.
    r = std::min({r, w / 2, h / 2});
    // Starts a fresh sub-path so that no line is drawn from the previous point to the first
    // corner. The arcs are joined by straight edges automatically, and the caller still has to
    // fill or stroke the path.
    cairo_new_sub_path(m_cairo);
    cairo_arc(m_cairo, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
    cairo_arc(m_cairo, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
    cairo_arc(m_cairo, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(m_cairo, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(m_cairo);
}
