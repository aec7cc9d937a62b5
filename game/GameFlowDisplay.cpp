// GameFlow: the shown hints, the refresh of the board display and the toolbar after a change,
// and the game board's calls that end on the game-play screen.
#include "game/GameFlow.h"

#include "engine/CellState.h"
#include "engine/HintList.h"
#include "game/GameBoard.h"
#include "game/GameScreen.h"
#include "game/Options.h"
#include "game/PlayState.h"
#include "media/SoundManager.h"

// Brings the screen in line with the board, the hint list and the play state. RefreshBoard is the
// broad path: it reapplies the listed hints through RefreshCandidates, then updates cells, toolbar
// and sound. The hint list must be emptied before the toolbar refresh, since the toolbar takes its
// hint flag from the list's count.
void GameFlow::ResetHints() {
    HintList::Instance().DeleteAll();
    HintList::Instance().ClearCells(true);
    m_screen.RepaintBoardView();
    RefreshToolbar();
}

void GameFlow::ResetBoard() {
    m_board.Grid().Clear();
    ResetHints();
    RefreshBoard();
    Play(GameSound::kClick);
    m_screen.ShowMarkers();
}

void GameFlow::ShowBoardInfo(const PuzzleDescriptor& descriptor) {
    m_screen.ShowBoardInfo(descriptor);
}

void GameFlow::ShowBoardStatsAfterGeneration(bool closeAtOnce) {
    m_screen.ShowBoardStatsAfterGeneration(closeAtOnce);
    StartWaitingDailyBatch();
}

void GameFlow::RefreshToolbar() {
    m_screen.UpdateButtons(m_play.m_timingActive != 0, m_play.m_scoringActive != 0,
                           m_play.m_scrambleActive != 0, HintList::Instance().Count() > 0,
                           m_play.m_mode == kPlayMode, m_board.History().Count() > 0);
}

void GameFlow::RefreshBoard() {
    RefreshCandidates(false);
    m_screen.RefreshCells();
    m_screen.RepaintBoardView();
    RefreshToolbar();
    ApplySoundOption();
}

void GameFlow::RefreshCandidates(bool alsoColour) {
    HintList::Instance().ApplyAll(alsoColour);
    if (m_options.m_autoPencil != 0 && m_play.m_scrambleActive == 0) {
        const Board& grid = m_board.Grid();
        for (int i = 0; i < 81; ++i) {
            // A mask of 5 (bits 0 and 2) gives 506, the other seven digit bits. Without the 511,
            // the inversion would also set the bits above the nine digits.
            g_cellStates[i].m_highlighted = static_cast<uint16_t>(~grid.m_masks[i] & 511u);
        }
    }
    m_screen.RepaintBoardView();
    RefreshToolbar();
}

void GameFlow::ApplySoundOption() {
    // The option says sound on, the manager wants sound off, hence the inverted test.
    SoundManager::Instance().SetSoundOff(m_options.m_playSound == 0);
    m_screen.ShowBoardInfo(m_board.Descriptor());
}
