// CVxFrameParams: the creation record of a frame. Every control's own record extends it with
// trailing fields that only its constructor reads; the frame keeps a Clone of the common part,
// whose name is always empty, so frames are unnamed.
//
// The frame's copy is where its state flags live from then on (enabled, visible, focused...).
#pragma once

#include "foundation/String.h"

#include <cstdint>

class CVxFrame;

class CVxFrameParams {
public:
    CVxFrameParams() = default;
    CVxFrameParams(const CVxFrameParams&) = default;
    CVxFrameParams& operator=(const CVxFrameParams&) = default;
    virtual ~CVxFrameParams() = default;

    // A plain record with every common field copied except the name, even from a derived one.
    virtual CVxFrameParams* Clone() const;

    String m_name;
    bool m_animated = false;
    bool m_ticking = false;
    // Non-zero: the frame repaints on that many first-kind render steps after construction.
    int32_t m_repaintFrames = 0;
    // Children lie inside the frame: invalidation does not walk into them and the stylus
    // reaches them only inside the frame's rectangle.
    bool m_clipsChildren = true;
    bool m_enabled = true;
    bool m_modal = false;
    bool m_hasMessage = false;
    bool m_focusable = false;
    bool m_focused = false;
    // The frame's own OnStylus never runs; its children still get events.
    bool m_notStylusTarget = false;
    bool m_visible = true;
    // 0 (invisible) to 255 (opaque), relative to the parent.
    int32_t m_alpha = 255;
    // The parent, or the frame that shows this one as its client.
    CVxFrame* m_parent = nullptr;
};
