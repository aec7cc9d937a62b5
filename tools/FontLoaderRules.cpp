// The loaders' marker scan and alpha packing, step for step; see FontLoaderRules.h.
#include "tools/FontLoaderRules.h"

namespace {

constexpr std::uint16_t kWhite = 0xFFFF;

bool EmptyColumn(const Surface565& s, int x, int fromRow) {
    for (int y = fromRow; y < s.height; ++y) {
        if (s.At(x, y) > 32) {
            return false;
        }
    }
    return true;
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
    int p = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (p >= s.width) {
            glyphs[k] = k > 0 ? glyphs[k - 1] : GlyphRect{s.width, s.width};
            continue;
        }
        int start = p;
        while (start < s.width && s.At(start, 0) != kWhite) {
            ++start;
        }
        p = start;
        while (p < s.width && s.At(p, 0) == kWhite) {
            ++p;
        }
        glyphs[k] = GlyphRect{start, p};
    }
    return glyphs;
}

int FontLoaderRules::WhiteRunCount(const Surface565& s) {
    int runs = 0;
    for (int x = 0; x < s.width; ++x) {
        if (s.At(x, 0) == kWhite && (x == 0 || s.At(x - 1, 0) != kWhite)) {
            ++runs;
        }
    }
    return runs;
}

bool FontLoaderRules::PackAlphaStrip(Surface565& s) {
    const int w = s.width;
    const int h = s.height;
    int i = 0;
    while (i < w && s.At(i, 0) != kWhite) {
        ++i;
    }
    if (i == w) {
        return false;
    }
    while (i < w && s.At(i, 0) == kWhite) {
        ++i;
    }
    int j = i + 1;
    i += 2;
    while (i < w) {
        while (i < w && EmptyColumn(s, i, 0)) {
            ++i;
        }
        if (i == w) {
            i = w - 1;
        }
        for (;;) {
            if (j >= w) {
                return false; // the write position overtook the strip: glyphs too close
            }
            for (int y = 1; y < h; ++y) {
                s.Set(j, y, s.At(i, y));
            }
            s.Set(j, 0, kWhite);
            const bool blank = EmptyColumn(s, i, 1);
            ++i;
            if (blank || i >= w) {
                break;
            }
            ++j;
        }
        if (j + 1 < w) {
            for (int y = 0; y < h; ++y) {
                s.Set(j + 1, y, 0);
            }
        }
        j += 2;
    }
    Surface565 packed;
    packed.width = j;
    packed.height = h;
    packed.pixels.resize(static_cast<std::size_t>(j * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < j && x < w; ++x) {
            packed.Set(x, y, s.At(x, y));
        }
    }
    s = std::move(packed);
    return true;
}
