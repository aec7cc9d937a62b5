// GamePlay: the handlers of the top buttons, the new-game dialog, the keyboard requests, the
// messages and the answers to the questions, the pop-up pad's placement, and what the board
// view, the pads and the control panel ask of the game.
//
// A question links one pair of listeners to the message box's OK and Cancel; whichever answer
// comes first detaches both, so every question is answered once. The game flow plays the
// answer's click.
#include "game/screens/GamePlay.h"

#include "engine/GeneratorJob.h"
#include "foundation/GameClock.h"
#include "foundation/Signal.h"
#include "framework/CVxApplication.h"
#include "framework/CVxFrameButton.h"
#include "framework/CVxFrameDialog.h"
#include "framework/CVxFrameKeyboard.h"
#include "framework/CVxMessageBox.h"
#include "game/GameBoard.h"
#include "game/GameFlow.h"
#include "game/GameSounds.h"
#include "game/Options.h"
#include "game/PlayState.h"
#include "game/screens/AboutDialog.h"
#include "game/screens/BoardStatsLauncher.h"
#include "game/screens/BoardView.h"
#include "game/screens/ControlPanel.h"
#include "game/screens/NewGameDialog.h"
#include "game/screens/OptionsLauncher.h"
#include "game/screens/PuzzleFileDialog.h"
#include "game/screens/ScratchPad.h"
#include "game/screens/StepBrowser.h"
#include "game/screens/VariantDialog.h"
#include "media/Graphics.h"
#include "media/ScreenInfo.h"

#include <iterator>

namespace {

// The pad's shadow at its right and bottom, on a 240 x 320 screen.
constexpr int kScratchBorder = 16;

} // namespace

// The OK and Cancel listeners of each question, in the order of Question.
const GamePlay::AnswerPair GamePlay::kAnswers[] = {
    {kSolveCellConfirmed, kSolveCellCancelled},       // "Solve a cell?"
    {kNewGameConfirmed, kNewGameCancelled},           // "Create new game?"
    {kRestartConfirmed, kRestartCancelled},           // "Restart game?"
    {kShowSolutionConfirmed, kShowSolutionCancelled}, // "Show the solution?"
    {kSolveStepConfirmed, kSolveStepCancelled},       // "Solve the next step?"
};

void GamePlay::AskQuestion(Question question, const String& text) {
    static_assert(std::size(kAnswers) == static_cast<std::size_t>(Question::kSolveStep) + 1);
    ShowMessageStyledString(kQuestionColour, nullptr, text, true);
    CVxMessageBox* box = MessageBox();
    if (box == nullptr) {
        return;
    }
    const AnswerPair& answers = kAnswers[static_cast<int>(question)];
    box->OkSignal()->Connect(m_listeners[answers.ok]);
    box->CancelSignal()->Connect(m_listeners[answers.cancel]);
}

void GamePlay::DetachAnswers(Question question) {
    const AnswerPair& answers = kAnswers[static_cast<int>(question)];
    if (CVxMessageBox* box = MessageBox()) {
        for (Signal* signal : {box->OkSignal(), box->CancelSignal()}) {
            signal->Disconnect(m_listeners[answers.ok]);
            signal->Disconnect(m_listeners[answers.cancel]);
        }
    }
}

void GamePlay::PlayClick() {
    PlayClickSound();
}

void GamePlay::OnAboutClicked(const EventArgs&) {
    if (m_flow->TheOptions().m_screenshotOnHelp != 0) {
        CVxApplication::RequestScreenshot();
        return;
    }
    m_aboutDialog->SetVisible(true);
}

void GamePlay::OnOptionsClicked(const EventArgs&) {
    m_optionsLauncher->SetVisible(true);
}

void GamePlay::OnOptionsClosed(const EventArgs&) {
    RebuildBoardTile();
    m_optionsLauncher->SetVisible(false);
}

void GamePlay::OnBoardStatsClosed(const EventArgs&) {
    m_boardStatsLauncher->SetVisible(false);
    m_flow->StartDeferredPlay();
}

void GamePlay::ShowNewGameDialog(int32_t level) {
    PlaceMarkers();
    m_newGameDialog->ShowLevel(level);
    m_newGameDialog->SetVisible(true);
}

void GamePlay::ShowVariantDialog() {
    m_variantDialog->SetVisible(true);
}

void GamePlay::OnNewGameOk(const EventArgs&) {
    StartNewGame(false);
}

void GamePlay::OnNewGameGL(const EventArgs&) {
    StartNewGame(true);
}

// A request while a generation runs is dropped, and the board keeps its variant; the dialog
// closes all the same.
void GamePlay::StartNewGame(bool greaterLess) {
    const int32_t seed = m_newGameDialog->Seed();
    const int32_t level = m_newGameDialog->Level();
    ReleasePress();
    m_newGameDialog->SetVisible(false);
    m_flow->GenerateBoard(seed, level, greaterLess);
}

void GamePlay::OnMarkerDown(const EventArgs&) {
    m_markerPressed = 1;
}

// A press held over two paints waits for the generation to end: the release is kept for the
// frame step that sees the generator idle, so the UI thread never waits.
void GamePlay::OnMarkerUp(const EventArgs&) {
    if (m_pressHeld != 0 && m_flow->TheBoard().Job().IsBusy()) {
        m_releasePending = 1;
        return;
    }
    ReleasePress();
}

void GamePlay::ShowKeyboard(const EventArgs&) {
    m_keyboard->SetVisible(m_flow->Play().m_overlayLayout == 0);
}

void GamePlay::HideKeyboard(const EventArgs&) {
    m_keyboard->SetVisible(false);
}

void GamePlay::OnMessageClosed(const EventArgs&) {
    m_flow->StartDeferredPlay();
}

// The clock runs again from the next frame step; the paused time is never added.
void GamePlay::OnPauseClosed(const EventArgs&) {
    if (CVxMessageBox* box = MessageBox()) {
        box->OkSignal()->Disconnect(m_listeners[kPauseClosed]);
    }
    m_flow->Play().m_paused = 0;
    GameClock::Instance().SetRunning(true);
}

// Confirmed, the toggle stays checked, so the next cell tapped is solved.
void GamePlay::OnSolveCellConfirmed(const EventArgs&) {
    DetachAnswers(Question::kSolveCell);
    m_flow->Answer(Question::kSolveCell, true);
}

void GamePlay::OnSolveCellCancelled(const EventArgs&) {
    DetachAnswers(Question::kSolveCell);
    m_flow->Answer(Question::kSolveCell, false);
    m_panel->Invalidate();
}

void GamePlay::OnNewGameConfirmed(const EventArgs&) {
    DetachAnswers(Question::kNewGame);
    m_flow->Answer(Question::kNewGame, true);
}

void GamePlay::OnNewGameCancelled(const EventArgs&) {
    DetachAnswers(Question::kNewGame);
    m_flow->Answer(Question::kNewGame, false);
}

// The message box gives the focus back to the centre cell when it hides.
void GamePlay::OnRestartConfirmed(const EventArgs&) {
    DetachAnswers(Question::kRestart);
    m_flow->Answer(Question::kRestart, true);
    FocusBoard();
    if (CVxFrame* box = MessageChild()) {
        box->SaveFocus();
    }
}

void GamePlay::OnRestartCancelled(const EventArgs&) {
    DetachAnswers(Question::kRestart);
    m_flow->Answer(Question::kRestart, false);
}

void GamePlay::OnShowSolutionConfirmed(const EventArgs&) {
    DetachAnswers(Question::kShowSolution);
    m_flow->Answer(Question::kShowSolution, true);
}

void GamePlay::OnShowSolutionCancelled(const EventArgs&) {
    DetachAnswers(Question::kShowSolution);
    m_flow->Answer(Question::kShowSolution, false);
}

void GamePlay::OnSolveStepConfirmed(const EventArgs&) {
    DetachAnswers(Question::kSolveStep);
    m_flow->Answer(Question::kSolveStep, true);
}

void GamePlay::OnSolveStepCancelled(const EventArgs&) {
    DetachAnswers(Question::kSolveStep);
    m_flow->Answer(Question::kSolveStep, false);
}

// The pad's inner area is centred 80 % of the way from the board's centre to the cell's centre
// across and 70 % down, which keeps it on the board next to every cell.
void GamePlay::PlaceScratchPad(int x, int y) {
    int cx = 0;
    int cy = 0;
    m_boardView->CellCentre(x, y, cx, cy);
    const Rect board = m_boardView->GetRect();
    const Rect pad = m_scratchPad->GetRect();
    const int b = kScratchBorder * Scale();
    const int hw = (board.right - board.left) / 2;
    const int hh = (board.bottom - board.top) / 2;
    const int iw = (pad.right - pad.left) - b;
    const int ih = (pad.bottom - pad.top) - b;
    const int left = board.left + static_cast<int>(hw + 0.8 * (cx - board.left - hw)) - iw / 2;
    const int top = board.top + static_cast<int>(hh + 0.7 * (cy - board.top - hh)) - ih / 2;
    m_scratchLeft = left;
    m_scratchTop = top;
    m_scratchPad->SetTarget(x, y);
    m_scratchPad->SetBounds(left, top, left + iw + b, top + ih + b);
}

void GamePlay::ShowScratchPad() {
    m_scratchPad->SetVisible(true);
}

void GamePlay::HideScratchPad() {
    m_scratchPad->SetVisible(false);
}

void GamePlay::PlaceNumber(int x, int y, int digit) {
    m_flow->PlaceNumber(x, y, digit);
}

void GamePlay::TogglePencilMark(int x, int y, int digit, bool sound) {
    m_flow->TogglePencilMark(x, y, digit, sound);
}

void GamePlay::ToggleCellColour(int x, int y, int colour, bool sound) {
    m_flow->ToggleCellColour(x, y, colour, sound);
}

void GamePlay::StepHistoryAtCell(int x, int y) {
    m_flow->StepHistoryAtCell(x, y);
}

void GamePlay::SolveCell(int x, int y) {
    m_flow->SolveCell(x, y);
}

void GamePlay::ShowSubtleHint(bool advance) {
    m_flow->ShowSubtleHint(advance);
}

void GamePlay::OnPadSelection(bool pencilPad) {
    m_flow->OnPadSelection(pencilPad);
}

void GamePlay::TierTick(int ticks) {
    m_flow->TierTick(ticks);
}

void GamePlay::CheckSolved() {
    m_flow->CheckSolved();
}

void GamePlay::RefreshToolbar() {
    m_panel->UncheckToggle(PanelControl::historyToggle);
    m_panel->UncheckToggle(PanelControl::solveCellToggle);
    m_flow->RefreshToolbar();
}

bool GamePlay::HistoryToggleChecked() {
    return m_panel != nullptr && m_panel->Button(PanelControl::historyToggle)->IsPressed();
}

bool GamePlay::SolveCellToggleChecked() {
    return m_panel != nullptr && m_panel->Button(PanelControl::solveCellToggle)->IsPressed();
}

CVxFrameSketch* GamePlay::SketchLayer() {
    return m_boardView != nullptr ? m_boardView->SketchLayer() : nullptr;
}

void GamePlay::ClearHistoryMarks() {
    m_boardView->SetHistoryMarks(false);
    m_boardView->Invalidate();
}

void GamePlay::ResetStepBrowser(int count) {
    if (m_stepBrowser != nullptr) {
        m_stepBrowser->SetSteps(count);
    }
}

void GamePlay::ShowStepBrowser() {
    m_stepBrowser->SetVisible(true);
}

void GamePlay::ShowPauseMessage(int32_t colour, const String& text) {
    ShowMessageStyledString(colour, nullptr, text, false);
    if (CVxMessageBox* box = MessageBox()) {
        box->OkSignal()->Connect(m_listeners[kPauseClosed]);
    }
}

void GamePlay::OpenPuzzleFileDialog(bool load) {
    m_puzzleFileDialog->Open(m_flow->TheBoard(), load);
    m_puzzleFileDialog->SetVisible(true);
}
