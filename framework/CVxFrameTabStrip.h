// CVxFrameTabStrip: the row of tab buttons of a tabbed view, one toggle per page, exactly one of
// them checked. Tapping an unchecked tab chooses its page (tabChosenSignal, with the page as the
// data); tapping the checked one leaves it checked and fires nothing.
//
// When the buttons are wider than the strip, dragging sideways scrolls them: scrollX (0 or
// negative) is clamped at each layout so the last tab's right edge never comes inside the
// strip's. A press on a tab is taken over by the strip, which hands the release back to the tab
// only when the press did not scroll the strip, so a drag never chooses a page.
#pragma once

#include "framework/CVxFontStyle.h"
#include "framework/CVxFrame.h"

#include <cstdint>

class CVxFrameTabButton;

class CVxFrameTabStrip : public CVxFrame {
public:
    explicit CVxFrameTabStrip(const CVxFrameParams& params);
    ~CVxFrameTabStrip() override;

    virtual void OnTabUnchecked(const EventArgs& args);
    virtual void OnTabChecked(const EventArgs& args);
    virtual void AddTab(CVxFrame* page);
    virtual CVxFrameTabButton* FirstTabButton();
    // Flags only: no signal fires.
    virtual void CheckTab(int index);

    // Fired with value 0, the chosen page as data and the strip as sender.
    Signal* TabChosenSignal() const { return m_tabChosenSignal; }
    int ScrollX() const { return m_scrollX; }
    int TabCount();
    // Null outside 0 .. TabCount() - 1.
    CVxFrameTabButton* TabButton(int index);
    void SetButtonBorder(std::uint32_t colour, int32_t opacity) {
        m_buttonBorderColour = colour;
        m_buttonBorderOpacity = opacity;
    }

    void DispatchStylusToChildren() override;
    void OnStylus() override;
    void PaintSelf(Image* image, const Rect& clip, int alpha) override;
    void PaintOverlay(Image* image, const Rect& clip, int alpha) override;
    void LayoutChildren(int left, int top, int right, int bottom) override;

private:
    static int CaptionWidth(CVxFrameTabButton* button);
    void Scroll(int dx);

    CVxFontStyle m_font;
    std::uint32_t m_buttonBorderColour = 0;
    int32_t m_buttonBorderOpacity = 0;
    // The line along the strip's top edge.
    std::uint32_t m_lineColour = 0;
    Signal* m_tabChosenSignal;
    Handler* m_uncheckedHandler;
    Handler* m_checkedHandler;
    int m_scrollX = 0;
    // The tab a press went down on while the strip holds the capture, and whether the press has
    // scrolled the strip since.
    CVxFrameTabButton* m_pressedTab = nullptr;
    bool m_dragged = false;
};
