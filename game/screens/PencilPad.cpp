// PencilPad: its selection rule, its hidden blank button and its keys.
#include "game/screens/PencilPad.h"

#include "framework/CVxFrameImageButton.h"
#include "framework/CVxFrameSketch.h"
#include "game/BoardActions.h"
#include "game/PlayState.h"
#include "game/screens/ColourPad.h"
#include "game/screens/ValuePad.h"
#include "media/Keyboard.h"
#include "platform/HardwareKeys.h"

// Turns keys and button checks into a pencil selection. DispatchKey clicks a pad button, and the
// check handlers settle which other selections must go before they report to the board actions.
// The base pad builds the buttons and gets each key first.
PencilPad::PencilPad(const NumberPadParams& params, BoardActions& actions, PlayState& play)
    : NumberPad(params, actions, play) {}

void PencilPad::SetPads(ValuePad* valuePad, ColourPad* colourPad) {
    m_valuePad = valuePad;
    m_colourPad = colourPad;
}

void PencilPad::DispatchKey() {
    NumberPad::DispatchKey();
    Keyboard& keyboard = Keyboard::Instance();
    if (keyboard.Consumed()) {
        return;
    }
    int index = -1;
    if (keyboard.FunctionKey() && keyboard.Key() >= HardwareKeys::kF1 &&
        keyboard.Key() <= HardwareKeys::kF9) {
        // F1 gives 1 and F9 gives 9; index 0 is the blank button.
        index = static_cast<int>(keyboard.Key() - HardwareKeys::kF1) + 1;
    } else {
        index = TypedDigit(true);
    }
    // The index stays negative when no digit was typed, and the key is then left unconsumed.
    if (index >= 0 && m_buttons[index] != nullptr) {
        m_buttons[index]->Click();
        keyboard.SetConsumed(true);
    }
}

void PencilPad::Build() {
    NumberPad::Build();
    // Hidden, it takes no stylus either.
    if (m_buttons[0] != nullptr) {
        m_buttons[0]->SetVisible(false);
    }
}

void PencilPad::OnButtonChecked(const EventArgs& args) {
    // Outside Play the check is undone at once and the board actions are not told of it.
    if (m_play.m_mode != kPlayMode) {
        ClearSelection();
        return;
    }
    const int index = IndexOf(args);
    if (m_valuePad != nullptr) {
        m_valuePad->ClearSelection();
    }
    if (m_colourPad != nullptr && (m_sketch == nullptr || !m_sketch->IsVisible())) {
        m_colourPad->ClearSelection();
    }
    // With 2 and 5 checked and the flag set, checking 7 leaves only 7; checking 8 next leaves 7
    // and 8, as the flag is spent.
    if (m_freshSelection != 0) {
        m_freshSelection = 0;
        UnselectAllBut(index);
    }
    // The blank and the digits exclude each other.
    if (index == 0) {
        UnselectAllBut(0);
    } else {
        Unselect(0);
    }
    m_actions.OnPadSelection(true);
    m_actions.RefreshToolbar();
}

void PencilPad::OnButtonUnchecked(const EventArgs&) {
    m_actions.OnPadSelection(true);
    m_actions.RefreshToolbar();
}
