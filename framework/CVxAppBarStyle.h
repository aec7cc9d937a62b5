// CVxAppBarStyle: the style record of the application bar. Both images are unbound here; the game
// skin binds the button strip.
//
// Controls copy it from the theme when they are built and keep their copy. Colours are
// 0x00BBGGRR, opacities 0 to 255, sizes screen pixels; everything is 0 until the theme loads.
#pragma once

#include "media/ResourceRef.h"

#include <cstdint>

class CVxAppBarStyle {
public:
    virtual ~CVxAppBarStyle() = default;

    ResourceRef m_barImage;
    // The task buttons, one cell per button.
    ResourceRef m_buttonImage;
    int32_t m_buttonSize = 0;
    // The button strip's cell of each button.
    int32_t m_shutdownCell = 0;
    int32_t m_minimiseCell = 0;
};
