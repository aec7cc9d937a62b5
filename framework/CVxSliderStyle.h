// CVxSliderStyle: the style record of sliders.
//
// Controls copy it from the theme when they are built and keep their copy. Colours are
// 0x00BBGGRR, opacities 0 to 255, sizes screen pixels; everything is 0 until the theme loads.
#pragma once

#include <cstdint>

class CVxSliderStyle {
public:
    virtual ~CVxSliderStyle() = default;

    uint32_t m_backgroundColour = 0;
    int32_t m_inset = 0;
    int32_t m_backgroundOpacity = 0;
    uint32_t m_frameBorderColour = 0;
    uint32_t m_emptyColour = 0;
    uint32_t m_filledColour = 0;
    uint32_t m_barBorderColour = 0;
    int32_t m_thickness = 0;
    bool m_notBelowDefault = false;
    int32_t m_barOpacity = 0;
    bool m_barBorderShown = false;
};
