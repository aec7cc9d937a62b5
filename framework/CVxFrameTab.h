// CVxFrameTab: one page of a tabbed view, a frame with a title, a filled background and a thin
// border, on which the owner places its controls. The view that shows it owns it; a page is
// never a child of the view.
#pragma once

#include "foundation/String.h"
#include "framework/CVxFrame.h"
#include "framework/CVxFrameTabParams.h"
#include "framework/CVxTabStyle.h"

class CVxFrameTab : public CVxFrame {
public:
    explicit CVxFrameTab(const CVxFrameTabParams& params);
    ~CVxFrameTab() override;

    virtual void PaintBorder(Image* image, const Rect& clip, int alpha);
    virtual void PaintBackground(Image* image, const Rect& clip, int alpha);

    const String& Title() const { return m_title; }
    CVxTabStyle& Style() { return m_style; }

    void PaintSelf(Image* image, const Rect& clip, int alpha) override;

private:
    String m_title;
    CVxTabStyle m_style;
};
