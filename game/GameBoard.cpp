// GameBoard: the rules of a cell entry, the solver requests on the grid, the generator's
// requests and hand-over, the stored record and puzzle files.
//
// The stored record (version 2): 16-bit version, 32-bit seed, 16-bit level, the point,
// vertical, horizontal and quad symmetry bytes, the pure-logic byte, the board record and the
// undo history. Version 1 lacks the vertical, horizontal and quad bytes, which read as 0.
#include "game/GameBoard.h"

#include <algorithm>
#include <memory>

#include "engine/BacktrackSolver.h"
#include "engine/CellState.h"
#include "engine/GeneratorTask.h"
#include "engine/HintList.h"
#include "engine/HintSolver.h"
#include "engine/HintSwitches.h"
#include "engine/IncorrectHint.h"
#include "engine/PencilHint.h"
#include "foundation/GameClock.h"
#include "framework/CVxApplication.h"
#include "game/GameBoardEvents.h"
#include "game/Options.h"
#include "game/PlayState.h"
#include "game/PuzzleFile.h"

namespace {

// Frames per second while a worker searches, and after it.
constexpr int kGeneratingFrameRate = 3;
constexpr int kIdleFrameRate = 15;

// Marks a solution entry that a board record did not fill; no stored solution holds it.
constexpr int16_t kUnread = -1;

bool InGrid(int x, int y) {
    return x >= 0 && x < 9 && y >= 0 && y < 9;
}

std::unique_ptr<HintSolver> MakeSolver(const uint8_t& greaterLess, HintPresenter* presenter) {
    auto solver = std::make_unique<HintSolver>();
    solver->SetGreaterLessOption(&greaterLess);
    solver->SetPresenter(presenter);
    return solver;
}

} // namespace

GameBoard::GameBoard(Options& options, PlayState& play) : m_options(options), m_play(play) {
    m_descriptor.m_seed = 0;
    m_descriptor.m_level = PuzzleDescriptor::kCustom;
    m_descriptor.m_point = 1;
    m_descriptor.m_vertical = 1;
    m_descriptor.m_horizontal = 1;
    m_descriptor.m_quad = 1;
    m_descriptor.m_pure = 1;
    m_job.SetListener(this);
}

GameBoard::~GameBoard() {
    // The job's own destructor stops and joins its worker; what the list still holds may point
    // at this board's grid (the pencil hint).
    m_job.Cancel();
    m_job.SetListener(nullptr);
    HintList::Instance().DeleteAll();
}

GameBoard& GameBoard::Instance() {
    static GameBoard board(Options::Instance(), PlayState::Instance());
    return board;
}

bool GameBoard::GreaterLess() const {
    return m_options.m_greaterLess != 0;
}

void GameBoard::ResetHints() {
    if (m_events != nullptr) {
        m_events->ResetHints();
        return;
    }
    HintList::Instance().DeleteAll();
    HintList::Instance().ClearCells(true);
}

bool GameBoard::IsBroken() const {
    for (int i = 0; i < 81; ++i) {
        if (m_board.m_values[i] != 0 && m_board.m_solution[i] != 0 &&
            m_board.m_values[i] != m_board.m_solution[i]) {
            return true;
        }
    }
    return false;
}

bool GameBoard::StartGeneration(const PuzzleDescriptor& request, bool quiet) {
    return StartGeneration(request, quiet, GreaterLess());
}

// The job takes or refuses the request before anything of the game changes; its board comes
// back only through Drain, after this returns.
bool GameBoard::StartGeneration(const PuzzleDescriptor& request, bool quiet, bool greaterLess) {
    GeneratorOptions options;
    options.m_greaterLess = greaterLess ? 1 : 0;
    // The request's own flag, so that its seed line names the board it yields.
    options.m_pureLogic = request.m_pure;
    options.SetExtremeLimits(m_options.m_minimumCounts, m_options.m_maximumCounts);
    if (!m_job.StartGeneration(request, options, quiet)) {
        return false;
    }
    CVxApplication::SetFrameRate(kGeneratingFrameRate);
    if (quiet) {
        return true;
    }
    auto restore = std::make_unique<RestorePoint>();
    restore->m_descriptor = m_descriptor;
    restore->m_board = m_board;
    restore->m_backup = m_backup;
    restore->m_history = m_history;
    restore->m_play = m_play;
    restore->m_clockElapsed = GameClock::Instance().Elapsed();
    restore->m_clockRunning = GameClock::Instance().IsRunning();
    restore->m_greaterLess = m_options.m_greaterLess;
    m_restore = std::move(restore);
    m_options.m_greaterLess = options.m_greaterLess;
    m_descriptor = request;
    if (m_events != nullptr) {
        m_events->ShowBoardInfo(m_descriptor);
        m_events->ResetBoard();
    }
    return true;
}

const GameBoard::RestorePoint* GameBoard::PendingRestore() const {
    return m_restore.get();
}

void GameBoard::RestoreBeforeGeneration() {
    if (m_restore == nullptr) {
        return;
    }
    const RestorePoint& r = *m_restore;
    m_descriptor = r.m_descriptor;
    m_board = r.m_board;
    m_backup = r.m_backup;
    m_history = r.m_history;
    // The game's own fields; the screen's (overlay, daily offer) stay as they are now.
    m_play.m_mode = r.m_play.m_mode;
    m_play.m_previousMode = r.m_play.m_previousMode;
    m_play.m_editMode = r.m_play.m_editMode;
    m_play.m_timingActive = r.m_play.m_timingActive;
    m_play.m_scoringActive = r.m_play.m_scoringActive;
    m_play.m_paused = r.m_play.m_paused;
    m_play.m_blackoutActive = r.m_play.m_blackoutActive;
    m_play.m_scrambleActive = r.m_play.m_scrambleActive;
    m_play.m_score = r.m_play.m_score;
    m_play.m_lastScoreDelta = r.m_play.m_lastScoreDelta;
    m_play.m_deferredStart = r.m_play.m_deferredStart;
    GameClock::Instance().SetElapsed(r.m_clockElapsed);
    GameClock::Instance().SetRunning(r.m_clockRunning);
    m_options.m_greaterLess = r.m_greaterLess;
    m_restore.reset();
}

void GameBoard::StopGeneration() {
    m_job.Stop();
    // The game is stored as it was before the request, not as the empty board of the search.
    RestoreBeforeGeneration();
    CVxApplication::SetFrameRate(kIdleFrameRate);
}

void GameBoard::AcceptGenerated(const GeneratorTask& task) {
    CVxApplication::SetFrameRate(kIdleFrameRate);
    if (task.m_quiet) {
        m_descriptor = task.m_request;
        if (m_events != nullptr) {
            m_events->TakeGeneratedBoard(task);
        }
        return;
    }
    m_restore.reset();
    std::copy_n(task.m_grid.m_values, 81, m_board.m_values);
    std::copy_n(task.m_grid.m_masks, 81, m_board.m_masks);
    std::copy_n(task.m_givens, 81, m_board.m_givens);
    std::copy_n(task.m_solution, 81, m_board.m_solution);
    std::copy_n(task.m_glKeys, 81, m_board.m_glKeys);
    std::copy_n(task.m_glGroups, 81, m_board.m_glGroups);
    // A request dropped while this one ran may have been shown meanwhile; the board is this one.
    m_descriptor = task.m_request;
    m_board.Restart();
    if (task.m_options.m_greaterLess == 0) {
        int count = 0;
        BacktrackSolver::SolveGrid(m_board.m_solution, m_board.m_values, m_board.m_glKeys,
                                   m_board.m_glGroups, false, true, &count, 2);
    }
    m_history.Clear();
    ResetHints();
    m_play.m_deferredStart = 1;
    if (m_events != nullptr) {
        m_events->ShowBoardStatsAfterGeneration(m_options.m_statsAfterGeneration == 0);
    }
}

void GameBoard::GenerationFailed(const GeneratorTask& task) {
    CVxApplication::SetFrameRate(kIdleFrameRate);
    if (m_events != nullptr) {
        // The flow puts the game back (RestoreBeforeGeneration) and tells the player.
        m_events->GenerationFailed(task);
    } else if (!task.m_quiet) {
        RestoreBeforeGeneration();
    }
}

int GameBoard::SetCellByUser(int x, int y, int digit) {
    if (!InGrid(x, y) || digit < 0 || digit > 9) {
        return 0;
    }
    const int cell = x * 9 + y;
    const int old = m_board.m_values[cell];
    if (digit == old) {
        return 0;
    }
    if (m_play.m_editMode != 0) {
        m_board.m_givens[cell] = digit != 0 ? 1 : 0;
        m_board.m_values[cell] = static_cast<int16_t>(digit);
        m_board.RebuildMasks();
        m_descriptor.m_seed = 0;
        m_descriptor.m_level = PuzzleDescriptor::kCustom;
        if (m_events != nullptr) {
            m_events->ShowBoardInfo(m_descriptor);
        }
        return 1;
    }
    if (m_board.m_givens[cell] != 0) {
        return 0;
    }
    const bool scramble = m_play.m_scrambleActive != 0;
    if (digit == 0) {
        if (scramble && m_play.m_scoringActive != 0) {
            return 1;
        }
        m_board.m_values[cell] = 0;
        m_board.RebuildMasks();
        m_history.Record(x, y, old, 0, 0);
        return 1;
    }
    const bool excluded = ((m_board.m_masks[cell] >> (digit - 1)) & 1) != 0;
    // A board without a solution (0: unknown) has no wrong numbers, only obvious mistakes.
    const bool wrong = m_board.m_solution[cell] != 0 && digit != m_board.m_solution[cell];
    if ((excluded && m_options.m_highlightObvious != 0) ||
        (wrong && (m_options.m_highlightIncorrect != 0 || scramble))) {
        if (scramble && m_events != nullptr) {
            m_events->ScorePlacement(x, y, false);
        }
        HintList::Instance().Add(new IncorrectHint(m_board.m_values, m_board.m_masks, x, y));
        return 0;
    }
    const int points = m_events != nullptr ? m_events->ScorePlacement(x, y, true) : 0;
    m_board.m_values[cell] = static_cast<int16_t>(digit);
    m_board.RebuildMasks();
    m_history.Record(x, y, old, digit, points);
    return 1;
}

void GameBoard::Backup(bool save) {
    if (save) {
        m_backup = m_board;
        std::copy_n(m_board.m_solution, 81, m_board.m_values);
    } else {
        m_board = m_backup;
    }
}

bool GameBoard::RunSolver(int mode) {
    const auto solver = MakeSolver(m_options.m_greaterLess, m_events);
    const bool found = solver->RequestHint(mode, m_board, &m_history);
    if (mode == 4 && found) {
        const SolverState& state = solver->State();
        std::copy_n(state.m_values, 81, m_board.m_values);
        std::copy_n(state.m_candidateSnapshot, 81, m_board.m_masks);
    }
    return found;
}

void GameBoard::ShowPencilHint() {
    HintList& list = HintList::Instance();
    for (int i = 0; i < list.Count(); ++i) {
        if (list.At(i)->Type() == Hint::kPencil) {
            list.RemoveType(Hint::kPencil);
            return;
        }
    }
    // A broken grid gets the broken-board hint and no candidates from the solver: its
    // candidates then come from the values alone.
    if (m_options.m_pencilHintSolves != 0 && !IsBroken()) {
        const auto solver = MakeSolver(m_options.m_greaterLess, m_events);
        solver->RequestCellHint(-1, -1, m_board, &m_history, false, 1);
        std::copy_n(solver->State().m_candidateSnapshot, 81, m_board.m_masks);
    } else {
        m_board.RebuildMasks();
    }
    list.RemoveType(Hint::kStuck);
    list.Add(new PencilHint(m_board.m_values, m_board.m_masks, m_board.m_masks, m_board));
    if (m_options.m_stickyPencil != 0) {
        std::copy_n(m_board.m_masks, 81, m_board.m_pencil);
    }
}

void GameBoard::ShowTechniqueHints() {
    const bool broken = IsBroken();
    const auto solver = MakeSolver(m_options.m_greaterLess, m_events);
    solver->RequestCellHint(-1, -1, m_board, &m_history, true, 6);
    if (!broken) {
        std::copy_n(solver->State().m_candidateSnapshot, 81, m_board.m_masks);
    }
    HintSwitches switches;
    std::copy_n(m_options.m_hintSwitches, HintSwitches::kCount, switches.m_on);
    HintList::Instance().FilterByOptions(switches);
}

int GameBoard::CountSolutions() {
    int count = 0;
    const bool gl = GreaterLess();
    int16_t values[81];
    std::copy_n(m_board.m_values, 81, values);
    if (!gl) {
        std::copy_n(values, 81, m_board.m_solution);
    }
    // The keys may come from a file: the count keeps to the work a board from outside gets.
    BacktrackSolver solver;
    solver.SetWorkBudget(Board::kOutsideWorkBudget);
    solver.Solve(m_board.m_solution, values, m_board.m_glKeys, m_board.m_glGroups, gl, true, &count,
                 kSolutionLimit);
    return solver.OutOfWork() ? kCountRanOut : count;
}

void GameBoard::MarkedCandidateMasks(uint16_t out[81]) const {
    for (int i = 0; i < 81; ++i) {
        const unsigned marked = (511u - m_board.m_pencil[i]) | g_cellStates[i].m_highlighted;
        out[i] = static_cast<uint16_t>(511u - (marked & 511u));
    }
}

void GameBoard::ScoreCells() {
    for (CellState& cell : g_cellStates) {
        cell.m_tier = 1;
        cell.m_points = 0;
    }
    const auto solver = MakeSolver(m_options.m_greaterLess, m_events);
    solver->FindNextStep(m_board, true);
}

bool GameBoard::Serialize(MemoryArchive& archive) {
    bool result = true;
    if (!archive.IsLoading()) {
        const int32_t level = m_descriptor.m_level >= PuzzleDescriptor::kEasy &&
                                      m_descriptor.m_level <= PuzzleDescriptor::kExtreme
                                  ? m_descriptor.m_level
                                  : PuzzleDescriptor::kCustom;
        archive.Write16(kVersion);
        archive.Write32(static_cast<uint32_t>(m_descriptor.m_seed));
        archive.Write16(static_cast<uint16_t>(level));
        archive.Write8(m_descriptor.m_point);
        archive.Write8(m_descriptor.m_vertical);
        archive.Write8(m_descriptor.m_horizontal);
        archive.Write8(m_descriptor.m_quad);
        archive.Write8(m_descriptor.m_pure);
        m_board.Serialize(archive, GreaterLess());
        m_history.Serialize(archive);
        result = !archive.Failed();
    } else {
        const auto record = std::make_unique<Record>();
        result = ReadRecord(archive, GreaterLess(), *record) == RecordRead::kWhole;
        if (result) {
            TakeRecord(*record);
        }
    }
    m_backup = m_board;
    return result;
}

GameBoard::Record GameBoard::Record::EmptyCustom() {
    Record record;
    record.m_descriptor = PuzzleDescriptor{0, PuzzleDescriptor::kCustom, 1, 1, 1, 1, 1};
    record.m_board.Clear();
    record.m_history.Clear();
    return record;
}

GameBoard::RecordRead GameBoard::ReadRecord(MemoryArchive& archive, bool greaterLess,
                                            Record& out) const {
    uint16_t version = 0;
    if (!archive.Read16(version) || (version != 1 && version != 2)) {
        return RecordRead::kRefused;
    }
    out.m_descriptor = m_descriptor;
    out.m_board = m_board;
    out.m_history = m_history;
    PuzzleDescriptor& d = out.m_descriptor;
    int32_t seed = 0;
    int16_t level = 0;
    archive.Read32(seed);
    archive.Read16(level);
    archive.Read8(d.m_point);
    d.m_vertical = 0;
    d.m_horizontal = 0;
    d.m_quad = 0;
    if (version == 2) {
        archive.Read8(d.m_vertical);
        archive.Read8(d.m_horizontal);
        archive.Read8(d.m_quad);
    }
    archive.Read8(d.m_pure);
    if (archive.Failed()) {
        return RecordRead::kRefused;
    }
    d.m_seed = seed;
    d.SetLevel(level);
    Board& board = out.m_board;
    std::fill_n(board.m_solution, 81, kUnread);
    if (!board.Serialize(archive, greaterLess)) {
        return RecordRead::kRefused;
    }
    if (board.m_solution[0] == kUnread) {
        // Older records store no solution. What the search leaves for givens that repeat a
        // number or have no solution is no solution at all.
        std::fill_n(board.m_solution, 81, int16_t{0});
        if (!board.ComputeSolution(greaterLess, true)) {
            return RecordRead::kRefused;
        }
    }
    if (!out.m_history.Serialize(archive)) {
        out.m_history.Clear();
        return RecordRead::kWithoutHistory;
    }
    return RecordRead::kWhole;
}

void GameBoard::TakeRecord(const Record& record) {
    m_descriptor = record.m_descriptor;
    m_board = record.m_board;
    m_history = record.m_history;
    m_backup = m_board;
}

bool GameBoard::LoadFromFile(FilePath& file, PuzzleFile::Refusal* refusal) {
    if (!PuzzleFile::Load(m_board, m_descriptor, GreaterLess(), file, refusal)) {
        return false;
    }
    ResetHints();
    m_board.RebuildMasks();
    // The moves recorded belong to the board that was replaced.
    m_history.Clear();
    return true;
}
