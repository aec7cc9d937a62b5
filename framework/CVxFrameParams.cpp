// CVxFrameParams: the copy a frame keeps of its creation record.
#include "framework/CVxFrameParams.h"

// Copies field by field into a new record that the caller owns. A common field added to the class
// must be added here too, or copies carry its default; the parent pointer is shared.
CVxFrameParams* CVxFrameParams::Clone() const {
    CVxFrameParams* copy = new CVxFrameParams;
    copy->m_animated = m_animated;
    copy->m_ticking = m_ticking;
    copy->m_repaintFrames = m_repaintFrames;
    copy->m_clipsChildren = m_clipsChildren;
    copy->m_enabled = m_enabled;
    copy->m_modal = m_modal;
    copy->m_hasMessage = m_hasMessage;
    copy->m_focusable = m_focusable;
    copy->m_focused = m_focused;
    copy->m_notStylusTarget = m_notStylusTarget;
    copy->m_visible = m_visible;
    copy->m_alpha = m_alpha;
    copy->m_parent = m_parent;
    return copy;
}
