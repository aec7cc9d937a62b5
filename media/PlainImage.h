// The image used everywhere, the screen image included. The screen image owns no surface: its
// size is the back buffer's, drawing onto it lands on the back buffer and its pixels are the
// back buffer's. Freeing its surface only makes it an ordinary image without one.
#pragma once

#include "media/GlyphImage.h"

class PlainImage : public GlyphImage {
public:
    PlainImage() = default;

    // Turns this image into the screen image (Graphics does this once per rasterizer).
    void BecomeScreenImage();

    bool IsScreen() const override { return m_screen; }
    int GetWidth() const override;
    int GetHeight() const override;
    void FreeSurface() override;

protected:
    Surface* PixelSource() const override;

private:
    bool m_screen = false;
};
