// ControlPanel: the game's toolbar below the board (portrait and square screens) or beside it
// (landscape): the mode row, the action row that each mode fills with one of its four button
// sets, the three number pads, the toggles, Pause and Steps, the score and game-time labels and
// the points popup. The mode changes choose what shows; UpdateButtons adds what the play state
// allows.
//
// Children are added in paint order and each control keeps the place of its PanelControl in
// m_controls, so the game flow reaches every member by name. Sizes are those of a 240 x 320
// screen, doubled on hi-res. Each button's click (a toggle's checked or unchecked signal) runs
// one handler (ControlPanelHandlers.cpp), most of them one game-flow operation.
#pragma once

#include "framework/CVxFrame.h"
#include "game/GameScreen.h"

#include <cstdint>

class BoardActions;
class ColourPad;
class CVxFrameButton;
class CVxFrameGameTimeLabel;
class CVxFrameImageButton;
class CVxFrameLabel;
class ControlPanelHost;
class GameFlow;
class NumberPad;
class PencilPad;
class PointsPopup;
class ValuePad;

class ControlPanel : public CVxFrame {
public:
    static constexpr int kControls = static_cast<int>(PanelControl::gameTimeLabel) + 1;
    // The twelve places of the action row (P0..P5) and the mode row (P6..P11).
    static constexpr int kPlaces = 12;

    // The board view (and with it the sketch layer) exists before the panel.
    ControlPanel(const CVxFrameParams& params, GameFlow& flow, BoardActions& actions,
                 ControlPanelHost& host);
    ~ControlPanel() override;

    CVxFrame* Control(PanelControl control) const { return m_controls[static_cast<int>(control)]; }
    // A button or toggle of the panel; null for the pads and labels.
    CVxFrameButton* Button(PanelControl control) const;
    // The pad behind colourPad, valuePad or pencilPad; null for the other controls.
    NumberPad* Pad(PanelControl control) const;
    ValuePad* Values() const { return m_valuePad; }
    PencilPad* Pencils() const { return m_pencilPad; }
    ColourPad* Colours() const { return m_colourPad; }
    CVxFrameLabel* ScoreLabel() const { return m_scoreLabel; }
    PointsPopup* Popup() const { return m_pointsPopup; }
    CVxFrame* Background() const { return m_background; }
    // The place Pk of the last layout, k 0..11.
    const Rect& Place(int k) const { return m_places[k]; }

    // What the mode operations ask of the panel's members.
    // The big mode button's pressed look; the other big mode buttons are released.
    void LatchModeButton(PanelControl control);
    void UncheckToggle(PanelControl control);
    void ClearPadSelections();
    // The score label's text, "%d".
    void ShowScore(int32_t score);

    // The handlers, each linked to its control's signal; the arguments are ignored.
    virtual void OnPauseClicked(const EventArgs& args);
    virtual void OnColourPadToggled(const EventArgs& args);
    virtual void OnSketchToggled(const EventArgs& args);
    virtual void OnStepsClicked(const EventArgs& args);
    virtual void OnSolveCellToggled(const EventArgs& args);
    virtual void OnHistoryToggled(const EventArgs& args);
    virtual void OnNewGameClicked(const EventArgs& args);
    virtual void OnFileClicked(const EventArgs& args);
    virtual void OnVariantsClicked(const EventArgs& args);
    virtual void OnPlayClicked(const EventArgs& args);
    virtual void OnRestartClicked(const EventArgs& args);
    virtual void OnSolutionClicked(const EventArgs& args);
    virtual void OnCheckClicked(const EventArgs& args);
    virtual void OnClearClicked(const EventArgs& args);
    virtual void OnLeaveSolutionClicked(const EventArgs& args);
    virtual void OnEasyClicked(const EventArgs& args);
    virtual void OnRegularClicked(const EventArgs& args);
    virtual void OnMediumClicked(const EventArgs& args);
    virtual void OnHardClicked(const EventArgs& args);
    virtual void OnExtremeClicked(const EventArgs& args);
    virtual void OnCellHintClicked(const EventArgs& args);
    virtual void OnNumberHintClicked(const EventArgs& args);
    virtual void OnSolveStepClicked(const EventArgs& args);
    virtual void OnBoxHintClicked(const EventArgs& args);
    virtual void OnTechniqueHintsClicked(const EventArgs& args);
    virtual void OnPencilHintClicked(const EventArgs& args);
    // Linked to the pencil-hint button's double tap, which no input produces.
    virtual void OnPencilHintDoubleTap(const EventArgs& args);
    virtual void OnLoadClicked(const EventArgs& args);
    virtual void OnSaveClicked(const EventArgs& args);
    virtual void ShowPoints(int32_t delta);
    virtual void UpdateButtons(bool timing, bool scoring, bool scramble, bool hasHints,
                               bool playing, bool hasMoves);

    void DispatchStylusToChildren() override;
    void Paint(Image* image, const Rect& clip, int alpha) override;
    void LayoutChildren(int left, int top, int right, int bottom) override;

private:
    // The creators, called only from the constructor, in paint order.
    void CreateBackground();
    // The buttons of the construction table from first up to (not including) end.
    void CreateButtons(int first, int end);
    void CreatePads();
    void CreateLabels();
    void Hold(PanelControl control, CVxFrame* frame);
    // One listener per handler, linked to the controls' signals.
    void LinkHandlers();
    void LayoutPlaces(int left, int top, int right, int bottom, bool beside);
    void LayoutBeside(int left, int top, int right, int bottom);
    void LayoutBelow(int left, int top, int right, int bottom);
    static void Put(CVxFrame* frame, int left, int top, int right, int bottom);
    // The pads' selections cleared, the toggle left as the tap that runs its handler set it.
    void ClearPadSelectionsFor(PanelControl toggle);

    GameFlow& m_flow;
    BoardActions& m_actions;
    ControlPanelHost& m_host;
    // 1, or 2 on hi-res screens.
    int m_scale;
    CVxFrame* m_controls[kControls] = {};
    CVxFrame* m_background = nullptr;
    ValuePad* m_valuePad = nullptr;
    PencilPad* m_pencilPad = nullptr;
    ColourPad* m_colourPad = nullptr;
    CVxFrameLabel* m_scoreLabel = nullptr;
    CVxFrameGameTimeLabel* m_gameTimeLabel = nullptr;
    PointsPopup* m_pointsPopup = nullptr;
    Rect m_places[kPlaces] = {};
    // The colour pad showed already when sketching began, so it stays when sketching ends.
    uint8_t m_colourPadBeforeSketch = 0;
};
