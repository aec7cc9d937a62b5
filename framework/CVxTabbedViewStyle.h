// CVxTabbedViewStyle: the style record of the tabbed view: the strip's font and height.
//
// Controls copy it from the theme when they are built and keep their copy. Colours are
// 0x00BBGGRR, opacities 0 to 255, sizes screen pixels; everything is 0 until the theme loads.
#pragma once

#include "framework/CVxTextPainter.h"

#include <cstdint>

class CVxTabbedViewStyle {
public:
    virtual ~CVxTabbedViewStyle() = default;

    CVxTextPainter m_font;
    int32_t m_stripHeight = 0;
};
