// ColourPad: its colour buttons, its selection rule and the sketch pen.
#include "game/screens/ColourPad.h"

#include "framework/CVxFrameSketch.h"
#include "game/BoardActions.h"
#include "game/ColourPalette.h"
#include "game/PlayState.h"
#include "game/screens/ColourPadButton.h"
#include "game/screens/PencilPad.h"

// A button's index doubles as its palette index: checking one sends that palette entry to the
// sketch pen, and SelectPenColour searches the other way, from pen colour to button. The pad works
// without a sketch layer, so m_sketch is tested before each use. Outside kPlayMode a check or
// uncheck only ends in a cleared selection, and the pen keeps its colour.
ColourPad::ColourPad(const NumberPadParams& params, BoardActions& actions, PlayState& play)
    : NumberPad(params, actions, play) {}

bool ColourPad::SketchShown() const {
    return m_sketch != nullptr && m_sketch->IsVisible();
}

void ColourPad::SelectPenColour() {
    if (m_sketch == nullptr) {
        return;
    }
    // Starts at 1 because the blank button at 0 has no colour to match.
    for (int i = 1; i < kButtons; ++i) {
        if (ColourPalette::Colour(i) == m_sketch->GetPenColour() && m_buttons[i] != nullptr) {
            m_buttons[i]->Check();
        }
    }
}

void ColourPad::DispatchKey() {
    NumberPad::DispatchKey();
    // The value pad shares this place, so a hidden colour pad must not act on typed digits.
    if (!IsVisible()) {
        return;
    }
    const int digit = TypedDigit(false);
    if (digit >= 0) {
        ClickForDigit(digit, m_pencilPad);
    }
}

void ColourPad::CreateButtons() {
    CVxFrameImageButtonParams record = ButtonRecord();
    for (int index = 0; index < kButtons; ++index) {
        CreateColourButton(record, index, u" ");
    }
}

void ColourPad::CreateColourButton(CVxFrameImageButtonParams& record, int index,
                                   const char16_t* text) {
    Adopt(new ColourPadButton(RecordFor(record, index, text), index), index);
}

void ColourPad::OnButtonChecked(const EventArgs& args) {
    if (m_play.m_mode != kPlayMode) {
        ClearSelection();
        return;
    }
    if (m_pencilPad != nullptr) {
        m_pencilPad->ClearSelection();
    }
    // Index 3 gives the pen palette entry 3; a negative index matches neither branch and only
    // refreshes the toolbar.
    const int index = IndexOf(args);
    if (index == 0) {
        if (SketchShown()) {
            m_sketch->ClearCanvas();
            m_buttons[0]->Uncheck();
        }
    } else if (index > 0) {
        // Other buttons are released before the pen is set, so the new colour stands even if a
        // release runs OnButtonUnchecked.
        UnselectAllBut(index);
        if (m_sketch != nullptr) {
            m_sketch->SetPenColour(ColourPalette::Colour(index));
        }
    }
    m_actions.RefreshToolbar();
}

void ColourPad::OnButtonUnchecked(const EventArgs&) {
    if (m_play.m_mode != kPlayMode) {
        ClearSelection();
    } else if (Selection() == 0 && m_sketch != nullptr) {
        m_sketch->SetPenColour(CVxFrameSketch::kEraserColour);
    }
    m_actions.RefreshToolbar();
}
