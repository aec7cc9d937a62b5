// CVxFrameTabStrip: adding tabs, keeping one checked, the layout and the drag scrolling.
#include "framework/CVxFrameTabStrip.h"

#include "foundation/CallbackDelegate.h"
#include "foundation/EventArgs.h"
#include "foundation/Signal.h"
#include "framework/CVxFrameTab.h"
#include "framework/CVxFrameTabButton.h"
#include "framework/CVxTheme.h"
#include "media/Image.h"
#include "media/StylusState.h"

namespace {

// Keeps a row of toggle buttons acting as one choice and lets a drag scroll them sideways. AddTab
// connects each button's checked and unchecked signals to the strip through these callbacks;
// OnTabChecked clears the other buttons and then reports the page, while OnTabUnchecked undoes the
// change. Stylus events pass through DispatchStylusToChildren, which decides between scrolling and
// tapping, and each scroll goes through a layout that clamps m_scrollX before the buttons are
// placed.
void CallUnchecked(void* strip, const EventArgs& args) {
    static_cast<CVxFrameTabStrip*>(strip)->OnTabUnchecked(args);
}

void CallChecked(void* strip, const EventArgs& args) {
    static_cast<CVxFrameTabStrip*>(strip)->OnTabChecked(args);
}

CVxFrameTabButton* Sender(const EventArgs& args) {
    // Yields null for a sender that is a button but not a tab button; the static_cast requires it
    // to be a CVxFrameButton at least.
    return dynamic_cast<CVxFrameTabButton*>(static_cast<CVxFrameButton*>(args.Sender()));
}

} // namespace

CVxFrameTabStrip::CVxFrameTabStrip(const CVxFrameParams& params)
    : CVxFrame(params), m_tabChosenSignal(CreateSignal(u"", u"")),
      m_uncheckedHandler(CreateHandler(u"", u"", new CallbackDelegate(CallUnchecked, this))),
      m_checkedHandler(CreateHandler(u"", u"", new CallbackDelegate(CallChecked, this))) {
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        m_font.m_font.SetFromStyle(theme->TabStrip().m_font, false);
        m_buttonBorderColour = theme->TabStrip().m_buttonBorderColour;
        m_buttonBorderOpacity = theme->TabStrip().m_buttonBorderOpacity;
        m_lineColour = theme->TabButton().m_normalBorderColour;
    }
}

CVxFrameTabStrip::~CVxFrameTabStrip() = default;

int CVxFrameTabStrip::TabCount() {
    int count = 0;
    for (int i = 0; i < Children().Count(); ++i) {
        if (dynamic_cast<CVxFrameTabButton*>(Children().GetAt(i)) != nullptr) {
            ++count;
        }
    }
    return count;
}

// The index counts tab buttons only and skips other children. The loops over tabs end on the null
// that follows the last one.
CVxFrameTabButton* CVxFrameTabStrip::TabButton(int index) {
    for (int i = 0; i < Children().Count(); ++i) {
        if (auto* button = dynamic_cast<CVxFrameTabButton*>(Children().GetAt(i))) {
            if (index-- == 0) {
                return button;
            }
        }
    }
    return nullptr;
}

CVxFrameTabButton* CVxFrameTabStrip::FirstTabButton() {
    return TabButton(0);
}

void CVxFrameTabStrip::OnTabUnchecked(const EventArgs& args) {
    if (CVxFrameTabButton* button = Sender(args)) {
        // A tap has just switched off the checked tab; setting it again keeps one tab checked.
        // SetPressed fires no signal, so this does not come back through OnTabChecked.
        button->SetPressed(true);
    }
}

void CVxFrameTabStrip::OnTabChecked(const EventArgs& args) {
    CVxFrameTabButton* chosen = Sender(args);
    for (int i = 0; CVxFrameTabButton* button = TabButton(i); ++i) {
        if (button != chosen) {
            button->SetPressed(false);
        }
    }
    Invalidate();
    // Fired after the flags are settled, so a listener already finds the chosen tab as the only
    // checked one.
    if (chosen != nullptr) {
        m_tabChosenSignal->Fire(0, reinterpret_cast<intptr_t>(chosen->Page()), this, 0);
    }
}

void CVxFrameTabStrip::AddTab(CVxFrame* page) {
    auto* record = new CVxFrameTabButtonParams;
    if (auto* tab = dynamic_cast<CVxFrameTab*>(page)) {
        record->m_caption.Assign(tab->Title());
    }
    record->m_toggle = true;
    record->m_page = page;
    auto* button = new CVxFrameTabButton(*record);
    // Font and border are taken from the strip as they are now, so SetButtonBorder affects only
    // tabs added later.
    button->Style().m_font.SetFromStyle(m_font.m_font, false);
    CVxTabButtonStyle& style = button->TabStyle();
    style.m_normalBorderColour = style.m_checkedBorderColour = m_buttonBorderColour;
    style.m_normalBorderOpacity = style.m_checkedBorderOpacity = m_buttonBorderOpacity;
    AddChild(button);
    delete record;
    button->CheckedSignal()->Connect(m_checkedHandler);
    button->UncheckedSignal()->Connect(m_uncheckedHandler);
}

// An index that matches no tab leaves them all unchecked.
void CVxFrameTabStrip::CheckTab(int index) {
    for (int i = 0; CVxFrameTabButton* button = TabButton(i); ++i) {
        button->SetPressed(i == index);
    }
    Invalidate();
}

int CVxFrameTabStrip::CaptionWidth(CVxFrameTabButton* button) {
    return button->Style().m_font.TextWidth(button->Caption());
}

// Neighbouring tabs share one pixel column: each is its caption's width + 8 wide and the next
// starts 7 further on.
void CVxFrameTabStrip::LayoutChildren(int left, int top, int right, int bottom) {
    CVxFrame::LayoutChildren(left, top, right, bottom);
    // The extra 1 is the last tab's closing column: captions of 20 and 30 give 1 + 27 + 37 = 65,
    // and in a width of 50 the scroll may go down to -15.
    int total = 1;
    for (int i = 0; CVxFrameTabButton* button = TabButton(i); ++i) {
        total += CaptionWidth(button) + 7;
    }
    const int width = right - left;
    if (total < width || m_scrollX > 0) {
        m_scrollX = 0;
    } else if (m_scrollX < width - total) {
        m_scrollX = width - total;
    }
    int x = left + m_scrollX;
    for (int i = 0; CVxFrameTabButton* button = TabButton(i); ++i) {
        const int w = CaptionWidth(button);
        button->SetBounds(x, top, x + w + 8, bottom);
        x += w + 7;
    }
}

void CVxFrameTabStrip::Scroll(int dx) {
    const int before = m_scrollX;
    m_scrollX += dx;
    Relayout();
    // Compared after the layout has clamped the offset: a move that the clamp undoes is no drag,
    // so a tap with a slight slip still chooses its tab when there is nothing to scroll.
    if (m_scrollX != before) {
        m_dragged = true;
    }
}

// A move over the strip scrolls it and never reaches the tabs. The strip takes over the
// capture from the tab a press goes down on, so that it keeps receiving the moves (the
// application sends them to the capturing frame first); the release goes to that tab only
// when the strip has not scrolled meanwhile.
void CVxFrameTabStrip::DispatchStylusToChildren() {
    StylusState& stylus = StylusState::Instance();
    if (stylus.IsMove() &&
        (stylus.Capture() == this || GetRect().Contains(stylus.CurrentX(), stylus.CurrentY()))) {
        Scroll(stylus.DeltaX());
        stylus.SetHandled(true);
        return;
    }
    if (stylus.Capture() == this) {
        CVxFrameTabButton* pressed = m_pressedTab;
        m_pressedTab = nullptr;
        if (!stylus.IsUp() || m_dragged || pressed == nullptr) {
            return;
        }
        // The capture is given up first, so that the base dispatch below can hand the release to
        // the tab.
        stylus.ReleaseCapture();
    }
    CVxFrame::DispatchStylusToChildren();
    // Looked at after the base dispatch, because the tab takes the capture during it.
    if (stylus.IsDown()) {
        m_dragged = false;
        if (auto* tab = dynamic_cast<CVxFrameTabButton*>(stylus.Capture())) {
            if (tab->GetParent() == this) {
                m_pressedTab = tab;
                stylus.SetCapture(this);
            }
        }
    }
}

// Reached while the strip holds the capture and the stylus is outside it: a release there
// chooses nothing.
void CVxFrameTabStrip::OnStylus() {
    StylusState& stylus = StylusState::Instance();
    if (stylus.Capture() != this) {
        return;
    }
    if (stylus.IsMove()) {
        Scroll(stylus.DeltaX());
    } else if (stylus.IsUp()) {
        m_pressedTab = nullptr;
    }
}

void CVxFrameTabStrip::PaintSelf(Image* image, const Rect& clip, int alpha) {
    const Rect& r = GetRect();
    image->DrawLine(clip, alpha, r.left, r.top, r.right - 1, r.top, m_lineColour);
}

void CVxFrameTabStrip::PaintOverlay(Image*, const Rect&, int) {}
