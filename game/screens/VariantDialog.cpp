// VariantDialog: building, laying out and painting the dialog, and its answers.
#include "game/screens/VariantDialog.h"

#include "foundation/MemberDelegate.h"
#include "framework/CVxFrameCheckbox.h"
#include "framework/CVxFrameLabel.h"
#include "framework/CVxFrameSkinButton.h"
#include "framework/CVxFrameText.h"
#include "framework/CVxTheme.h"
#include "game/GameFlow.h"
#include "game/Options.h"
#include "game/PlayState.h"
#include "media/Graphics.h"
#include "media/Image.h"

namespace {

// Lets the player edit two option bytes through checkboxes bound to booleans of the dialog. The
// constructor builds the child frames, and each showing loads the options into the boxes; a change
// signal then carries the boolean back to its option byte. The button handlers go through the
// virtual Close and OnRestart, so a subclass can change an answer without connecting anything
// again. Painting relies on an earlier layout, because the outline ends just above the Continue
// button.
constexpr const char16_t* kNoteText =
    u"\r\r\rGame options will be applied\rwhen you start a new game.";
constexpr int kNoteBackgroundOpacity = 125;
constexpr std::uint32_t kOutlineColour = 0x000000;

} // namespace

VariantDialog::VariantDialog(const CVxFrameDialogParams& params, GameFlow& flow)
    : CVxFrameDialog(params), m_flow(flow) {
    Handler* onContinue = CreateHandler(
        u"", u"", new MemberDelegate<VariantDialog>(this, &VariantDialog::OnContinueClicked));
    Handler* onRestart = CreateHandler(
        u"", u"", new MemberDelegate<VariantDialog>(this, &VariantDialog::OnRestartClicked));
    m_continue = CreateSkinButton(u"Continue", CVxTheme::DialogButtonSkin(), this);
    m_restart = CreateSkinButton(u"Restart", CVxTheme::DialogButtonSkin(), this);
    m_note = CreateNote();
    const Options& options = m_flow.TheOptions();
    // The boxes are given pointers to these two members, so the values are put in place before the
    // boxes exist.
    m_blackout = options.m_blackout != 0;
    m_scramble = options.m_scramble != 0;
    m_blackoutBox = CreateCheckbox(u"Blackout", &m_blackout);
    m_scrambleBox = CreateCheckbox(u"Scramble", &m_scramble);
    m_blackoutBox->ChangedSignal()->Connect(CreateHandler(
        u"", u"", new MemberDelegate<VariantDialog>(this, &VariantDialog::OnBlackoutChanged)));
    m_scrambleBox->ChangedSignal()->Connect(CreateHandler(
        u"", u"", new MemberDelegate<VariantDialog>(this, &VariantDialog::OnScrambleChanged)));
    m_continue->ClickSignal()->Connect(onContinue);
    m_restart->ClickSignal()->Connect(onRestart);
}

VariantDialog::~VariantDialog() = default;

CVxFrameText* VariantDialog::CreateNote() {
    CVxFrameTextParams params;
    params.m_centred = true;
    params.m_editable = false;
    params.m_scrollBar = true;
    params.m_singleLine = false;
    params.m_name.Set(u"Message");
    params.m_text.Set(kNoteText);
    auto* note = new CVxFrameText(params);
    note->Style().m_backgroundOpacity = kNoteBackgroundOpacity;
    AddChild(note);
    return note;
}

CVxFrameCheckbox* VariantDialog::CreateCheckbox(const char16_t* caption, bool* value) {
    CVxFrameCheckboxParams params;
    params.m_caption.Set(caption);
    // The change handlers read the boolean and not the box, so the box has to write through this
    // pointer; the target must live as long as the box does.
    params.m_value = value;
    auto* box = new CVxFrameCheckbox(params);
    // Without a theme the label keeps the font it was built with.
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        box->Label()->Style().m_font.SetFont(theme->TextFont());
    }
    AddChild(box);
    return box;
}

void VariantDialog::Close() {
    SetVisible(false);
}

void VariantDialog::OnRestart() {
    // Hidden before the flow is called, so the dialog is not left standing over the restart
    // question or the new game.
    SetVisible(false);
    if (m_flow.Play().m_mode == kPlayMode) {
        m_flow.ConfirmRestart();
    } else {
        m_flow.StartPlay();
    }
}

void VariantDialog::OnContinueClicked(const EventArgs&) {
    Close();
}

void VariantDialog::OnRestartClicked(const EventArgs&) {
    OnRestart();
}

void VariantDialog::OnBlackoutChanged(const EventArgs&) {
    m_flow.TheOptions().m_blackout = m_blackout ? 1 : 0;
}

void VariantDialog::OnScrambleChanged(const EventArgs&) {
    m_flow.TheOptions().m_scramble = m_scramble ? 1 : 0;
}

int VariantDialog::OnVisibleChange(bool visible) {
    if (visible) {
        // Read afresh on each showing, so options changed elsewhere since the last one appear in
        // the boxes. A stored 5 ticks a box just as 1 does; only 0 clears it.
        const Options& options = m_flow.TheOptions();
        m_blackoutBox->SetValue(options.m_blackout != 0);
        m_scrambleBox->SetValue(options.m_scramble != 0);
    }
    // IsVisible is taken as the state before the change, which is why the base call comes last.
    // Focus moves only when visibility really flips: showing a dialog that is already up reloads
    // the boxes but leaves the focus alone.
    if (visible && !IsVisible()) {
        SwitchFocus(m_continue);
    } else if (!visible && IsVisible()) {
        RestoreFocus();
    }
    return CVxFrameDialog::OnVisibleChange(visible);
}

void VariantDialog::PaintSelf(Image* image, const Rect& clip, int alpha) {
    CVxFrameDialog::PaintSelf(image, clip, alpha);
    const Rect& r = GetRect();
    const int s = Graphics::Instance().Screen().IsHiRes() ? 2 : 1;
    // Drawn after the base so that the outline lies on top of the background.
    image->DrawRect(clip, alpha, r.left + 5 * s, r.top + 5 * s, r.right - 5 * s,
                    m_continue->GetRect().top - 5 * s, kOutlineColour);
}

// Sizes are for 240 x 320 screens and double on hi-res ones.
void VariantDialog::LayoutChildren(int left, int top, int right, int bottom) {
    CVxFrameDialog::LayoutChildren(left, top, right, bottom);
    const int s = Graphics::Instance().Screen().IsHiRes() ? 2 : 1;
    const CVxButtonStyle& style = m_continue->Style();
    const int w = style.m_buttonWidth;
    const int h = style.m_buttonHeight;
    // Three equal gaps: with left 0, right 240 and buttons 80 wide, gap is 80 / 3 = 26, so the
    // buttons span 26 to 106 and 132 to 212, and the rounding remainder widens the right margin to
    // 28. The style's button size is used as it stands, while the margins are multiplied by s.
    const int gap = (right - 2 * w - left) / 3;
    const int buttonTop = bottom - 5 * s - h;
    m_continue->SetBounds(left + gap, buttonTop, left + gap + w, bottom - 5 * s);
    m_restart->SetBounds(left + 2 * gap + w, buttonTop, left + 2 * gap + 2 * w, bottom - 5 * s);
    // The boxes and the note hang from the top and the buttons from the bottom. The note stays
    // clear of the buttons only if the area is at least 192 * s plus the button height tall.
    m_blackoutBox->SetBounds(left + 10 * s, top + 10 * s, right - 10 * s, top + 27 * s);
    m_scrambleBox->SetBounds(left + 10 * s, top + 30 * s, right - 10 * s, top + 47 * s);
    m_note->SetBounds(left + 10 * s, top + 90 * s, right - 10 * s, top + 187 * s);
}
