// CVxFrameSketch: a transparent drawing layer. While the stylus is pressed on it, each stylus
// event draws the segment from the previous point to the current one into an off-screen canvas
// of the layer's size: a pen line three pixels wide with a solid centre, or, with the colour key
// as the pen colour, an eraser band nine pixels wide that makes the canvas transparent again.
// It paints a light white wash over what lies below and the drawing on top.
//
// The canvas is made when the layer is first shown (or first used while it has a size) and
// keeps its size and drawing while the layer is hidden and shown again.
#pragma once

#include "framework/CVxFrame.h"
#include "framework/CVxFrameSketchParams.h"

#include <cstdint>
#include <memory>

class PlainImage;

class CVxFrameSketch : public CVxFrame {
public:
    static constexpr uint32_t kEraserColour = 0xFF00FF;

    explicit CVxFrameSketch(const CVxFrameSketchParams& params);
    ~CVxFrameSketch() override;

    // Makes the whole canvas transparent.
    virtual void ClearCanvas();
    virtual uint32_t GetPenColour() const;
    virtual void SetPenColour(uint32_t colour);
    virtual void SetFillOpacity(int opacity);

    // Null until the canvas is made.
    PlainImage* Canvas() const { return m_canvas.get(); }
    int FillOpacity() const { return m_fillOpacity; }

    int SetVisible(bool visible) override;
    void OnStylus() override;
    void PaintSelf(Image* image, const Rect& clip, int alpha) override;

private:
    // Makes the canvas at the layer's size unless one with pixels exists; false while the layer
    // has no area.
    bool EnsureCanvas();
    void DrawSegment(int x1, int y1, int x2, int y2);

    std::unique_ptr<PlainImage> m_canvas;
    uint32_t m_penColour;
    int m_fillOpacity;
};
