// StepBrowser: building the panel, showing one step's text and marks, and the walk.
#include "game/screens/StepBrowser.h"

#include "engine/HintList.h"
#include "foundation/MemberDelegate.h"
#include "foundation/String.h"
#include "framework/CVxFrameButton.h"
#include "framework/CVxFrameScrollBar.h"
#include "framework/CVxFrameSlider.h"
#include "framework/CVxFrameText.h"
#include "framework/CVxTheme.h"
#include "game/GameFlow.h"
#include "game/GameScreen.h"
#include "game/GameSkin.h"
#include "media/Graphics.h"
#include "media/Image.h"

namespace {

constexpr int kTextBackgroundOpacity = 50;
constexpr int kTextBorderOpacity = 125;
constexpr int kSliderBarOpacity = 125;

// Builds the read-only, multi-line text with a scroll bar, which ScrollTextToTop later moves. With
// no theme the text keeps the font it was created with.
CVxFrameText* CreateStepText(CVxFrame* parent) {
    CVxFrameTextParams params;
    params.m_editable = false;
    params.m_scrollBar = true;
    params.m_singleLine = false;
    params.m_text.Set(u"");
    auto* text = new CVxFrameText(params);
    CVxTextFrameStyle& style = text->Style();
    style.m_backgroundOpacity = kTextBackgroundOpacity;
    style.m_borderOpacity = kTextBorderOpacity;
    if (const CVxTheme* theme = CVxTheme::Instance()) {
        text->SetFont(theme->SmallBlackFont());
    }
    parent->AddChild(text);
    return text;
}

// Shows progress only: the player cannot move it.
CVxFrameSlider* CreateProgressSlider(CVxFrame* parent) {
    CVxFrameSliderParams params;
    params.m_enabled = false;
    // The range stays empty until SetSteps knows the number of steps.
    params.m_min = 0.0f;
    params.m_max = 0.0f;
    params.m_value = 0.0f;
    params.m_defaultValue = 0.0f;
    auto* slider = new CVxFrameSlider(params);
    slider->Style().m_barOpacity = kSliderBarOpacity;
    parent->AddChild(slider);
    return slider;
}

} // namespace

StepBrowser::StepBrowser(const CVxFrameDialogParams& params, GameFlow& flow)
    : CVxFrameDialog(params), m_flow(flow) {
    m_text = CreateStepText(this);
    // Beside the board on a landscape screen the text is 70 pixels wide (140 on hi-res): the
    // small font cuts off a hint's first word ("ELIMINATION:"), which no line break can split.
    const ScreenInfo& screen = Graphics::Instance().Screen();
    // Applied after CreateStepText, so it replaces the theme's small font. The screen test is the
    // same as in LayoutChildren, which makes the text narrow in just that case.
    GameSkin* skin = GameSkin::Instance();
    if (screen.IsLandscape() && !screen.IsSquare() && skin != nullptr) {
        m_text->SetFont(skin->CaptionFont());
    }
    m_next = CreateButton(u">", &StepBrowser::OnNext);
    m_previous = CreateButton(u"<", &StepBrowser::OnPrevious);
    m_ok = CreateButton(u"OK", &StepBrowser::OnOk);
    m_slider = CreateProgressSlider(this);
}

StepBrowser::~StepBrowser() = default;

// Each button gets its own handler, whose delegate calls the given member function on this
// browser.
CVxFrameButton* StepBrowser::CreateButton(const char16_t* caption,
                                          void (StepBrowser::*onClick)(const EventArgs&)) {
    CVxFrameButtonParams params;
    params.m_caption.Set(caption);
    auto* button = new CVxFrameButton(params);
    // The buttons are 10 pixels high (20 on hi-res): the text font would be cut off and lie
    // under the focus ring.
    if (GameSkin* skin = GameSkin::Instance()) {
        button->Style().m_font.SetFont(skin->CaptionFont());
    }
    AddChild(button);
    button->ClickSignal()->Connect(
        CreateHandler(u"", u"", new MemberDelegate<StepBrowser>(this, onClick)));
    return button;
}

// Index 0 is the newest hint and count - 1 the oldest. Five steps give index 4 and a slider range
// of 0 to 4. With a count of 0 the index becomes -1, which ShowStep treats as nothing to show.
// This only sets the position; ShowStep fills the panel.
void StepBrowser::SetSteps(int32_t count) {
    m_count = count;
    m_index = count - 1;
    // The browser opens on the oldest step, which the slider shows at its start.
    m_slider->SetValue(0.0f);
    m_slider->SetRange(0.0f, static_cast<float>(count - 1));
    m_slider->Invalidate();
}

// Rebuilds the whole view for m_index: it clears the hint marks, marks the older steps, then the
// current one, then the two ends of the list, and repaints the board. Nothing is carried over from
// the step shown before, so it can be called again at any time.
void StepBrowser::ShowStep() {
    HintList& hints = HintList::Instance();
    GameScreen& screen = m_flow.Screen();
    // The slider runs against the index: with five steps, index 4 (the oldest) is at 0 and index 0
    // (the newest) at 4.
    m_slider->SetValue(static_cast<float>(m_count - 1 - m_index));
    m_slider->Invalidate();
    hints.ClearCells(true);
    screen.RepaintBoardView();

    // The list may by now hold fewer hints than SetSteps was told, so the smaller number is the
    // limit. With five steps but three hints left, index 4 is out of range, and the panel goes
    // blank with only "OK" to press.
    const int32_t count = m_count < hints.Count() ? m_count : hints.Count();
    if (m_index < 0 || m_index >= count) {
        m_text->SetText(String(u""));
        m_next->SetVisible(false);
        m_previous->SetVisible(false);
        screen.RepaintBoardView();
        return;
    }
    // The steps before the current one, which have higher indexes: at index 2 of five these are 3
    // and 4. They are handled before the current hint, so its marks are applied after theirs.
    for (int32_t i = m_index + 1; i < count; ++i) {
        Hint* older = hints.At(i);
        older->MarkEliminations(false);
        if (older->Type() == Hint::kNRule) {
            older->Show(nullptr);
        }
    }
    Hint* current = hints.At(m_index);
    String text;
    // Show is called twice on the current hint: here with a string to collect the panel's text,
    // and below with null, as for the other hints, once its eliminations are marked.
    current->Show(&text);
    m_text->SetText(text);
    current->MarkEliminations(true);
    current->Show(nullptr);

    // Both ends of the list are shown at every step if their type fits, wherever the walk stands.
    // With a single step they are the same hint.
    Hint* newest = hints.At(0);
    Hint* oldest = hints.At(count - 1);
    if (newest->Type() == Hint::kCell || newest->Type() == Hint::kPencil) {
        newest->Show(nullptr);
    }
    if (oldest->Type() == Hint::kPencil) {
        oldest->Show(nullptr);
    }
    // Next leads to newer hints, so it goes away at index 0; previous goes away at the oldest
    // step.
    m_next->SetVisible(m_index > 0);
    m_previous->SetVisible(m_index < m_count - 1);
    screen.RepaintBoardView();
}

void StepBrowser::StepDown() {
    HintList& hints = HintList::Instance();
    // The index is checked before At uses it. A cell hint ends the walk, even if newer indexes
    // remain.
    if (m_index <= 0 || m_index >= hints.Count() || hints.At(m_index)->Type() == Hint::kCell) {
        return;
    }
    ScrollTextToTop();
    --m_index;
    ShowStep();
}

void StepBrowser::StepUp() {
    // With no steps both sides are -1, so this returns as well. The list's own length is left to
    // ShowStep.
    if (m_index >= m_count - 1) {
        return;
    }
    ScrollTextToTop();
    ++m_index;
    ShowStep();
}

void StepBrowser::OnNext(const EventArgs&) {
    StepDown();
}

void StepBrowser::OnPrevious(const EventArgs&) {
    StepUp();
}

void StepBrowser::OnOk(const EventArgs&) {
    // The clean-up of the focus and the board is in OnVisibleChange, so it runs however the
    // browser is hidden.
    SetVisible(false);
}

void StepBrowser::ScrollTextToTop() {
    CVxFrameScrollBar* bar = m_text->ScrollBar();
    if (bar == nullptr) {
        return;
    }
    // The thumb keeps its length: from 0.4 to 0.6 with a minimum of 0 it moves to 0 to 0.2. The
    // changed signal is then fired by hand to announce the new position.
    const float span = bar->ThumbEnd() - bar->ThumbStart();
    bar->SetThumb(bar->Min(), bar->Min() + span);
    bar->ChangedSignal()->Fire(0, 0, bar, 0);
}

// The focus moves only on a real change, so showing the browser twice still returns the
// focus to where it was before the first show.
int StepBrowser::OnVisibleChange(bool visible) {
    // Relies on IsVisible still giving the old state here, so it is read first and the base class
    // is called last.
    const bool wasVisible = IsVisible();
    ScrollTextToTop();
    if (visible) {
        if (!wasVisible) {
            SwitchFocus(m_ok);
        }
        // Runs even if the browser was already visible, so showing it again after SetSteps
        // displays the new steps.
        ShowStep();
    } else if (wasVisible) {
        RestoreFocus();
        // The candidates are refreshed before the board is repainted, so the repaint can show the
        // result.
        m_flow.RefreshCandidates(true);
        m_flow.Screen().RepaintBoardView();
    }
    return CVxFrameDialog::OnVisibleChange(visible);
}

void StepBrowser::PaintSelf(Image* image, const Rect& clip, int alpha) {
    PaintOpaque(image, clip, alpha);
}

// Sizes are for 240 x 320 screens and double on hi-res ones.
void StepBrowser::LayoutChildren(int l, int t, int r, int b) {
    CVxFrameDialog::LayoutChildren(l, t, r, b);
    const ScreenInfo& screen = Graphics::Instance().Screen();
    const int s = screen.IsHiRes() ? 2 : 1;
    // On a wide screen the controls are stacked under the text, 10 pixels high with gaps of 5: the
    // text ends at b - 75, and next runs from b - 70 to b - 60.
    if (screen.IsLandscape() && !screen.IsSquare()) {
        m_text->SetBounds(l + 5 * s, t + 5 * s, r - 5 * s, b - 75 * s);
        m_next->SetBounds(l + 5 * s, b - 70 * s, r - 5 * s, b - 60 * s);
        m_previous->SetBounds(l + 5 * s, b - 55 * s, r - 5 * s, b - 45 * s);
        m_ok->SetBounds(l + 5 * s, b - 40 * s, r - 5 * s, b - 30 * s);
        m_slider->SetBounds(l + 5 * s, b - 25 * s, r - 5 * s, b - 15 * s);
        return;
    }
    // Otherwise the controls form a 30-pixel column at the right, from r - 35 to r - 5, and the
    // text stops 5 pixels short of it at r - 40.
    m_text->SetBounds(l + 5 * s, t + 5 * s, r - 40 * s, b - 5 * s);
    m_next->SetBounds(r - 35 * s, t + 5 * s, r - 5 * s, t + 15 * s);
    m_previous->SetBounds(r - 35 * s, t + 20 * s, r - 5 * s, t + 30 * s);
    m_ok->SetBounds(r - 35 * s, b - 15 * s, r - 5 * s, b - 5 * s);
    m_slider->SetBounds(r - 35 * s, b - 25 * s, r - 5 * s, b - 20 * s);
}
