// Contact sheet layout: items flow left to right in rows, sections start a new row.
#include "tools/ContactSheet.h"

#include "tools/FontFace.h"

#include <cairo.h>

#include <algorithm>
#include <stdexcept>

namespace {

// Collects labelled pictures and lays them out in rows on one PNG. The Add methods first turn an
// entry into what the viewer should see, with a checkerboard behind transparent pixels, and then
// store it, cut into pieces if it is too wide. WritePng goes over the stored items twice, once to
// place them and learn the sheet's height and once to draw them, and both passes depend on the
// items keeping their order.
std::uint32_t Checker(int x, int y) {
    return ((x / 6 + y / 6) % 2) ? 0xC8C8C8 : 0xF2F2F2;
}

std::uint32_t Blend(std::uint32_t a, std::uint32_t b, unsigned t) {
    std::uint32_t out = 0;
    for (int s = 0; s <= 16; s += 8) {
        const unsigned ca = (a >> s) & 0xFF;
        const unsigned cb = (b >> s) & 0xFF;
        out |= ((ca * (255 - t) + cb * t + 127) / 255) << s;
    }
    return out;
}

// Labels are set with FreeType directly rather than cairo's text, which would bring in
// fontconfig and its caches.
void DrawText(cairo_surface_t* surface, const FontFace& face, const std::string& text, int x,
              int baseline, std::uint32_t colour) {
    // The pixels are changed behind cairo's back, so the surface is flushed before its memory is
    // touched and marked dirty afterwards.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    // Each byte is looked up as one character code, so a label is expected to hold single-byte
    // characters. The unsigned type keeps codes above 127 from turning negative.
    for (unsigned char c : text) {
        const auto g = face.Render(c);
        if (!g) {
            continue;
        }
        for (int gy = 0; gy < g->height; ++gy) {
            for (int gx = 0; gx < g->width; ++gx) {
                const int px = x + g->left + gx;
                const int py = baseline - g->top + gy;
                // Clips to the surface, since a label can run past the sheet's edge and a glyph
                // may start left of its pen position.
                if (px < 0 || py < 0 || px >= width || py >= height) {
                    continue;
                }
                auto* p = reinterpret_cast<std::uint32_t*>(data + py * stride + px * 4);
                *p = Blend(*p, colour, g->At(gx, gy));
            }
        }
        x += g->advance;
    }
    cairo_surface_mark_dirty(surface);
}

// kGap is both the margin of the sheet and the space between items. kLabel is the strip above each
// picture that holds its caption, whose baseline sits 10 pixels down.
constexpr int kGap = 10;
constexpr int kLabel = 14;

} // namespace

void ContactSheet::AddSection(const std::string& title) {
    m_items.push_back(Item{title, Bitmap(), true});
}

void ContactSheet::AddKeyed(const std::string& label, const Bitmap& picture) {
    Bitmap shown(picture.Width(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const std::uint32_t c = picture.At(x, y);
            // Uses the same RGB565 test as Compositor::Keyed, so the checkerboard shows exactly
            // the pixels that a keyed draw leaves out.
            shown.Set(x, y, To565(c) == To565(kMagenta) ? Checker(x, y) : c);
        }
    }
    Add(label, shown);
}

void ContactSheet::AddOpaque(const std::string& label, const Bitmap& picture) {
    Add(label, picture);
}

void ContactSheet::AddAlpha(const std::string& label, const Bitmap& colour,
                            const Bitmap& coverage) {
    Bitmap shown(colour.Width(), colour.Height());
    for (int y = 0; y < colour.Height(); ++y) {
        for (int x = 0; x < colour.Width(); ++x) {
            // Coverage is grey, so its blue byte serves as the weight: 0 shows the checkerboard
            // alone and 255 the colour alone. It must be at least as large as colour.
            shown.Set(x, y, Blend(Checker(x, y), colour.At(x, y), coverage.At(x, y) & 0xFF));
        }
    }
    Add(label, shown);
}

void ContactSheet::Add(const std::string& label, const Bitmap& shown) {
    if (shown.Width() <= kContactSheetPieceWidth) {
        m_items.push_back(Item{label, shown});
        return;
    }
    // Cuts from left to right into full-width pieces with the remainder last; a picture two and a
    // half pieces wide becomes parts 1, 2 and 3.
    for (int x = 0, piece = 1; x < shown.Width(); x += kContactSheetPieceWidth, ++piece) {
        const int right = std::min(shown.Width(), x + kContactSheetPieceWidth);
        m_items.push_back(Item{label + " part " + std::to_string(piece),
                               shown.Crop(x, 0, right, shown.Height())});
    }
}

void ContactSheet::WritePng(const std::string& path, int width) const {
    // Lay out first to know the height.
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = kGap;
    int y = kGap;
    int rowHeight = 0;
    for (const Item& item : m_items) {
        // Allows about 6 pixels per caption character, so that a long label over a narrow picture
        // does not run into its neighbour.
        const int w = std::max(item.picture.Width(), static_cast<int>(item.label.size()) * 6);
        // With a width of 1400, a first item 700 wide moves x from 10 to 720. A second one would
        // need 720 + 700 + 10 = 1430, so it wraps, and a row 100 high takes y from 10 to 120.
        if (item.section || x + w + kGap > width) {
            // At the start of a row there is nothing to step past, so an item wider than the
            // sheet, or one section straight after another, adds no extra gap.
            if (x > kGap) {
                y += rowHeight + kGap;
            }
            x = kGap;
            rowHeight = 0;
        }
        places.push_back({x, y});
        if (item.section) {
            // A title takes 24 pixels of height and leaves x at the margin, so the next item
            // starts directly below it.
            y += 24;
            continue;
        }
        x += w + kGap;
        rowHeight = std::max(rowHeight, item.picture.Height() + kLabel);
    }
    // rowHeight covers the last row, which no wrap has added to y yet.
    const int height = y + rowHeight + kGap;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.19);
    cairo_paint(cr);
    cairo_surface_flush(surface);
    const FontFace titleFace("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 15);
    const FontFace labelFace("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 10);
    for (std::size_t k = 0; k < m_items.size(); ++k) {
        const Item& item = m_items[k];
        // Works because the first pass stored one place for every item, sections included.
        const Place p = places[k];
        if (item.section) {
            DrawText(surface, titleFace, item.label, p.x, p.y + 16, 0xFFD966);
            continue;
        }
        DrawText(surface, labelFace, item.label, p.x, p.y + 10, 0xD9DEE6);
        // DrawText has just marked the surface dirty, so it is flushed again before the picture is
        // copied into its memory.
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int py = 0; py < item.picture.Height(); ++py) {
            for (int px = 0; px < item.picture.Width(); ++px) {
                const int tx = p.x + px;
                const int ty = p.y + kLabel + py;
                // An item wider than the sheet is cut at the right edge here. The values are
                // copied unchanged because RGB24 pixels are 0xRRGGBB with an unused top byte, as
                // in Bitmap.
                if (tx < width && ty < height) {
                    *reinterpret_cast<std::uint32_t*>(data + ty * stride + tx * 4) =
                        item.picture.At(px, py);
                }
            }
        }
        cairo_surface_mark_dirty(surface);
    }
    // The status is kept until the context and surface are released, so that a failed write does
    // not leak them when it throws.
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path);
    }
}
