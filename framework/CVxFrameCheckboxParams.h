// CVxFrameCheckboxParams: the creation record of a check box. The value is the boolean the box
// shows and edits; it lives outside the box and must be set: the box reads it when it is built.
#pragma once

#include "foundation/String.h"
#include "framework/CVxFrameParams.h"

class CVxFrameCheckboxParams : public CVxFrameParams {
public:
    CVxFrameCheckboxParams() { m_caption.Set(u"Checkbox"); }

    bool* m_value = nullptr;
    String m_caption;
};
