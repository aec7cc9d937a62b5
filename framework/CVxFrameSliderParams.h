// CVxFrameSliderParams: the creation record of a slider: horizontal, 0 to 100, at 50.
#pragma once

#include "framework/CVxFrameParams.h"

class CVxFrameSliderParams : public CVxFrameParams {
public:
    bool m_vertical = false;
    float m_value = 50.0f;
    float m_defaultValue = 50.0f;
    float m_min = 0.0f;
    float m_max = 100.0f;
};
