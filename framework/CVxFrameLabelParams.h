// CVxFrameLabelParams: the creation record of a label. Labels are no stylus target by default:
// taps go through them to what lies beneath.
#pragma once

#include "framework/CVxTextParams.h"
#include "platform/Rect.h"

#include <cstdint>

class CVxFrameLabelParams : public CVxTextParams {
public:
    CVxFrameLabelParams() {
        m_text.Set(u"Label");
        m_notStylusTarget = true;
    }

    bool m_centred = false;
    // Used only when not centred.
    bool m_rightAligned = false;
    // Pixels taken from every side of the rectangle.
    int32_t m_inset = 0;
    // Added to the text rectangle's edges: negative right and bottom margins move them inwards.
    Rect m_margins{0, 0, 0, 0};
};
