// CVxFrameAppBarParams: the creation record of the application bar.
#pragma once

#include "framework/CVxFrameParams.h"

class CVxFrameAppBarParams : public CVxFrameParams {
public:
    bool m_showShutdown = true;
    bool m_showMinimise = true;
    // Buttons spread over the bar instead of packed at its end.
    bool m_centred = false;
};
