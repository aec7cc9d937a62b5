// CVxFrameScrollBarParams: the creation record of a scroll bar, as every creator starts it: a
// focusable, auto-hiding vertical bar over the range 0 to 100 with the thumb at 40 to 60.
#pragma once

#include "framework/CVxFrameParams.h"

class CVxFrameScrollBarParams : public CVxFrameParams {
public:
    CVxFrameScrollBarParams() { m_focusable = true; }

    bool m_draggable = false;
    bool m_autoHide = true;
    bool m_vertical = true;
    float m_min = 0.0f;
    float m_max = 100.0f;
    float m_thumbStart = 40.0f;
    float m_thumbEnd = 60.0f;
};
