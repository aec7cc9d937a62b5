// ControlPanelHost: what the control panel asks of the game-play screen beyond the game flow
// and its GameScreen: the board view's sketch layer and history marks, the pause message, the
// puzzle-file dialog and the step browser. The screen owns all of them; the panel reaches them
// through this interface so that it can be tested without a whole game-play screen.
#pragma once

#include <cstdint>

class CVxFrameSketch;
class String;

class ControlPanelHost {
public:
    virtual ~ControlPanelHost() = default;

    // The board view's sketch layer; null while there is none.
    virtual CVxFrameSketch* SketchLayer() = 0;
    // The board view stops showing the undo history's marks.
    virtual void ClearHistoryMarks() = 0;
    // The step browser over the hint list's count steps, at the last one, its slider at 0.
    virtual void ResetStepBrowser(int count) = 0;
    virtual void ShowStepBrowser() = 0;
    // The message box with OK only, whose OK ends the pause and starts the clock again.
    virtual void ShowPauseMessage(int32_t colour, const String& text) = 0;
    // The puzzle-file dialog over the game board, for loading or for saving.
    virtual void OpenPuzzleFileDialog(bool load) = 0;
};
