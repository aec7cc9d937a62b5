// BackdropFrame: one filled rectangle.
#include "game/BackdropFrame.h"

#include "media/Image.h"

BackdropFrame::BackdropFrame(const CVxFrameParams& params, uint32_t colour)
    : CVxFrame(params), m_colour(colour) {}

// Fills the frame's whole rectangle; clip and alpha pass unchanged to FillRect, so limiting the
// drawing is its job.
void BackdropFrame::PaintSelf(Image* image, const Rect& clip, int alpha) {
    const Rect& r = GetRect();
    image->FillRect(clip, alpha, r.left, r.top, r.right, r.bottom, m_colour);
}
