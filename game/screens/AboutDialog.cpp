// AboutDialog: building, laying out and answering the two buttons.
#include "game/screens/AboutDialog.h"

#include "foundation/MemberDelegate.h"
#include "foundation/String.h"
#include "framework/CVxFrameLabel.h"
#include "framework/CVxFrameSkinButton.h"
#include "framework/CVxTheme.h"
#include "game/Options.h"
#include "game/screens/LogoImage.h"
#include "media/Graphics.h"

namespace {

constexpr const char16_t* kNotice = u"\u00A9 Tessandrel. All rights reserved.";

} // namespace

// CreateLogo and CreateLabel are virtual, but a call from this constructor runs this class's own
// version, even when the object is of a derived class.
AboutDialog::AboutDialog(const CVxFrameDialogParams& params) : CVxFrameDialog(params) {
    m_logo = CreateLogo();
    m_ok = CreateSkinButton(u"OK", CVxTheme::DialogButtonSkin(), this);
    m_help = CreateSkinButton(u"Help", CVxTheme::DialogButtonSkin(), this);
    m_notice = CreateLabel(kNotice);
    m_version = CreateLabel(u"V2.00");
    m_ok->ClickSignal()->Connect(
        CreateHandler(u"", u"", new MemberDelegate<AboutDialog>(this, &AboutDialog::OnOkClicked)));
    m_help->ClickSignal()->Connect(CreateHandler(
        u"", u"", new MemberDelegate<AboutDialog>(this, &AboutDialog::OnHelpClicked)));
}

AboutDialog::~AboutDialog() = default;

CVxFrameLabel* AboutDialog::CreateLabel(const char16_t* text) {
    return CreateCentredTextLabel(text, this);
}

LogoImage* AboutDialog::CreateLogo() {
    return CreateLogoImage(this);
}

// Hides the dialog and keeps its children and connections, so it can be shown again.
void AboutDialog::Close() {
    SetVisible(false);
}

void AboutDialog::OnHelp() {
    SetMessageColour(static_cast<int32_t>(kHelpColour));
    // The colour and font are set before the message is shown. Without a theme the message font
    // stays as it was.
    if (CVxTheme* theme = CVxTheme::Instance()) {
        ResourceRef font(theme->TextFont());
        SetMessageFont(&font);
    }
    ShowMessageString(String(kHelpText), false);
}

void AboutDialog::OnOkClicked(const EventArgs&) {
    Close();
}

void AboutDialog::OnHelpClicked(const EventArgs&) {
    OnHelp();
}

// IsVisible still tells the old state here, so the tests must come before the base call. Only a
// real change moves the focus: to OK on showing, back on hiding. A repeated call with the same
// value leaves it alone.
int AboutDialog::OnVisibleChange(bool visible) {
    if (visible && !IsVisible()) {
        SwitchFocus(m_ok);
    } else if (!visible && IsVisible()) {
        RestoreFocus();
    }
    return CVxFrameDialog::OnVisibleChange(visible);
}

// Sizes are for 240 x 320 screens and double on hi-res ones.
void AboutDialog::LayoutChildren(int left, int top, int right, int bottom) {
    CVxFrameDialog::LayoutChildren(left, top, right, bottom);
    const int s = Graphics::Instance().Screen().IsHiRes() ? 2 : 1;
    m_notice->SetBounds(left + 10 * s, top + 16 * s, right - 10 * s, top + 33 * s);

    // The OK button's style gives the size of both buttons.
    const CVxButtonStyle& style = m_ok->Style();
    const int w = style.m_buttonWidth;
    const int h = style.m_buttonHeight;
    const int buttonTop = bottom - 10 * s - h;
    if (Options::Instance().m_greaterLess != 0) {
        const int x = left + (right - w - left) / 2;
        m_ok->SetBounds(x, buttonTop, x + w, buttonTop + h);
        m_help->SetVisible(false);
    } else {
        // Three equal gaps: with left 0, right 200 and w 70 the gap is 20, Help spans 20 to 90 and
        // OK 110 to 180.
        const int gap = (right - 2 * w - left) / 3;
        m_help->SetBounds(left + gap, buttonTop, left + gap + w, buttonTop + h);
        m_ok->SetBounds(left + 2 * gap + w, buttonTop, left + 2 * gap + 2 * w, buttonTop + h);
        // The option is read at each layout, so this brings back a button that an earlier layout
        // hid.
        m_help->SetVisible(true);
    }

    const int logoWidth = m_logo->PictureWidth();
    const int logoHeight = m_logo->PictureHeight();
    const int logoLeft = left + (right - logoWidth - left) / 2;
    const int logoTop = top + (bottom - logoHeight - top) / 2;
    m_logo->SetBounds(logoLeft, logoTop, logoLeft + logoWidth, logoTop + logoHeight);
    const int logoRight = logoLeft + logoWidth;
    // The version is placed from the logo's right and top edges, not the dialog's. The logo must
    // be more than 150 * s high, or the label has no height left.
    m_version->SetBounds(logoRight - 60 * s, logoTop + 130 * s, logoRight,
                         logoTop + logoHeight - 20 * s);
}
