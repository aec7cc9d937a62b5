// CVxFrameDialog: the base of every dialog: a frame that paints its own background and border
// from its copy of the theme's dialog style, always at the style's opacities whatever the parent
// hands down, and that the stylus drags about when it is movable.
//
// A drag moves the dialog through SetBounds, so children that its layout places relative to its
// rectangle move with it.
#pragma once

#include "framework/CVxDialogStyle.h"
#include "framework/CVxFrame.h"
#include "framework/CVxFrameDialogParams.h"

class CVxFrameDialog : public CVxFrame {
public:
    // The dialog part: the theme's style copied and movable taken from the record.
    explicit CVxFrameDialog(const CVxFrameDialogParams& params);
    CVxFrameDialog(const CVxFrameParams& params, bool movable);
    ~CVxFrameDialog() override;

    // Shifts a movable dialog by the stylus delta (pixels) and captures the stylus, so the rest
    // of the drag reaches it even where the stylus runs ahead of it.
    virtual void MoveBy(int dx, int dy);

    bool IsMovable() const { return m_movable; }
    void SetMovable(bool movable) { m_movable = movable; }
    // The dialog's own copy; owners may change it.
    CVxDialogStyle& DialogStyle() { return m_dialogStyle; }

    void OnStylus() override;
    void PaintSelf(Image* image, const Rect& clip, int alpha) override;

protected:
    // For a dialog that closes while the stylus is held on it or on one of its children: the
    // capture and the auto-repeat go, so no later gesture reaches the hidden frames.
    void ReleaseStylusHeldInside();
    // PaintSelf for a dialog that nothing below shows through: the style's background is
    // translucent, so an opaque fill of its colour goes under it first.
    void PaintOpaque(Image* image, const Rect& clip, int alpha);

private:
    bool m_movable;
    CVxDialogStyle m_dialogStyle;
};
