// CVxFrameColourPicker: the theme's palette stretched over the frame; a touch or a drag over it
// takes the colour of the screen pixel under the stylus. It does not capture the stylus, so a
// drag that leaves it stops picking.
#pragma once

#include "framework/CVxFrame.h"

#include <cstdint>

class CVxFrameColourPicker : public CVxFrame {
public:
    explicit CVxFrameColourPicker(const CVxFrameParams& params);
    ~CVxFrameColourPicker() override;

    // Reads the back buffer under the stylus event into the colour; fires changed.
    virtual void Pick();
    virtual Signal* ChangedSignal();

    // 0x00BBGGRR; the low bits of each byte of a picked colour are 0.
    std::uint32_t Colour() const { return m_colour; }
    void SetColour(std::uint32_t colour) { m_colour = colour; }

    void OnStylus() override;
    void PaintSelf(Image* image, const Rect& clip, int alpha) override;

private:
    std::uint32_t m_colour = 0;
    Signal* m_changedSignal = nullptr;
};
