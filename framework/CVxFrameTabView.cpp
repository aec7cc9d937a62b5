// CVxFrameTabView: the pages, the strip and the page shown.
#include "framework/CVxFrameTabView.h"

#include "foundation/CallbackDelegate.h"
#include "foundation/EventArgs.h"
#include "foundation/Signal.h"
#include "framework/CVxFrameTab.h"
#include "framework/CVxFrameTabButton.h"
#include "framework/CVxFrameTabStrip.h"
#include "framework/CVxTheme.h"

namespace {

void CallTabChosen(void* view, const EventArgs& args) {
    static_cast<CVxFrameTabView*>(view)->OnTabChosen(args);
}

} // namespace

CVxFrameTabView::CVxFrameTabView(const CVxFrameParams& params)
    : CVxFrame(params),
      m_tabChosenHandler(CreateHandler(u"", u"", new CallbackDelegate(CallTabChosen, this))) {
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        m_font.m_font.SetFromStyle(theme->TabbedView().m_font, false);
        m_stripHeight = theme->TabbedView().m_stripHeight;
        m_buttonBorderColour = theme->TabStrip().m_buttonBorderColour;
        m_buttonBorderOpacity = theme->TabStrip().m_buttonBorderOpacity;
    }
    m_strip = CVxFrameTabView::CreateTabStrip();
}

// The client goes first, so that the base destructor does not touch a deleted page.
CVxFrameTabView::~CVxFrameTabView() {
    DetachClient();
    m_pages.DeleteAll();
}

CVxFrameTabStrip* CVxFrameTabView::CreateTabStrip() {
    CVxFrameParams record;
    auto* strip = new CVxFrameTabStrip(record);
    strip->SetButtonBorder(m_buttonBorderColour, m_buttonBorderOpacity);
    AddChild(strip);
    strip->TabChosenSignal()->Connect(m_tabChosenHandler);
    return strip;
}

void CVxFrameTabView::AddPage(CVxFrame* page) {
    page->SetParent(this);
    m_pages.Add(page);
    m_strip->AddTab(page);
    if (GetClient() == nullptr) {
        SelectPage(0);
    }
}

CVxFrameTabButton* CVxFrameTabView::FirstTabButton() {
    return m_strip->FirstTabButton();
}

int CVxFrameTabView::CurrentIndex() {
    CVxFrame* client = GetClient();
    return client != nullptr ? m_pages.IndexOf(client) : -1;
}

void CVxFrameTabView::OnTabChosen(const EventArgs& args) {
    auto* page = reinterpret_cast<CVxFrame*>(args.Data());
    if (m_pages.IndexOf(page) < 0) {
        return;
    }
    // Asked before the old page leaves: a page that is not shown has no parent.
    const bool focusInside = HoldsFocus();
    SetClient(page);
    Relayout();
    if (focusInside) {
        FocusTabOf(page);
    }
}

bool CVxFrameTabView::HoldsFocus() {
    CVxFrame* focused = Focused();
    while (focused != nullptr && focused != this) {
        focused = focused->GetParent();
    }
    return focused != nullptr;
}

// A focus left on the tab chosen before, or on a control of the page that went, would make the
// action key tap that tab (or whatever lies where the control was).
void CVxFrameTabView::FocusTabOf(CVxFrame* page) {
    for (int i = 0; CVxFrameTabButton* button = m_strip->TabButton(i); ++i) {
        if (button->Page() == page) {
            button->SetFocus();
        }
    }
}

void CVxFrameTabView::SelectPage(int index) {
    const bool focusInside = HoldsFocus();
    SetClient(m_pages.GetAt(index));
    Relayout();
    m_strip->CheckTab(index);
    if (focusInside) {
        FocusTabOf(m_pages.GetAt(index));
    }
}

int CVxFrameTabView::TabWidth(CVxFrame* page) {
    auto* tab = dynamic_cast<CVxFrameTab*>(page);
    return tab != nullptr ? m_font.m_font.TextWidth(tab->Title()) + 8 : 8;
}

void CVxFrameTabView::LayoutChildren(int left, int top, int right, int bottom) {
    CVxFrame::LayoutChildren(left, top, right, bottom);
    m_strip->SetBounds(left, bottom - m_stripHeight - 1, right, bottom);
}

void CVxFrameTabView::LayoutClient(int left, int top, int right, int bottom) {
    if (CVxFrame* client = GetClient()) {
        client->SetBounds(left, top, right, bottom - m_stripHeight);
    }
}
