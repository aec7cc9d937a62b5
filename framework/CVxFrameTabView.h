// CVxFrameTabView: a tabbed screen. The view owns its pages, puts the tab strip along its
// bottom edge and shows the chosen page as its client: painted before the children and offered
// the stylus after them, through the frame's own client walks. Pages are never children, so
// the children's walks cannot reach them twice or delete them; the view deletes them itself.
#pragma once

#include "foundation/PtrArray.h"
#include "framework/CVxFontStyle.h"
#include "framework/CVxFrame.h"

#include <cstdint>

class CVxFrameTabButton;
class CVxFrameTabStrip;

class CVxFrameTabView : public CVxFrame {
public:
    explicit CVxFrameTabView(const CVxFrameParams& params);
    ~CVxFrameTabView() override;

    // The view owns the page from here on; the first page becomes the current one.
    virtual void AddPage(CVxFrame* page);
    virtual CVxFrameTabButton* FirstTabButton();
    // The current page's index, -1 for none.
    virtual int CurrentIndex();
    virtual void OnTabChosen(const EventArgs& args);
    // Fires nothing. The index must be that of a page.
    virtual void SelectPage(int index);
    virtual CVxFrameTabStrip* CreateTabStrip();
    virtual int TabWidth(CVxFrame* page);

    int PageCount() const { return m_pages.Count(); }
    CVxFrame* Page(int index) { return m_pages.GetAt(index); }
    CVxFrameTabStrip* Strip() const { return m_strip; }
    int StripHeight() const { return m_stripHeight; }
    // Pixels; read at the next layout.
    void SetStripHeight(int height) { m_stripHeight = height; }

    void LayoutChildren(int left, int top, int right, int bottom) override;
    void LayoutClient(int left, int top, int right, int bottom) override;

private:
    // Whether the focused frame lies in the view: on its strip or its current page.
    bool HoldsFocus();
    void FocusTabOf(CVxFrame* page);

    CVxFontStyle m_font;
    int32_t m_stripHeight = 0;
    std::uint32_t m_buttonBorderColour = 0;
    int32_t m_buttonBorderOpacity = 0;
    PtrArray<CVxFrame> m_pages;
    CVxFrameTabStrip* m_strip = nullptr;
    Handler* m_tabChosenHandler;
};
