// CVxFrameTextParams: the creation record of a text frame. The frame reads it only while it is
// built; its name (the common record's) is kept by the frame and used for nothing else.
#pragma once

#include "foundation/String.h"
#include "framework/CVxFrameParams.h"

class CVxFrameTextParams : public CVxFrameParams {
public:
    bool m_centred = false;
    bool m_rightAligned = false;
    // The initial text is a placeholder, cleared by the tap that starts editing.
    bool m_clearOnFirstEdit = false;
    // Editable frames are focusable too.
    bool m_editable = false;
    // A vertical scroll bar along the right edge.
    bool m_scrollBar = false;
    // Enter inserts no line break.
    bool m_singleLine = true;
    String m_text{u"FrameText"};
};
