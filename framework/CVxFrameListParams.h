// CVxFrameListParams: the creation record of a list: optionally a vertical scroll bar, and
// single or multiple selection.
#pragma once

#include "framework/CVxFrameParams.h"

class CVxFrameListParams : public CVxFrameParams {
public:
    bool m_scrollBar = false;
    // Copied into the list and never read.
    bool m_reserved = false;
    bool m_singleSelect = false;
};
