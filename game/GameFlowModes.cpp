// GameFlow: the four modes, the one operation that changes the mode, the mode entries with the
// controls each shows and hides, the back-out rule and the daily batch.
#include "game/GameFlow.h"

#include <algorithm>
#include <iterator>

#include "engine/BacktrackSolver.h"
#include "engine/CellState.h"
#include "engine/GeneratorTask.h"
#include "engine/HintList.h"
#include "foundation/GameClock.h"
#include "game/GameBoard.h"
#include "game/GameScreen.h"
#include "game/Options.h"
#include "game/PlayState.h"

namespace {

// What a mode entry does with one control.
enum Show : uint8_t {
    kHide,
    kShow,
    kKeep,
    // Shown while the greater/less option is off, else left as it is.
    kShowUnlessGL,
    // Shown unless Scramble is active, then hidden.
    kShowUnlessScramble,
    // Shown only for the level button of the board's level.
    kBoardLevelOnly,
};

struct ControlRow {
    PanelControl control;
    Show setup, play, file, solution;
};

using enum PanelControl;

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

void GameFlow::SetMode(int32_t mode) {
    ResetHints();
    if (mode == m_play.m_mode) {
        return;
    }
    if (m_play.m_mode == kSolutionMode) {
        m_board.Backup(false);
        RefreshScrambleCells();
        RefreshToolbar();
        m_screen.RepaintBoardView();
    }
    m_play.m_previousMode = m_play.m_mode;
    m_play.m_mode = mode;
    m_screen.ClearPadSelections();
    m_screen.UncheckToggle(solveCellToggle);
    m_screen.HideScratchPad();
}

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

void GameFlow::PrepareBoard() {
    Board& grid = m_board.Grid();
    grid.Restart();
    if (m_options.m_greaterLess == 0) {
        int count = 0;
        BacktrackSolver::SolveGrid(grid.m_solution, grid.m_values, grid.m_glKeys, grid.m_glGroups,
                                   false, true, &count, 2);
    }
    m_board.History().Clear();
    ResetHints();
}

void GameFlow::EnterSetupMode() {
    SetMode(kSetupMode);
    PrepareBoard();
    m_play.m_editMode = 1;
    m_screen.EnableBoardView(true);
    StopClock();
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
}

bool GameFlow::GenerateDailyBoards(int32_t seed) {
    PuzzleDescriptor request;
    request.m_point = m_options.m_pointSymmetry;
    request.m_vertical = m_options.m_verticalSymmetry;
    request.m_horizontal = m_options.m_horizontalSymmetry;
    request.m_quad = m_options.m_quadSymmetry;
    request.m_pure = m_options.m_pureLogic;
    PrepareBoard();
    const int32_t base = (seed % 100000 + 100000) % 100000;
    GeneratorJob& job = m_board.Job();
    for (int32_t level = PuzzleDescriptor::kEasy; level <= PuzzleDescriptor::kExtreme; ++level) {
        // A generation of the player's that still runs is finished and taken over first, so
        // that the batch's own request is not dropped.
        job.WaitWhileBusy();
        request.m_seed = base + (level - 1) * 100000;
        request.m_level = level;
        if (!m_board.StartGeneration(request, true)) {
            return false;
        }
        // Returns once the board is generated and handed over to TakeGeneratedBoard.
        job.WaitWhileBusy();
        m_board.Grid().ComputeSolution(m_options.m_greaterLess != 0);
        if (level < PuzzleDescriptor::kExtreme) {
            PrepareBoard();
        }
    }
    m_board.Grid().RebuildMasks();
    return true;
}
