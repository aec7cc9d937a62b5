// Game flow: whole games per variant, from a new Easy game through the generator to the solved
// message and the records; the cell entries and the number hint in detail.
#include "game/GameFlow.h"

#include "engine/CellState.h"
#include "engine/Hint.h"
#include "engine/HintList.h"
#include "foundation/GameClock.h"
#include "foundation/String.h"
#include "game/LevelStatsTable.h"
#include "tests/game/GameBoardTestSupport.h"
#include "tests/game/GameFlowTestSupport.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace gametest;
using enum PanelControl;

// The text of the list's first hint of the type, "" without one.
std::string HintText(int32_t type) {
    // The list holds hints of several types at once, so the search stops at the first match in
    // list order and has that hint write its text into the String. The text is narrowed so that
    // the tests can compare it with plain literals.
    HintList& list = HintList::Instance();
    for (int i = 0; i < list.Count(); ++i) {
        if (list.At(i)->Type() == type) {
            String text;
            list.At(i)->Show(&text);
            return RecordingScreen::Narrow(text);
        }
    }
    // Also the answer when a hint has been taken away, so comparing with a non-empty text doubles
    // as a check that the hint is there.
    return "";
}

// The format must hold exactly one %d. The longest text used here is under 70 characters, so 96
// leaves room; snprintf would cut a longer one short and the comparison would then fail.
std::string NumberHintText(const char* format, int digit) {
    char text[96];
    std::snprintf(text, sizeof text, format, digit);
    return text;
}

int SelectedDigit(RecordingScreen& screen, PanelControl pad) {
    // A pad's selection is a bit mask with digit d at bit d - 1, so 256 is digit 9. The whole mask
    // is compared, not one bit of it: a pad with two digits selected gives 0, just as an empty one
    // does.
    const uint16_t selection = screen.m_pads[pad];
    for (int digit = 1; digit <= 9; ++digit) {
        if (selection == 1u << (digit - 1)) {
            return digit;
        }
    }
    return 0;
}

// Generation runs on the generator's worker, so these games run under ThreadSanitizer too.
TEST(GeneratorJobScriptedGame, EachVariantPlaysFromANewEasyGameToTheSolvedMessage) {
    // Each case turns on at most one variant, so a failure points at that variant alone. The seeds
    // are fixed, one for each case.
    const struct {
        const char* name;
        bool greaterLess, blackout, scramble;
        int32_t seed;
    } cases[] = {
        {"standard", false, false, false, 11},
        {"greater/less", true, false, false, 12},
        {"Blackout", false, true, false, 13},
        {"Scramble", false, false, true, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture f;
        // The variant options are set before the new game is asked for, so the generation and the
        // start of play both run under them.
        f.options.m_greaterLess = c.greaterLess ? 1 : 0;
        f.options.m_blackout = c.blackout ? 1 : 0;
        f.options.m_scramble = c.scramble ? 1 : 0;

        // A new Easy game: the dialog, the generation, the statistics, then Play.
        f.flow.NewGameAtLevel(PuzzleDescriptor::kEasy);
        EXPECT_EQ(f.screen.m_newGameLevels, std::vector<int32_t>{PuzzleDescriptor::kEasy});
        ASSERT_TRUE(f.flow.GenerateBoard(c.seed, PuzzleDescriptor::kEasy));
        EXPECT_EQ(f.screen.m_markers, 1);
        // Generation runs on another thread. The marker above is there as soon as the call
        // returns, but the deferred start and the statistics may be read only after this wait;
        // without it the checks below would race the worker.
        f.board.Job().WaitWhileBusy();
        EXPECT_EQ(f.play.m_deferredStart, 1);
        EXPECT_EQ(f.screen.m_stats, std::vector<bool>{false});
        EXPECT_EQ(f.play.m_mode, kSetupMode) << "the board waits for the statistics to close";
        // Takes the place of the player closing the statistics: until this call the mode is still
        // Setup, and afterwards the deferred start is used up.
        f.flow.StartDeferredPlay();
        ASSERT_EQ(f.play.m_mode, kPlayMode);
        EXPECT_EQ(f.play.m_deferredStart, 0);
        EXPECT_EQ(f.play.m_blackoutActive, c.blackout ? 1 : 0);
        EXPECT_EQ(f.play.m_scrambleActive, c.scramble ? 1 : 0);
        EXPECT_EQ(f.play.m_scoringActive, c.scramble ? 1 : 0);
        EXPECT_EQ(f.play.m_timingActive, 1);
        EXPECT_EQ(f.screen.m_ticking, c.scramble) << "the tier clock runs in Scramble only";
        EXPECT_EQ(f.screen.m_sounds.back(), GameSound::kGameStart);

        // Takes the first two empty cells in index order, which runs down the columns because the
        // index is x * 9 + y. The first gets the wrong and the right number; the second stays
        // empty for the pencil and colour marks until the board is filled.
        int first = -1, second = -1;
        for (int i = 0; i < 81 && second < 0; ++i) {
            if (f.board.Grid().m_values[i] == 0) {
                (first < 0 ? first : second) = i;
            }
        }
        ASSERT_GE(second, 0);
        // Undoes index = x * 9 + y: index 20 is x = 2, y = 2.
        const int ax = first / 9, ay = first % 9, bx = second / 9, by = second % 9;
        // The expected score is kept beside the game's own, from the points each cell carries just
        // before a number goes in. It stays 0 unless the case is Scramble, so the later checks of
        // the total hold for all four variants.
        int32_t score = 0;
        const auto points = [&](int cell) { return g_cellStates[cell].m_points; };

        // A wrong number is refused with the incorrect hint; the right one is taken.
        const int worth = points(first);
        EXPECT_EQ(f.flow.PlaceNumber(ax, ay, f.Wrong(ax, ay)), 0);
        EXPECT_EQ(f.Value(ax, ay), 0);
        EXPECT_EQ(HintText(Hint::kIncorrect).rfind("INCORRECT:\rThe number in cell ", 0), 0u);
        EXPECT_EQ(f.screen.m_sounds.back(), GameSound::kError);
        if (c.scramble) {
            // A refused number costs the cell's points, or 50 when the cell carries none. The
            // total may fall below zero: with a worth of 0 it stands at -50 here.
            score -= worth != 0 ? worth : 50;
            EXPECT_EQ(f.play.m_score, score);
        }
        // Read again after the refusal rather than reusing the earlier worth, so the expected gain
        // is what the cell carries at the moment of the right entry.
        const int gain = points(first);
        EXPECT_EQ(f.flow.PlaceNumber(ax, ay, f.Solution(ax, ay)), 1);
        EXPECT_EQ(f.Value(ax, ay), f.Solution(ax, ay));
        EXPECT_EQ(HintsOfType(Hint::kIncorrect), 0);
        // One record after two attempts: the refused number left nothing in the history to undo.
        EXPECT_EQ(f.board.History().Count(), 1);
        if (c.scramble) {
            score += gain;
            EXPECT_EQ(f.play.m_score, score);
            EXPECT_EQ(f.screen.m_points.back(), gain);
            EXPECT_EQ(f.screen.m_scores.back(), score);
        }

        // Pencil and colour marks, each undone by a second toggle.
        const uint16_t& pencil = f.board.Grid().m_pencil[second];
        EXPECT_EQ(f.flow.TogglePencilMark(bx, by, 3, true), 1);
        EXPECT_EQ(f.flow.TogglePencilMark(bx, by, 5, true), 1);
        EXPECT_EQ(pencil, 511 - 4 - 16);
        EXPECT_EQ(f.flow.TogglePencilMark(bx, by, 3, true), 0);
        EXPECT_EQ(f.flow.TogglePencilMark(bx, by, 0, true), 0);
        EXPECT_EQ(pencil, 511);
        EXPECT_EQ(f.flow.ToggleCellColour(bx, by, 4, true), 1);
        EXPECT_EQ(g_cellStates[second].m_colour, 4);
        EXPECT_EQ(f.screen.m_cellColours[second], 4);
        f.flow.ToggleCellColour(bx, by, 4, true);
        EXPECT_EQ(g_cellStates[second].m_colour, 0);

        if (!c.scramble) {
            // The hint buttons (Scramble hides them).
            f.flow.ShowCellHint();
            EXPECT_GT(HintList::Instance().Count(), 0);
            EXPECT_EQ(f.screen.m_sounds.back(), GameSound::kChime);
            f.flow.ShowBoxHint();
            EXPECT_EQ(HintText(Hint::kBox), "3x3 HINT:\rThe next solution found is contained "
                                            "within the highlighted 3x3 grid.");
            f.flow.ShowTechniqueHints();
            EXPECT_EQ(HintsOfType(Hint::kBox), 0);
            f.flow.ShowPencilHint();
            EXPECT_EQ(HintText(Hint::kPencil).rfind("PENCIL HINT:\r", 0), 0u);
            f.flow.ShowPencilHint();
            EXPECT_EQ(HintsOfType(Hint::kPencil), 0) << "a second press takes it away";

            // The number hint: which number goes next, then its copies, then the next digit's.
            f.flow.ShowSubtleHint(true);
            // The first press also selects its digit on the value pad, and the test reads it from
            // there because it depends on the generated board. Without a digit the texts expected
            // below would be meaningless, hence the assertion.
            const int next = SelectedDigit(f.screen, valuePad);
            ASSERT_NE(next, 0);
            EXPECT_EQ(HintText(Hint::kNextNumber),
                      NumberHintText("NUMBER HINT:\rThe number %d may be placed next somewhere "
                                     "on the board.",
                                     next));
            const char* placed = "NUMBER HINT:\rAll the placed number %d's are highlighted.";
            f.flow.ShowSubtleHint(true);
            EXPECT_EQ(HintText(Hint::kPlacedNumber), NumberHintText(placed, next));
            f.flow.ShowSubtleHint(true);
            // The third press moves on by one, with 9 wrapping to 1: 4 % 9 + 1 is 5 and 9 % 9 + 1
            // is 1. The count of 1 below shows that each number hint replaces the one before it.
            EXPECT_EQ(SelectedDigit(f.screen, valuePad), next % 9 + 1);
            EXPECT_EQ(HintText(Hint::kPlacedNumber), NumberHintText(placed, next % 9 + 1));
            EXPECT_EQ(HintList::Instance().Count(), 1);
            f.screen.m_pads.clear();
        }

        // Undo and redo at the cell of the move; Scramble refuses to erase while it scores.
        f.flow.StepHistoryAtCell(ax, ay);
        // While Scramble scores, the undo still moves the history index back to 0 but leaves the
        // number on the board. The second call moves the index forward again, so both kinds of
        // game go on from the same position.
        EXPECT_EQ(f.Value(ax, ay), c.scramble ? f.Solution(ax, ay) : 0);
        EXPECT_EQ(f.board.History().Index(), 0);
        f.flow.StepHistoryAtCell(ax, ay);
        EXPECT_EQ(f.Value(ax, ay), f.Solution(ax, ay));
        EXPECT_EQ(f.board.History().Index(), 1);
        EXPECT_EQ(f.play.m_score, score) << "stepping through the history scores nothing";

        // The rest of the board, the last number after 65 s of play.
        EXPECT_TRUE(f.screen.m_messages.empty());
        for (int i = 0; i < 81; ++i) {
            if (f.board.Grid().m_values[i] != 0) {
                continue;
            }
            // The time is set just before the last number because that entry ends the game and
            // puts the elapsed time into the message: 65000 ms is 00:01:05.
            if (f.Empties() == 1) {
                GameClock::Instance().SetElapsed(65000);
            }
            // The points are added before the placement, while the cell still carries the value it
            // is about to pay out.
            score += c.scramble ? points(i) : 0;
            ASSERT_EQ(f.flow.PlaceNumber(i / 9, i % 9, f.board.Grid().m_solution[i]), 1);
        }
        EXPECT_EQ(f.play.m_score, score);
        std::string solved = "\r\r\rSolved\r\rWell Done!\r\r";
        if (c.scramble) {
            // With no earlier best score, a total above zero is the best by itself; a total of
            // zero or less is shown against a best of 0.
            solved += "\rScore: " + std::to_string(score) +
                      (score > 0 ? "\rYour best score!" : "\rBest Score: 0");
            solved += "\rTime: 00:01:05";
        } else {
            // This is the level's first timed game, so the average equals its time. The text and
            // the counts below rely on the statistics being empty at the start of each case.
            solved += "\rTime: 00:01:05\rAverage Time: 00:01:05";
        }
        ASSERT_EQ(f.screen.m_messages.size(), 1u);
        EXPECT_EQ(f.screen.m_messages[0].colour, kSolvedColour);
        EXPECT_EQ(f.screen.m_messages[0].text, solved);
        EXPECT_EQ(f.play.m_mode, kSolutionMode) << "a solved game ends showing its solution";
        EXPECT_EQ(f.play.m_timingActive + f.play.m_scoringActive, 0);
        EXPECT_FALSE(GameClock::Instance().IsRunning());
        EXPECT_FALSE(f.screen.m_ticking);
        const LevelStats& easy = LevelStatsTable::Instance().ForLevel(PuzzleDescriptor::kEasy);
        EXPECT_EQ(easy.GamesPlayed(), c.scramble ? 0 : 1) << "Scramble records no first time";
        EXPECT_EQ(easy.Average(), c.scramble ? 0u : 65000u);
        // A total below zero must not be stored as a best score; the record then stays at 0.
        EXPECT_EQ(easy.BestScore(), c.scramble ? std::max(score, 0) : 0);
    }
}

TEST(GameFlowEntries, AWrongNumberIsRefusedOnlyWhileTheHelpAsks) {
    const struct {
        const char* name;
        uint8_t highlightIncorrect;
        int result;
        int incorrectHints;
    } cases[] = {
        {"highlighted", 1, 0, 1},
        {"taken without the help", 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture f;
        f.options.m_highlightIncorrect = c.highlightIncorrect;
        f.options.m_highlightObvious = 0;
        f.StartPuzzle();
        // The solution here is 4. A 1 repeats no given in its row, column or box, so only the
        // comparison with the solution can tell that it is wrong.
        EXPECT_EQ(f.flow.PlaceNumber(2, 0, 1), c.result);
        EXPECT_EQ(f.Value(2, 0), c.result == 1 ? 1 : 0);
        EXPECT_EQ(HintsOfType(Hint::kIncorrect), c.incorrectHints);
        EXPECT_EQ(f.screen.m_sounds.back(), c.result == 1 ? GameSound::kEntry : GameSound::kError);
    }
}

TEST(GameFlowEntries, AutoPencilRemoveTakesThePlacedNumbersMarksFromItsUnits) {
    GameFixture f;
    f.options.m_autoPencilRemove = 1;
    f.StartPuzzle();
    // 4 is the solution of (2, 0); (2, 8) shares its column, (8, 0) its row, (0, 2) its box.
    for (const int cell : {2 * 9 + 8, 8 * 9 + 0, 0 * 9 + 2, 5 * 9 + 5}) {
        // Clears bit 3, which marks 4 as the only candidate. A cell that loses the mark is
        // therefore back at exactly 511, while the cell outside the units must keep 503.
        f.board.Grid().m_pencil[cell] = 511 - 8;
    }
    ASSERT_EQ(f.flow.PlaceNumber(2, 0, 4), 1);
    EXPECT_EQ(f.board.Grid().m_pencil[2 * 9 + 8], 511);
    EXPECT_EQ(f.board.Grid().m_pencil[8 * 9 + 0], 511);
    EXPECT_EQ(f.board.Grid().m_pencil[0 * 9 + 2], 511);
    EXPECT_EQ(f.board.Grid().m_pencil[5 * 9 + 5], 511 - 8) << "a cell outside its units";
}

TEST(GameFlowEntries, TheNumberHintWrapsAndFollowsThePads) {
    GameFixture f;
    f.StartPuzzle();
    f.screen.m_pads[valuePad] = 1u << 8;
    // With false the hint is shown for the digit already selected, here 9 (bit 8); with true it
    // first moves to the following digit.
    f.flow.ShowSubtleHint(false);
    EXPECT_EQ(HintsOfType(Hint::kPlacedNumber), 1);
    f.flow.ShowSubtleHint(true);
    EXPECT_EQ(SelectedDigit(f.screen, valuePad), 1) << "after 9 comes 1";

    f.screen.m_pads[valuePad] = 1u << 4;
    // A new selection on the pad, 5 (bit 4), rewrites the number hint already showing. The count
    // of 1 below shows that no second hint is added beside it.
    f.flow.OnPadSelection(false);
    EXPECT_EQ(HintText(Hint::kPlacedNumber),
              "NUMBER HINT:\rAll the placed number 5's are highlighted.");
    EXPECT_EQ(HintsOfType(Hint::kPlacedNumber), 1);

    // Both pads are emptied first, so that the value pad's 5 cannot decide the hint and only the
    // pencil pad's 6 (bit 5) is left to follow.
    f.screen.m_pads.clear();
    f.screen.m_pads[pencilPad] = 1u << 5;
    f.flow.ShowSubtleHint(false);
    EXPECT_EQ(HintText(Hint::kSelectedNumbers),
              "NUMBER HINT:\rAll the selected candidate numbers are highlighted.");
    EXPECT_EQ(f.screen.m_freshSelections, 1);
    f.flow.ShowSubtleHint(true);
    EXPECT_EQ(SelectedDigit(f.screen, pencilPad), 7) << "the hint's digit moves on";
    f.flow.ShowSubtleHint(true);
    EXPECT_EQ(SelectedDigit(f.screen, pencilPad), 8);
}

TEST(GameFlowEntries, SolvingACellStopsTimingAndCanEndTheGame) {
    GameFixture f;
    f.StartPuzzle();
    f.FillAllBut(2);
    std::vector<int> empty;
    // Both indexes are collected before anything is solved, as solving the first cell changes the
    // values this loop looks at.
    for (int i = 0; i < 81; ++i) {
        if (f.board.Grid().m_values[i] == 0) {
            empty.push_back(i);
        }
    }
    f.flow.SolveCell(empty[0] / 9, empty[0] % 9);
    EXPECT_EQ(f.board.Grid().m_values[empty[0]], f.board.Grid().m_solution[empty[0]]);
    EXPECT_EQ(f.play.m_timingActive, 0);
    // One cell is still empty, so the game goes on, though no longer timed. Only the second solved
    // cell fills the board and brings the message.
    EXPECT_EQ(f.play.m_mode, kPlayMode);
    f.flow.SolveCell(empty[1] / 9, empty[1] % 9);
    ASSERT_EQ(f.screen.m_messages.size(), 1u);
    EXPECT_EQ(f.screen.m_messages[0].text, "\r\r\r\r\r\rSolved") << "an untimed game's message";
    EXPECT_EQ(f.play.m_mode, kSolutionMode);
}

} // namespace
