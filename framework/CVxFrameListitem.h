// CVxFrameListitem: one row of a list: a text over a background that shows whether the row is
// selected. The row's parent is its list, which owns, places and paints it; a row is never a
// child of any frame. Its height is the style's item height until its owner sets another.
// A text too long for the row is drawn shortened with "..."; Text() stays whole.
#pragma once

#include "foundation/String.h"
#include "framework/CVxFrame.h"
#include "framework/CVxFrameListitemParams.h"
#include "framework/CVxListitemStyle.h"

class CVxFrameListitem : public CVxFrame {
public:
    explicit CVxFrameListitem(const CVxFrameListitemParams& params);
    ~CVxFrameListitem() override;

    const String& Text() const { return m_text; }
    bool IsSelected() const { return m_selected; }
    CVxListitemStyle& Style() { return m_style; }

    void PaintSelf(Image* image, const Rect& clip, int alpha) override;

    // Each answers whether it changed the state.
    virtual bool Deselect();
    virtual bool Select();
    // The new state.
    virtual bool Toggle();
    virtual void OnSelected();
    virtual void OnDeselected();
    virtual void PaintBorder(Image* image, const Rect& clip, int alpha);
    virtual void PaintText(Image* image, const Rect& clip, int alpha);
    virtual void PaintBackground(Image* image, const Rect& clip, int alpha);

private:
    CVxListitemStyle m_style;
    String m_text;
    bool m_selected;
};
