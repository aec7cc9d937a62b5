// The board view at low and high resolution: the cells' layout and centres, the board tile,
// separators and outline, the tint of alternate boxes, the greater/less signs, the history
// marks and the chosen cell, read back from the back buffer; what a tap on a cell asks of the
// game for each pad selection, toggle and mode (recorded); the Scramble tier clock's ticks;
// and the game's sound functions.
#include "game/screens/BoardView.h"

#include "engine/NumberHint.h"
#include "framework/CVxFrameSketch.h"
#include "game/GameSounds.h"
#include "game/screens/BoardCell.h"
#include "game/screens/ColourPad.h"
#include "game/screens/PencilPad.h"
#include "game/screens/ValuePad.h"
#include "media/HssSpeaker.h"
#include "media/SoundManager.h"
#include "tests/game/GameBoardTestSupport.h"
#include "tests/game/ViewBench.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using gametest::ViewBench;
using Calls = std::vector<std::string>;

// A screen size at which the paint tests run. The name ends up in the name of the test instance,
// so it has to be unique and made of characters valid in a test name.
struct Screen {
    const char* name;
    int width;
    int height;
};

// A board view on the bench's root at (0, 0), with the three pads of a control panel.
class BoardFixture {
public:
    // The bench must be complete before this runs, as its board, play state, options and actions
    // go into the view and the pads. The frames are created first, then the pads are built, then
    // everything is linked, and the puzzle comes last.
    explicit BoardFixture(ViewBench& bench) : m_bench(bench) {
        // Rectangles in these tests are written in low-resolution pixels and multiplied by this,
        // so 240 becomes 480 on the hi-res screen.
        scale = Graphics::Instance().Screen().IsHiRes() ? 2 : 1;
        CVxFrameParams params;
        params.m_notStylusTarget = true;
        view = bench.Place(
            new BoardView(params, bench.actions, bench.board, bench.play, bench.options),
            {0, 0, 240 * scale, 240 * scale});
        NumberPadParams padParams;
        // The value pad and the colour pad share this rectangle, which is why the colour pad is
        // hidden further down. The pencil pad stands beside them.
        value = bench.Place(new ValuePad(padParams, bench.actions, bench.play),
                            {0, 250 * scale, 80 * scale, 278 * scale});
        colour = bench.Place(new ColourPad(padParams, bench.actions, bench.play),
                             {0, 250 * scale, 80 * scale, 278 * scale});
        pencil = bench.Place(new PencilPad(padParams, bench.actions, bench.play),
                             {100 * scale, 250 * scale, 180 * scale, 278 * scale});
        // The three pads have different types, and a braced list in a range-for needs a single
        // one, hence the casts to the common base.
        for (NumberPad* pad : {static_cast<NumberPad*>(value), static_cast<NumberPad*>(colour),
                               static_cast<NumberPad*>(pencil)}) {
            pad->Build();
            pad->Relayout();
        }
        colour->SetVisible(false);
        // The pads and the view refer to one another, so the links can be set only once all of
        // them exist.
        value->SetPencilPad(pencil);
        pencil->SetPads(value, colour);
        colour->SetPencilPad(pencil);
        pencil->SetSketchLayer(view->SketchLayer());
        colour->SetSketchLayer(view->SketchLayer());
        view->SetPads(value, pencil, colour);
        // The puzzle goes straight into the grid, and the cells keep their own copy of what they
        // show. Without the refresh after it they would not have the puzzle's numbers.
        gametest::LoadPuzzle(bench.board.Grid());
        view->RefreshCells();
    }

    // The view lies at the root's origin, so a cell's centre in the view is also the screen
    // position to tap.
    void TapCell(int x, int y) {
        int cx = 0;
        int cy = 0;
        view->CellCentre(x, y, cx, cy);
        m_bench.Tap(cx, cy);
    }
    // Returns the recorded game calls and empties the whole record, so each use covers what
    // happened since the last one. GameCalls() leaves out the pop-up pad's "scratch" entries. A
    // test that needs those must copy the raw list before calling this.
    Calls Taken() {
        Calls calls = m_bench.actions.GameCalls();
        m_bench.actions.calls.clear();
        return calls;
    }
    // Pencil marks of the grid cell, in the grid's excluded form.
    void Pencil(int x, int y, std::initializer_list<int> digits) {
        // All nine bits set means that every digit is excluded, so no mark. Each digit given
        // clears bit d - 1: for {1, 4} bits 0 and 3 go, and 511 becomes 502.
        uint16_t mask = 511;
        for (int d : digits) {
            mask = static_cast<uint16_t>(mask & ~(1u << (d - 1)));
        }
        // The grid is indexed by column first: (2,0) is entry 18, and (0,2) is entry 2.
        m_bench.board.Grid().m_pencil[x * 9 + y] = mask;
    }

    int scale = 1;
    BoardView* view = nullptr;
    ValuePad* value = nullptr;
    ColourPad* colour = nullptr;
    PencilPad* pencil = nullptr;

private:
    ViewBench& m_bench;
};

class BoardViewPaintTest : public ::testing::TestWithParam<Screen> {
protected:
    // The board is built from the bench and asks for the screen's resolution, so the bench has to
    // come first here and in the order of the members.
    BoardViewPaintTest() : bench(GetParam().width, GetParam().height), board(bench) {
        s = board.scale;
    }
    // The board tile filled with one colour, as the game-play screen draws a tile into it.
    void FillTile(uint32_t colour) {
        auto* tile = static_cast<Image*>(bench.skin->BoardTileImage().Get());
        ASSERT_NE(nullptr, tile);
        const Rect all{0, 0, tile->GetWidth(), tile->GetHeight()};
        tile->FillRect(all, 255, 0, 0, all.right, all.bottom, colour);
    }
    // The colours the rows name at the points, one row a point in low-resolution pixels.
    struct Probe {
        const char* what;
        int x, y;
    };

    // Declared ahead of the board, which keeps a reference to it: members are built in this order
    // and destroyed in the reverse one.
    ViewBench bench;
    BoardFixture board;
    int s = 1;
};

TEST_P(BoardViewPaintTest, CellsLieInBoxesOf81PixelsWithTheirCentresHalfACellIn) {
    // A cell is 26 wide and 3 pixels separate the boxes, so the left edge is 26 * x + 3 * (x / 3).
    // Column 3 starts at 78 + 3 = 81 and column 8 at 208 + 6 = 214. Rows follow the same rule.
    const struct {
        int x, y;
        Rect rect; // low-resolution pixels
    } rows[] = {
        {0, 0, {0, 0, 26, 26}},       {2, 0, {52, 0, 78, 26}},      {3, 0, {81, 0, 107, 26}},
        {4, 5, {107, 133, 133, 159}}, {8, 8, {214, 214, 240, 240}}, {6, 3, {162, 81, 188, 107}},
    };
    for (const auto& row : rows) {
        const Rect& r = board.view->Cell(row.x, row.y)->GetRect();
        EXPECT_EQ(row.rect.left * s, r.left) << row.x << "," << row.y;
        EXPECT_EQ(row.rect.top * s, r.top) << row.x << "," << row.y;
        EXPECT_EQ(row.rect.right * s, r.right) << row.x << "," << row.y;
        EXPECT_EQ(row.rect.bottom * s, r.bottom) << row.x << "," << row.y;
        int cx = 0;
        int cy = 0;
        board.view->CellCentre(row.x, row.y, cx, cy);
        // 13 is half of the 26-pixel cell.
        EXPECT_EQ(row.rect.left * s + 13 * s, cx);
        EXPECT_EQ(row.rect.top * s + 13 * s, cy);
        EXPECT_EQ(row.x, board.view->Cell(row.x, row.y)->X());
        EXPECT_EQ(row.y, board.view->Cell(row.x, row.y)->Y());
    }
    // The sketch layer covers the view exactly, and it stays hidden until something shows it.
    EXPECT_EQ(board.view->GetRect(), board.view->SketchLayer()->GetRect());
    EXPECT_FALSE(board.view->SketchLayer()->IsVisible());
}

TEST_P(BoardViewPaintTest, TilesFillTheBoxesBetweenGridBarsAndTheOutline) {
    // An empty grid keeps digits out of the probed pixels. The refresh is needed because the cells
    // still hold the fixture's puzzle.
    bench.board.Grid().Clear();
    board.view->RefreshCells();
    FillTile(0xFFFFFF);
    bench.Paint();
    const std::uint16_t white = 0xFFFF;
    const std::uint16_t grid = ViewBench::Rgb565(0x646464);
    const Probe rows[] = {
        {"box 0,0", 40, 40},
        {"box 1,1", 120, 120},
        {"box 2,2", 200, 200},
        {"box 2,0", 200, 40},
    };
    for (const Probe& row : rows) {
        EXPECT_EQ(white, bench.Pixel(row.x * s, row.y * s)) << row.what;
    }
    // The gaps between boxes cover pixels 78 to 80 and 159 to 161, so 79 and 160 lie inside the
    // bars.
    const Probe bars[] = {
        {"first vertical bar", 79, 40},   {"second vertical bar", 160, 200},
        {"first horizontal bar", 40, 79}, {"second horizontal bar", 200, 160},
        {"outline, left", 0, 40},         {"outline, bottom", 40, 239},
    };
    for (const Probe& row : bars) {
        // On the hi-res board 239 scales to 478, but the outline's last line is 479, hence the
        // extra s - 1. At low resolution that adds nothing.
        EXPECT_EQ(grid, bench.Pixel(row.x * s, row.y * s + (row.y == 239 ? s - 1 : 0))) << row.what;
    }
}

TEST_P(BoardViewPaintTest, TintRegionsDarkenTheBoxesWhoseColumnPlusRowIsOdd) {
    bench.board.Grid().Clear();
    board.view->RefreshCells();
    FillTile(0xFFFFFF);
    // Set after the refresh and without another one, so the paint itself has to read the option.
    bench.options.m_tintRegions = 1;
    bench.Paint();
    const struct {
        int bx, by;
        bool tinted;
    } rows[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}, {1, 1, false}, {2, 1, true}};
    for (const auto& row : rows) {
        // Boxes repeat every 81 pixels, and 40 more leads to about the middle: box 2 is probed at
        // 202.
        const std::uint16_t pixel = bench.Pixel((row.bx * 81 + 40) * s, (row.by * 81 + 40) * s);
        EXPECT_EQ(row.tinted, pixel != 0xFFFF) << "box " << row.bx << "," << row.by;
        if (row.tinted) {
            // The top five bits are red, with 31 as the maximum, so a value above 25 is only
            // slightly darker than white.
            EXPECT_GT(pixel >> 11, 25) << "a light tint";
        }
    }
}

TEST_P(BoardViewPaintTest, GreaterLessSignsStandBetweenRelatedNeighboursOfOneBox) {
    Board& grid = bench.board.Grid();
    grid.Clear();
    board.view->RefreshCells();
    FillTile(0xFFFFFF);
    bench.options.m_greaterLess = 1;
    // The edge between (x, y) and its right or lower neighbour, low-resolution pixels.
    auto edge = [&](int x, int y, bool vertical) {
        const Rect a = board.view->Cell(x, y)->GetRect();
        // Clear of the outline along the board's edge.
        return vertical ? Rect{a.left + 2 * s, a.bottom - 6 * s, a.right, a.bottom + 6 * s}
                        : Rect{a.right - 6 * s, a.top + 2 * s, a.right + 6 * s, a.bottom};
    };
    // The tile was filled with white, so within a box whatever is not white was drawn on top of
    // it.
    auto inked = [&](const Rect& r) { return bench.PixelsOtherThan(r, 0xFFFF); };
    // A sign depends on both arrays: the keys decide its direction, and the groups decide whether
    // the two cells are related at all.
    auto key = [&](int x, int y, int k, int group) {
        grid.m_glKeys[x * 9 + y] = static_cast<int16_t>(k);
        grid.m_glGroups[x * 9 + y] = static_cast<uint8_t>(group);
    };
    key(0, 0, 3, 1);
    key(1, 0, 7, 1);
    bench.Paint();
    const int less = inked(edge(0, 0, false));
    EXPECT_GT(less, 0) << "\"<\" between keys 3 and 7";
    key(0, 0, 7, 1);
    key(1, 0, 3, 1);
    bench.Paint();
    EXPECT_GT(inked(edge(0, 0, false)), 0) << "\">\" when reversed";
    // Both signs leave ink, and mirrored shapes may well have equally many pixels. The pixels
    // themselves are therefore kept, in the same scan order for both, and compared.
    std::vector<std::uint16_t> greater;
    const Rect e = edge(0, 0, false);
    for (int x = e.left; x < e.right; ++x) {
        for (int y = e.top; y < e.bottom; ++y) {
            greater.push_back(bench.Pixel(x, y));
        }
    }
    // Back to keys 3 and 7, so that the same strip now shows the other sign.
    key(0, 0, 3, 1);
    key(1, 0, 7, 1);
    bench.Paint();
    std::vector<std::uint16_t> lessPixels;
    for (int x = e.left; x < e.right; ++x) {
        for (int y = e.top; y < e.bottom; ++y) {
            lessPixels.push_back(bench.Pixel(x, y));
        }
    }
    EXPECT_NE(greater, lessPixels) << "the two signs differ";

    key(0, 0, 3, 1);
    key(1, 0, 7, 2);
    bench.Paint();
    EXPECT_EQ(0, inked(edge(0, 0, false))) << "different groups: no sign";
    key(1, 0, 7, 1);
    // Entries 0 and 9 are the cells (0,0) and (1,0), the two sides of the strip.
    grid.m_givens[0] = 1;
    grid.m_givens[9] = 1;
    bench.Paint();
    EXPECT_EQ(0, inked(edge(0, 0, false))) << "two givens: no sign";
    // With one given left, the sign has to come back.
    grid.m_givens[9] = 0;
    bench.Paint();
    const int beside = inked(edge(0, 0, false));
    // A key of 0 takes the sign away and leaves the given in place. The strip is compared with
    // this paint rather than with zero, so ink that belongs to the given cell does not count as a
    // sign.
    key(1, 0, 0, 1);
    bench.Paint();
    EXPECT_GT(beside, inked(edge(0, 0, false))) << "one given keeps the sign beside it";
    key(1, 0, 7, 1);
    grid.m_givens[0] = 0;

    // This strip runs from 72 to 84 and crosses the bar between the boxes, so it is never free of
    // ink. It is counted before the keys are set, and the count must stay the same.
    const Rect across = edge(2, 0, false);
    bench.Paint();
    const int bareAcross = inked(across);
    key(2, 0, 3, 1);
    key(3, 0, 7, 1);
    // Rows 4 and 5 of column 4 belong to the middle box, so this pair does get a sign, between an
    // upper and a lower cell.
    key(4, 4, 5, 1);
    key(4, 5, 2, 1);
    bench.Paint();
    EXPECT_EQ(bareAcross, inked(across)) << "(2,0) and (3,0) lie in different boxes";
    EXPECT_GT(inked(edge(4, 4, true)), 0) << "a vertical sign";
    bench.options.m_greaterLess = 0;
    bench.Paint();
    EXPECT_EQ(0, inked(edge(4, 4, true))) << "no signs with the option off";
}

TEST_P(BoardViewPaintTest, HistoryMarksShowThePreviousMovesInRedAndTheNextInGreen) {
    bench.board.Grid().Clear();
    board.view->RefreshCells();
    UndoHistory& history = bench.board.History();
    board.view->SetHistoryMarks(true);
    bench.Paint();
    // No tile is filled in this test, so the background reads 0 and anything else is a mark.
    EXPECT_EQ(0, bench.PixelsOtherThan(board.view->Cell(4, 4)->GetRect(), 0))
        << "an empty history draws nothing";
    // Four moves in four different cells, so that each mark can be probed on its own.
    history.Record(0, 0, 0, 5, 0);
    history.Record(4, 4, 0, 6, 0);
    history.Record(8, 8, 0, 7, 0);
    history.Record(2, 6, 0, 1, 0);
    // Answers 1 and leaves the grid as it is. The history can step back while the cells stay
    // empty, and no digit gets into the probed centres.
    struct StepBack : PlayerMoves {
        int SetCellByUser(int, int, int) override { return 1; }
    } moves;
    history.StepAtCell(moves, 2, 6); // undo the last: index 3 of 4
    bench.Paint();
    auto at = [&](int x, int y) {
        const Rect& r = board.view->Cell(x, y)->GetRect();
        return bench.Pixel(r.left + 13 * s, r.top + 13 * s);
    };
    // The undone move at (2,6) is now the next one, and the move at (8,8) has become the latest of
    // the previous ones.
    const std::uint16_t next = at(2, 6);
    const std::uint16_t previous = at(8, 8);
    // In a 16-bit pixel green has the six middle bits, red the five above and blue the five below.
    // Green runs to 63, the others to 31.
    EXPECT_GT((next >> 5) & 0x3F, 20) << "the next move is green";
    EXPECT_EQ(0, next >> 11);
    EXPECT_GT(previous >> 11, 10) << "the previous move is light red";
    // More red than blue tells light red from a plain grey or white mark.
    EXPECT_GT(previous >> 11, previous & 0x1F);
    EXPECT_NE(0, at(4, 4));
    EXPECT_NE(0, at(0, 0));
    // The move at (0,0) was made two moves before the one at (8,8), so its red must be weaker.
    EXPECT_LT(at(0, 0) >> 11, previous >> 11) << "older moves are fainter";
    EXPECT_EQ(0, at(5, 5)) << "no mark elsewhere";
    const Rect& last = board.view->Cell(8, 8)->GetRect();
    // The mark does not fill its cell: at half height the leftmost pixel still shows the
    // background.
    EXPECT_EQ(0, bench.Pixel(last.left, last.top + 13 * s)) << "moved in at the left";
    board.view->SetHistoryMarks(false);
    bench.Paint();
    EXPECT_EQ(0, at(8, 8)) << "no marks without the flag";
}

TEST_P(BoardViewPaintTest, TheChosenCellIsOutlinedOverTheBoard) {
    bench.board.Grid().Clear();
    board.view->RefreshCells();
    // The chosen cell is the one that holds the focus.
    board.view->Cell(4, 2)->SetFocus();
    bench.Paint();
    const Rect& r = board.view->Cell(4, 2)->GetRect();
    const std::uint16_t focus = ViewBench::Rgb565(bench.skin->Focus().m_focusColour);
    // Both probes lie just inside the cell, one on its left side and one at its bottom.
    EXPECT_EQ(focus, bench.Pixel(r.left + 1, r.top + 13 * s));
    EXPECT_EQ(focus, bench.Pixel(r.left + 13 * s, r.bottom - 1));
    // Cell (5,2) starts where (4,2) ends, so this would catch an outline that spills over or a
    // second cell that is outlined as well.
    EXPECT_NE(focus, bench.Pixel(board.view->Cell(5, 2)->GetRect().left + 1, r.top + 13 * s));
}

TEST_P(BoardViewPaintTest, ARefreshShowsTheGridsNumbersAndPencilMarks) {
    BoardCell* given = board.view->Cell(0, 0);
    EXPECT_EQ(5, given->OwnState().m_number);
    EXPECT_EQ(1, given->OwnState().m_given);
    // The marks go to (2,0) and the number to (0,2). With the coordinates mirrored, a mix-up of
    // column and row shows up at once.
    board.Pencil(2, 0, {4, 9});
    bench.board.Grid().m_values[0 * 9 + 2] = 7;
    // Both changes bypass the view, so each changed cell needs a refresh of its own.
    board.view->RefreshCell(2, 0);
    board.view->RefreshCell(0, 2);
    // The cell holds marks as set bits, the reverse of the grid's excluded form: digits 4 and 9
    // are 8 + 256 = 264 here and 511 - 264 = 247 in the grid.
    EXPECT_EQ((1u << 3) | (1u << 8), board.view->Cell(2, 0)->OwnState().m_pencil);
    EXPECT_EQ(7, board.view->Cell(0, 2)->OwnState().m_number);
    EXPECT_EQ(0, board.view->Cell(0, 2)->OwnState().m_given);
    EXPECT_EQ("7", gametest::Narrow(board.view->Cell(0, 2)->Caption()));
}

const Screen kScreens[] = {{"LoRes", 240, 320}, {"HiRes", 480, 640}};
INSTANTIATE_TEST_SUITE_P(Screens, BoardViewPaintTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

class BoardViewTapTest : public ::testing::Test {
protected:
    // The board is built from the bench, so the bench has to stay first.
    ViewBench bench;
    BoardFixture board{bench};
};

// In the puzzle (0,0) holds the given 5 and (2,0) is empty with solution 4.
TEST_F(BoardViewTapTest, ATapPlacesTheValuePadsDigitInAnEmptyCellButNotInAGiven) {
    board.value->Button(5)->Check();
    // Drops whatever checking the button recorded, so that the next result belongs to the tap
    // alone.
    board.Taken();
    board.TapCell(2, 0);
    EXPECT_EQ((Calls{"place 2,0 5"}), board.Taken());
    board.TapCell(0, 0);
    EXPECT_TRUE(board.Taken().empty()) << "a given is left alone";
    // Setup mode and the edit flag are set together, and now the same tap on the given goes
    // through.
    bench.play.m_mode = kSetupMode;
    bench.play.m_editMode = 1;
    board.TapCell(0, 0);
    EXPECT_EQ((Calls{"place 0,0 5"}), board.Taken()) << "Setup's edit mode changes givens";
    EXPECT_TRUE(board.pencil->IsFreshSelection()) << "every tap starts a fresh pencil selection";
}

// The puzzle's (2,0) and (2,1) are empty, (0,0) holds the given 5.
TEST_F(BoardViewTapTest, TapsReachTheGameWithTheirCellForEveryPadAndToggle) {
    using SetUp = void (*)(ViewBench&, BoardFixture&);
    // Each row prepares pads, options or grid, taps one cell and lists the game calls to expect.
    // The last field says whether the tap must end with the pop-up pad open, which is separate
    // from the calls because Taken() leaves that pad out.
    const struct {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything and must
        // work through their two parameters.
        SetUp setUp;
        int x, y;
        Calls calls;
        bool popup;
    } rows[] = {
        {"nothing selected: the pop-up pad", [](ViewBench&, BoardFixture&) {}, 2, 0, {}, true},
        {"value blank on a filled cell erases",
         [](ViewBench& b, BoardFixture& f) {
             f.value->Button(0)->Check();
             // Filled without being a given, as a given would not be erased.
             b.board.Grid().m_values[2 * 9 + 0] = 4;
         },
         2,
         0,
         {"place 2,0 0"},
         false},
        {"value blank on a bare cell erases",
         [](ViewBench&, BoardFixture& f) { f.value->Button(0)->Check(); },
         2,
         0,
         {"place 2,0 0"},
         false},
        {"value blank on a pencilled cell clears its marks",
         [](ViewBench&, BoardFixture& f) {
             // The same blank button asks for something else here: on a cell with marks it clears
             // those and places nothing.
             f.value->Button(0)->Check();
             f.Pencil(2, 0, {1, 4});
         },
         2,
         0,
         {"pencil 2,0 0"},
         false},
        {"colour blank as the value blank",
         [](ViewBench&, BoardFixture& f) { f.colour->Button(0)->Check(); },
         2,
         0,
         {"place 2,0 0"},
         false},
        {"the lowest colour marks an empty cell",
         [](ViewBench&, BoardFixture& f) {
             f.colour->Button(3)->Check();
             // A second colour is pressed beside the first, so the call has to name 3, the lower
             // of the two.
             f.colour->Button(6)->SetPressed(true);
         },
         2,
         1,
         {"colour 2,1 3 sound"},
         false},
        {"colours mark no filled cell",
         [](ViewBench& b, BoardFixture& f) {
             f.colour->Button(3)->Check();
             // With the cell filled the colour does not apply, and the tap falls through to the
             // pop-up pad.
             b.board.Grid().m_values[2 * 9 + 1] = 6;
         },
         2,
         1,
         {},
         true},
        {"history toggle",
         [](ViewBench& b, BoardFixture&) { b.actions.historyToggle = true; },
         7,
         3,
         {"history 7,3"},
         false},
        {"solve-cell toggle on an empty cell",
         [](ViewBench& b, BoardFixture&) { b.actions.solveCellToggle = true; },
         2,
         0,
         {"solve 2,0"},
         false},
        {"solve-cell toggle on a given",
         [](ViewBench& b, BoardFixture&) { b.actions.solveCellToggle = true; },
         0,
         0,
         {},
         false},
        {"Solution mode takes no taps",
         [](ViewBench& b, BoardFixture& f) {
             // A digit is selected on purpose: the tap does nothing because of the mode, not for
             // want of a digit.
             f.value->SelectOnly(3);
             b.play.m_mode = kSolutionMode;
         },
         2,
         0,
         {},
         false},
        {"Setup takes no taps in the greater/less variant",
         [](ViewBench& b, BoardFixture& f) {
             f.value->SelectOnly(3);
             b.play.m_mode = kSetupMode;
             b.options.m_greaterLess = 1;
         },
         2,
         0,
         {},
         false},
        {"auto-complete places the only pencil mark when it is the solution",
         [](ViewBench& b, BoardFixture& f) {
             b.options.m_autoComplete = 1;
             // The solution of (2,0) is 4, so the single mark agrees with it and the digit is
             // placed although no pad has a selection.
             f.Pencil(2, 0, {4});
         },
         2,
         0,
         {"place 2,0 4"},
         false},
        {"auto-complete leaves a wrong single mark",
         [](ViewBench& b, BoardFixture& f) {
             b.options.m_autoComplete = 1;
             // A single mark that differs from the solution is not placed, and the tap opens the
             // pop-up pad as usual.
             f.Pencil(2, 0, {3});
         },
         2,
         0,
         {},
         true},
        {"auto-complete leaves two marks",
         [](ViewBench& b, BoardFixture& f) {
             b.options.m_autoComplete = 1;
             f.Pencil(2, 0, {4, 6});
         },
         2,
         0,
         {},
         true},
    };
    for (const auto& row : rows) {
        // Undoes what the previous row may have set: selections, toggles, mode, options and grid.
        // The fresh recorder comes after the selections are cleared, so calls made by the clearing
        // are dropped with the old one. A row that changes further state needs it reset here too.
        board.value->ClearSelection();
        board.pencil->ClearSelection();
        board.colour->ClearSelection();
        bench.actions = gametest::RecordingActions();
        bench.play.m_mode = kPlayMode;
        bench.options.m_autoComplete = 0;
        bench.options.m_greaterLess = 0;
        gametest::LoadPuzzle(bench.board.Grid());
        row.setUp(bench, board);
        // Drops the calls made by the row's own preparation, while the toggles set on the recorder
        // remain.
        bench.actions.calls.clear();
        board.TapCell(row.x, row.y);
        // Copied before Taken(), which empties the record. The full list is needed for the pop-up
        // pad's entries.
        const Calls all = bench.actions.calls;
        EXPECT_EQ(row.calls, board.Taken()) << row.what;
        // Stops the test before front() is called on an empty list.
        ASSERT_FALSE(all.empty()) << row.what;
        EXPECT_EQ("scratch hide", all.front()) << row.what << ": the pop-up pad goes first";
        const bool opened = std::find(all.begin(), all.end(), "scratch show") != all.end();
        EXPECT_EQ(row.popup, opened) << row.what;
    }
}

TEST_F(BoardViewTapTest, PencilDigitsAreAddedWhereMissingAndRemovedOnceAllAreThere) {
    board.pencil->Button(2)->Check();
    board.pencil->Button(3)->Check();
    // Of the selected digits 2 and 3, the cell already has 2, so the tap completes the pair
    // instead of removing anything.
    board.Pencil(2, 0, {2});
    board.Taken();
    board.TapCell(2, 0);
    EXPECT_EQ((Calls{"pencil 2,0 3 sound"}), board.Taken()) << "3 only is added";
    // Now both selected digits are there, so the tap removes them. The 8 is not selected and gets
    // no call.
    board.Pencil(2, 0, {2, 3, 8});
    board.TapCell(2, 0);
    EXPECT_EQ((Calls{"pencil 2,0 2 sound", "pencil 2,0 3 sound"}), board.Taken())
        << "both are removed";
    bench.play.m_mode = kSetupMode;
    board.TapCell(2, 0);
    EXPECT_TRUE(board.Taken().empty()) << "no pencilling outside Play";
}

TEST_F(BoardViewTapTest, ANumberHintIsShownAgainAfterATapWhileItsPadHasADigit) {
    const Board& grid = bench.board.Grid();
    // A hint alone is not enough: until the pad has a digit, the tap leads to no game call.
    HintList::Instance().Add(new NumberHint(22, grid.m_values, grid.m_masks, -1, -1, 4));
    board.TapCell(2, 0);
    EXPECT_TRUE(board.Taken().empty()) << "no digit selected";
    // SelectOnly() counts from 0, so 4 selects the digit 5, while Button(0) is the blank and
    // Button(5) the digit 5.
    board.value->SelectOnly(4);
    board.TapCell(2, 0);
    EXPECT_EQ((Calls{"place 2,0 5", "subtle"}), board.Taken());
    // The same tap without a hint still places the digit, but "subtle" is gone, so that call
    // depends on the hint.
    HintList::Instance().DeleteAll();
    board.TapCell(2, 0);
    EXPECT_EQ((Calls{"place 2,0 5"}), board.Taken()) << "without the hint";

    // With the value pad cleared, the pencil pad's selection decides what the tap does.
    board.value->ClearSelection();
    HintList::Instance().Add(new NumberHint(23, grid.m_values, grid.m_masks, -1, -1, 1));
    board.pencil->SelectOnly(0);
    board.Taken();
    board.TapCell(2, 0);
    EXPECT_EQ((Calls{"pencil 2,0 1 sound", "subtle"}), board.Taken()) << "the pencil pad's hint";
}

// The framework's 250 ms tick, as the application's render step gives it.
void Tick() {
    CVxFrame::TickFrames();
}

TEST_F(BoardViewTapTest, TheTierClockCountsTicksOutsidePausesUntil80Seconds) {
    board.view->SetTicking(true);
    // The clock needs both the view's ticking and an active Scramble for its calls to reach the
    // game.
    bench.play.m_scrambleActive = 1;
    for (int i = 0; i < 3; ++i) {
        Tick();
    }
    EXPECT_EQ((Calls{"tick 0", "tick 1", "tick 2"}), board.Taken());
    bench.play.m_paused = 1;
    Tick();
    Tick();
    EXPECT_TRUE(board.Taken().empty()) << "paused";
    EXPECT_EQ(3, board.view->TierTicks()) << "paused time does not count";
    bench.play.m_paused = 0;
    // The count goes on with 3 after the pause, as the two paused ticks were not added.
    Tick();
    EXPECT_EQ((Calls{"tick 3"}), board.Taken());

    board.view->ResetTierTicks();
    // 80 seconds at 250 ms make 320 ticks, numbered 0 to 319. The five extra ones show that the
    // calls stop there.
    for (int i = 0; i < BoardView::kTierClockTicks + 5; ++i) {
        Tick();
    }
    const Calls calls = board.Taken();
    ASSERT_EQ(static_cast<std::size_t>(BoardView::kTierClockTicks), calls.size());
    EXPECT_EQ("tick 319", calls.back()) << "nothing from t = 320 on";

    board.view->ResetTierTicks();
    bench.play.m_scrambleActive = 0;
    Tick();
    EXPECT_TRUE(board.Taken().empty()) << "no tier clock outside Scramble";
    board.view->SetVisible(false);
    Tick();
    // The single tick counted is the one given while the board was visible. Outside Scramble the
    // game hears nothing, yet the view still counts; hidden, it does not count at all.
    EXPECT_EQ(1, board.view->TierTicks()) << "a hidden board counts no ticks";
}

// Counts the sounds that the speaker's device has started. The sound manager is one shared
// instance, so the fixture opens it for a test and closes it afterwards.
class GameSoundsTest : public ::testing::Test {
protected:
    GameSoundsTest() {
        // Sound is switched on before Init(), so the test does not depend on the setting an
        // earlier one left.
        SoundManager::Instance().SetSoundOff(false);
        SoundManager::Instance().Init(nullptr);
        // Null if the manager's speaker is of another type, which the test checks before it counts
        // anything.
        speaker = dynamic_cast<HssSpeaker*>(SoundManager::Instance().GetSpeaker());
    }
    ~GameSoundsTest() override {
        // The test ends with sound off, and the shared manager would carry that into the next one.
        SoundManager::Instance().SetSoundOff(false);
        SoundManager::Instance().Close();
    }
    // Without a speaker the result is -1, which cannot be mistaken for a real count.
    int Started() { return speaker != nullptr ? speaker->Device().SoundsStarted() : -1; }

    ViewBench bench;
    HssSpeaker* speaker = nullptr;
};

TEST_F(GameSoundsTest, EachFunctionStartsItsEffectAndNoneWhileSoundIsOff) {
    ASSERT_NE(nullptr, speaker);
    const struct {
        const char* name;
        void (*play)();
        // The entry and tier sounds start two sounds in a single call, the others one.
        int starts;
    } rows[] = {
        {"click", PlayClickSound, 1},
        {"entry", PlayEntrySound, 2},
        {"tier expired", PlayTierExpiredSound, 2},
        {"error", PlayErrorSound, 1},
    };
    for (const auto& row : rows) {
        // The device's count keeps growing, so each row compares with the value just before its
        // call.
        const int before = Started();
        row.play();
        EXPECT_EQ(before + row.starts, Started()) << row.name;
    }
    // The same functions run again, and with sound off the count must not move for any of them.
    SoundManager::Instance().SetSoundOff(true);
    for (const auto& row : rows) {
        const int before = Started();
        row.play();
        EXPECT_EQ(before, Started()) << row.name << " with sound off";
    }
}

} // namespace
