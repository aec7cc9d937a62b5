// Game flow: starting a game from Setup, the board check and its messages, every question's
// text with what each answer does, the solution view, and the sound effects of a short game.
#include "game/GameFlow.h"

#include "engine/HintList.h"
#include "foundation/GameClock.h"
#include "game/PuzzleFile.h"
#include "tests/game/GameBoardTestSupport.h"
#include "tests/game/GameFlowTestSupport.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace gametest;
using enum PanelControl;

// The solved puzzle with the four cells of one rectangle left empty: two boxes of one band
// whose corners swap two numbers, so exactly two solutions.
void LoadTwoSolutions(Board& grid) {
    // Loaded for its solution. Then every cell is filled and made a given, so the only freedom
    // left on the board is in the four cells opened below.
    LoadPuzzle(grid);
    for (int i = 0; i < 81; ++i) {
        grid.m_values[i] = grid.m_solution[i];
        grid.m_givens[i] = 1;
    }
    for (int y1 = 0; y1 < 9; ++y1) {
        // Both rows stay within one band: y1 = 3 pairs with 4 and 5, while y1 = 5 finds no
        // partner. Rows from different bands would put the corners in four boxes, and a swap would
        // break the boxes.
        for (int y2 = y1 + 1; y2 < (y1 / 3 + 1) * 3; ++y2) {
            for (int x1 = 0; x1 < 9; ++x1) {
                // The second column starts in the next stack: x1 = 5 pairs with 6 to 8, and
                // columns 6 to 8 find no partner. The corners thus lie in exactly two boxes, two
                // in each.
                for (int x2 = (x1 / 3 + 1) * 3; x2 < 9; ++x2) {
                    const auto at = [&](int x, int y) { return grid.m_solution[x * 9 + y]; };
                    // Equal numbers on both diagonals mean that swapping the two keeps every row,
                    // column and box complete. The first match is in rows 3 and 4, columns 5 and
                    // 8: 1 and 3 above, 3 and 1 below.
                    if (at(x1, y1) == at(x2, y2) && at(x1, y2) == at(x2, y1)) {
                        for (const int cell :
                             {x1 * 9 + y1, x1 * 9 + y2, x2 * 9 + y1, x2 * 9 + y2}) {
                            grid.m_values[cell] = 0;
                            grid.m_givens[cell] = 0;
                        }
                        // The masks still describe the full puzzle from the load, so they are
                        // rebuilt once the four cells are open. Returning at the first match keeps
                        // the count at two; a second rectangle would add further solutions.
                        grid.RebuildMasks();
                        return;
                    }
                }
            }
        }
    }
    FAIL() << "the solution holds no such rectangle";
}

TEST(GameFlowGames, PlayStartsOnlyABoardWithOneSolution) {
    // The count is what the direct check returns, while mode, messages and sounds belong to Play.
    // The empty board stops at the limit, so it returns 1000 although its message says more than
    // 1000.
    const struct {
        const char* name;
        std::function<void(Board&)> load;
        int count;
        int32_t mode;
        std::vector<std::string> messages;
        std::vector<GameSound> sounds;
    } cases[] = {
        {"one solution starts the game",
         [](Board& b) { LoadPuzzle(b); },
         1,
         kPlayMode,
         {},
         {GameSound::kClick, GameSound::kGameStart}},
        {"two solutions",
         LoadTwoSolutions,
         2,
         kSetupMode,
         {"\r\r\r\r\rFAIL!\r\rThis board has 2 solutions!"},
         {GameSound::kClick, GameSound::kError}},
        {"an empty board reaches the limit",
         [](Board& b) { b.Clear(); },
         1000,
         kSetupMode,
         {"\r\r\r\r\rFAIL!\r\rThis board has more than 1000 solutions!"},
         {GameSound::kClick, GameSound::kError}},
        {"a repeated given",
         [](Board& b) {
             LoadPuzzle(b);
             // A second 5 beside the given 5 at (0, 0) breaks row 0 whatever goes into the empty
             // cells.
             b.m_values[1 * 9 + 0] = 5;
             b.m_givens[1 * 9 + 0] = 1;
         },
         0,
         kSetupMode,
         {"\r\r\r\r\rFAIL!\r\rThis board has no solution."},
         {GameSound::kClick, GameSound::kError}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture f;
        f.flow.EnterSetupMode();
        c.load(f.board.Grid());
        // Drops what entering Setup may have played, so the list compared below holds Play's own
        // effects.
        f.screen.m_sounds.clear();
        f.flow.StartPlay();
        EXPECT_EQ(f.play.m_mode, c.mode);
        std::vector<std::string> messages;
        for (const auto& m : f.screen.m_messages) {
            // The colour is checked for each message; the case that starts a game has none, and
            // the comparison after the loop makes sure of that.
            EXPECT_EQ(m.colour, kErrorColour);
            messages.push_back(m.text);
        }
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(f.screen.m_sounds, c.sounds);
        EXPECT_EQ(f.screen.m_boardStats, 0) << "Play shows no statistics";

        f.screen.m_sounds.clear();
        // The same board is checked once more directly, this time with statistics: they show only
        // for exactly one solution, so none of the three failing boards opens them.
        EXPECT_EQ(f.flow.ValidateBoard(true, true), c.count);
        EXPECT_EQ(f.screen.m_boardStats, c.count == 1 ? 1 : 0);
    }
}

TEST(GameFlowGames, StartingAGameRunsTheClockFromZeroOnTheGivens) {
    GameFixture f;
    f.StartPuzzle();
    // An entry, a history record, a score and 9 s on the clock are planted directly, so each reset
    // checked below has something to undo.
    f.board.Grid().m_values[2 * 9 + 0] = 4;
    f.board.History().Record(2, 0, 0, 4, 0);
    f.play.m_score = 70;
    GameClock::Instance().SetElapsed(9000);
    f.flow.StartGame();
    EXPECT_EQ(f.play.m_mode, kPlayMode);
    EXPECT_EQ(f.Value(2, 0), 0) << "the grid restarts from its givens";
    EXPECT_EQ(f.board.History().Count(), 0);
    EXPECT_EQ(f.play.m_score, 0);
    EXPECT_EQ(f.play.m_timingActive, 1);
    EXPECT_EQ(f.play.m_scoringActive, 0);
    EXPECT_TRUE(GameClock::Instance().IsRunning());
    EXPECT_EQ(GameClock::Instance().Elapsed(), 0u);
    EXPECT_TRUE(f.screen.m_visible[gameTimeLabel]);
    EXPECT_TRUE(f.screen.m_visible[pauseButton]);
    EXPECT_EQ(f.screen.m_scores.back(), 0);
}

TEST(GameFlowGames, PlayInFileOrSolutionGoesBackFirst) {
    GameFixture f;
    f.StartPuzzle();
    f.flow.OpenFileMode();
    EXPECT_EQ(f.play.m_mode, kFileMode);
    // From File, Play starts nothing new: it returns to the mode that was left, here the running
    // game.
    f.flow.StartPlay();
    EXPECT_EQ(f.play.m_mode, kPlayMode) << "back to the game that ran";

    // One entry beyond the givens tells the player's grid from the bare puzzle and from the
    // solution. After the return (2, 0) must hold 4, while (3, 0), which the solution view filled
    // with 6, must be empty again.
    f.board.Grid().m_values[2 * 9 + 0] = 4;
    f.flow.ConfirmShowSolution();
    ASSERT_EQ(f.screen.m_questions.size(), 1u);
    f.flow.Answer(Question::kShowSolution, true);
    EXPECT_EQ(f.play.m_mode, kSolutionMode);
    EXPECT_EQ(Rows(f.board.Grid().m_values), kSolution);
    f.flow.StartPlay();
    EXPECT_EQ(f.play.m_mode, kPlayMode);
    EXPECT_EQ(f.Value(2, 0), 4) << "the player's grid comes back";
    EXPECT_EQ(f.Value(3, 0), 0);
}

TEST(GameFlowGames, EachQuestionAsksItsTextAndEachAnswerDoesItsPart) {
    // Names the call that raises the question, kept apart from the question itself so the table
    // can state which question each call must ask.
    enum Ask { kSolveCellAsk, kNewGameAsk, kRestartAsk, kSolutionAsk, kSolveStepAsk };
    const struct {
        const char* name;
        bool scramble;
        Ask ask;
        Question question;
        const char* text;
        bool ok;
        std::function<void(GameFixture&)> check;
    } cases[] = {
        {"solve a cell, OK stops timing and keeps the toggle", false, kSolveCellAsk,
         Question::kSolveCell, "\r\r\r\r\rSolve a cell?\r\rThe timer and score will be reset.",
         true,
         [](GameFixture& f) {
             EXPECT_EQ(f.play.m_timingActive + f.play.m_scoringActive, 0);
             // Confirming stops the clock, and its label and the pause button go with it. The
             // toggle stays checked because the player has yet to pick the cell to solve.
             EXPECT_FALSE(GameClock::Instance().IsRunning());
             EXPECT_FALSE(f.screen.m_visible[pauseButton]);
             EXPECT_FALSE(f.screen.m_visible[gameTimeLabel]);
             EXPECT_FALSE(f.screen.m_unchecked.count(solveCellToggle));
         }},
        {"solve a cell, Cancel unchecks the toggle", false, kSolveCellAsk, Question::kSolveCell,
         "\r\r\r\r\rSolve a cell?\r\rThe timer and score will be reset.", false,
         [](GameFixture& f) {
             EXPECT_EQ(f.play.m_timingActive, 1);
             // A cancelled question must not leave the toggle on, or the button would show a
             // solving mode the player has declined.
             EXPECT_TRUE(f.screen.m_unchecked.count(solveCellToggle));
         }},
        {"new game, OK enters Setup", false, kNewGameAsk, Question::kNewGame,
         "\r\r\r\r\rCreate new game?\r\rThe current board will be reset.", true,
         [](GameFixture& f) {
             EXPECT_EQ(f.play.m_mode, kSetupMode);
             EXPECT_EQ(f.Value(2, 0), 0);
             EXPECT_FALSE(GameClock::Instance().IsRunning());
         }},
        {"new game, Cancel keeps playing", false, kNewGameAsk, Question::kNewGame,
         "\r\r\r\r\rCreate new game?\r\rThe current board will be reset.", false,
         [](GameFixture& f) {
             EXPECT_EQ(f.play.m_mode, kPlayMode);
             EXPECT_EQ(f.Value(2, 0), 4);
         }},
        {"restart, OK starts the board again", false, kRestartAsk, Question::kRestart,
         "\r\r\r\r\rRestart game?\r\rThe current board will be reset.", true,
         [](GameFixture& f) {
             EXPECT_EQ(f.play.m_mode, kPlayMode);
             EXPECT_EQ(f.Value(2, 0), 0);
             EXPECT_EQ(f.board.History().Count(), 0);
         }},
        {"restart, Cancel keeps the entries", false, kRestartAsk, Question::kRestart,
         "\r\r\r\r\rRestart game?\r\rThe current board will be reset.", false,
         [](GameFixture& f) {
             EXPECT_EQ(f.play.m_mode, kPlayMode);
             EXPECT_EQ(f.Value(2, 0), 4);
         }},
        {"solution while timed, OK shows it", false, kSolutionAsk, Question::kShowSolution,
         "\r\r\r\r\rShow the solution?\r\rGame timing will be stopped.", true,
         [](GameFixture& f) {
             EXPECT_EQ(f.play.m_mode, kSolutionMode);
             EXPECT_EQ(Rows(f.board.Grid().m_values), kSolution);
             EXPECT_EQ(f.play.m_timingActive, 0);
         }},
        {"solution while scored", true, kSolutionAsk, Question::kShowSolution,
         "\r\r\r\r\rShow the solution?\r\rGame timing and scoring will be stopped.", true,
         [](GameFixture& f) {
             EXPECT_EQ(f.play.m_mode, kSolutionMode);
             EXPECT_EQ(f.play.m_scoringActive, 0);
             EXPECT_FALSE(f.screen.m_ticking);
         }},
        {"solution, Cancel keeps playing", false, kSolutionAsk, Question::kShowSolution,
         "\r\r\r\r\rShow the solution?\r\rGame timing will be stopped.", false,
         [](GameFixture& f) {
             EXPECT_EQ(f.play.m_mode, kPlayMode);
             EXPECT_EQ(f.play.m_timingActive, 1);
         }},
        {"solve a step, OK solves one and stops timing", false, kSolveStepAsk, Question::kSolveStep,
         "\r\r\r\r\rSolve the next step?\r\rThe timer will be reset and will not count towards "
         "your average.",
         true,
         [](GameFixture& f) {
             EXPECT_EQ(f.play.m_timingActive, 0);
             // Two records: the 4 placed before the question and the step just solved. In the
             // Cancel case below only the 4 is left.
             EXPECT_EQ(f.board.History().Count(), 2) << "the step is recorded";
             EXPECT_EQ(f.screen.m_sounds.back(), GameSound::kChime);
         }},
        {"solve a step, Cancel solves nothing", false, kSolveStepAsk, Question::kSolveStep,
         "\r\r\r\r\rSolve the next step?\r\rThe timer will be reset and will not count towards "
         "your average.",
         false,
         [](GameFixture& f) {
             EXPECT_EQ(f.play.m_timingActive, 1);
             EXPECT_EQ(f.board.History().Count(), 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture f;
        f.StartPuzzle(c.scramble);
        // One right entry gives every answer something to keep or to lose: a reset shows as 0 at
        // (2, 0) and a Cancel as 4.
        ASSERT_EQ(f.flow.PlaceNumber(2, 0, 4), 1);
        switch (c.ask) {
        case kSolveCellAsk:
            f.flow.ConfirmSolveCell();
            break;
        case kNewGameAsk:
            f.flow.ConfirmNewGame();
            break;
        case kRestartAsk:
            f.flow.ConfirmRestart();
            break;
        case kSolutionAsk:
            f.flow.ConfirmShowSolution();
            break;
        case kSolveStepAsk:
            f.flow.SolveStep();
            break;
        }
        // An assertion rather than an expectation, as the lines below read the first question.
        // Exactly one also rules out a call that asks twice.
        ASSERT_EQ(f.screen.m_questions.size(), 1u);
        EXPECT_EQ(f.screen.m_questions[0].question, c.question);
        EXPECT_EQ(f.screen.m_questions[0].text, c.text);
        EXPECT_EQ(f.play.m_mode, kPlayMode) << "nothing happens before the answer";
        // Cleared between question and answer, so the first effect in the list is the answer's own
        // click. Effects of the action itself, such as the chime of a solved step, come after it.
        f.screen.m_sounds.clear();
        f.flow.Answer(c.question, c.ok);
        ASSERT_FALSE(f.screen.m_sounds.empty());
        EXPECT_EQ(f.screen.m_sounds.front(), GameSound::kClick);
        c.check(f);
    }
}

TEST(GameFlowGames, NothingIsAskedWhenNothingIsAtStake) {
    GameFixture f;
    f.flow.EnterSetupMode();
    LoadPuzzle(f.board.Grid());
    // In Setup no game is running that could be lost, so neither call asks. The new game takes
    // effect at once and the puzzle has to be loaded again for the next part.
    f.flow.ConfirmNewGame();
    f.flow.ConfirmSolveCell();
    EXPECT_TRUE(f.screen.m_questions.empty());
    EXPECT_EQ(f.play.m_mode, kSetupMode) << "New in Setup starts Setup again at once";

    LoadPuzzle(f.board.Grid());
    f.flow.ConfirmShowSolution();
    EXPECT_TRUE(f.screen.m_questions.empty());
    EXPECT_EQ(f.play.m_mode, kSolutionMode);
    EXPECT_EQ(Rows(f.board.Grid().m_values), kSolution);
    // The second press must bring back the board as it was set up, givens only, and not leave the
    // solved grid behind in Setup.
    f.flow.ConfirmShowSolution();
    EXPECT_EQ(f.play.m_mode, kSetupMode) << "the Solution button toggles";
    EXPECT_EQ(Rows(f.board.Grid().m_values), kPuzzle);

    // An empty board has many solutions, so there is none to show: the mode stays Setup and the
    // one message explains why.
    f.board.Grid().Clear();
    f.flow.ConfirmShowSolution();
    EXPECT_EQ(f.play.m_mode, kSetupMode) << "an open board has no solution to show";
    ASSERT_EQ(f.screen.m_messages.size(), 1u);
}

// The Check button during a game counts the player's values: a wrong number gives no
// solution, and the count must not replace the solution the game plays against.
TEST(GameFlowGames, CheckingABoardWithAWrongNumberKeepsTheGamesSolution) {
    GameFixture f;
    // Both helps are off so that the wrong 1 at (2, 0), where the solution has 4, gets onto the
    // board at all.
    f.options.m_highlightIncorrect = 0;
    f.options.m_highlightObvious = 0;
    f.StartPuzzle();
    ASSERT_EQ(f.flow.PlaceNumber(2, 0, 1), 1) << "a wrong number is taken with the help off";
    EXPECT_EQ(f.flow.ValidateBoard(true, true), 0);
    EXPECT_EQ(Rows(f.board.Grid().m_solution), kSolution);
    // With the help on again, entries are compared with the stored solution. Had the failed count
    // overwritten it, the right 6 at (3, 0) would now be refused.
    f.options.m_highlightIncorrect = 1;
    EXPECT_EQ(f.flow.PlaceNumber(3, 0, 6), 1) << "the right number is still right";
    EXPECT_EQ(f.flow.PlaceNumber(4, 0, 1), 0);
}

// Crafted keys whose count runs out, the variant on: the Check button and the Solution button
// in Setup say so (not "no solution"), show nothing else and keep the board's solution. The
// file is read as with the variant off, which keeps its keys: with it on, its first solution
// does not settle and the file is refused.
TEST(GameFlowGames, ACountThatRunsOutSaysSo) {
    // The two ways in differ only in the click that the Solution button plays first; message,
    // colour, mode and kept solution must be the same.
    const struct {
        const char* name;
        std::function<void(GameFixture&)> ask;
        std::vector<GameSound> sounds;
    } cases[] = {
        {"the Check button",
         [](GameFixture& f) { f.flow.ValidateBoard(true, true); },
         {GameSound::kError}},
        {"the Solution button in Setup",
         [](GameFixture& f) { f.flow.ConfirmShowSolution(); },
         {GameSound::kClick, GameSound::kError}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture f;
        f.options.m_greaterLess = 1;
        f.flow.EnterSetupMode();
        std::FILE* in = std::fopen(ORV_TEST_DATA_DIR "/crafted-exhausting.mvn", "rb");
        ASSERT_NE(in, nullptr);
        const bool read = PuzzleFile::Read(f.board.Grid(), f.board.Descriptor(), false, in);
        // Closed before the result is asserted, since a failing ASSERT leaves the test at once and
        // would leave the file open.
        std::fclose(in);
        ASSERT_TRUE(read);
        // Taken after the read, so the comparison at the end is with the solution that came with
        // this file and shows that the failed count did not touch it.
        const std::string solution = Rows(f.board.Grid().m_solution);
        f.screen.m_sounds.clear();
        c.ask(f);
        ASSERT_EQ(f.screen.m_messages.size(), 1u);
        EXPECT_EQ(f.screen.m_messages[0].text,
                  "\r\r\r\r\rFAIL!\r\rThis board is too hard\rto count its solutions.");
        EXPECT_EQ(f.screen.m_messages[0].colour, kErrorColour);
        EXPECT_EQ(f.screen.m_sounds, c.sounds);
        EXPECT_EQ(f.screen.m_boardStats, 0);
        EXPECT_EQ(f.play.m_mode, kSetupMode);
        EXPECT_EQ(Rows(f.board.Grid().m_solution), solution);
    }
}

TEST(GameFlowGames, ModeButtonsClickAndOpenTheirDialogs) {
    GameFixture f;
    f.StartPuzzle();
    f.flow.NewGameAtLevel(3);
    EXPECT_EQ(f.play.m_mode, kSetupMode);
    EXPECT_EQ(f.screen.m_newGameLevels, std::vector<int32_t>{3});
    // File is opened twice to test both ways out, through the variant dialog and through leaving
    // it, and each must land in Setup, the mode File was opened from.
    f.flow.OpenFileMode();
    f.flow.OpenVariantDialog();
    EXPECT_EQ(f.play.m_mode, kSetupMode) << "the variant dialog backs out of File";
    EXPECT_EQ(f.screen.m_variantDialogs, 1);
    f.flow.OpenFileMode();
    f.flow.LeaveFileMode();
    EXPECT_EQ(f.play.m_mode, kSetupMode);
    // The puzzle has 30 givens and 51 empty cells, so 81 empty cells afterwards prove that
    // clearing removes givens as well.
    LoadPuzzle(f.board.Grid());
    f.flow.ClearBoard();
    EXPECT_EQ(f.Empties(), 81);
    // Six calls follow the start of the game and six effects are expected, in order: a chime, then
    // five clicks.
    const std::vector<GameSound> sounds = {GameSound::kChime, GameSound::kClick, GameSound::kClick,
                                           GameSound::kClick, GameSound::kClick, GameSound::kClick};
    EXPECT_EQ(f.screen.m_sounds, sounds);
}

// The effects of a short game as the player hears them; nothing while sound is off.
TEST(GameFlowGames, EachMomentOfAGamePlaysItsEffectOnlyWithSoundOn) {
    for (const bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        GameFixture f;
        f.options.m_playSound = soundOn ? 1 : 0;
        // Changing the option is followed by this call, which puts it into effect before the first
        // sound of the game.
        f.flow.ApplySoundOption();
        f.flow.EnterSetupMode();
        LoadPuzzle(f.board.Grid());
        // The steps form one game and depend on their order: the undo needs the 4 placed earlier,
        // and OK answers the question asked one step before. The table is built inside the loop
        // because its actions capture this round's fixture by reference.
        const struct {
            const char* moment;
            std::function<void()> act;
            std::vector<GameSound> sounds;
        } steps[] = {
            {"Play", [&] { f.flow.StartPlay(); }, {GameSound::kClick, GameSound::kGameStart}},
            {"a wrong number", [&] { f.flow.PlaceNumber(2, 0, 1); }, {GameSound::kError}},
            {"a right number", [&] { f.flow.PlaceNumber(2, 0, 4); }, {GameSound::kEntry}},
            {"a pencil mark", [&] { f.flow.TogglePencilMark(3, 0, 6, true); }, {GameSound::kEntry}},
            {"a quiet pencil mark", [&] { f.flow.TogglePencilMark(3, 0, 6, false); }, {}},
            {"a colour mark",
             [&] { f.flow.ToggleCellColour(3, 0, 2, false); },
             {GameSound::kEntry}},
            {"a hint", [&] { f.flow.ShowCellHint(); }, {GameSound::kChime}},
            {"a check", [&] { f.flow.ValidateBoard(true, true); }, {GameSound::kClick}},
            {"undo", [&] { f.flow.StepHistoryAtCell(2, 0); }, {}},
            {"the solution", [&] { f.flow.ConfirmShowSolution(); }, {GameSound::kClick}},
            {"OK", [&] { f.flow.Answer(Question::kShowSolution, true); }, {GameSound::kClick}},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.moment);
            // Emptied before each step, so an effect counts for the step that played it and a
            // silent step, such as undo, is seen to be silent.
            f.screen.m_sounds.clear();
            step.act();
            // With sound off the same actions still run, but every step must leave the list empty.
            // With it on, the false flag silences the pencil mark but not the colour mark, which
            // still plays its entry effect.
            EXPECT_EQ(f.screen.m_sounds, soundOn ? step.sounds : std::vector<GameSound>{});
        }
    }
}

} // namespace
