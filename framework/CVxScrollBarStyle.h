// CVxScrollBarStyle: the style record of scroll bars.
//
// Controls copy it from the theme when they are built and keep their copy. Colours are
// 0x00BBGGRR, opacities 0 to 255, sizes screen pixels; everything is 0 until the theme loads.
#pragma once

#include <cstdint>

class CVxScrollBarStyle {
public:
    virtual ~CVxScrollBarStyle() = default;

    uint32_t m_trackColour = 0;
    uint32_t m_thumbColour = 0;
    int32_t m_opacity = 0;
    int32_t m_thickness = 0;
    bool m_borderShown = false;
    uint32_t m_borderColour = 0;
    int32_t m_borderOpacity = 0;
};
