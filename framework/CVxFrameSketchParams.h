// CVxFrameSketchParams: the creation record of the sketch layer: the frame's record plus the pen
// colour (0x00BBGGRR; 0xFF00FF makes the pen an eraser) and the opacity of the white wash.
#pragma once

#include "framework/CVxFrameParams.h"

#include <cstdint>

class CVxFrameSketchParams : public CVxFrameParams {
public:
    uint32_t m_colour = 0;
    int32_t m_fillOpacity = 0;
};
