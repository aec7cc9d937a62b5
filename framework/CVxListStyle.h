// CVxListStyle: the style record of lists.
//
// Controls copy it from the theme when they are built and keep their copy. Colours are
// 0x00BBGGRR, opacities 0 to 255, sizes screen pixels; everything is 0 until the theme loads.
#pragma once

#include <cstdint>

class CVxListStyle {
public:
    virtual ~CVxListStyle() = default;

    bool m_borderShown = false;
    uint32_t m_borderColour = 0;
    int32_t m_borderOpacity = 0;
    bool m_backgroundShown = false;
    uint32_t m_backgroundColour = 0;
    int32_t m_backgroundOpacity = 0;
};
