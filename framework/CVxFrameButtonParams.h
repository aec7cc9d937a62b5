// CVxFrameButtonParams: the creation record of a button. Buttons take the focus unless the
// record says otherwise; checked is the initial pressed state of a push button or the initial
// checked state of a toggle.
#pragma once

#include "foundation/String.h"
#include "framework/CVxFrameParams.h"

class CVxFrameButtonParams : public CVxFrameParams {
public:
    CVxFrameButtonParams() { m_focusable = true; }

    bool m_checked = false;
    // A click flips checked.
    bool m_toggle = false;
    // The stylus still hits the button, but it does not react.
    bool m_inert = false;
    String m_caption;
};
