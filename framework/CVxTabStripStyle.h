// CVxTabStripStyle: the style record of the strip of tab buttons.
//
// Controls copy it from the theme when they are built and keep their copy. Colours are
// 0x00BBGGRR, opacities 0 to 255, sizes screen pixels; everything is 0 until the theme loads.
#pragma once

#include "framework/CVxTextPainter.h"

#include <cstdint>

class CVxTabStripStyle {
public:
    virtual ~CVxTabStripStyle() = default;

    CVxTextPainter m_font;
    uint32_t m_buttonBorderColour = 0;
    int32_t m_buttonBorderOpacity = 0;
};
