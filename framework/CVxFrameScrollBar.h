// CVxFrameScrollBar: a thumb over a float range [min, max] that covers the visible part
// [thumbStart, thumbEnd]. The stylus drags the thumb, or pages by the thumb's length when it
// lands beside it; F1 or Ctrl+1 pages back and F2 or Ctrl+2 forward while it has the focus. It
// never scrolls anything itself: owners move their content when its changed signal fires.
//
// With auto-hide it vanishes (draws nothing, passes the stylus on, cannot be focused) while the
// thumb covers the whole range; that is re-checked at every paint and stylus event. Pixel
// positions are truncated toward zero.
#pragma once

#include "framework/CVxFrame.h"
#include "framework/CVxFrameScrollBarParams.h"
#include "framework/CVxScrollBarStyle.h"

class CVxFrameScrollBar : public CVxFrame {
public:
    explicit CVxFrameScrollBar(const CVxFrameScrollBarParams& params);
    ~CVxFrameScrollBar() override;

    // Range units per pixel along the bar; 0 for a bar without length.
    float UnitsPerPixel();
    // One step of the stylus at (x, y) that moved by (dx, dy): on the thumb it follows the
    // stylus, beside it it pages toward it.
    void Drag(int x, int y, int dx, int dy);
    // Pushes the thumb, keeping its size, back inside the range; max wins over min.
    void ClampThumb();
    bool IsNeeded() const;

    float Min() const { return m_min; }
    float Max() const { return m_max; }
    float ThumbStart() const { return m_thumbStart; }
    float ThumbEnd() const { return m_thumbEnd; }
    void SetRange(float min, float max);
    void SetThumb(float start, float end);
    bool IsVertical() const { return m_vertical; }
    // The width of a vertical bar, the height of a horizontal one.
    int Thickness() const { return m_style.m_thickness; }
    const Rect& ThumbRect() const { return m_thumbRect; }
    Signal* ChangedSignal() { return m_changedSignal; }
    CVxScrollBarStyle& Style() { return m_style; }

    void DispatchKey() override;
    void OnStylus() override;
    void PaintSelf(Image* image, const Rect& clip, int alpha) override;

private:
    void Page(float move);

    CVxScrollBarStyle m_style;
    Signal* m_changedSignal;
    bool m_draggable;
    bool m_autoHide;
    bool m_vertical;
    float m_min;
    float m_max;
    float m_thumbStart;
    float m_thumbEnd;
    Rect m_thumbRect;
    // thumbEnd - thumbStart as of the last paint: the page a tap beside the thumb moves.
    float m_thumbSize = 0.0f;
};
