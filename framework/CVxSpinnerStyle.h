// CVxSpinnerStyle: the style record of the digit spinner and its arrow and digit images.
//
// Controls copy it from the theme when they are built and keep their copy. Colours are
// 0x00BBGGRR, opacities 0 to 255, sizes screen pixels; everything is 0 until the theme loads.
#pragma once

#include "media/ResourceRef.h"

#include <cstdint>

class CVxSpinnerStyle {
public:
    virtual ~CVxSpinnerStyle() = default;

    int32_t m_size = 0;
    ResourceRef m_verticalDownImage;
    ResourceRef m_verticalUpImage;
    ResourceRef m_horizontalDownImage;
    ResourceRef m_horizontalUpImage;
    ResourceRef m_digitsImage;
    ResourceRef m_overlayImage;
    int32_t m_overlayOpacity = 0;
};
