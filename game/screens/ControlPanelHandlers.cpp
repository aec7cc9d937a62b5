// ControlPanel: the handlers of its buttons and toggles and their links. Most call one game-flow
// operation; Pause, the colour-pad and sketch toggles, the history and solve-cell toggles and
// the pencil-hint double tap carry logic of their own.
#include "game/screens/ControlPanel.h"

#include "engine/Board.h"
#include "engine/HintList.h"
#include "foundation/GameClock.h"
#include "foundation/MemberDelegate.h"
#include "foundation/Signal.h"
#include "foundation/String.h"
#include "framework/CVxFrameButton.h"
#include "framework/CVxFrameSketch.h"
#include "game/GameBoard.h"
#include "game/GameFlow.h"
#include "game/GameSounds.h"
#include "game/PlayState.h"
#include "game/screens/ColourPad.h"
#include "game/screens/ControlPanelHost.h"
#include "game/screens/PencilPad.h"
#include "game/screens/ValuePad.h"
#include "media/SoundManager.h"

namespace {

using enum PanelControl;
using Operation = void (ControlPanel::*)(const EventArgs&);

// The pause notice, centred by its carriage returns, in light grey.
constexpr int32_t kPauseColour = 0xC8C8C8;
constexpr const char16_t* kPausedText = u"\r\r\r\r\r\rPAUSED";

// Which signal of the control runs the handler.
enum Link { kClick, kChecked, kCheckedAndUnchecked, kDoubleTap };

// The rows of kLinks fill these fields by position, so their order here is the order inside each
// row's braces.
struct HandlerLink {
    PanelControl control;
    Link link;
    // A pointer to a member function, run on the panel that calls LinkHandlers, so the table can
    // be constexpr and holds no object.
    Operation operation;
};

// One row per link, not per control. Two buttons may share a handler, as newButton and
// newGameButton do, and one button may have two rows, as pencilHintButton does for its click and
// its double tap. solveCellToggle is linked for checking alone, so unchecking it does not run
// OnSolveCellToggled.
constexpr HandlerLink kLinks[] = {
    {pauseButton, kClick, &ControlPanel::OnPauseClicked},
    {colourPadToggle, kCheckedAndUnchecked, &ControlPanel::OnColourPadToggled},
    {sketchToggle, kCheckedAndUnchecked, &ControlPanel::OnSketchToggled},
    {stepsButton, kClick, &ControlPanel::OnStepsClicked},
    {solveCellToggle, kChecked, &ControlPanel::OnSolveCellToggled},
    {historyToggle, kCheckedAndUnchecked, &ControlPanel::OnHistoryToggled},
    {newButton, kClick, &ControlPanel::OnNewGameClicked},
    {newGameButton, kClick, &ControlPanel::OnNewGameClicked},
    {fileButton, kClick, &ControlPanel::OnFileClicked},
    {variantsButton, kClick, &ControlPanel::OnVariantsClicked},
    {playButton, kClick, &ControlPanel::OnPlayClicked},
    {restartButton, kClick, &ControlPanel::OnRestartClicked},
    {solutionButton, kClick, &ControlPanel::OnSolutionClicked},
    {checkButton, kClick, &ControlPanel::OnCheckClicked},
    {actionCheckButton, kClick, &ControlPanel::OnCheckClicked},
    {clearButton, kClick, &ControlPanel::OnClearClicked},
    {leaveSolutionButton, kClick, &ControlPanel::OnLeaveSolutionClicked},
    {easyButton, kClick, &ControlPanel::OnEasyClicked},
    {regularButton, kClick, &ControlPanel::OnRegularClicked},
    {mediumButton, kClick, &ControlPanel::OnMediumClicked},
    {hardButton, kClick, &ControlPanel::OnHardClicked},
    {extremeButton, kClick, &ControlPanel::OnExtremeClicked},
    {cellHintButton, kClick, &ControlPanel::OnCellHintClicked},
    {numberHintButton, kClick, &ControlPanel::OnNumberHintClicked},
    {solveStepButton, kClick, &ControlPanel::OnSolveStepClicked},
    {boxHintButton, kClick, &ControlPanel::OnBoxHintClicked},
    {techniqueHintsButton, kClick, &ControlPanel::OnTechniqueHintsClicked},
    {pencilHintButton, kClick, &ControlPanel::OnPencilHintClicked},
    {pencilHintButton, kDoubleTap, &ControlPanel::OnPencilHintDoubleTap},
    {loadButton, kClick, &ControlPanel::OnLoadClicked},
    {saveButton, kClick, &ControlPanel::OnSaveClicked},
};

} // namespace

// Turns each table row into a listener bound to this panel and connects it to the signal the row
// names. The buttons must exist by then, because the result of Button() is used without a test. A
// second call would create and connect a second set of listeners.
void ControlPanel::LinkHandlers() {
    for (const HandlerLink& link : kLinks) {
        Handler* listener =
            CreateHandler(u"", u"", new MemberDelegate<ControlPanel>(this, link.operation));
        CVxFrameButton* button = Button(link.control);
        switch (link.link) {
        case kClick:
            button->ClickSignal()->Connect(listener);
            break;
        case kChecked:
            button->CheckedSignal()->Connect(listener);
            break;
        // One listener serves both signals, so the handler has to read the button's pressed state,
        // or act alike both ways, since the link does not tell it which signal fired.
        case kCheckedAndUnchecked:
            button->CheckedSignal()->Connect(listener);
            button->UncheckedSignal()->Connect(listener);
            break;
        case kDoubleTap:
            button->DoubleTapSignal()->Connect(listener);
            break;
        }
    }
}

// The pause lasts until the notice's OK; nothing runs without timing or scoring.
void ControlPanel::OnPauseClicked(const EventArgs&) {
    // Either flag is enough for a pause: a game that is scored but not timed still goes on to stop
    // the clock and show the notice.
    PlayState& play = m_flow.Play();
    if (play.m_timingActive == 0 && play.m_scoringActive == 0) {
        return;
    }
    // The clock stops and m_paused is set before the toolbar is refreshed, so the refresh already
    // finds the game paused.
    GameClock::Instance().SetRunning(false);
    play.m_paused = 1;
    m_host.ShowPauseMessage(kPauseColour, String(kPausedText));
    m_flow.RefreshToolbar();
}

// While sketching the colour pad stays: unchecking the toggle then only checks it again.
void ControlPanel::OnColourPadToggled(const EventArgs&) {
    // The toggle has changed by the time this runs, so "not pressed" means the tap has just
    // unchecked it.
    CVxFrameButton* toggle = Button(colourPadToggle);
    if (!toggle->IsPressed() && Button(sketchToggle)->IsPressed()) {
        toggle->SetPressed(true);
        toggle->Invalidate();
        return;
    }
    // Each pad flips its own visibility and the toggle's state is not consulted. The swap
    // therefore relies on one pad being shown and the other hidden beforehand; if both were shown,
    // both would vanish. It also has to run once per change of the toggle, as a second run undoes
    // the first.
    m_valuePad->SetVisible(!m_valuePad->IsVisible());
    m_colourPad->SetVisible(!m_colourPad->IsVisible());
    // Both selections go, so that neither a value nor a colour picked on the pad now hidden stays
    // in force.
    m_valuePad->ClearSelection();
    m_colourPad->ClearSelection();
}

// Sketching needs the colour pad, so starting it checks the colour toggle and ending it puts the
// toggle back. With the toggle off, m_colourPadBeforeSketch becomes 0 and the end of sketching
// unchecks it; with the toggle on, the field becomes 1 and the pad stays.
void ControlPanel::OnSketchToggled(const EventArgs&) {
    CVxFrameSketch* sketch = m_host.SketchLayer();
    CVxFrameButton* colourToggle = Button(colourPadToggle);
    if (Button(sketchToggle)->IsPressed()) {
        // Without a sketch layer the toggle still switches the pads; just the layer's own showing
        // and hiding is skipped.
        if (sketch != nullptr) {
            sketch->SetVisible(true);
        }
        if (!colourToggle->IsPressed()) {
            colourToggle->Check();
            m_colourPadBeforeSketch = 0;
        } else {
            m_colourPadBeforeSketch = 1;
        }
        m_colourPad->SelectPenColour();
        return;
    }
    if (sketch != nullptr) {
        sketch->SetVisible(false);
    }
    // sketchToggle is already up at this point, so the guard in OnColourPadToggled no longer holds
    // and the unchecking is not turned back.
    if (m_colourPadBeforeSketch == 0) {
        colourToggle->Uncheck();
    }
}

void ControlPanel::OnStepsClicked(const EventArgs&) {
    m_host.ShowStepBrowser();
}

// A pad's selection, once cleared, refreshes the toolbar, and that unchecks the history and
// solve-cell toggles; the toggle whose tap cleared it keeps the state the tap gave it.
void ControlPanel::ClearPadSelectionsFor(PanelControl toggle) {
    CVxFrameButton* button = Button(toggle);
    // Has to be read before ClearPadSelections, which may change the button on its way through the
    // toolbar refresh.
    const bool checked = button->IsPressed();
    ClearPadSelections();
    // The button is repainted just when the clearing really altered it.
    if (button->IsPressed() != checked) {
        button->SetPressed(checked);
        button->Invalidate();
    }
}

// While the toggle stays checked the board view solves the next tapped cell.
void ControlPanel::OnSolveCellToggled(const EventArgs&) {
    // The selections are cleared and the old hints reset before the confirmation, so neither is
    // left over when a cell is chosen to be solved.
    ClearPadSelectionsFor(solveCellToggle);
    m_flow.ResetHints();
    m_flow.ConfirmSolveCell();
    m_flow.Screen().RepaintBoardView();
}

// Runs on checking and on unchecking and does the same for both: the hint list's cells are cleared
// and the board view is repainted, so marks from the previous state do not linger.
void ControlPanel::OnHistoryToggled(const EventArgs&) {
    ClearPadSelectionsFor(historyToggle);
    HintList::Instance().ClearCells(true);
    m_flow.Screen().RepaintBoardView();
    m_flow.RefreshBoard();
}

void ControlPanel::OnNewGameClicked(const EventArgs&) {
    m_flow.ConfirmNewGame();
}

void ControlPanel::OnFileClicked(const EventArgs&) {
    m_flow.OpenFileMode();
}

void ControlPanel::OnVariantsClicked(const EventArgs&) {
    m_flow.OpenVariantDialog();
}

void ControlPanel::OnPlayClicked(const EventArgs&) {
    m_flow.StartPlay();
}

void ControlPanel::OnRestartClicked(const EventArgs&) {
    m_flow.ConfirmRestart();
}

void ControlPanel::OnSolutionClicked(const EventArgs&) {
    m_flow.ConfirmShowSolution();
}

// Shared by checkButton and actionCheckButton. The repaint comes after the validation so that the
// board view shows its result.
void ControlPanel::OnCheckClicked(const EventArgs&) {
    m_flow.ValidateBoard(true, true);
    m_flow.Screen().RepaintBoardView();
}

void ControlPanel::OnClearClicked(const EventArgs&) {
    m_flow.ClearBoard();
}

void ControlPanel::OnLeaveSolutionClicked(const EventArgs&) {
    m_flow.LeaveSolutionView();
}

// The five level handlers differ just in the number they pass, from 1 for easy to 5 for extreme. A
// further level would need its own handler and its own row in kLinks.
void ControlPanel::OnEasyClicked(const EventArgs&) {
    m_flow.NewGameAtLevel(1);
}

void ControlPanel::OnRegularClicked(const EventArgs&) {
    m_flow.NewGameAtLevel(2);
}

void ControlPanel::OnMediumClicked(const EventArgs&) {
    m_flow.NewGameAtLevel(3);
}

void ControlPanel::OnHardClicked(const EventArgs&) {
    m_flow.NewGameAtLevel(4);
}

void ControlPanel::OnExtremeClicked(const EventArgs&) {
    m_flow.NewGameAtLevel(5);
}

void ControlPanel::OnCellHintClicked(const EventArgs&) {
    m_flow.ShowCellHint();
}

void ControlPanel::OnNumberHintClicked(const EventArgs&) {
    m_flow.ShowSubtleHint(true);
}

// Asks first while the game is timed.
void ControlPanel::OnSolveStepClicked(const EventArgs&) {
    m_flow.SolveStep();
}

void ControlPanel::OnBoxHintClicked(const EventArgs&) {
    m_flow.ShowBoxHint();
}

void ControlPanel::OnTechniqueHintsClicked(const EventArgs&) {
    m_flow.ShowTechniqueHints();
}

void ControlPanel::OnPencilHintClicked(const EventArgs&) {
    m_flow.ShowPencilHint();
}

// Fills the pencil entries of the whole grid at once, after the current hints are reset. What an
// entry held before is overwritten, not merged.
void ControlPanel::OnPencilHintDoubleTap(const EventArgs&) {
    m_flow.ResetHints();
    Board& grid = m_flow.TheBoard().Grid();
    for (uint16_t& pencil : grid.m_pencil) {
        // 511 is 2^9 - 1, so the lowest nine bits are set and the other seven bits of the 16-bit
        // entry are clear.
        pencil = 511;
    }
    if (!SoundManager::Instance().IsSoundOff()) {
        m_flow.Screen().PlaySound(GameSound::kChime);
    }
}

// Load and Save open the same dialog; the flag passed to the host tells it which, true for loading
// and false for saving.
void ControlPanel::OnLoadClicked(const EventArgs&) {
    PlayClickSound();
    m_host.OpenPuzzleFileDialog(true);
}

void ControlPanel::OnSaveClicked(const EventArgs&) {
    PlayClickSound();
    m_host.OpenPuzzleFileDialog(false);
}
