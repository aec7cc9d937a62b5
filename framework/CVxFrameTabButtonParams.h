// CVxFrameTabButtonParams: the creation record of a tab strip's button, with the page it
// stands for (not owned).
#pragma once

#include "framework/CVxFrameButtonParams.h"

class CVxFrame;

class CVxFrameTabButtonParams : public CVxFrameButtonParams {
public:
    CVxFrame* m_page = nullptr;
};
