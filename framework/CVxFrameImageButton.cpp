// CVxFrameImageButton: painting from the strip, and its one-call construction.
#include "framework/CVxFrameImageButton.h"

#include "media/Graphic.h"
#include "media/Image.h"

// The cell numbers and sizes are copied out of the record, so changing the record later does not
// reach the button.
CVxFrameImageButton::CVxFrameImageButton(const CVxFrameImageButtonParams& params)
    : CVxFrameButton(params), m_normalCell(params.m_normalCell),
      m_pressedCell(params.m_pressedCell), m_cellHeight(params.m_cellHeight),
      m_cellWidth(params.m_cellWidth) {
    m_image.BindTo(params.m_image, false);
}

CVxFrameImageButton::~CVxFrameImageButton() = default;

// An image that loaded without a picture (a missing archive entry) counts as no strip.
void CVxFrameImageButton::PaintBackground(Image* image, const Rect& clip, int alpha) {
    Graphic* strip = m_image.Get();
    if (strip == nullptr || strip->GetWidth() <= 0) {
        CVxFrameButton::PaintBackground(image, clip, alpha);
        return;
    }
    const bool pressed = IsPressed();
    // The cell number picks the source columns: cell 2 of a strip with 24 pixel cells is read from
    // x 48 up to 72.
    const int32_t cell = pressed && m_pressedCell != -1 ? m_pressedCell : m_normalCell;
    const int opacity = pressed ? Style().m_pressedOpacity : Style().m_normalOpacity;
    const Rect& r = GetRect();
    strip->Blit(clip, Image::CombineOpacity(opacity, alpha), m_cellWidth * cell, 0,
                m_cellWidth * (cell + 1), m_cellHeight, r.left, r.top, image);
}

// The state's opacity is folded into the alpha before the plain button paints the caption, so the
// caption fades together with the strip.
void CVxFrameImageButton::PaintCaption(Image* image, const Rect& clip, int alpha) {
    const int opacity = IsPressed() ? Style().m_pressedOpacity : Style().m_normalOpacity;
    CVxFrameButton::PaintCaption(image, clip, Image::CombineOpacity(alpha, opacity));
}

// The record lives only for this call, which is enough because the constructor copies the numbers
// and binds its own reference to the strip. With a null parent the button is returned unattached,
// and the caller has to place it.
CVxFrameImageButton* CreateImageButton(const ResourceRef* image, int32_t normalCell,
                                       int32_t pressedCell, int32_t cellHeight, int32_t cellWidth,
                                       bool toggle, CVxFrame* parent) {
    CVxFrameImageButtonParams params;
    if (image != nullptr) {
        params.m_image.BindTo(*image, false);
    }
    params.m_normalCell = normalCell;
    params.m_pressedCell = pressedCell;
    params.m_cellHeight = cellHeight;
    params.m_cellWidth = cellWidth;
    params.m_toggle = toggle;
    auto* button = new CVxFrameImageButton(params);
    if (parent != nullptr) {
        parent->AddChild(button);
    }
    return button;
}
