// NumberPadParams: the creation record of a toolbar number pad: the frame's record plus the
// tile-strip cell of its buttons and the grid they are laid out in (spacings in pixels). The
// control panel's layout overwrites the grid.
#pragma once

#include "framework/CVxFrameParams.h"

#include <cstdint>

class NumberPadParams : public CVxFrameParams {
public:
    int32_t m_stripCell = 0;
    int32_t m_columns = 5;
    int32_t m_rows = 2;
    int32_t m_columnSpacing = 0;
    int32_t m_rowSpacing = 0;
};
