// Board actions that do nothing, for the demo programs; a demo overrides what it shows.
#pragma once

#include "game/BoardActions.h"

// Accepts every board action it overrides and changes nothing, so game code can run with no board
// behind it. The two toggle queries answer false, so callers see both toggles as unchecked. A demo
// derives from it and overrides only the calls it needs.
class SilentActions : public BoardActions {
public:
    void PlaceNumber(int, int, int) override {}
    void TogglePencilMark(int, int, int, bool) override {}
    void ToggleCellColour(int, int, int, bool) override {}
    void StepHistoryAtCell(int, int) override {}
    void SolveCell(int, int) override {}
    void ShowSubtleHint(bool) override {}
    void OnPadSelection(bool) override {}
    void TierTick(int) override {}
    void CheckSolved() override {}
    void RefreshToolbar() override {}
    bool HistoryToggleChecked() override { return false; }
    bool SolveCellToggleChecked() override { return false; }
    void PlaceScratchPad(int, int) override {}
    void ShowScratchPad() override {}
    void HideScratchPad() override {}
};
