// GameFlow: Scramble scoring: the cells' tiers and points, and the score of a placement.
//
// A wrong number costs the cell's points, or 50 on a cell that has none left; the undo history
// records the points a placement was worth, 50 for a wrong one on such a cell.
#include "game/GameFlow.h"

#include "engine/CellState.h"
#include "game/GameBoard.h"
#include "game/GameScreen.h"
#include "game/PlayState.h"

namespace {

constexpr int kExpiredPenalty = 50;

} // namespace

int GameFlow::ScorePlacement(int x, int y, bool correct) {
    if (m_play.m_scoringActive == 0) {
        return 0;
    }
    const int points = g_cellStates[x * 9 + y].m_points;
    const int delta = correct ? points : (points != 0 ? -points : -kExpiredPenalty);
    m_play.m_lastScoreDelta = delta;
    m_play.m_score += delta;
    m_screen.ShowPoints(delta);
    ShowScore();
    return correct || points != 0 ? points : kExpiredPenalty;
}

void GameFlow::RefreshScrambleCells() {
    if (m_play.m_scrambleActive == 0 || m_play.m_mode != kPlayMode) {
        m_screen.RepaintBoardView();
        return;
    }
    m_board.ScoreCells();
    m_screen.SetBoardTicking(m_play.m_scoringActive != 0);
    m_screen.ResetBoardTickCounter();
    m_screen.RepaintBoardView();
}

void GameFlow::ClearScrambleCells() {
    for (CellState& cell : g_cellStates) {
        cell.ClearScore();
    }
    m_screen.RepaintBoardView();
}

void GameFlow::ShowScore() {
    m_screen.ShowScore(m_play.m_score);
}
