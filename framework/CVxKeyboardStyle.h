// CVxKeyboardStyle: the style record of the on-screen keyboard. The key image is unbound here; the
// game skin binds it.
//
// Controls copy it from the theme when they are built and keep their copy. Colours are
// 0x00BBGGRR, opacities 0 to 255, sizes screen pixels; everything is 0 until the theme loads.
#pragma once

#include "framework/CVxTextPainter.h"
#include "media/ResourceRef.h"

#include <cstdint>

class CVxKeyboardStyle {
public:
    virtual ~CVxKeyboardStyle() = default;

    int32_t m_pressedOpacity = 0;
    int32_t m_normalOpacity = 0;
    uint32_t m_backgroundColour = 0;
    CVxTextPainter m_keyFont;
    // The symbols of the special keys.
    CVxTextPainter m_specialFont;
    ResourceRef m_keyImage;
    // Unbound; nothing binds it.
    ResourceRef m_secondImage;
    int32_t m_rowHeight = 0;
};
