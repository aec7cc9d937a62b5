// The RGB565 loops. Blending works on a pixel spread into one 32-bit word, 0x07E0F81F: green
// moves to bits 21-26 so that each channel has five spare bits above it and one multiply by a
// weight 0-32 blends all three channels at once.
//
// Every blit works in offsets (i, j) from the source rectangle's top left: the ranges of i and j
// are narrowed until the source pixel, the destination pixel (and for the magenta blit the
// background pixel) all lie inside their surfaces and the clip. Arithmetic on positions is done
// in 64 bits so that far-off coordinates cannot overflow.
#include "platform/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::uint16_t kMagenta = 0xF81F;
constexpr std::uint16_t kWhite = 0xFFFF;

// The pixel is doubled into both halves and the mask keeps green from the upper copy, red and blue
// from the lower. Pure green 0x07E0 becomes 0x07E007E0 and then 0x07E00000.
inline std::uint32_t Spread(std::uint16_t c) {
    return (c | (static_cast<std::uint32_t>(c) << 16)) & 0x07E0F81Fu;
}

// The first mask drops the fraction bits that a shift by 5 leaves in the gaps between channels;
// without it they would run into the neighbouring channel when the upper half is folded down.
inline std::uint16_t Gather(std::uint32_t x) {
    x &= 0x07E0F81Fu;
    return static_cast<std::uint16_t>(x | (x >> 16));
}

// w must be 0-32, as 32 - w is unsigned and would wrap. The sum of both products is at most 63 *
// 32 = 2016 for green, eleven bits that just fill bits 21-31, so no channel spills into another.
// White over black at 16 gives 15, 31, 15, which is 0x7BEF; at 32 the source comes out exactly.
inline std::uint16_t Mix(std::uint16_t s, std::uint16_t d, int w) {
    const std::uint32_t ws = static_cast<std::uint32_t>(w);
    return Gather((Spread(s) * ws + Spread(d) * (32u - ws)) >> 5);
}

// Coverage 0-31 from the alpha surface, full coverage counting as 32 so that it shows the colour
// exactly; then scaled by the opacity.
inline int CoverageWeight(std::uint16_t alphaPixel, int opacity) {
    int c = alphaPixel & 0x1F;
    if (c == 31) {
        c = 32;
    }
    // The divisor 256 matches opacity + 1, so 255 leaves the coverage as it is. Full coverage at
    // opacity 127 gives 32 * 128 >> 8 = 16, while coverage 1 gives 128 >> 8 = 0 and draws nothing.
    return (c * (opacity + 1)) >> 8;
}

// Half-open ranges of offsets, i across and j down. They start as the whole source rectangle and
// each limit can only shrink them, so limits may be applied in any order.
struct Range {
    std::int64_t i0, i1, j0, j1;

    // Narrows so that base + offset lies in [lo, hi) on each axis.
    void LimitX(std::int64_t base, std::int64_t lo, std::int64_t hi) {
        // From base + i >= lo follows i >= lo - base. For a blit at x = -3 with the clip starting
        // at 0, i0 becomes 3: the first three columns are skipped and column 3 lands on pixel 0.
        i0 = std::max(i0, lo - base);
        i1 = std::min(i1, hi - base);
    }
    void LimitY(std::int64_t base, std::int64_t lo, std::int64_t hi) {
        j0 = std::max(j0, lo - base);
        j1 = std::min(j1, hi - base);
    }
    // Limits that exclude each other push the start past the end, so a crossed range counts as
    // empty and must be tested before its length is used as a count.
    bool IsEmpty() const { return i1 <= i0 || j1 <= j0; }
};

// The same offsets are limited twice, once against the source surface and once against the clip,
// so trimming one side trims the other by as much. The clip is trusted to lie inside the target
// when the result is used for writing.
Range SourceRange(const Surface& source, const Rect& sourceRect, int x, int y, const Rect& clip) {
    Range r{0, static_cast<std::int64_t>(sourceRect.right) - sourceRect.left, 0,
            static_cast<std::int64_t>(sourceRect.bottom) - sourceRect.top};
    r.LimitX(sourceRect.left, 0, source.Width());
    r.LimitY(sourceRect.top, 0, source.Height());
    r.LimitX(x, clip.left, clip.right);
    r.LimitY(y, clip.top, clip.bottom);
    return r;
}

// The direction is a template argument, so that it is settled once per row and not tested at each
// pixel.
template <bool Reverse, typename PixelOp>
inline void ForEachInRow(int n, PixelOp op) {
    if constexpr (Reverse) {
        for (int i = n - 1; i >= 0; --i) {
            op(i);
        }
    } else {
        for (int i = 0; i < n; ++i) {
            op(i);
        }
    }
}

// A keyed copy, eight pixels at a time where it can: eight key pixels leave the target unread
// and untouched, and eight without the key are stored whole. Each group is read before it is
// written, so a copy to the left within one row of the same surface stays right.
void KeyedCopyRow(std::uint16_t* d, const std::uint16_t* s, int n, std::uint16_t key) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i keys = _mm_set1_epi16(static_cast<short>(key));
    for (; i + 8 <= n; i += 8) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i isKey = _mm_cmpeq_epi16(v, keys);
        // The byte mask has two bits for each pixel, so 0xFFFF means that all eight are the key
        // and 0 that none is.
        const int mask = _mm_movemask_epi8(isKey);
        if (mask == 0xFFFF) {
            continue;
        }
        if (mask != 0) {
            const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            // isKey is all ones in the lanes of key pixels: those take the old target value, the
            // others the source value, and the whole group can then be stored at once.
            v = _mm_or_si128(_mm_and_si128(isKey, old), _mm_andnot_si128(isKey, v));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
    }
#endif
    // Takes the last n % 8 pixels, or the whole row where SSE2 is not there.
    for (; i < n; ++i) {
        if (s[i] != key) {
            d[i] = s[i];
        }
    }
}

// Draws one row at weight w, which callers have already found not to be 0. Reverse is needed only
// when source and target share the row and the target lies to the right; every path below must
// then read a pixel before writing over it.
template <bool Reverse>
void BlitRow(std::uint16_t* d, const std::uint16_t* s, int n, bool keyed, std::uint16_t key,
             int w) {
    if (w == 32) {
        if (!keyed) {
            // memmove copes with overlap in both directions, so this case needs no regard for
            // Reverse.
            std::memmove(d, s, static_cast<std::size_t>(n) * sizeof(std::uint16_t));
        } else if constexpr (!Reverse) {
            KeyedCopyRow(d, s, n, key);
        } else {
            // KeyedCopyRow runs from left to right and would overwrite pixels still to be read, so
            // a reversed keyed copy goes pixel by pixel from the right end.
            ForEachInRow<Reverse>(n, [&](int i) { d[i] = s[i] == key ? d[i] : s[i]; });
        }
    } else if (!keyed) {
        ForEachInRow<Reverse>(n, [&](int i) { d[i] = Mix(s[i], d[i], w); });
    } else {
        ForEachInRow<Reverse>(n, [&](int i) {
            if (s[i] != key) {
                d[i] = Mix(s[i], d[i], w);
            }
        });
    }
}

// Each channel is summed on its own in an int (at most 4 * 63 = 252) and divided rounding down, so
// nothing carries from one channel to the next.
inline std::uint16_t Average4(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    const int r = ((a >> 11) + (b >> 11) + (c >> 11) + (d >> 11)) >> 2;
    const int g = (((a >> 5) & 63) + ((b >> 5) & 63) + ((c >> 5) & 63) + ((d >> 5) & 63)) >> 2;
    const int bl = ((a & 31) + (b & 31) + (c & 31) + (d & 31)) >> 2;
    return static_cast<std::uint16_t>((r << 11) | (g << 5) | bl);
}

} // namespace

// The back buffer is held by reference and must outlive this object. The clip starts as an empty
// rectangle, so it has to be set here before anything can be drawn.
Rasterizer::Rasterizer(Surface& backBuffer) : m_backBuffer(backBuffer), m_target(&backBuffer) {
    ResetClip();
}

// The old clip may reach beyond the new target, and the drawing loops check nothing but the clip,
// so it is set anew each time. The opacity carries over. The target is not owned and must live as
// long as it is selected.
void Rasterizer::SetRenderTarget(Surface* target) {
    m_target = target ? target : &m_backBuffer;
    ResetClip();
}

// The clamp keeps WeightOf within 0-32, which Mix relies on. Opacities 0-6 give weight 0 and draw
// nothing; 7 gives 1 and 255 gives 32.
void Rasterizer::SetOpacity(int opacity) {
    m_opacity = std::clamp(opacity, 0, 255);
}

// The intersection is what keeps writes inside the target, as the loops use TargetRow without a
// check of their own. A rectangle wholly outside leaves an empty clip, for which the drawing
// methods return early.
void Rasterizer::SetClip(const Rect& clip) {
    m_clip = clip.Intersect({0, 0, m_target->Width(), m_target->Height()});
}

void Rasterizer::ResetClip() {
    m_clip = {0, 0, m_target->Width(), m_target->Height()};
}

std::uint16_t Rasterizer::Blend(std::uint16_t source, std::uint16_t dest, int weight) {
    // Callers may pass any weight; Mix itself would wrap on one outside 0-32.
    return Mix(source, dest, std::clamp(weight, 0, 32));
}

void Rasterizer::Blit(const Surface& source, const Rect& sourceRect, int x, int y) {
    BlitWhite(source, sourceRect, x, y, false);
}

void Rasterizer::BlitSilhouette(const Surface& source, const Rect& sourceRect, int x, int y) {
    BlitWhite(source, sourceRect, x, y, true);
}

// Shared body of Blit and BlitSilhouette; white chooses between copying the source's colours and
// using the source only as a stencil.
void Rasterizer::BlitWhite(const Surface& source, const Rect& sourceRect, int x, int y,
                           bool white) {
    // One call counts once, whatever number of rows it writes, because TargetRow goes through
    // UncountedRow. It counts before the early returns, so a blit that is clipped away counts too.
    m_target->CountWrite();
    const int w = WeightOf(m_opacity);
    if (w == 0 || m_clip.IsEmpty()) {
        return;
    }
    const Range r = SourceRange(source, sourceRect, x, y, m_clip);
    if (r.IsEmpty()) {
        return;
    }
    const bool keyed = source.HasColorKey();
    const std::uint16_t key = source.ColorKey();
    // The casts to int are sound only after the empty test: the range now lies within a surface
    // and the clip.
    const int n = static_cast<int>(r.i1 - r.i0);
    const int sx = static_cast<int>(sourceRect.left + r.i0);
    const int dx = static_cast<int>(x + r.i0);

    if (white) {
        for (std::int64_t j = r.j0; j < r.j1; ++j) {
            const std::uint16_t* s = source.Row(static_cast<int>(sourceRect.top + j)) + sx;
            std::uint16_t* d = TargetRow(static_cast<int>(y + j)) + dx;
            for (int i = 0; i < n; ++i) {
                // A source without a key has no holes, so its whole visible rectangle turns white.
                if (!keyed || s[i] != key) {
                    d[i] = w == 32 ? kWhite : Mix(kWhite, d[i], w);
                }
            }
        }
        return;
    }

    // Drawing a surface onto itself: walk rows and columns so that no source pixel is
    // overwritten before it is read.
    const bool self = &source == m_target;
    // Moving down by one row from the top would overwrite row 1 with row 0 before row 1 was read,
    // so such a move starts at the bottom. Within one row the same holds for a move to the right.
    // Once the rows differ, each row is read from one line and written to another, and the column
    // order no longer matters.
    const bool upward = self && y > sourceRect.top;
    const bool reverse = self && y == sourceRect.top && x > sourceRect.left;
    for (std::int64_t k = 0; k < r.j1 - r.j0; ++k) {
        const std::int64_t j = upward ? r.j1 - 1 - k : r.j0 + k;
        const std::uint16_t* s = source.Row(static_cast<int>(sourceRect.top + j)) + sx;
        std::uint16_t* d = TargetRow(static_cast<int>(y + j)) + dx;
        if (reverse) {
            BlitRow<true>(d, s, n, keyed, key, w);
        } else {
            BlitRow<false>(d, s, n, keyed, key, w);
        }
    }
}

// The source's own colour key is not looked at; only the exact value of kMagenta lets the
// background through.
void Rasterizer::BlitThroughMagenta(const Surface& source, const Rect& sourceRect, int x, int y,
                                    const Surface& background, int backgroundX, int backgroundY) {
    m_target->CountWrite();
    const int w = WeightOf(m_opacity);
    if (w == 0 || m_clip.IsEmpty()) {
        return;
    }
    Range r = SourceRange(source, sourceRect, x, y, m_clip);
    // These limits narrow the one shared range, so a source pixel whose background partner falls
    // outside the clip or the background surface is not drawn at all, even if it is not magenta.
    r.LimitX(backgroundX, m_clip.left, m_clip.right);
    r.LimitY(backgroundY, m_clip.top, m_clip.bottom);
    r.LimitX(backgroundX, 0, background.Width());
    r.LimitY(backgroundY, 0, background.Height());
    if (r.IsEmpty()) {
        return;
    }
    const int n = static_cast<int>(r.i1 - r.i0);
    for (std::int64_t j = r.j0; j < r.j1; ++j) {
        const std::uint16_t* s =
            source.Row(static_cast<int>(sourceRect.top + j)) + sourceRect.left + r.i0;
        const std::uint16_t* b = background.Row(static_cast<int>(backgroundY + j)) + backgroundX +
                                 static_cast<int>(r.i0);
        std::uint16_t* d = TargetRow(static_cast<int>(y + j)) + x + r.i0;
        for (int i = 0; i < n; ++i) {
            // The choice comes before the blend, so at partial opacity the background pixel is
            // mixed over the target just as a source pixel would be.
            const std::uint16_t p = s[i] == kMagenta ? b[i] : s[i];
            d[i] = w == 32 ? p : Mix(p, d[i], w);
        }
    }
}

void Rasterizer::SoftEdge(const Surface& source, const Rect& sourceRect, int x, int y) {
    m_target->CountWrite();
    const int w = WeightOf(m_opacity);
    if (w == 0 || m_clip.IsEmpty()) {
        return;
    }
    // Only inner pixels of the rectangle (cut to its surface) have four neighbours to average.
    Range r = SourceRange(source, sourceRect, x, y, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
    // One pixel is taken off each side before the clip is applied. The neighbours at sx - 1, sx +
    // 1, sy - 1 and sy + 1 then always exist, and a clip through the middle of the picture does
    // not move the border. A 10 by 10 rectangle leaves offsets 1 to 8.
    Range inner{r.i0 + 1, r.i1 - 1, r.j0 + 1, r.j1 - 1};
    inner.LimitX(x, m_clip.left, m_clip.right);
    inner.LimitY(y, m_clip.top, m_clip.bottom);
    if (inner.IsEmpty()) {
        return;
    }
    const bool keyed = source.HasColorKey();
    const std::uint16_t key = source.ColorKey();
    for (std::int64_t j = inner.j0; j < inner.j1; ++j) {
        const int sy = static_cast<int>(sourceRect.top + j);
        const std::uint16_t* above = source.Row(sy - 1);
        const std::uint16_t* row = source.Row(sy);
        const std::uint16_t* below = source.Row(sy + 1);
        std::uint16_t* d = TargetRow(static_cast<int>(y + j));
        for (std::int64_t i = inner.i0; i < inner.i1; ++i) {
            const int sx = static_cast<int>(sourceRect.left + i);
            const int dx = static_cast<int>(x + i);
            std::uint16_t n1 = row[sx - 1], n2 = row[sx + 1], n3 = above[sx], n4 = below[sx];
            if (keyed) {
                // A pixel that is not the key belongs to the picture and stays sharp; a key pixel
                // among four key neighbours lies away from the outline. Both are left as they are.
                if (row[sx] != key || (n1 == key && n2 == key && n3 == key && n4 == key)) {
                    continue;
                }
                // Read before the write below, since it stands in for each key neighbour. With one
                // white neighbour over a black target the average is 31 / 4 = 7 for red and blue
                // and 63 / 4 = 15 for green.
                const std::uint16_t here = d[dx];
                n1 = n1 == key ? here : n1;
                n2 = n2 == key ? here : n2;
                n3 = n3 == key ? here : n3;
                n4 = n4 == key ? here : n4;
            }
            const std::uint16_t avg = Average4(n1, n2, n3, n4);
            d[dx] = w == 32 ? avg : Mix(avg, d[dx], w);
        }
    }
}

// Colour and alpha are read at the same coordinates, so sourceRect applies to both surfaces. The
// colour surface's key plays no part: coverage alone decides what shows.
void Rasterizer::BlitAlpha(const Surface& colour, const Surface& alpha, const Rect& sourceRect,
                           int x, int y) {
    m_target->CountWrite();
    // This early return loses nothing: at opacity 6 even full coverage gives 32 * 7 >> 8 = 0.
    if (WeightOf(m_opacity) == 0 || m_clip.IsEmpty()) {
        return;
    }
    Range r = SourceRange(colour, sourceRect, x, y, m_clip);
    r.LimitX(sourceRect.left, 0, alpha.Width());
    r.LimitY(sourceRect.top, 0, alpha.Height());
    if (r.IsEmpty()) {
        return;
    }
    const int n = static_cast<int>(r.i1 - r.i0);
    const int sx = static_cast<int>(sourceRect.left + r.i0);
    const int opacity = m_opacity;
    for (std::int64_t j = r.j0; j < r.j1; ++j) {
        const int sy = static_cast<int>(sourceRect.top + j);
        const std::uint16_t* c = colour.Row(sy) + sx;
        const std::uint16_t* a = alpha.Row(sy) + sx;
        std::uint16_t* d = TargetRow(static_cast<int>(y + j)) + x + r.i0;
        for (int i = 0; i < n; ++i) {
            const int wgt = CoverageWeight(a[i], opacity);
            // Weight 32 comes only from full coverage at opacity 255, so the plain copy is exact.
            // Weight 0 leaves the target untouched.
            if (wgt == 32) {
                d[i] = c[i];
            } else if (wgt != 0) {
                d[i] = Mix(c[i], d[i], wgt);
            }
        }
    }
}

void Rasterizer::Stretch(const Surface& source, const Rect& sourceRect, const Rect& destRect) {
    StretchImpl(source, nullptr, sourceRect, destRect);
}

void Rasterizer::StretchAlpha(const Surface& colour, const Surface& alpha, const Rect& sourceRect,
                              const Rect& destRect) {
    StretchImpl(colour, &alpha, sourceRect, destRect);
}

// Destination pixel (dl + k) samples source column sl + k * sw / dw, rounded down; the quotient
// is stepped exactly with a remainder so that no rounding drift creeps in along a row.
void Rasterizer::StretchImpl(const Surface& source, const Surface* alpha, const Rect& sourceRect,
                             const Rect& destRect) {
    m_target->CountWrite();
    const int w = WeightOf(m_opacity);
    if (w == 0 || sourceRect.IsEmpty() || destRect.IsEmpty()) {
        return;
    }
    const Rect visible = destRect.Intersect(m_clip);
    if (visible.IsEmpty()) {
        return;
    }
    const std::int64_t sw = sourceRect.Width(), sh = sourceRect.Height();
    const std::int64_t dw = destRect.Width(), dh = destRect.Height();
    // With an alpha surface, only the area that both surfaces have may be read, hence the smaller
    // of the two sizes.
    const int srcW = alpha ? std::min(source.Width(), alpha->Width()) : source.Width();
    const int srcH = alpha ? std::min(source.Height(), alpha->Height()) : source.Height();
    // An alpha surface takes the place of the colour key; the two are never combined.
    const bool keyed = alpha == nullptr && source.HasColorKey();
    const std::uint16_t key = source.ColorKey();
    // For 3 source columns on 5 pixels the step is 0 remainder 3. The remainder runs 0, 3, 6 (less
    // 5 is 1), 4, 7 (less 5 is 2), and the columns read are 0, 0, 1, 1, 2.
    const std::int64_t stepQ = sw / dw, stepR = sw % dw;

    for (int y = visible.top; y < visible.bottom; ++y) {
        const std::int64_t sy = sourceRect.top + (y - destRect.top) * sh / dh;
        // A source rectangle that reaches beyond its surface is not cut beforehand, as that would
        // change the scale; samples outside are skipped and their target pixels stay.
        if (sy < 0 || sy >= srcH) {
            continue;
        }
        const std::uint16_t* s = source.Row(static_cast<int>(sy));
        const std::uint16_t* a = alpha ? alpha->Row(static_cast<int>(sy)) : nullptr;
        std::uint16_t* d = TargetRow(y);
        const std::int64_t k0 = visible.left - destRect.left;
        // Starting from the true offset k0, and not from 0, makes a clipped stretch read the same
        // columns as an unclipped one.
        std::int64_t q = k0 * sw / dw, rem = k0 * sw % dw;
        for (int x = visible.left; x < visible.right; ++x) {
            const std::int64_t sx = sourceRect.left + q;
            if (sx >= 0 && sx < srcW) {
                const std::uint16_t p = s[sx];
                if (a) {
                    // The weight already includes the opacity, so w is not applied a second time
                    // here.
                    const int wgt = CoverageWeight(a[sx], m_opacity);
                    if (wgt != 0) {
                        d[x] = Mix(p, d[x], wgt);
                    }
                } else if (!keyed || p != key) {
                    d[x] = w == 32 ? p : Mix(p, d[x], w);
                }
            }
            // The step is taken for skipped pixels too, or the columns after them would shift.
            // Both remainders are below dw, so one subtraction is enough to bring the sum back in
            // range.
            q += stepQ;
            rem += stepR;
            if (rem >= dw) {
                rem -= dw;
                ++q;
            }
        }
    }
}

void Rasterizer::BlitRotated(const Surface& source, int centreX, int centreY, float angle) {
    m_target->CountWrite();
    const int w = WeightOf(m_opacity);
    if (w == 0 || m_clip.IsEmpty()) {
        return;
    }
    const double halfW = source.Width() / 2.0, halfH = source.Height() / 2.0;
    // Half the diagonal is the farthest a corner can swing; the added 1 makes up for the fraction
    // that the cast drops.
    const int reach = static_cast<int>(std::sqrt(halfW * halfW + halfH * halfH)) + 1;
    const Rect square =
        Rect{centreX - reach, centreY - reach, centreX + reach, centreY + reach}.Intersect(m_clip);
    if (square.IsEmpty()) {
        return;
    }
    const double c = std::cos(static_cast<double>(angle)), s = std::sin(static_cast<double>(angle));
    const bool keyed = source.HasColorKey();
    const std::uint16_t key = source.ColorKey();
    for (int y = square.top; y < square.bottom; ++y) {
        std::uint16_t* d = TargetRow(y);
        const double dy = y + 0.5 - centreY;
        for (int x = square.left; x < square.right; ++x) {
            const double dx = x + 0.5 - centreX;
            // Each target pixel is turned back into the source, so the rotated picture has no
            // holes. The 0.5 samples pixel centres: at angle 0 and width 4, x = centreX gives 0.5
            // + 2 and reads column 2. floor is needed because a cast would turn -0.5 into 0 and
            // draw a column that is not there.
            const double fx = std::floor(c * dx + s * dy + halfW);
            const double fy = std::floor(-s * dx + c * dy + halfH);
            if (fx < 0 || fy < 0 || fx >= source.Width() || fy >= source.Height()) {
                continue;
            }
            const std::uint16_t p = source.Pixel(static_cast<int>(fx), static_cast<int>(fy));
            if (!keyed || p != key) {
                d[x] = w == 32 ? p : Mix(p, d[x], w);
            }
        }
    }
}

// Integer line stepping with a single error term, dy being kept negative. From (0, 0) to (3, 1),
// err starts at 2 and the pixels are (0, 0), (1, 0), (2, 1), (3, 1).
void Rasterizer::DrawLine(int x1, int y1, int x2, int y2, std::uint16_t colour) {
    m_target->CountWrite();
    const int w = WeightOf(m_opacity);
    if (w == 0 || m_clip.IsEmpty()) {
        return;
    }
    std::int64_t x = x1, y = y1;
    const std::int64_t dx = std::llabs(static_cast<std::int64_t>(x2) - x1);
    const std::int64_t dy = -std::llabs(static_cast<std::int64_t>(y2) - y1);
    const int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
    std::int64_t err = dx + dy;
    for (;;) {
        // The clip is tested at each pixel and the ends are not cut, so clipping never changes
        // which pixels the line passes through. The time taken grows with the full length, visible
        // or not.
        if (x >= m_clip.left && x < m_clip.right && y >= m_clip.top && y < m_clip.bottom) {
            std::uint16_t& p = TargetRow(static_cast<int>(y))[x];
            p = w == 32 ? colour : Mix(colour, p, w);
        }
        // Tested after drawing, so the last point is drawn and a line of zero length gives one
        // pixel.
        if (x == x2 && y == y2) {
            break;
        }
        const std::int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += stepX;
        }
        if (e2 <= dx) {
            err += dx;
            y += stepY;
        }
    }
}

void Rasterizer::DrawRect(int left, int top, int right, int bottom, std::uint16_t colour) {
    if (right < left || bottom < top) {
        return;
    }
    // Four disjoint edges, so that no corner is blended twice.
    FillRect({left, top, right + 1, top + 1}, colour);
    if (bottom > top) {
        FillRect({left, bottom, right + 1, bottom + 1}, colour);
    }
    // The sides run from top + 1 up to but not including bottom, as the rows above have drawn the
    // corners. In an outline one or two rows high this rectangle is empty and FillRect draws
    // nothing.
    FillRect({left, top + 1, left + 1, bottom}, colour);
    if (right > left) {
        FillRect({right, top + 1, right + 1, bottom}, colour);
    }
}

void Rasterizer::FillRect(const Rect& rect, std::uint16_t colour) {
    m_target->CountWrite();
    const int w = WeightOf(m_opacity);
    const Rect r = rect.Intersect(m_clip);
    if (w == 0 || r.IsEmpty()) {
        return;
    }
    const int n = r.Width();
    if (w == 32) {
        for (int y = r.top; y < r.bottom; ++y) {
            std::fill_n(TargetRow(y) + r.left, n, colour);
        }
        return;
    }
    // The colour's share is the same for every pixel and is multiplied once; the result equals
    // Mix(colour, d[i], w).
    const std::uint32_t c = Spread(colour) * static_cast<std::uint32_t>(w);
    const std::uint32_t keep = 32u - static_cast<std::uint32_t>(w);
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint16_t* d = TargetRow(y) + r.left;
        for (int i = 0; i < n; ++i) {
            d[i] = Gather((c + Spread(d[i]) * keep) >> 5);
        }
    }
}

std::uint16_t Rasterizer::GetPixel(int x, int y) const {
    // Tested against the target's size, since the clip does not apply here. The 0 answered outside
    // cannot be told from a black pixel.
    if (x < 0 || y < 0 || x >= m_target->Width() || y >= m_target->Height()) {
        return 0;
    }
    return m_target->Pixel(x, y);
}

void Rasterizer::SetPixel(int x, int y, std::uint16_t value) {
    if (x < 0 || y < 0 || x >= m_target->Width() || y >= m_target->Height()) {
        return;
    }
    m_target->SetPixel(x, y, value);
}
