// CVxFocusStyle: the style record of the focus outline every frame draws around itself while it
// holds the keyboard focus.
//
// Controls copy it from the theme when they are built and keep their copy. Colours are
// 0x00BBGGRR, opacities 0 to 255, sizes screen pixels; everything is 0 until the theme loads.
#pragma once

#include <cstdint>

class CVxFocusStyle {
public:
    virtual ~CVxFocusStyle() = default;

    uint32_t m_focusColour = 0;
};
