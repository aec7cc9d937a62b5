// GameFlow: new games, start, restart, the solution view, the board check and the questions
// that guard them.
//
// A question is asked through the screen and its answer comes back later, on the UI thread,
// as Answer; nothing waits for it. The click of an answer comes before what it does, except
// for showing the solution, where it follows.
#include "game/GameFlow.h"

#include <algorithm>

#include "engine/CellState.h"
#include "engine/HintList.h"
#include "foundation/GameClock.h"
#include "foundation/String.h"
#include "game/GameBoard.h"
#include "game/GameScreen.h"
#include "game/Options.h"
#include "game/PlayState.h"
#include "media/SoundManager.h"

using enum PanelControl;

// The sound-off state tested here is the one ApplySoundOption sets from the options, so that must
// run after the option changes.
void GameFlow::Play(GameSound sound) {
    if (!SoundManager::Instance().IsSoundOff()) {
        m_screen.PlaySound(sound);
    }
}

// Setup is entered before the dialog opens, so the running game's clock, score and history are
// already gone while the player chooses.
void GameFlow::NewGameAtLevel(int32_t level) {
    Play(GameSound::kChime);
    EnterSetupMode();
    m_screen.ShowNewGameDialog(level);
}

bool GameFlow::GenerateBoard(int32_t seed, int32_t level) {
    return GenerateBoard(seed, level, m_options.m_greaterLess != 0);
}

// Returns false if no generation was started. The player gets a message only when the worker
// thread failed; any other refusal stays silent.
bool GameFlow::GenerateBoard(int32_t seed, int32_t level, bool greaterLess) {
    PuzzleDescriptor request;
    request.m_seed = seed;
    request.m_level = level;
    request.m_point = m_options.m_pointSymmetry;
    request.m_vertical = m_options.m_verticalSymmetry;
    request.m_horizontal = m_options.m_horizontalSymmetry;
    request.m_quad = m_options.m_quadSymmetry;
    request.m_pure = m_options.m_pureLogic;
    const bool started = m_board.StartGeneration(request, false, greaterLess);
    ApplySoundOption();
    if (!started && m_board.Job().ThreadFailed()) {
        TellNoWorker();
    }
    return started;
}

void GameFlow::TellNoWorker() {
    Play(GameSound::kError);
    m_screen.ShowMessage(kErrorColour, WidenAscii(kNoWorkerText));
}

void GameFlow::StartDeferredPlay() {
    if (m_play.m_deferredStart == 0) {
        return;
    }
    // Cleared before the start, so one deferred request starts play once, even if StartPlay gives
    // up on an invalid board.
    m_play.m_deferredStart = 0;
    StartPlay();
}

void GameFlow::ConfirmNewGame() {
    BackOut();
    Play(GameSound::kClick);
    // After BackOut the mode is no longer File or Solution. In Setup there is no game to lose, so
    // Setup is simply entered afresh; from Play the question comes first and Answer does the rest.
    if (m_play.m_mode == kSetupMode) {
        EnterSetupMode();
        return;
    }
    m_screen.AskQuestion(
        Question::kNewGame,
        WidenAscii("\r\r\r\r\rCreate new game?\r\rThe current board will be reset."));
}

void GameFlow::OpenFileMode() {
    // Backing out first keeps Solution from being recorded as the previous mode. BackOut sends
    // anything but Play to Setup, so leaving File would otherwise drop a running game.
    BackOut();
    EnterFileMode();
    Play(GameSound::kClick);
}

void GameFlow::LeaveFileMode() {
    BackOut();
    Play(GameSound::kClick);
}

void GameFlow::OpenVariantDialog() {
    m_screen.ShowVariantDialog();
    BackOut();
    Play(GameSound::kClick);
}

// What this does depends on the mode: Solution is left, File is backed out of, Play is kept as it
// is, and only a board in Setup is checked and started.
void GameFlow::StartPlay() {
    if (m_play.m_mode == kSolutionMode) {
        LeaveSolutionView();
        return;
    }
    Play(GameSound::kClick);
    if (m_play.m_mode == kFileMode) {
        BackOut();
    }
    // Reached from File too: if the player came from a running game, that game goes on and is not
    // started again.
    if (m_play.m_mode == kPlayMode) {
        return;
    }
    // Greater/less boards start without the solution count. For the others ValidateBoard has
    // already told the player why the board was refused.
    if (m_options.m_greaterLess == 0 && ValidateBoard(false, false) != 1) {
        return;
    }
    StartGame();
}

void GameFlow::ConfirmRestart() {
    BackOut();
    m_screen.AskQuestion(Question::kRestart,
                         WidenAscii("\r\r\r\r\rRestart game?\r\rThe current board will be reset."));
}

// Starts or restarts a game on the current board. The scramble and scoring flags must be set
// before EnterPlayMode, which reads them to choose the visible hint buttons and to update the
// toolbar.
void GameFlow::StartGame() {
    m_play.m_blackoutActive = m_options.m_blackout;
    m_play.m_scrambleActive = m_options.m_scramble;
    PrepareBoard();
    m_play.m_score = 0;
    m_play.m_lastScoreDelta = 0;
    // Only Scramble games are scored.
    if (m_play.m_scrambleActive != 0) {
        m_play.m_scoringActive = 1;
        EnterPlayMode();
        RefreshScrambleCells();
    } else {
        m_play.m_scoringActive = 0;
        EnterPlayMode();
        ClearScrambleCells();
    }
    Play(GameSound::kGameStart);
    // Sets the elapsed time to zero, so a restarted game does not carry on from the old time.
    StopClock();
    m_play.m_timingActive = 1;
    GameClock::Instance().SetRunning(true);
    // The control table leaves the time label and pause button alone in Play, so they have to be
    // shown here.
    m_screen.SetControlVisible(gameTimeLabel, true);
    m_screen.SetControlVisible(pauseButton, true);
    m_play.m_paused = 0;
    ShowScore();
    ApplySoundOption();
    RefreshBoard();
    RefreshToolbar();
    // Comes last so that what is saved is the fully started game.
    m_screen.SaveRunningGame();
}

// Works as a toggle: in Solution it goes back. Otherwise it leaves File first, then asks only if
// timing or scoring would be lost, and shows the solution directly if neither is active.
void GameFlow::ConfirmShowSolution() {
    if (m_play.m_mode == kSolutionMode) {
        LeaveSolutionView();
        return;
    }
    Play(GameSound::kClick);
    BackOut();
    // A Setup board needs exactly one solution, and the count also fills in the solution that is
    // then shown.
    if (m_play.m_mode == kSetupMode && ValidateBoard(false, true) != 1) {
        return;
    }
    if (m_play.m_scoringActive != 0) {
        m_screen.AskQuestion(
            Question::kShowSolution,
            WidenAscii("\r\r\r\r\rShow the solution?\r\rGame timing and scoring will be stopped."));
    } else if (m_play.m_timingActive != 0) {
        m_screen.AskQuestion(
            Question::kShowSolution,
            WidenAscii("\r\r\r\r\rShow the solution?\r\rGame timing will be stopped."));
    } else {
        ShowSolution();
    }
}

void GameFlow::ShowSolution() {
    // The player's grid is saved before Solution is entered; SetMode restores it when that mode is
    // left. Timing and scoring are not restored, so the game goes on without them.
    m_board.Backup(true);
    StopTimer();
    StopScoring();
    for (CellState& cell : g_cellStates) {
        cell.ClearScore();
    }
    HintList::Instance().ClearCells(true);
    m_screen.RepaintBoardView();
    RefreshToolbar();
    RefreshBoard();
    EnterSolutionMode();
}

void GameFlow::LeaveSolutionView() {
    // Leaving Solution restores the player's grid; the second restore is a no-op kept for a
    // mode that came back to Solution some other way.
    BackOut();
    m_board.Backup(false);
    RefreshScrambleCells();
    RefreshBoard();
    Play(GameSound::kClick);
}

void GameFlow::ConfirmSolveCell() {
    // With neither active there is nothing to lose, so no question is asked and the toggle just
    // stays checked.
    if (m_play.m_timingActive != 0 || m_play.m_scoringActive != 0) {
        m_screen.AskQuestion(
            Question::kSolveCell,
            WidenAscii("\r\r\r\r\rSolve a cell?\r\rThe timer and score will be reset."));
    }
}

void GameFlow::SolveStep() {
    // Once the player agrees, StopTiming clears this flag, so later steps of the same game run
    // without asking again.
    if (m_play.m_timingActive != 0) {
        m_screen.AskQuestion(
            Question::kSolveStep,
            WidenAscii("\r\r\r\r\rSolve the next step?\r\rThe timer will be reset and "
                       "will not count towards your average."));
        return;
    }
    // CheckSolved follows because SolveOneStep does not look for a finished board itself.
    SolveOneStep();
    CheckSolved();
}

// Carries out what the Confirm methods and SolveStep put off. Showing the solution is handled
// ahead of the switch because its click comes last; its case below only completes the switch.
void GameFlow::Answer(Question question, bool ok) {
    if (question == Question::kShowSolution) {
        if (ok) {
            ShowSolution();
        }
        Play(GameSound::kClick);
        return;
    }
    Play(GameSound::kClick);
    switch (question) {
    case Question::kSolveCell:
        // Confirmed, the toggle stays checked: the next tapped cell is solved.
        if (ok) {
            StopTiming();
        } else {
            m_screen.UncheckToggle(solveCellToggle);
        }
        break;
    case Question::kNewGame:
        if (ok) {
            EnterSetupMode();
            StopClock();
        }
        break;
    case Question::kRestart:
        if (ok) {
            StartGame();
        } else {
            EnterPlayMode();
        }
        break;
    case Question::kSolveStep:
        if (ok) {
            StopTiming();
            SolveOneStep();
            CheckSolved();
        }
        break;
    case Question::kShowSolution:
        break;
    }
}

// Returns the count itself, so callers compare with 1: no solution, several solutions and a count
// that ran out all fail that test. Messages for failures are shown here; showStats and click
// matter only for a count of 1.
int GameFlow::ValidateBoard(bool showStats, bool click) {
    Board& grid = m_board.Grid();
    // Counting writes whatever it last tried into the solution; a board without exactly one
    // solution (a Play board with a wrong number, say) keeps the one its game relies on.
    int16_t solution[81];
    std::copy_n(grid.m_solution, 81, solution);
    const int count = m_board.CountSolutions();
    if (count != 1) {
        std::copy_n(solution, 81, grid.m_solution);
    }
    // Tested before the other results, since this value is a marker and not a number of solutions.
    if (count == GameBoard::kCountRanOut) {
        Play(GameSound::kError);
        // Not a verdict on the board: the count gave up before it knew.
        m_screen.ShowMessage(
            kErrorColour,
            WidenAscii("\r\r\r\r\rFAIL!\r\rThis board is too hard\rto count its solutions."));
    } else if (count == 0) {
        Play(GameSound::kError);
        m_screen.ShowMessage(kErrorColour,
                             WidenAscii("\r\r\r\r\rFAIL!\r\rThis board has no solution."));
    } else if (count == 1) {
        if (showStats) {
            m_screen.ShowBoardStats();
        }
        if (click) {
            Play(GameSound::kClick);
        }
    } else {
        Play(GameSound::kError);
        const String text =
            count >= GameBoard::kSolutionLimit
                ? FormatAscii("\r\r\r\r\rFAIL!\r\rThis board has more than %d solutions!",
                              static_cast<int>(GameBoard::kSolutionLimit))
                : FormatAscii("\r\r\r\r\rFAIL!\r\rThis board has %d solutions!", count);
        m_screen.ShowMessage(kErrorColour, text);
    }
    return count;
}

// Does the same as ResetBoard but shows no markers.
void GameFlow::ClearBoard() {
    m_board.Grid().Clear();
    ResetHints();
    RefreshBoard();
    Play(GameSound::kClick);
}

// Ends timing for good rather than pausing it: StopClock also sets the elapsed time to zero.
void GameFlow::StopTimer() {
    StopClock();
    m_play.m_timingActive = 0;
    m_screen.SetControlVisible(pauseButton, false);
    m_screen.SetControlVisible(gameTimeLabel, false);
}

void GameFlow::StopScoring() {
    m_play.m_scoringActive = 0;
    m_screen.SetControlVisible(scoreLabel, false);
    m_screen.SetBoardTicking(false);
}

void GameFlow::StopTiming() {
    StopTimer();
    StopScoring();
}
