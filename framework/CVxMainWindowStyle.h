// CVxMainWindowStyle: the style record of the main window's two bars.
//
// Controls copy it from the theme when they are built and keep their copy. Colours are
// 0x00BBGGRR, opacities 0 to 255, sizes screen pixels; everything is 0 until the theme loads.
#pragma once

#include <cstdint>

class CVxMainWindowStyle {
public:
    virtual ~CVxMainWindowStyle() = default;

    uint32_t m_barColour = 0;
    uint32_t m_barLineColour = 0;
    int32_t m_topBarHeight = 0;
    int32_t m_bottomBarHeight = 0;
};
