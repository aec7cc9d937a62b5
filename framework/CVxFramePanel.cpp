// CVxFramePanel: construction with the two title buttons, their close signal,
// the layout of the title bar and the painting.
#include "framework/CVxFramePanel.h"

#include "foundation/Handler.h"
#include "foundation/MemberDelegate.h"
#include "foundation/Signal.h"
#include "framework/CVxFrameButton.h"
#include "framework/CVxTheme.h"
#include "media/Image.h"

// Builds a titled panel with a button at each end of its title bar and turns a click on either
// into one close signal. A click runs from the button's click signal through the connected handler
// to a private method, which calls the virtual OnOK or OnCancel; these fire only if CloseSignal
// was called earlier. Layout uses both button pointers without a test, so the constructor has to
// create them. Painting and layout read the same style, so a changed title height moves the bar
// and its buttons together.
CVxFramePanel::CVxFramePanel(const CVxTextParams& params) : CVxFrame(params) {
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        m_style = theme->Panel();
    }
    m_okHandler = CreateHandler(
        u"", u"", new MemberDelegate<CVxFramePanel>(this, &CVxFramePanel::OnOkClicked));
    m_cancelHandler = CreateHandler(
        u"", u"", new MemberDelegate<CVxFramePanel>(this, &CVxFramePanel::OnCancelClicked));
    m_title.Assign(params.m_text);
    // Virtual dispatch inside a constructor never reaches a derived class, so a subclass's own
    // CreateOKButton or CreateCancelButton is not used here.
    m_okButton = CVxFramePanel::CreateOKButton();
    m_cancelButton = CVxFramePanel::CreateCancelButton();
    m_okButton->ClickSignal()->Connect(m_okHandler);
    m_cancelButton->ClickSignal()->Connect(m_cancelHandler);
}

CVxFramePanel::~CVxFramePanel() = default;

CVxFrameButton* CVxFramePanel::CreateTitleButton(const char16_t* name, const char16_t* caption) {
    auto* record = new CVxFrameButtonParams;
    record->m_name.Set(name);
    record->m_caption.Set(caption);
    record->m_focusable = true;
    record->m_toggle = false;
    // The button reads its record during construction, so the record can be deleted as soon as the
    // button exists.
    auto* button = new CVxFrameButton(*record);
    delete record;
    button->Style().m_borderOpacity = 0;
    button->Style().m_pressedBorderOpacity = 0;
    AddChild(button);
    return button;
}

CVxFrameButton* CVxFramePanel::CreateOKButton() {
    return CreateTitleButton(u"ButtonOK", u"OK");
}

CVxFrameButton* CVxFramePanel::CreateCancelButton() {
    return CreateTitleButton(u"ButtonCancel", u"X");
}

Signal* CVxFramePanel::CloseSignal() {
    // Later requests get the same signal, so everyone who connects shares it.
    if (m_closeSignal == nullptr) {
        m_closeSignal = CreateSignal(u"", u"");
    }
    return m_closeSignal;
}

void CVxFramePanel::OnOK() {
    if (m_closeSignal != nullptr) {
        m_closeSignal->Fire(0, 0, this, 0);
    }
}

void CVxFramePanel::OnCancel() {
    if (m_closeSignal != nullptr) {
        m_closeSignal->Fire(0, 0, this, 0);
    }
}

void CVxFramePanel::OnOkClicked(const EventArgs&) {
    // Going through the virtual OnOK lets a subclass change what a click does without reconnecting
    // the handler.
    OnOK();
}

void CVxFramePanel::OnCancelClicked(const EventArgs&) {
    OnCancel();
}

Rect CVxFramePanel::TitleRect() {
    const Rect& r = GetRect();
    return {r.left, r.top, r.right, r.top + m_style.m_titleHeight};
}

// The order matters: the border goes over the background, and the title bar, which spans the
// panel's full width, is painted last over the border's upper part.
void CVxFramePanel::PaintSelf(Image* image, const Rect& clip, int alpha) {
    PaintBackground(image, clip, alpha);
    PaintBorder(image, clip, alpha);
    PaintTitle(image, clip, alpha);
}

void CVxFramePanel::PaintBackground(Image* image, const Rect& clip, int alpha) {
    const Rect& r = GetRect();
    image->FillRect(clip, Image::CombineOpacity(alpha, m_style.m_backgroundOpacity), r.left, r.top,
                    r.right, r.bottom, m_style.m_backgroundColour);
}

void CVxFramePanel::PaintBorder(Image* image, const Rect& clip, int alpha) {
    const Rect& r = GetRect();
    image->DrawRect(clip, Image::CombineOpacity(alpha, m_style.m_borderOpacity), r.left, r.top,
                    r.right, r.bottom, m_style.m_borderColour);
}

void CVxFramePanel::PaintTitle(Image* image, const Rect& clip, int alpha) {
    const Rect bar = TitleRect();
    image->FillRect(clip, Image::CombineOpacity(alpha, m_style.m_titleOpacity), bar.left, bar.top,
                    bar.right, bar.bottom, m_style.m_titleColour);
    // The text takes the paint opacity alone, so lowering the title opacity fades the bar but not
    // the title.
    m_style.m_font.DrawText(m_title, clip, alpha, bar.left, bar.top, bar.right, bar.bottom, 0, 0,
                            CVxTheme::ScratchText(), image, true, true);
}

// The message child covers the panel; each title button is as wide as its
// style's small button and as high as the title bar.
void CVxFramePanel::LayoutChildren(int left, int top, int right, int bottom) {
    CVxFrame::LayoutChildren(left, top, right, bottom);
    const int barBottom = top + m_style.m_titleHeight;
    const int okWidth = m_okButton->Style().m_smallButtonWidth;
    const int cancelWidth = m_cancelButton->Style().m_smallButtonWidth;
    // With left 0, right 200, top 10, a title height of 20 and widths of 30, OK gets 170 to 200
    // and X gets 0 to 30, both from 10 down to 30.
    m_okButton->SetBounds(right - okWidth, top, right, barBottom);
    m_cancelButton->SetBounds(left, top, left + cancelWidth, barBottom);
}
