// The loaders' marker scan and alpha packing over a strip held in a vector; see
// FontLoaderRules.h.
#include "tools/FontLoaderRules.h"

namespace {

// The strip's pixels, read-only in practice: the scan never writes.
GlyphStrip StripOf(const Surface565& s) {
    return GlyphStrip(const_cast<std::uint16_t*>(s.pixels.data()), s.width, s.height, s.width);
}

} // namespace

Surface565 Surface565::From(const Bitmap& b) {
    Surface565 s;
    s.width = b.Width();
    s.height = b.Height();
    s.pixels.resize(static_cast<std::size_t>(s.width * s.height));
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            s.Set(x, y, To565(b.At(x, y)));
        }
    }
    return s;
}

std::vector<GlyphRect> FontLoaderRules::ScanGlyphs(const Surface565& s, std::size_t n) {
    std::vector<GlyphRect> glyphs(n);
    StripOf(s).ScanMarkers(glyphs);
    return glyphs;
}

int FontLoaderRules::WhiteRunCount(const Surface565& s) {
    return StripOf(s).MarkerRuns();
}

bool FontLoaderRules::PackAlphaStrip(Surface565& s) {
    const GlyphStrip::Packing p = StripOf(s).Pack(true);
    Surface565 packed;
    packed.width = p.width;
    packed.height = s.height;
    packed.pixels.resize(static_cast<std::size_t>(p.width * s.height));
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            packed.Set(x, y, s.At(x, y));
        }
    }
    s = std::move(packed);
    return p.complete;
}
