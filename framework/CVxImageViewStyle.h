// CVxImageViewStyle: the style record of the image view.
//
// Controls copy it from the theme when they are built and keep their copy. Colours are
// 0x00BBGGRR, opacities 0 to 255, sizes screen pixels; everything is 0 until the theme loads.
#pragma once

#include <cstdint>

class CVxImageViewStyle {
public:
    virtual ~CVxImageViewStyle() = default;

    bool m_backgroundShown = false;
    uint32_t m_backgroundColour = 0;
    int32_t m_backgroundOpacity = 0;
    int32_t m_imageOpacity = 0;
};
