// The image used everywhere, the screen image included. The screen image owns no surface: its
// size is the back buffer's, drawing onto it lands on the back buffer and its pixels are the
// back buffer's. Freeing its surface only makes it an ordinary image without one.
//
// As a font it is colour-keyed: the glyphs keep their own colours on magenta, and a text is
// set into the caller's scratch image first, so that it reaches the target in one blit (with
// the soft edge when the font's effect flag is set).
#pragma once

#include "media/GlyphImage.h"

class PlainImage : public GlyphImage {
public:
    PlainImage() = default;

    // Turns this image into the screen image (Graphics does this once per rasterizer).
    void BecomeScreenImage();

    bool IsScreen() const override { return m_screen; }
    // The scratch image is a blank magenta-keyed image at least width + 4 by height + 4; what
    // does not fit is cut.
    void DrawText(const Rect& clip, int opacity, int left, int top, int right, int bottom, int dx,
                  int dy, Image* scratch, Image* target, bool centreVertically,
                  bool centreHorizontally, int textWidth, int textHeight,
                  const PlainPtrArray<Rect>& glyphs) override;
    int GetWidth() const override;
    int GetHeight() const override;
    void FreeSurface() override;

protected:
    Surface* PixelSource() const override;

private:
    bool m_screen = false;
};
