// CVxTabStyle: the style record of tab pages.
//
// Controls copy it from the theme when they are built and keep their copy. Colours are
// 0x00BBGGRR, opacities 0 to 255, sizes screen pixels; everything is 0 until the theme loads.
#pragma once

#include <cstdint>

class CVxTabStyle {
public:
    virtual ~CVxTabStyle() = default;

    uint32_t m_borderColour = 0;
    int32_t m_borderOpacity = 0;
    uint32_t m_backgroundColour = 0;
    int32_t m_backgroundOpacity = 0;
};
