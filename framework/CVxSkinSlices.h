// CVxSkinSlices: a skin image cut into up to 5 x 5 slices by magenta (RGB565 0xF81F) marks
// along its top row and left column, drawn over any rectangle: the corners and ends at natural
// size, the middle column and row tiled. The mark pixels belong to no slice; at most four marks
// a direction count, and slices without marks are empty and draw nothing.
//
// Tiling needs an alpha-channel image; a plain image draws only the sixteen untiled pieces.
#pragma once

#include "media/SkinImage.h"
#include "platform/Rect.h"

#include <cstdint>

class Image;
class ResourceRef;
class ResourceSlot;

class CVxSkinSlices {
public:
    static constexpr int kSlices = 5;

    // Binds to the skin (without holding it), loads it and reads the marks.
    void Parse(const ResourceSlot& skin);
    void Parse(const ResourceRef& skin);
    void Draw(Image* target, const Rect& clip, int alpha, int left, int top, int right, int bottom,
              int opacity);

    // Pixels of the skin image.
    int32_t ColumnStart(int i) const { return m_columnStarts[i]; }
    int32_t RowStart(int i) const { return m_rowStarts[i]; }
    int32_t ColumnWidth(int i) const { return m_columnWidths[i]; }
    int32_t RowHeight(int i) const { return m_rowHeights[i]; }
    SkinImage& Skin() { return m_skin; }

private:
    void ReadMarks();

    SkinImage m_skin;
    int32_t m_columnStarts[kSlices] = {};
    int32_t m_rowStarts[kSlices] = {};
    int32_t m_columnWidths[kSlices] = {};
    int32_t m_rowHeights[kSlices] = {};
};
