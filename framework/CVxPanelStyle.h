// CVxPanelStyle: the style record of panels and the file dialog: background, border and title bar.
//
// Controls copy it from the theme when they are built and keep their copy. Colours are
// 0x00BBGGRR, opacities 0 to 255, sizes screen pixels; everything is 0 until the theme loads.
#pragma once

#include "framework/CVxTextPainter.h"

#include <cstdint>

class CVxPanelStyle {
public:
    virtual ~CVxPanelStyle() = default;

    uint32_t m_backgroundColour = 0;
    int32_t m_backgroundOpacity = 0;
    CVxTextPainter m_font;
    uint32_t m_borderColour = 0;
    int32_t m_borderOpacity = 0;
    int32_t m_titleHeight = 0;
    uint32_t m_titleColour = 0;
    int32_t m_titleOpacity = 0;
};
