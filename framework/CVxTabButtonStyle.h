// CVxTabButtonStyle: the style record of the buttons of a tab strip.
//
// Controls copy it from the theme when they are built and keep their copy. Colours are
// 0x00BBGGRR, opacities 0 to 255, sizes screen pixels; everything is 0 until the theme loads.
#pragma once

#include <cstdint>

class CVxTabButtonStyle {
public:
    virtual ~CVxTabButtonStyle() = default;

    uint32_t m_normalColour = 0;
    int32_t m_normalOpacity = 0;
    uint32_t m_checkedColour = 0;
    int32_t m_checkedOpacity = 0;
    uint32_t m_normalBorderColour = 0;
    uint32_t m_checkedBorderColour = 0;
    int32_t m_normalBorderOpacity = 0;
    int32_t m_checkedBorderOpacity = 0;
};
