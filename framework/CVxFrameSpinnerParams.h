// CVxFrameSpinnerParams: the creation record of a digit spinner. The caller keeps it; the
// spinner reads it while it is constructed.
#pragma once

#include "framework/CVxFrameParams.h"

class CVxFrameSpinnerParams : public CVxFrameParams {
public:
    // Arrows above and below the digit; otherwise left and right of it.
    bool m_vertical = true;
    // Roll progress added per paint; a step of the roll ends at 1.
    float m_rollStep = 0.2f;
    int m_max = 9;
    int m_min = 0;
};
