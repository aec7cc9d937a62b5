// A frame that paints its rectangle in one colour, which the test changes: what lies below a
// box, to see whether any of it shows through.
#pragma once

#include "framework/CVxFrame.h"
#include "media/Image.h"

#include <cstdint>

class PaperFrame : public CVxFrame {
public:
    PaperFrame() : CVxFrame(CVxFrameParams{}) {}
    void PaintSelf(Image* image, const Rect& clip, int alpha) override {
        const Rect& r = GetRect();
        image->FillRect565(clip, alpha, r.left, r.top, r.right, r.bottom, colour);
    }
    std::uint16_t colour = 0;
};
