// CVxFontStyle: the style record of a font and nothing else: the message box's text.
//
// Controls copy it from the theme when they are built and keep their copy. Colours are
// 0x00BBGGRR, opacities 0 to 255, sizes screen pixels; everything is 0 until the theme loads.
#pragma once

#include "framework/CVxTextPainter.h"

#include <cstdint>

class CVxFontStyle {
public:
    virtual ~CVxFontStyle() = default;

    CVxTextPainter m_font;
};
