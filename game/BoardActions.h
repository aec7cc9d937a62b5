// BoardActions: what the board view and the control panel's number pads ask of the game around
// them: the game flow's cell entries, hints and tier clock, and the control panel's toggles and
// the pop-up number pad. The game-play screen provides it over its game flow and control panel;
// tests record the calls.
//
// Cells are (x, y), 0..8 each; digits 1..9 and 0 to erase; colours are palette indices.
#pragma once

class BoardActions {
public:
    virtual ~BoardActions() = default;

    // Game flow: cell entries (the flow plays their sounds).
    virtual void PlaceNumber(int x, int y, int digit) = 0;
    // Digit 0 clears every pencil mark of the cell.
    virtual void TogglePencilMark(int x, int y, int digit, bool sound) = 0;
    virtual void ToggleCellColour(int x, int y, int colour, bool sound) = 0;
    // Game flow: the tap of a cell while the history or the solve-cell toggle is checked.
    virtual void StepHistoryAtCell(int x, int y) = 0;
    virtual void SolveCell(int x, int y) = 0;
    // Game flow: the number hint shown again after a tap, and a changed pad selection (the
    // value pad's when pencilPad is false).
    virtual void ShowSubtleHint(bool advance) = 0;
    virtual void OnPadSelection(bool pencilPad) = 0;
    // Game flow: one step of the Scramble tier clock at ticks of 250 ms since the cells were
    // last scored.
    virtual void TierTick(int ticks) = 0;
    // Game flow: after a cell entry of the pop-up pad, the display refreshed and the pad
    // hidden (kept open for pencil marks when the options ask), and in Play the solved check.
    virtual void CheckSolved() = 0;

    // Control panel: the history and solve-cell toggles unchecked (checked flags only), then
    // its buttons enabled by the play state.
    virtual void RefreshToolbar() = 0;
    virtual bool HistoryToggleChecked() = 0;
    virtual bool SolveCellToggleChecked() = 0;

    // The pop-up number pad: moved next to the cell (which it then serves), shown, hidden.
    virtual void PlaceScratchPad(int x, int y) = 0;
    virtual void ShowScratchPad() = 0;
    virtual void HideScratchPad() = 0;
};
