// Shared drawing steps; see Drawing.h.
#include "resources/art/Drawing.h"

#include <cmath>

namespace fonts {
// A const at namespace scope is private to its file by default; the extern declarations in
// Drawing.h are what let other files link to these.
const std::string kLatoBlack = "/usr/share/fonts/truetype/lato/Lato-Black.ttf";
const std::string kLatoBold = "/usr/share/fonts/truetype/lato/Lato-Bold.ttf";
const std::string kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
} // namespace fonts

namespace {

void Stop(cairo_pattern_t* p, double at, std::uint32_t rgb, double alpha = 1.0) {
    cairo_pattern_add_color_stop_rgba(p, at, ((rgb >> 16) & 0xFF) / 255.0,
                                      ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

} // namespace

// Blends channel by channel: t = 0 gives a, t = 1 gives b, and 0x00 to 0xFF at 0.5 is 127.5,
// rounded to 0x80. Keep t within 0 to 1, as nothing clamps a channel before it is shifted into
// place.
std::uint32_t MixColour(std::uint32_t a, std::uint32_t b, double t) {
    std::uint32_t out = 0;
    for (int s = 0; s <= 16; s += 8) {
        const double ca = (a >> s) & 0xFF;
        const double cb = (b >> s) & 0xFF;
        out |= static_cast<std::uint32_t>(std::lround(ca + (cb - ca) * t)) << s;
    }
    return out;
}

void VerticalGradient(Canvas& c, double x, double y, double w, double h, std::uint32_t top,
                      std::uint32_t bottom) {
    cairo_t* cr = c.Context();
    // Pattern coordinates are the canvas's, not the rectangle's, so the gradient has to start at
    // y.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    Stop(p, 0, top);
    Stop(p, 1, bottom);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern; this releases ours.
    cairo_pattern_destroy(p);
}

void DrawFace(Canvas& c, double x, double y, double w, double h, double radius, const Face& f) {
    cairo_t* cr = c.Context();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    Stop(p, 0, f.top);
    Stop(p, 1, f.bottom);
    c.RoundedRect(x, y, w, h, radius);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (f.highlight > 0) {
        // One pixel in on each side, so the shine stays within the border.
        c.RoundedRect(x + 1, y + 1, w - 2, h - 2, std::max(radius - 1, 0.5));
        // Fades out at 55% of the height; below that the transparent last stop carries on.
        cairo_pattern_t* shine = cairo_pattern_create_linear(0, y, 0, y + h * 0.55);
        Stop(shine, 0, 0xFFFFFF, f.highlight);
        Stop(shine, 1, 0xFFFFFF, 0);
        cairo_set_source(cr, shine);
        cairo_fill(cr);
        cairo_pattern_destroy(shine);
    }
    // A stroke straddles its path: half a pixel in, the 1-wide line covers exactly the outermost
    // pixels.
    c.RoundedRect(x + 0.5, y + 0.5, w - 1, h - 1, std::max(radius - 0.5, 0.5));
    c.SetColour(f.border);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void DrawChevron(Canvas& c, double cx, double cy, double size, Direction d, std::uint32_t colour) {
    cairo_t* cr = c.Context();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The chevron is drawn pointing up; with y running down, positive angles turn it clockwise.
    const double turn = d == Direction::Up      ? 0
                        : d == Direction::Right ? M_PI / 2
                        : d == Direction::Down  ? M_PI
                                                : -M_PI / 2;
    cairo_rotate(cr, turn);
    const double s = size / 2;
    cairo_move_to(cr, -s, s * 0.5);
    cairo_line_to(cr, 0, -s * 0.5);
    cairo_line_to(cr, s, s * 0.5);
    c.SetColour(colour);
    cairo_set_line_width(cr, std::max(1.4, size / 4.5));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

const std::vector<Screen>& Screens() {
    // Built on the first call, so the returned reference stays valid. 320x320 is the one size
    // without a double here.
    static const std::vector<Screen> screens = {
        {{false, false, false}, 240, 320}, {{false, false, true}, 320, 240},
        {{false, true, false}, 240, 240},  {{false, true, true}, 320, 320},
        {{true, false, false}, 480, 640},  {{true, false, true}, 640, 480},
        {{true, true, false}, 480, 480},
    };
    return screens;
}
