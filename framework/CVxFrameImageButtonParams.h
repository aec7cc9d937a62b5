// CVxFrameImageButtonParams: the creation record of a button drawn from one cell of a
// horizontal image strip. A pressed cell of -1 draws the normal cell in both states.
#pragma once

#include "framework/CVxFrameButtonParams.h"
#include "media/ResourceRef.h"

#include <cstdint>

class CVxFrameImageButtonParams : public CVxFrameButtonParams {
public:
    int32_t m_normalCell = 0;
    int32_t m_pressedCell = -1;
    // Pixels of the strip.
    int32_t m_cellHeight = 24;
    int32_t m_cellWidth = 24;
    // Unbound by default; the button binds its own reference to the same image.
    ResourceRef m_image;
};
