// CVxSkinSlices: reading the marks and drawing the 25 pieces in their fixed order, which shows
// where a rectangle smaller than the corners makes the pieces overlap.
#include "framework/CVxSkinSlices.h"

#include "media/Graphic.h"
#include "media/Image.h"
#include "media/ResourceRef.h"

namespace {

constexpr std::uint16_t kMark = 0xF81F;

// One direction: the slices along a line of count pixels, read through pixelAt.
template <typename PixelAt>
void Slice(int count, PixelAt pixelAt, int32_t* starts, int32_t* sizes) {
    int run = 0;
    int j = 0;
    for (int i = 0; i < count; ++i) {
        if (run == 0) {
            starts[j] = i;
        }
        // A mark past the fourth is an ordinary pixel of the last slice.
        if (pixelAt(i) == kMark && j < CVxSkinSlices::kSlices - 1) {
            sizes[j] = run;
            run = 0;
            ++j;
        } else {
            ++run;
        }
    }
    sizes[j] = run;
}

} // namespace

void CVxSkinSlices::Parse(const ResourceSlot& skin) {
    m_skin.Reference().BindTo(skin, false);
    ReadMarks();
}

void CVxSkinSlices::Parse(const ResourceRef& skin) {
    m_skin.Reference().BindTo(skin, false);
    ReadMarks();
}

void CVxSkinSlices::ReadMarks() {
    Graphic* image = m_skin.Reference().Get();
    if (image == nullptr) {
        return;
    }
    Slice(
        image->GetWidth(), [image](int x) { return image->GetPixel(x, 0); }, m_columnStarts,
        m_columnWidths);
    Slice(
        image->GetHeight(), [image](int y) { return image->GetPixel(0, y); }, m_rowStarts,
        m_rowHeights);
}

void CVxSkinSlices::Draw(Image* target, const Rect& clip, int alpha, int left, int top, int right,
                         int bottom, int opacity) {
    Graphic* image = m_skin.Reference().Get();
    if (image == nullptr) {
        return;
    }
    const int a = Image::CombineOpacity(alpha, opacity);
    const int32_t* cw = m_columnWidths;
    const int32_t* rh = m_rowHeights;
    // Screen positions of the slices; the middle ones stand for the start of the tiled span.
    const int x[kSlices] = {left, left + cw[0], left + cw[0] + cw[1], right - cw[4] - cw[3],
                            right - cw[4]};
    const int y[kSlices] = {top, top + rh[0], top + rh[0] + rh[1], bottom - rh[4] - rh[3],
                            bottom - rh[4]};
    auto blit = [&](int c, int r) {
        const int sx = m_columnStarts[c];
        const int sy = m_rowStarts[r];
        image->Blit(clip, a, sx, sy, sx + cw[c], sy + rh[r], x[c], y[r], target);
    };
    // The area a tiled piece covers: its column's span by its row's span.
    auto tile = [&](int c, int r) {
        const int areaLeft = x[c];
        const int areaRight = c == 2 ? x[3] : x[c] + cw[c];
        const int areaTop = y[r];
        const int areaBottom = r == 2 ? y[3] : y[r] + rh[r];
        const int sx = m_columnStarts[c];
        const int sy = m_rowStarts[r];
        image->TileSubRect(clip, a, target, areaLeft, areaTop, areaRight, areaBottom, sx, sy,
                           sx + cw[c], sy + rh[r]);
    };
    static constexpr int kFixed[16][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {4, 0}, {4, 1},
                                          {3, 0}, {3, 1}, {0, 4}, {0, 3}, {1, 4}, {1, 3},
                                          {4, 4}, {4, 3}, {3, 4}, {3, 3}};
    static constexpr int kTiled[9][2] = {{2, 0}, {2, 1}, {2, 3}, {2, 4}, {0, 2},
                                         {1, 2}, {3, 2}, {4, 2}, {2, 2}};
    for (const auto& piece : kFixed) {
        blit(piece[0], piece[1]);
    }
    for (const auto& piece : kTiled) {
        tile(piece[0], piece[1]);
    }
}
