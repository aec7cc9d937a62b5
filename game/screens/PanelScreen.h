// PanelScreen: the control-panel part of GameScreen, each operation a direct call on the panel.
// The game-play screen derives from it and provides the rest; the panel is set once it exists,
// and before the game flow first reaches it.
#pragma once

#include "game/GameScreen.h"

class ControlPanel;

class PanelScreen : public GameScreen {
public:
    void SetPanel(ControlPanel* panel) { m_panel = panel; }
    ControlPanel* Panel() const { return m_panel; }

    void SetControlVisible(PanelControl control, bool visible) override;
    void LatchModeButton(PanelControl control) override;
    void UncheckToggle(PanelControl control) override;
    void ClearPadSelections() override;
    void UpdateButtons(bool timing, bool scoring, bool scramble, bool hasHints, bool playing,
                       bool hasMoves) override;
    void ShowScore(int32_t score) override;
    void ShowPoints(int32_t delta) override;
    uint16_t PadSelection(PanelControl pad) override;
    void SelectOnly(PanelControl pad, int index) override;
    void ClearPadSelection(PanelControl pad) override;
    void SetPencilSelectionFresh() override;

private:
    ControlPanel* m_panel = nullptr;
};
