// CVxFrameTabButton: a tab strip's button, filled and outlined in the tab button style's
// normal or checked colours. A checked tab leaves its top edge open towards its page.
#pragma once

#include "framework/CVxFrameButton.h"
#include "framework/CVxFrameTabButtonParams.h"
#include "framework/CVxTabButtonStyle.h"

class CVxFrameTabButton : public CVxFrameButton {
public:
    explicit CVxFrameTabButton(const CVxFrameTabButtonParams& params);
    ~CVxFrameTabButton() override;

    CVxFrame* Page() const { return m_page; }
    CVxTabButtonStyle& TabStyle() { return m_tabStyle; }

    void PaintBackground(Image* image, const Rect& clip, int alpha) override;
    void PaintBorder(Image* image, const Rect& clip, int alpha) override;

private:
    CVxTabButtonStyle m_tabStyle;
    CVxFrame* m_page;
};
