// CVxFrameMessage: construction, the answers, showing and hiding, and the layout of the text
// above the buttons.
#include "framework/CVxFrameMessage.h"

#include "foundation/Handler.h"
#include "foundation/MemberDelegate.h"
#include "foundation/Signal.h"
#include "framework/CVxFrameSkinButton.h"
#include "framework/CVxFrameText.h"
#include "framework/CVxTheme.h"
#include "media/Image.h"
#include "media/ResourceSet.h"

namespace {

// The text area's opacity over the box's own background.
constexpr int kTextAreaOpacity = 125;
// The text area's colour while no theme exists.
constexpr uint32_t kAreaColour = 0xE6E6E6;

} // namespace

// The creation record is a button's: its caption becomes the first message text, and its checked
// flag is passed on to the dialog part.
CVxFrameMessage::CVxFrameMessage(const CVxFrameButtonParams& params)
    : CVxFrameDialog(params, params.m_checked), m_initialText(params.m_caption) {
    // The font style must be copied before CreateTextFrame runs, since that hands the font on to
    // the text frame.
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        m_fontStyle = theme->MessageFont();
    }
    m_cancelSignal = CreateSignal(u"", u"");
    m_okSignal = CreateSignal(u"", u"");
    // A click travels from the button's signal through these handlers to OnCancel or OnOK, which
    // then fire the box's own signals to the outside.
    m_cancelHandler = CreateHandler(
        u"", u"", new MemberDelegate<CVxFrameMessage>(this, &CVxFrameMessage::OnCancelClicked));
    m_okHandler = CreateHandler(
        u"", u"", new MemberDelegate<CVxFrameMessage>(this, &CVxFrameMessage::OnOkClicked));
    const ResourceSlot& skin = CVxTheme::DialogButtonSkin();
    m_okButton = CreateSkinButton(u"OK", skin, this);
    m_cancelButton = CreateSkinButton(u"Cancel", skin, this);
    CreateTextFrame();
    m_cancelButton->ClickSignal()->Connect(m_cancelHandler);
    m_okButton->ClickSignal()->Connect(m_okHandler);
}

CVxFrameMessage::~CVxFrameMessage() = default;

CVxFrame* CVxFrameMessage::Create(const CVxFrameParams& common) {
    CVxFrameButtonParams record;
    // Only the common frame part is copied from the caller; the button fields keep their defaults
    // except for the two set next.
    static_cast<CVxFrameParams&>(record) = common;
    record.m_checked = true;
    record.m_caption.Set(u"Message");
    return new CVxFrameMessage(record);
}

void CVxFrameMessage::CreateTextFrame() {
    auto* record = new CVxFrameTextParams;
    record->m_name.Set(u"Message");
    record->m_text.Assign(m_initialText);
    record->m_centred = true;
    record->m_editable = false;
    record->m_scrollBar = true;
    record->m_singleLine = false;
    m_textFrame = new CVxFrameText(*record);
    // The opacity and the font are set on the finished frame, not through the record, which can be
    // deleted in between.
    m_textFrame->Style().m_backgroundOpacity = kTextAreaOpacity;
    delete record;
    m_textFrame->SetFont(m_fontStyle.m_font.Font());
    AddChild(m_textFrame);
}

void CVxFrameMessage::OnCancel() {
    // A listener may show the box again from inside the signal, for instance with a follow-up
    // question. The count then goes from, say, 3 to 4, and the box must stay up with its flags
    // cleared instead of being hidden as answered. The box has to outlive the firing, because its
    // members are read afterwards.
    const uint32_t showing = m_showings;
    m_cancelSignal->FireEmpty();
    if (m_showings != showing) {
        return;
    }
    m_cancelled = true;
    SetVisible(false);
}

void CVxFrameMessage::OnOK() {
    const uint32_t showing = m_showings;
    m_okSignal->FireEmpty();
    if (m_showings != showing) {
        return;
    }
    // The flag is set only after the listeners have run, and hiding does not clear it, so the
    // answer can be read until the next showing.
    m_confirmed = true;
    SetVisible(false);
}

void CVxFrameMessage::OnCancelClicked(const EventArgs&) {
    OnCancel();
}

void CVxFrameMessage::OnOkClicked(const EventArgs&) {
    OnOK();
}

// Showing a box that is shown already gives the focus back first, so that the frame focused
// before the first showing is the one the hide returns to.
int CVxFrameMessage::SetVisible(bool visible) {
    if (visible && IsVisible()) {
        RestoreFocus();
    }
    const int result = CVxFrame::SetVisible(visible);
    if (visible) {
        // Every showing counts, even of a box already visible; OnOK and OnCancel rely on this to
        // notice a new showing.
        ++m_showings;
        m_cancelled = false;
        m_confirmed = false;
        // A changed Cancel setting takes effect here, and the Relayout below then places the
        // buttons to match it.
        m_cancelButton->SetVisible(m_showCancel);
        m_textFrame->ScrollToStart();
        Relayout();
        SwitchFocus(m_okButton);
    } else {
        // Hiding returns the area to its default colour, so a colour chosen for one message does
        // not carry over to the next.
        SetAreaColour(-1);
        RestoreFocus();
    }
    return result;
}

// The buttons sit along the bottom with equal gaps, the text fills the rest; sizes come from the
// theme at each layout (25 x 70 buttons and 5-pixel margins, doubled on hi-res screens).
void CVxFrameMessage::LayoutChildren(int left, int top, int right, int bottom) {
    const CVxTheme* theme = CVxTheme::Instance();
    const int bh = theme != nullptr ? theme->Button().m_buttonHeight : 0;
    const int bw = theme != nullptr ? theme->Button().m_buttonWidth : 0;
    // Without a theme all sizes are 0 and the text fills the whole box. In a box 200 high with
    // 25-pixel buttons, the text ends at 165 and the buttons run from 170 to 195.
    const int m = bh / 5;
    m_textFrame->SetBounds(left + m, top + m, right - m, bottom - bh - 2 * m);
    const int buttonTop = bottom - m - bh;
    const int buttonBottom = bottom - m;
    if (m_showCancel) {
        // With a width of 200 and two 70-pixel buttons the gap is 20: Cancel spans 20 to 90 and OK
        // 110 to 180. OK alone gets a gap of 65 and spans 65 to 135.
        const int gap = (right - left - 2 * bw) / 3;
        m_cancelButton->SetBounds(left + gap, buttonTop, left + gap + bw, buttonBottom);
        m_okButton->SetBounds(left + 2 * gap + bw, buttonTop, left + 2 * gap + 2 * bw,
                              buttonBottom);
    } else {
        const int gap = (right - left - bw) / 2;
        m_okButton->SetBounds(left + gap, buttonTop, left + gap + bw, buttonBottom);
    }
}

void CVxFrameMessage::PaintSelf(Image* image, const Rect& clip, int alpha) {
    PaintOpaque(image, clip, alpha);
}

// A null text empties the message.
void CVxFrameMessage::SetMessageText(const char16_t* text) {
    m_textFrame->SetText(String(text != nullptr ? text : u""));
}

// Only stores the choice; the Cancel button itself appears or disappears at the next
// SetVisible(true), so call this before showing the box.
void CVxFrameMessage::SetShowCancel(bool showCancel) {
    m_showCancel = showCancel;
}

void CVxFrameMessage::SetAreaColour(int32_t colour) {
    uint32_t area = static_cast<uint32_t>(colour);
    // Here -1 asks for the default, the theme's text background or the fixed grey without a theme;
    // other values are used as the colour unchanged. Writing to the style alone repaints nothing,
    // hence the Invalidate at the end.
    if (colour == -1) {
        const CVxTheme* theme = CVxTheme::Instance();
        area = theme != nullptr ? theme->TextFrame().m_backgroundColour : kAreaColour;
    }
    m_textFrame->Style().m_backgroundColour = area;
    m_textFrame->Invalidate();
}

// A null font leaves the current one in use.
void CVxFrameMessage::SetFont(ResourceRef* font) {
    if (font != nullptr) {
        m_textFrame->SetFont(*font);
    }
}
