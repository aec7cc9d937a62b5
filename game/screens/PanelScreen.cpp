// PanelScreen: the forwarding to the control panel.
#include "game/screens/PanelScreen.h"

#include "game/screens/ControlPanel.h"
#include "game/screens/NumberPad.h"
#include "game/screens/PencilPad.h"

// Hands each request of the screen interface to the control panel, or to the pad the panel returns
// for it, and keeps no state beyond the panel pointer. That pointer is used without a null test,
// so SetPanel must have run before the first of these calls.
void PanelScreen::SetControlVisible(PanelControl control, bool visible) {
    m_panel->Control(control)->SetVisible(visible);
}

void PanelScreen::LatchModeButton(PanelControl control) {
    m_panel->LatchModeButton(control);
}

void PanelScreen::UncheckToggle(PanelControl control) {
    m_panel->UncheckToggle(control);
}

void PanelScreen::ClearPadSelections() {
    m_panel->ClearPadSelections();
}

void PanelScreen::UpdateButtons(bool timing, bool scoring, bool scramble, bool hasHints,
                                bool playing, bool hasMoves) {
    m_panel->UpdateButtons(timing, scoring, scramble, hasHints, playing, hasMoves);
}

void PanelScreen::ShowScore(int32_t score) {
    m_panel->ShowScore(score);
}

void PanelScreen::ShowPoints(int32_t delta) {
    m_panel->ShowPoints(delta);
}

// Read from the pad at each call, so there is no copy here to keep in step with it.
uint16_t PanelScreen::PadSelection(PanelControl pad) {
    return m_panel->Pad(pad)->Selection();
}

void PanelScreen::SelectOnly(PanelControl pad, int index) {
    m_panel->Pad(pad)->SelectOnly(index);
}

void PanelScreen::ClearPadSelection(PanelControl pad) {
    m_panel->Pad(pad)->ClearSelection();
}

void PanelScreen::SetPencilSelectionFresh() {
    m_panel->Pencils()->SetFreshSelection();
}
