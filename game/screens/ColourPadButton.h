// ColourPadButton: a button of the colour pad: an image button with a square of its palette
// colour inset over it (none for index 0, the blank button).
#pragma once

#include "framework/CVxFrameImageButton.h"

#include <cstdint>

class ColourPadButton : public CVxFrameImageButton {
public:
    ColourPadButton(const CVxFrameImageButtonParams& params, int colourIndex);

    int ColourIndex() const { return m_colourIndex; }

    void PaintSelf(Image* image, const Rect& clip, int alpha) override;

private:
    int16_t m_colourIndex;
};
