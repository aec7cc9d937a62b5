// ValuePad: its selection rule and its digit keys.
#include "game/screens/ValuePad.h"

#include "game/BoardActions.h"
#include "game/screens/PencilPad.h"

// Makes a checked button the only selection across this pad and the pencil pad, and passes each
// check or uncheck to the actions before the toolbar is refreshed.
ValuePad::ValuePad(const NumberPadParams& params, BoardActions& actions, PlayState& play)
    : NumberPad(params, actions, play) {}

void ValuePad::DispatchKey() {
    NumberPad::DispatchKey();
    // The base sees the key even while the pad is hidden; only picking a button by digit depends
    // on visibility.
    if (!IsVisible()) {
        return;
    }
    const int digit = TypedDigit(false);
    if (digit >= 0) {
        ClickForDigit(digit, m_pencilPad);
    }
}

void ValuePad::OnButtonChecked(const EventArgs& args) {
    if (m_pencilPad != nullptr) {
        m_pencilPad->ClearSelection();
    }
    UnselectAllBut(IndexOf(args));
    m_actions.OnPadSelection(false);
    m_actions.RefreshToolbar();
}

void ValuePad::OnButtonUnchecked(const EventArgs&) {
    m_actions.OnPadSelection(false);
    m_actions.RefreshToolbar();
}
