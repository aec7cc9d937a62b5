// GameFlow: the four modes, the one operation that changes the mode, the mode entries with the
// controls each shows and hides, the back-out rule and the daily batch.
#include "game/GameFlow.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "engine/BacktrackSolver.h"
#include "engine/CellState.h"
#include "engine/GeneratorTask.h"
#include "engine/HintList.h"
#include "foundation/GameClock.h"
#include "foundation/String.h"
#include "game/GameBoard.h"
#include "game/GameScreen.h"
#include "game/Options.h"
#include "game/PlayState.h"

namespace {

// What a mode entry does with one control.
enum Show : uint8_t {
    kHide,
    kShow,
    // Visibility stays as it was. This suits the clock and score controls, which StartGame,
    // StopTimer and StopScoring switch themselves.
    kKeep,
    // Shown while the greater/less option is off, else left as it is.
    kShowUnlessGL,
    // Shown unless Scramble is active, then hidden.
    kShowUnlessScramble,
    // Shown only for the level button of the board's level.
    kBoardLevelOnly,
};

// One control and what each mode does with it. The rows below are filled by position, so the order
// of the four mode fields must match the columns of the table.
struct ControlRow {
    PanelControl control;
    Show setup, play, file, solution;
};

using enum PanelControl;

// ApplyControls walks this table at each mode entry. A control without a row is left untouched by
// mode changes, and a new mode rule for a control belongs here rather than in the entry methods.
const ControlRow kControls[] = {
    {pauseButton, kHide, kKeep, kKeep, kHide},
    {gameTimeLabel, kHide, kKeep, kKeep, kKeep},
    {scoreLabel, kHide, kKeep, kKeep, kHide},
    {stepsButton, kHide, kKeep, kHide, kHide},
    {colourPadToggle, kHide, kKeep, kHide, kHide},
    {colourPad, kHide, kHide, kHide, kHide},
    {valuePad, kShow, kShow, kHide, kHide},
    {pencilPad, kHide, kShow, kHide, kHide},
    {historyToggle, kHide, kHide, kHide, kHide},
    {solveCellToggle, kHide, kShow, kHide, kHide},
    {sketchToggle, kHide, kShow, kHide, kHide},
    {playButton, kShow, kHide, kShow, kShow},
    {restartButton, kHide, kShow, kHide, kHide},
    {loadButton, kHide, kHide, kShow, kHide},
    {saveButton, kHide, kHide, kShow, kHide},
    {newGameButton, kHide, kHide, kShow, kHide},
    {clearButton, kShowUnlessGL, kHide, kHide, kHide},
    {actionCheckButton, kHide, kHide, kHide, kHide},
    {easyButton, kShow, kHide, kHide, kBoardLevelOnly},
    {regularButton, kShow, kHide, kHide, kBoardLevelOnly},
    {mediumButton, kShow, kHide, kHide, kBoardLevelOnly},
    {hardButton, kShow, kHide, kHide, kBoardLevelOnly},
    {extremeButton, kShow, kHide, kHide, kBoardLevelOnly},
    {cellHintButton, kHide, kShowUnlessScramble, kHide, kHide},
    {numberHintButton, kHide, kShowUnlessScramble, kHide, kHide},
    {solveStepButton, kHide, kShowUnlessScramble, kHide, kHide},
    {boxHintButton, kHide, kShowUnlessScramble, kHide, kHide},
    {pencilHintButton, kHide, kShowUnlessScramble, kHide, kHide},
    {techniqueHintsButton, kHide, kShowUnlessScramble, kHide, kHide},
    {leaveSolutionButton, kHide, kHide, kHide, kShow},
};

// The level buttons in level order, Easy (1) first.
const PanelControl kLevelButtons[] = {easyButton, regularButton, mediumButton, hardButton,
                                      extremeButton};

Show ForMode(const ControlRow& row, int32_t mode) {
    switch (mode) {
    case kSetupMode:
        return row.setup;
    case kPlayMode:
        return row.play;
    case kFileMode:
        return row.file;
    default:
        return row.solution;
    }
}

// In Play the restart button is the one latched, as the table hides the play button there.
PanelControl SelectedModeButton(int32_t mode) {
    switch (mode) {
    case kSetupMode:
        return newButton;
    case kPlayMode:
        return restartButton;
    case kFileMode:
        return fileButton;
    default:
        return solutionButton;
    }
}

} // namespace

// The one place that writes m_mode during a change of mode. It handles only what all changes
// share; the Enter methods call it first and then set their own flags and controls. Hints are
// dropped even if the mode stays the same.
void GameFlow::SetMode(int32_t mode) {
    ResetHints();
    // Entering the current mode again must not touch m_previousMode, or BackOut would lose the
    // mode to return to.
    if (mode == m_play.m_mode) {
        return;
    }
    // Done while the old mode is still known: the grid saved by ShowSolution comes back on every
    // way out of Solution.
    if (m_play.m_mode == kSolutionMode) {
        m_board.Backup(false);
        RefreshScrambleCells();
        RefreshToolbar();
        m_screen.RepaintBoardView();
    }
    // BackOut reads this. Going from Play to File records Play, so backing out enters Play again
    // and records File.
    m_play.m_previousMode = m_play.m_mode;
    m_play.m_mode = mode;
    m_screen.ClearPadSelections();
    m_screen.UncheckToggle(solveCellToggle);
    m_screen.HideScratchPad();
}

// Applies the table for a mode. It reads the greater/less option, the scramble flag and the
// board's level, so these must be set before the call.
void GameFlow::ApplyControls(int32_t mode) {
    const int32_t level = m_board.Descriptor().m_level;
    for (const ControlRow& row : kControls) {
        switch (ForMode(row, mode)) {
        case kHide:
            m_screen.SetControlVisible(row.control, false);
            break;
        case kShow:
            m_screen.SetControlVisible(row.control, true);
            break;
        case kKeep:
            break;
        case kShowUnlessGL:
            if (m_options.m_greaterLess == 0) {
                m_screen.SetControlVisible(row.control, true);
            }
            break;
        case kShowUnlessScramble:
            m_screen.SetControlVisible(row.control, m_play.m_scrambleActive == 0);
            break;
        case kBoardLevelOnly: {
            const auto button =
                std::find(std::begin(kLevelButtons), std::end(kLevelButtons), row.control);
            // The position in the level list plus 1 is compared with the board's level: the medium
            // button is at index 2 and shows for level 3. A control not in the list would give 6
            // and stay hidden.
            m_screen.SetControlVisible(row.control,
                                       button - std::begin(kLevelButtons) + 1 == level);
            break;
        }
        }
    }
    m_screen.LatchModeButton(SelectedModeButton(mode));
}

void GameFlow::StopClock() {
    GameClock& clock = GameClock::Instance();
    clock.SetRunning(false);
    clock.SetElapsed(0);
}

// Takes the board back to the start of a game: the grid is restarted, its solution worked out
// anew, and history and hints are emptied. Greater/less boards keep the solution they have.
void GameFlow::PrepareBoard() {
    Board& grid = m_board.Grid();
    grid.Restart();
    if (m_options.m_greaterLess == 0) {
        int count = 0;
        BacktrackSolver::SolveGrid(grid.m_solution, grid.m_values, grid.m_glKeys, grid.m_glGroups,
                                   false, true, &count, 2);
        // Givens without a solution keep none: entries are never judged against the solution
        // of the board that was there before.
        if (count == 0) {
            std::fill_n(grid.m_solution, 81, 0);
        }
    }
    // The recorded steps belong to the entries of the previous game and must not be stepped
    // through on the restarted grid.
    m_board.History().Clear();
    ResetHints();
}

// Entering Setup always restarts the board, even from Setup itself, so callers guard it with a
// question when a game is running.
void GameFlow::EnterSetupMode() {
    SetMode(kSetupMode);
    PrepareBoard();
    m_play.m_editMode = 1;
    m_screen.EnableBoardView(true);
    StopClock();
    // Only the flags need clearing here; the table hides the pause button, time label and score
    // label in Setup.
    m_play.m_timingActive = 0;
    m_play.m_scoringActive = 0;
    m_screen.SetBoardTicking(false);
    ApplyControls(kSetupMode);
    m_screen.UncheckToggle(colourPadToggle);
    HintList::Instance().ClearCells(true);
    for (CellState& cell : g_cellStates) {
        cell.ClearScore();
    }
    m_screen.RepaintBoardView();
    RefreshBoard();
    RefreshToolbar();
}

// Leaves clock, timing and scoring alone, so a game interrupted by File resumes as it was.
// Starting a new game is the work of StartGame.
void GameFlow::EnterPlayMode() {
    SetMode(kPlayMode);
    m_play.m_editMode = 0;
    m_screen.EnableBoardView(true);
    RefreshToolbar();
    m_screen.UncheckToggle(colourPadToggle);
    ApplyControls(kPlayMode);
}

void GameFlow::EnterFileMode() {
    SetMode(kFileMode);
    m_play.m_editMode = 0;
    // The board view is disabled, as it is in Solution; the Setup and Play entries enable it
    // again.
    m_screen.EnableBoardView(false);
    m_screen.UncheckToggle(colourPadToggle);
    ApplyControls(kFileMode);
}

void GameFlow::EnterSolutionMode() {
    SetMode(kSolutionMode);
    m_play.m_scoringActive = 0;
    m_screen.SetControlVisible(scoreLabel, false);
    m_screen.SetBoardTicking(false);
    m_play.m_editMode = 0;
    m_screen.EnableBoardView(false);
    m_screen.UncheckToggle(colourPadToggle);
    StopClock();
    ApplyControls(kSolutionMode);
}

// Does nothing outside File and Solution, so callers can use it without testing the mode. Any
// previous mode other than Play leads to Setup, which restarts the board.
void GameFlow::BackOut() {
    if (m_play.m_mode != kFileMode && m_play.m_mode != kSolutionMode) {
        return;
    }
    if (m_play.m_previousMode == kPlayMode) {
        EnterPlayMode();
    } else {
        EnterSetupMode();
    }
}

// Copies a finished board into the game. For a player's board without a batch that is all; with a
// batch running, the hand-over also drives the next level. A batch waiting at level 0 is started
// this way as well.
void GameFlow::TakeGeneratedBoard(const GeneratorTask& task) {
    Board& grid = m_board.Grid();
    std::copy_n(task.m_grid.m_values, 81, grid.m_values);
    std::copy_n(task.m_grid.m_masks, 81, grid.m_masks);
    std::copy_n(task.m_givens, 81, grid.m_givens);
    std::copy_n(task.m_solution, 81, grid.m_solution);
    if (m_options.m_greaterLess != 0) {
        std::copy_n(task.m_glKeys, 81, grid.m_glKeys);
        std::copy_n(task.m_glGroups, 81, grid.m_glGroups);
    }
    if (!m_daily.m_running) {
        return;
    }
    grid.ComputeSolution(m_options.m_greaterLess != 0);
    // The grid is restarted between boards but not after the last level, which is followed only by
    // EndDailyBatch.
    if (m_daily.m_level < PuzzleDescriptor::kExtreme) {
        PrepareBoard();
    }
    ContinueDailyBatch();
}

// Starts one board per level from a single seed. Returns false if a batch is already at work or
// could not be started. A batch marked running while the job is idle is simply begun again.
bool GameFlow::GenerateDailyBoards(int32_t seed) {
    GeneratorJob& job = m_board.Job();
    if (m_daily.m_running && job.IsBusy()) {
        return false;
    }
    m_daily = DailyBatch{};
    PuzzleDescriptor& request = m_daily.m_request;
    request.m_point = m_options.m_pointSymmetry;
    request.m_vertical = m_options.m_verticalSymmetry;
    request.m_horizontal = m_options.m_horizontalSymmetry;
    request.m_quad = m_options.m_quadSymmetry;
    request.m_pure = m_options.m_pureLogic;
    // Brings any seed into 0..99999, negative ones included: -1 becomes 99999 and 123456 becomes
    // 23456. Taking the remainder before adding keeps the sum from overflowing.
    request.m_seed = (seed % 100000 + 100000) % 100000;
    // Set before the busy test, because the hand-over of the player's board looks at this flag to
    // start the batch.
    m_daily.m_running = true;
    m_screen.ShowMarkers();
    if (job.IsBusy()) {
        // The player's generation is handed over first; its hand-over starts the batch.
        return true;
    }
    PrepareBoard();
    ContinueDailyBatch();
    // ContinueDailyBatch clears the flag if the first generation could not be started, so the flag
    // is the result.
    return m_daily.m_running;
}

// Moves to the next level and starts its generation, then returns. The next call comes from
// TakeGeneratedBoard or GenerationFailed, so a level that fails does not stop the ones after it.
void GameFlow::ContinueDailyBatch() {
    const int32_t level = ++m_daily.m_level;
    if (level > PuzzleDescriptor::kExtreme) {
        EndDailyBatch();
        return;
    }
    PuzzleDescriptor request = m_daily.m_request;
    // Added to a copy, so the base seed stays unchanged for later levels. With base 23456, level 1
    // uses 23456 and level 3 uses 223456.
    request.m_seed += (level - 1) * 100000;
    request.m_level = level;
    if (!m_board.StartGeneration(request, true)) {
        // The job was cancelled (the game is closing), or no worker could be started.
        m_daily.m_running = false;
        m_screen.HideMarkers();
        if (m_board.Job().ThreadFailed()) {
            TellNoWorker();
        }
    }
}

void GameFlow::EndDailyBatch() {
    m_daily.m_running = false;
    m_board.Grid().RebuildMasks();
    m_screen.HideMarkers();
    RefreshBoard();
    // Failures are gathered during the batch and reported once, in a single message.
    if (m_daily.m_failedCount > 0) {
        Play(GameSound::kError);
        m_screen.ShowMessage(kErrorColour, NoBoardMessage(m_daily.m_failed, m_daily.m_failedCount));
    }
}

// A quiet task belongs to the batch: its failure is noted and the next level is tried, or it is
// dropped if the batch has ended. Any other task was the player's, so the board and mode from
// before the request are brought back and the failure is shown.
void GameFlow::GenerationFailed(const GeneratorTask& task) {
    if (task.m_quiet) {
        if (m_daily.m_running) {
            // The level rises after each failure, so a level adds at most one entry.
            m_daily.m_failed[m_daily.m_failedCount++] = task.m_request;
            ContinueDailyBatch();
        }
        return;
    }
    const GameBoard::RestorePoint* restore = m_board.PendingRestore();
    // The mode is entered before the restore, not after: EnterSetupMode restarts the grid and
    // clears the timing flags, which would undo what was restored.
    if (restore != nullptr && restore->m_play.m_mode != m_play.m_mode) {
        if (restore->m_play.m_mode == kPlayMode) {
            EnterPlayMode();
        } else {
            EnterSetupMode();
        }
    }
    m_board.RestoreBeforeGeneration();
    const int32_t mode = m_play.m_mode;
    // Applied again even if the mode was just entered, since the level and scramble flag it
    // depends on may have changed with the restore.
    ApplyControls(mode);
    m_screen.EnableBoardView(mode == kSetupMode || mode == kPlayMode);
    if (mode == kPlayMode) {
        // The table keeps these controls as they are in Play, so their visibility is worked out
        // from the restored flags.
        m_screen.SetControlVisible(pauseButton, m_play.m_timingActive != 0);
        m_screen.SetControlVisible(gameTimeLabel, m_play.m_timingActive != 0);
        m_screen.SetControlVisible(scoreLabel, m_play.m_scoringActive != 0);
        m_screen.SetBoardTicking(m_play.m_scoringActive != 0 && m_play.m_scrambleActive != 0);
        if (m_play.m_scrambleActive != 0) {
            RefreshScrambleCells();
        }
    }
    m_screen.ShowScore(m_play.m_score);
    m_screen.HideMarkers();
    RefreshBoard();
    Play(GameSound::kError);
    m_screen.ShowMessage(kErrorColour, NoBoardMessage(&task.m_request, 1));
    // A batch requested during the player's generation has been waiting for it, and a failure must
    // release it just as a finished board does.
    StartWaitingDailyBatch();
}

void GameFlow::StartWaitingDailyBatch() {
    // Level 0 with the flag set means requested but not begun. Once the first level has started
    // this does nothing, so a batch is not begun twice.
    if (m_daily.m_running && m_daily.m_level == 0) {
        m_screen.ShowMarkers();
        PrepareBoard();
        ContinueDailyBatch();
    }
}

// Builds one line per failed request, under a heading with one line break fewer when there are
// several.
String GameFlow::NoBoardMessage(const PuzzleDescriptor* requests, int count) {
    static const char* const kLevels[] = {"Easy", "Regular", "Medium", "Hard", "Extreme"};
    std::string text = count > 1 ? "\r\r\rNo board found\r" : "\r\r\r\rNo board found\r";
    for (int i = 0; i < count; ++i) {
        const PuzzleDescriptor& r = requests[i];
        // The first symmetry set wins, in this order, so a request with several set names just
        // one.
        const char* symmetry = r.m_point        ? "with point symmetry"
                               : r.m_vertical   ? "with vertical symmetry"
                               : r.m_horizontal ? "with horizontal symmetry"
                               : r.m_quad       ? "with quad symmetry"
                                                : "without symmetry";
        // A level outside 1..5 gives an empty name instead of reading past the table.
        const char* level = r.m_level >= 1 && r.m_level <= 5 ? kLevels[r.m_level - 1] : "";
        char line[128];
        // The seed is padded to six digits, so a batch seed shows its level part: 23456 prints as
        // 023456 for level 1 and 223456 for level 3.
        std::snprintf(line, sizeof line, "\rNo %s board %s was found from seed %06d.", level,
                      symmetry, static_cast<int>(r.m_seed));
        text += line;
    }
    text += "\r\rTry another seed or symmetry.";
    return WidenAscii(text.c_str());
}
