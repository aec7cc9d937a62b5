// CVxFrameDialog: the dialog part every dialog builds, its painting and its drag.
#include "framework/CVxFrameDialog.h"

#include "framework/CVxTheme.h"
#include "media/Image.h"
#include "media/StylusState.h"

// Gives dialogs their style, painting and dragging. A stylus down on a movable dialog captures the
// stylus, and each later move shifts the frame by the stylus delta through MoveBy. Painting reads
// the dialog's own style copy, so a change to it shows at the next paint.
CVxFrameDialog::CVxFrameDialog(const CVxFrameDialogParams& params)
    : CVxFrameDialog(params, params.m_movable) {}

CVxFrameDialog::CVxFrameDialog(const CVxFrameParams& params, bool movable)
    : CVxFrame(params), m_movable(movable) {
    // Without a theme the style keeps its default values.
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        m_dialogStyle = theme->Dialog();
    }
}

CVxFrameDialog::~CVxFrameDialog() = default;

// The down only takes the stylus, so that a quick first move cannot leave the dialog behind.
void CVxFrameDialog::OnStylus() {
    StylusState& stylus = StylusState::Instance();
    if (stylus.IsMove()) {
        MoveBy(stylus.DeltaX(), stylus.DeltaY());
    } else if (stylus.IsDown() && m_movable) {
        stylus.SetCapture(this);
    }
}

void CVxFrameDialog::MoveBy(int dx, int dy) {
    // OnStylus passes on moves without testing m_movable, so a fixed dialog is held in place here.
    if (!m_movable) {
        return;
    }
    const Rect r = GetRect();
    // Both edges of each axis shift alike, so the size is kept: a delta of 5, -3 takes a corner at
    // 10, 20 to 15, 17.
    SetBounds(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
    StylusState::Instance().SetCapture(this);
}

void CVxFrameDialog::PaintSelf(Image* image, const Rect& clip, int) {
    const Rect& r = GetRect();
    if (m_dialogStyle.m_backgroundShown) {
        image->FillRect(clip, m_dialogStyle.m_backgroundOpacity, r.left, r.top, r.right, r.bottom,
                        m_dialogStyle.m_backgroundColour);
    }
    if (m_dialogStyle.m_borderShown) {
        image->DrawRect(clip, m_dialogStyle.m_borderOpacity, r.left, r.top, r.right, r.bottom,
                        m_dialogStyle.m_borderColour);
    }
}

void CVxFrameDialog::PaintOpaque(Image* image, const Rect& clip, int alpha) {
    const Rect& r = GetRect();
    image->FillRect(clip, alpha, r.left, r.top, r.right, r.bottom,
                    m_dialogStyle.m_backgroundColour);
    // The named class skips overrides, so a derived PaintSelf can call PaintOpaque without
    // recursing.
    CVxFrameDialog::PaintSelf(image, clip, alpha);
}

void CVxFrameDialog::ReleaseStylusHeldInside() {
    // Climbs from the frame through its parents, so the dialog itself counts as inside; a null
    // frame gives false.
    const auto within = [this](CVxFrame* frame) {
        for (; frame != nullptr; frame = frame->GetParent()) {
            if (frame == this) {
                return true;
            }
        }
        return false;
    };
    StylusState& stylus = StylusState::Instance();
    if (within(stylus.Capture())) {
        stylus.ReleaseCapture();
    }
    // Checked apart from the capture, since a different frame may hold the repeat.
    if (within(stylus.Repeater())) {
        stylus.CancelRepeat();
    }
}
