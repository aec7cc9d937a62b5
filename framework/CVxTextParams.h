// CVxTextParams: a creation record with one text: the base of the records of labels, list
// items, tab pages and panels.
#pragma once

#include "foundation/String.h"
#include "framework/CVxFrameParams.h"

class CVxTextParams : public CVxFrameParams {
public:
    String m_text;
};
