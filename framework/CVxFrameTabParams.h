// CVxFrameTabParams: the creation record of a tab page: its title, shown on the page's tab.
#pragma once

#include "foundation/String.h"
#include "framework/CVxFrameParams.h"

class CVxFrameTabParams : public CVxFrameParams {
public:
    CVxFrameTabParams() { m_text.Set(u"Tab"); }

    String m_text;
};
