// BackdropFrame: a frame that fills its rectangle with one colour under whatever it shows. The
// game's top frame, holding the root frame as its client, until the main window takes its place.
#pragma once

#include "framework/CVxFrame.h"

#include <cstdint>

class BackdropFrame : public CVxFrame {
public:
    // 0x00BBGGRR: the middle blue of the game's plates.
    static constexpr uint32_t kPlateColour = 0x5E3C26;

    BackdropFrame(const CVxFrameParams& params, uint32_t colour);

    uint32_t Colour() const { return m_colour; }

    void PaintSelf(Image* image, const Rect& clip, int alpha) override;

private:
    uint32_t m_colour;
};
