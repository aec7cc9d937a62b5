// CVxListitemStyle: the style record of the items of a list.
//
// Controls copy it from the theme when they are built and keep their copy. Colours are
// 0x00BBGGRR, opacities 0 to 255, sizes screen pixels; everything is 0 until the theme loads.
#pragma once

#include "framework/CVxTextPainter.h"

#include <cstdint>

class CVxListitemStyle {
public:
    virtual ~CVxListitemStyle() = default;

    bool m_borderShown = false;
    uint32_t m_borderColour = 0;
    int32_t m_borderOpacity = 0;
    bool m_backgroundShown = false;
    uint32_t m_backgroundColour = 0;
    int32_t m_backgroundOpacity = 0;
    uint32_t m_selectedColour = 0;
    int32_t m_selectedOpacity = 0;
    CVxTextPainter m_font;
    int32_t m_itemHeight = 0;
};
