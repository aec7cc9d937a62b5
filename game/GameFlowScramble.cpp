// GameFlow: Scramble scoring: the cells' tiers and points, the score of a placement, the steps
// of the tier clock; and, for every game, the solved check and its message with the level's
// records.
//
// A wrong number costs the cell's points, or 50 on a cell that has none left; the undo history
// records the points a placement was worth, 50 for a wrong one on such a cell. Tier t blinks
// during the first 5 s of the t-2nd 10 s window and expires at its middle; once no cell scores,
// the clock solves one step for the player and scores the cells again.
#include "game/GameFlow.h"

#include <algorithm>

#include "engine/CellState.h"
#include "foundation/GameClock.h"
#include "foundation/String.h"
#include "game/GameBoard.h"
#include "game/GameScreen.h"
#include "game/LevelStatsTable.h"
#include "game/Options.h"
#include "game/PlayState.h"

namespace {

constexpr int kExpiredPenalty = 50;
// Ticks of 250 ms: each tier has a window of 40, blinking in its first half; the highest tier
// is 9.
constexpr int32_t kTicksPerTier = 40;
constexpr int32_t kTicksPerHalf = 20;
constexpr int32_t kHighestWindow = 7;
// Added to a tier while it shows highlighted.
constexpr int32_t kHighlighted = 10;

void AppendNumber(String& text, int32_t value) {
    text.Append(FormatAscii("%d", static_cast<int>(value)));
}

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

void GameFlow::ToggleTierHighlight(int32_t tier) {
    bool restored = false;
    for (CellState& cell : g_cellStates) {
        if (cell.m_tier == tier) {
            cell.m_tier = tier + kHighlighted;
        } else if (cell.m_tier == tier + kHighlighted) {
            cell.m_tier = tier;
            restored = true;
        }
    }
    if (restored) {
        Play(GameSound::kTierHighlight);
    }
}

void GameFlow::TierTick(int32_t ticks) {
    const int32_t window = ticks / kTicksPerTier;
    const int32_t tier = window + 2;
    if (window > kHighestWindow) {
        return;
    }
    if ((ticks / kTicksPerHalf) % 2 == 1) {
        bool expired = false;
        for (CellState& cell : g_cellStates) {
            if (cell.m_tier == tier || cell.m_tier == tier + kHighlighted) {
                cell.m_tier = 1;
                cell.m_points = 0;
                expired = true;
            }
        }
        if (expired) {
            Play(GameSound::kTierExpired);
        }
        return;
    }
    bool scoring = false;
    for (const CellState& cell : g_cellStates) {
        scoring = scoring || cell.m_tier > 1;
    }
    if (scoring) {
        if (ticks % 2 == 0) {
            ToggleTierHighlight(tier);
        }
        return;
    }
    // A full board has no step left to take: it is solved (or wrong, where a step cannot
    // help), and the check ends a solved game, which stops the clock. Where logic finds no
    // step the board stays as it is and so would the clock's next try: the stuck hint stays
    // up and the clock waits for the player's next entry, which scores the cells again.
    const Board& grid = m_board.Grid();
    const bool full = std::find(grid.m_values, grid.m_values + 81, 0) == grid.m_values + 81;
    if (!full) {
        if (!SolveOneStep()) {
            m_screen.SetBoardTicking(false);
            return;
        }
        RefreshScrambleCells();
    }
    CheckSolved();
}

void GameFlow::CheckSolved() {
    RefreshScrambleCells();
    RefreshBoard();
    if (!(m_screen.ScratchPadInPencilMode() && m_options.m_keepPadOpen != 0)) {
        m_screen.HideScratchPad();
    }
    if (m_play.m_mode != kPlayMode) {
        return;
    }
    const Board& grid = m_board.Grid();
    if (std::equal(grid.m_values, grid.m_values + 81, grid.m_solution)) {
        ShowSolvedMessage();
    }
}

void GameFlow::ShowSolvedMessage() {
    String text;
    if (m_play.m_timingActive != 0 || m_play.m_scoringActive != 0) {
        LevelStats& stats = LevelStatsTable::Instance().ForLevel(m_board.Descriptor().m_level);
        GameClock& clock = GameClock::Instance();
        clock.SetRunning(false);
        text.Append(u"\r\r\rSolved\r\rWell Done!\r\r");
        if (m_play.m_scoringActive != 0) {
            text.Append(u"\rScore: ");
            AppendNumber(text, m_play.m_score);
            if (stats.SubmitScore(m_play.m_score)) {
                text.Append(u"\rYour best score!");
            } else {
                text.Append(u"\rBest Score: ");
                AppendNumber(text, stats.BestScore());
            }
        }
        if (m_play.m_timingActive != 0) {
            const uint32_t elapsed = clock.Elapsed();
            text.Append(u"\rTime: ");
            text.Append(FormatClock(elapsed));
            const uint32_t best = stats.Best();
            if (best != 0) {
                if (elapsed < best) {
                    text.Append(u"\rYour fastest yet!");
                } else {
                    text.Append(u"\rBest Time: ");
                    text.Append(FormatClock(best));
                }
            }
            // A Scramble game only ever improves the best time; a level played only in
            // Scramble so records no time.
            if (m_play.m_scrambleActive != 0) {
                stats.AddTimeIfFaster(elapsed);
            } else {
                stats.AddTime(elapsed);
            }
            if (stats.Average() != 0) {
                text.Append(u"\rAverage Time: ");
                text.Append(FormatClock(stats.Average()));
            }
        }
        StopTimer();
        StopScoring();
    } else {
        text.Append(u"\r\r\r\r\r\rSolved");
    }
    m_screen.ShowMessage(kSolvedColour, text);
    // Timing and scoring are off now: this asks nothing and ends the game in Solution.
    ConfirmShowSolution();
    m_screen.SaveRunningGame();
}
