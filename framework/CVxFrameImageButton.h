// CVxFrameImageButton: a button whose background is one cell of a horizontal image strip,
// blitted unscaled at its top-left corner: the normal cell, or the pressed cell while pressed or
// checked. Without a strip that can be drawn it paints as a plain button.
//
// The button holds a counted reference to the strip from its first paint until it is destroyed;
// who owns the strip is the caller's choice.
#pragma once

#include "framework/CVxFrameButton.h"
#include "framework/CVxFrameImageButtonParams.h"

#include <cstdint>

class CVxFrameImageButton : public CVxFrameButton {
public:
    explicit CVxFrameImageButton(const CVxFrameImageButtonParams& params);
    ~CVxFrameImageButton() override;

    int32_t NormalCell() const { return m_normalCell; }
    void SetNormalCell(int32_t cell) { m_normalCell = cell; }
    int32_t PressedCell() const { return m_pressedCell; }
    int32_t CellHeight() const { return m_cellHeight; }
    int32_t CellWidth() const { return m_cellWidth; }
    ResourceRef& Strip() { return m_image; }
    void SetCellSize(int32_t width, int32_t height) {
        m_cellWidth = width;
        m_cellHeight = height;
    }

    void PaintBackground(Image* image, const Rect& clip, int alpha) override;
    void PaintCaption(Image* image, const Rect& clip, int alpha) override;

private:
    int32_t m_normalCell;
    int32_t m_pressedCell;
    int32_t m_cellHeight;
    int32_t m_cellWidth;
    ResourceRef m_image;
};

// A new image button on the strip (or none), added to the parent when one is given.
CVxFrameImageButton* CreateImageButton(const ResourceRef* image, int32_t normalCell,
                                       int32_t pressedCell, int32_t cellHeight, int32_t cellWidth,
                                       bool toggle, CVxFrame* parent);
