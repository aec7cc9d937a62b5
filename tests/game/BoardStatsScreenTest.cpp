// The board statistics through their launcher, over the real skin, game flow and solver: each
// count in its cell, isolations in eighths rounded up, the level letter by the variant's rule,
// a known board rated afresh on every show, a board without one solution, the description band
// in its level's colour, the layout, and "OK" from code closing the screen in the same call.
#include "DialogBench.h"

#include "GameFlowTestSupport.h"
#include "engine/RatingRecord.h"
#include "foundation/DeferredCall.h"
#include "framework/CVxFrameGrid.h"
#include "framework/CVxFrameLabel.h"
#include "framework/CVxFrameSkinButton.h"
#include "framework/CVxFrameTabButton.h"
#include "framework/CVxFrameTabView.h"
#include "framework/CVxTheme.h"
#include "game/screens/BoardStatsLauncher.h"
#include "game/screens/BoardStatsScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using gametest::LauncherBench;

// Opens the statistics screen on a freshly started puzzle and reads its labels back as narrow
// strings. A test gets the screen from Show(), then either checks what the show itself rated from
// the game's board, or hands a RatingRecord to ShowCounts() and checks the cells that result.
class BoardStatsTest : public LauncherBench<BoardStatsLauncher> {
public:
    // The base's set-up comes first because the next lines use its game. The puzzle is started
    // before StartWith so that the bench opens on a game that already has a board.
    void SetUp() override {
        LauncherBench::SetUp();
        game->StartPuzzle();
        StartWith(*game);
    }

    // Column 1 and then column 4, rows 0 to 7.
    std::vector<std::string> Shown(BoardStatsScreen* screen) {
        std::vector<std::string> out;
        // Columns 0 and 3 hold the names and column 2 is a gap, so the values are in 1 and 4. The
        // result has 16 entries: 0 to 7 are the left counts, 8 is the rating letter, 9 to 15 the
        // right counts.
        for (int column : {1, 4}) {
            for (int row = 0; row < BoardStatsScreen::kRows; ++row) {
                out.push_back(Narrow(screen->Value(column, row)->Text()));
            }
        }
        return out;
    }
};

// With the theme's margin each side, on the low-resolution and the hi-res board.
TEST_F(BoardStatsTest, EveryTechniqueNameFitsItsCell) {
    // The height follows as 4/3 of the width: 240 gives 320 and 480 gives 640.
    for (const int width : {240, 480}) {
        StartWith(*game, width, width * 4 / 3);
        BoardStatsScreen* screen = Show();
        // Read after StartWith, so that it is the margin in force for this width.
        const int margin = CVxTheme::Instance()->TextMargin();
        for (int i = 0; i < 2 * BoardStatsScreen::kRows; ++i) {
            CVxFrameLabel* name = screen->Name(i);
            const Rect& cell = name->GetRect();
            const int text = name->Style().m_font.TextWidth(name->Text());
            // An empty name would have width 0 and pass the upper bound below without proving
            // anything.
            EXPECT_GT(text, 0);
            EXPECT_LE(text, cell.right - cell.left - 2 * margin)
                << Narrow(name->Text()) << " touches its cell's edges on a " << width
                << "-wide screen";
        }
        // The screen is closed and the bench settled before StartWith runs again for the next
        // width.
        launcher->SetVisible(false);
        Settle();
    }
}

TEST_F(BoardStatsTest, EachCountShowsInItsCell) {
    BoardStatsScreen* screen = Show();
    // Apart from isolations and reductions, which both show 15, the displayed values differ from
    // one another, so a count written to the wrong cell breaks the comparison.
    RatingRecord rating;
    rating.m_cells = 81;
    rating.m_singles = 11;
    rating.m_eliminations = 12;
    rating.m_projections = 13;
    rating.m_isolations = 113;
    rating.m_reductions = 15;
    rating.m_pairs = 16;
    rating.m_triples = 17;
    rating.m_quadPlus = 21;
    rating.m_xWing = 22;
    rating.m_swordfish = 23;
    rating.m_jellyfish = 24;
    rating.m_xyWing = 25;
    rating.m_colours = 26;
    rating.m_unsolved = 27;
    // No expected cell holds 31: this count has no cell in the table, and it must not turn up in
    // another count's place.
    rating.m_glSingle = 31;
    // The letter comes from the flags, here the X-Wing one, which gives the "X" at the top of the
    // right column.
    rating.m_flags = RatingRecord::kXWing;
    screen->ShowCounts(rating);
    const std::vector<std::string> expected = {
        "81", "11", "12", "13", "15", "15", "16", "17", // Isolations 113 shows 15
        "X",  "21", "22", "23", "24", "25", "26", "27",
    };
    EXPECT_EQ(expected, Shown(screen));

    // The boundaries of rounding up to whole eighths: 0 stays 0, 1 already shows 1, 8 is still
    // exactly 1, and 9 is the first to show 2. By the same rule 113 above is 14 eighths and one
    // over, so 15.
    const struct {
        const char* name;
        uint16_t isolations;
        const char* shown;
    } eighths[] = {{"none", 0, "0"}, {"one eighth", 1, "1"}, {"eight", 8, "1"}, {"nine", 9, "2"}};
    for (const auto& c : eighths) {
        RatingRecord record;
        record.m_isolations = c.isolations;
        screen->ShowCounts(record);
        EXPECT_EQ(c.shown, Narrow(screen->Value(1, 4)->Text())) << c.name;
    }
}

TEST_F(BoardStatsTest, TheCaptionsAndTheirCells) {
    BoardStatsScreen* screen = Show();
    // Listed in row order, so the index is also the grid row and matches the order in which
    // Shown() returns the values.
    const char* left[] = {"Cells",      "Singles",    "Eliminations", "Projections",
                          "Isolations", "Reductions", "Pairs",        "Triples"};
    const char* right[] = {"Rating",    "Quad+",  "XWing",   "Swordfish",
                           "Jellyfish", "XYWing", "Colours", "Unsolved"};
    // The captions are read from the grid's own cells rather than through Name(), which ties the
    // labels to the places where the grid lays them out.
    const CVxFrameGridParams& cells = screen->Grid()->GridParams();
    for (int row = 0; row < BoardStatsScreen::kRows; ++row) {
        // The cast does not check the frame's type. The null checks below must stay ahead of the
        // calls to Text().
        const auto* a = static_cast<CVxFrameLabel*>(cells.CellAt(0, row)->m_frame);
        const auto* b = static_cast<CVxFrameLabel*>(cells.CellAt(3, row)->m_frame);
        ASSERT_NE(nullptr, a);
        ASSERT_NE(nullptr, b);
        EXPECT_EQ(left[row], Narrow(const_cast<CVxFrameLabel*>(a)->Text()));
        EXPECT_EQ(right[row], Narrow(const_cast<CVxFrameLabel*>(b)->Text()));
        EXPECT_EQ(nullptr, cells.CellAt(2, row)->m_frame) << "the gap column holds a label";
        // Value() has to return the very frame that sits in the grid cell, or the other tests
        // would be reading a label that is not the one on show.
        EXPECT_EQ(screen->Value(1, row), cells.CellAt(1, row)->m_frame);
        EXPECT_EQ(screen->Value(4, row), cells.CellAt(4, row)->m_frame);
    }
    EXPECT_EQ("Statistics", Narrow(screen->TabView()->FirstTabButton()->Caption()));
}

TEST_F(BoardStatsTest, AKnownBoardIsRatedAfreshOnEveryShow) {
    BoardStatsScreen* screen = Show();
    // 30 givens, solved by singles and eliminations alone.
    const std::vector<std::string> known = {"30", "21", "73", "0", "0", "0", "0", "0",
                                            "E",  "0",  "0",  "0", "0", "0", "0", "0"};
    EXPECT_EQ(known, Shown(screen));
    // The board is rated when the screen is shown, so the number is entered while the screen is
    // closed and the next show has to pick it up.
    launcher->SetVisible(false);
    game->board.SetCellByUser(2, 0, game->Solution(2, 0));
    screen = Show();
    // The 30 givens and the entered number make 31 filled cells.
    EXPECT_EQ("31", Narrow(screen->Value(1, 0)->Text())) << "the entered number was not rated";
}

TEST_F(BoardStatsTest, ABoardWithoutOneSolutionShowsOnlyItsCells) {
    Board& grid = game->board.Grid();
    grid.Clear();
    // Indices run x * 9 + y, so 0, 10 and 20 are (0,0), (1,1) and (2,2). Three different digits in
    // one box break no rule, but they leave the board with many solutions.
    grid.m_values[0] = 1;
    grid.m_values[10] = 2;
    grid.m_values[20] = 3;
    // The values were written straight into the array, so the masks derived from them must be
    // rebuilt before the solver uses the grid.
    grid.RebuildMasks();
    // The three filled cells are still counted, while the technique counts stay 0 and the letter
    // falls back to "E".
    const std::vector<std::string> expected = {"3", "0", "0", "0", "0", "0", "0", "0",
                                               "E", "0", "0", "0", "0", "0", "0", "0"};
    EXPECT_EQ(expected, Shown(Show()));
}

TEST_F(BoardStatsTest, TheLetterFollowsTheVariantsRule) {
    BoardStatsScreen* screen = Show();
    // The same 9 isolations give "E" in the standard game and "R" in the greater/less variant,
    // where reductions give "M" instead. With neither count the variant also gives "E".
    const struct {
        const char* name;
        uint8_t greaterLess;
        uint16_t isolations;
        uint16_t reductions;
        const char* letter;
    } cases[] = {
        {"standard, isolation counter alone", 0, 9, 0, "E"},
        {"greater/less, isolations", 1, 9, 0, "R"},
        {"greater/less, reductions", 1, 0, 2, "M"},
        {"greater/less, nothing", 1, 0, 0, "E"},
    };
    for (const auto& c : cases) {
        // Set before ShowCounts(), because the letter depends on the variant as well as on the
        // record.
        game->options.m_greaterLess = c.greaterLess;
        RatingRecord record;
        record.m_isolations = c.isolations;
        record.m_reductions = c.reductions;
        screen->ShowCounts(record);
        EXPECT_EQ(c.letter, Narrow(screen->Value(4, 0)->Text())) << c.name;
    }
    // The last row leaves the variant switched on, so it is put back to standard here.
    game->options.m_greaterLess = 0;
}

TEST_F(BoardStatsTest, TheDescriptionBandTakesTheLevelsColour) {
    const struct {
        int32_t level;
        const char* text;
        uint32_t colour;
    } cases[] = {
        {PuzzleDescriptor::kEasy, "V2.00 / Easy / 004711 / S / P", 0x64FF64},
        {PuzzleDescriptor::kExtreme, "V2.00 / Extreme / 004711 / S / P", 0x6464FF},
        {PuzzleDescriptor::kCustom, "V2.00 / Custom", 0xC8C8C8},
    };
    for (const auto& c : cases) {
        // The number is padded to six digits, 4711 becoming 004711. A custom board takes the same
        // number and flags, but its text stops after the level name.
        game->board.Descriptor() = PuzzleDescriptor{4711, c.level, 1, 0, 0, 0, 1};
        // Shown again for each row, since the descriptor is changed while the screen is closed.
        BoardStatsScreen* screen = Show();
        CVxFrameLabel* band = screen->Description();
        EXPECT_EQ(c.text, Narrow(band->Text()));
        EXPECT_EQ(c.colour, band->Style().m_backgroundColour) << c.text;
        EXPECT_EQ(200, band->Style().m_backgroundOpacity);
        launcher->SetVisible(false);
    }
}

// Every level name, every symmetry letter and both flags: the band's text stays clear of
// its edges on the low-resolution and the hi-res board.
TEST_F(BoardStatsTest, TheLongestDescriptionFitsTheBand) {
    for (const int width : {240, 480}) {
        StartWith(*game, width, width * 4 / 3);
        const int margin = CVxTheme::Instance()->TextMargin();
        // The custom level is left out, as its text carries neither number nor letters and so is
        // not among the long ones.
        for (int32_t level = PuzzleDescriptor::kEasy; level < PuzzleDescriptor::kCustom; ++level) {
            // Values 0 to 3 set one symmetry flag each, and 4 sets none of them.
            for (int symmetry = 0; symmetry < 5; ++symmetry) {
                for (uint8_t pure : {0, 1}) {
                    game->board.Descriptor() =
                        PuzzleDescriptor{888888,        level,         symmetry == 0, symmetry == 1,
                                         symmetry == 2, symmetry == 3, pure};
                    BoardStatsScreen* screen = Show();
                    CVxFrameLabel* band = screen->Description();
                    const Rect& r = band->GetRect();
                    const int text = band->Style().m_font.TextWidth(band->Text());
                    EXPECT_LE(text, r.right - r.left - 2 * margin)
                        << Narrow(band->Text()) << " on a " << width << "-wide screen";
                    launcher->SetVisible(false);
                    Settle();
                }
            }
        }
    }
}

TEST_F(BoardStatsTest, LaysOutTheButtonTheBandAndTheTable) {
    BoardStatsScreen* screen = Show();
    // Screen pixels at 240 by 320. The parts keep a gap of 5: the band ends at 53 and the grid
    // starts at 58, the tab view ends at 223 and the button starts at 228.
    const struct {
        const char* name;
        CVxFrame* frame;
        Rect rect;
    } cases[] = {
        {"OK", screen->OkButton(), {85, 228, 155, 253}},
        {"tab view", screen->TabView(), {5, 23, 236, 223}},
        {"band", screen->Description(), {11, 29, 230, 53}},
        {"grid", screen->Grid(), {10, 58, 231, 196}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rect, c.frame->GetRect()) << c.name;
    }
}

TEST_F(BoardStatsTest, OkFromCodeClosesTheScreenInTheSameCall) {
    BoardStatsScreen* screen = Show();
    ASSERT_NE(nullptr, screen);
    EXPECT_TRUE(screen->IsModal());
    EXPECT_EQ(screen->TabView()->FirstTabButton(), CVxFrame::Focused());
    // The point lies below the button, whose bottom is 253, so the tap hits none of the screen's
    // own parts. As the screen is modal, the frame beneath must not get it either.
    Tap(120, 300);
    EXPECT_EQ(0, below->m_downs) << "a tap reached the screen beneath";
    // Emptied so that the single entry expected further down can only come from OK.
    game->screen.m_boardInfo.clear();

    // Called directly and not followed by Settle(), so the checks below see just what happens
    // within this one call. A close left to a deferred call would fail them.
    launcher->OkButton()->OnClicked();
    ASSERT_EQ(1u, closes.size()) << "the game-play screen did not hear OK";
    EXPECT_FALSE(closes[0]) << "the game-play screen heard OK before the screen did";
    EXPECT_FALSE(launcher->IsVisible());
    EXPECT_EQ(nullptr, launcher->GetClient());
    EXPECT_EQ(1u, game->screen.m_boardInfo.size()) << "OK did not redraw the board information";
    EXPECT_EQ(below, CVxFrame::Focused()) << "the focus did not come back";
    Settle();
    // Closing must leave no deferred call behind that could still act on the closed screen.
    EXPECT_EQ(0, DeferredCalls().Count());
    // The same tap as before now arrives, which shows that the modal screen was what held it back.
    Tap(120, 300);
    EXPECT_EQ(1, below->m_downs);
}

} // namespace
