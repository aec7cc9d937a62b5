// CVxFrameListitemParams: the creation record of one row of a list. Rows never take the stylus
// themselves: the list hit-tests them and hands them its events.
#pragma once

#include "foundation/String.h"
#include "framework/CVxFrameParams.h"

class CVxFrameListitemParams : public CVxFrameParams {
public:
    CVxFrameListitemParams() : m_text(u"CVxFrameListitem") { m_notStylusTarget = true; }

    String m_text;
    bool m_selected = false;
};
