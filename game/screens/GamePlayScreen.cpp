// GamePlayScreen: the forwarding to the game-play screen and its board view and pads.
#include "game/screens/GamePlayScreen.h"

#include "game/GameSounds.h"
#include "game/screens/BoardCell.h"
#include "game/screens/BoardView.h"
#include "game/screens/ControlPanel.h"
#include "game/screens/GamePlay.h"
#include "game/screens/ScratchPad.h"

// The board view is used unchecked here and in the calls below, so the flow may call them only
// once the screen has built its children.
void GamePlayScreen::EnableBoardView(bool enabled) {
    m_screen.Board()->SetEnabled(enabled);
}

void GamePlayScreen::RepaintBoardView() {
    m_screen.Board()->Invalidate();
}

void GamePlayScreen::SetBoardTicking(bool ticking) {
    m_screen.Board()->SetTicking(ticking);
}

void GamePlayScreen::ResetBoardTickCounter() {
    m_screen.Board()->ResetTierTicks();
}

// Every cell is brought up to date before the view is repainted. The history marks are set again
// from the panel's toggle, so a refresh after the toggle was released also turns the marks off.
void GamePlayScreen::RefreshCells() {
    BoardView* board = m_screen.Board();
    board->RefreshCells();
    // False while the panel does not exist yet, so an early refresh shows no marks.
    board->SetHistoryMarks(m_screen.HistoryToggleChecked());
    board->Invalidate();
}

// Repaints the one cell instead of the whole view and leaves the history marks as they are; a
// change that touches them needs RefreshCells.
void GamePlayScreen::RefreshCell(int x, int y) {
    BoardView* board = m_screen.Board();
    board->RefreshCell(x, y);
    board->Cell(x, y)->Invalidate();
}

// Writes the colour straight into the cell's own state, without a RefreshCell, so the caller must
// pass the colour the cell is to show.
void GamePlayScreen::ShowCellColour(int x, int y, int16_t colour) {
    BoardCell* cell = m_screen.Board()->Cell(x, y);
    cell->OwnState().m_colour = colour;
    cell->Invalidate();
}

void GamePlayScreen::HideScratchPad() {
    m_screen.HideScratchPad();
}

// There is no separate pencil flag to read: whenever the pad is not in value mode it counts as
// being in pencil mode.
bool GamePlayScreen::ScratchPadInPencilMode() {
    return !m_screen.Scratch()->InValueMode();
}

void GamePlayScreen::ShowBoardInfo(const PuzzleDescriptor& descriptor) {
    m_screen.ShowBoardInfo(descriptor);
}

void GamePlayScreen::ShowBoardStatsAfterGeneration(bool closeAtOnce) {
    m_screen.ShowBoardStatsAfterGeneration(closeAtOnce);
}

void GamePlayScreen::ShowMarkers() {
    m_screen.ShowMarkers();
}

void GamePlayScreen::HideMarkers() {
    m_screen.HideMarkers();
}

void GamePlayScreen::RebuildBoardTile() {
    m_screen.RebuildBoardTile();
}

void GamePlayScreen::AskQuestion(Question question, const String& text) {
    m_screen.AskQuestion(question, text);
}

// Passing false asks for no Cancel, where AskQuestion passes true. No listener is linked here
// either, so the flow gets no answer through this call.
void GamePlayScreen::ShowMessage(int32_t colour, const String& text) {
    m_screen.ShowMessageStyledString(colour, nullptr, text, false);
}

void GamePlayScreen::ShowBoardStats() {
    m_screen.ShowBoardStats();
}

void GamePlayScreen::ShowNewGameDialog(int32_t level) {
    m_screen.ShowNewGameDialog(level);
}

void GamePlayScreen::ShowVariantDialog() {
    m_screen.ShowVariantDialog();
}

void GamePlayScreen::PlaySound(GameSound sound) {
    PlayGameSound(sound);
}

void GamePlayScreen::SaveRunningGame() {
    m_screen.SaveRunningGame();
}
