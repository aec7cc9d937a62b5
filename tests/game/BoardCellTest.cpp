// The board cell's layers read back from the back buffer at low and high resolution: the strip
// cell of the Scramble tier, the number over (or under) the hint marks, the pencil marks in
// their squares, the colour mark and its palette, the hint-mark colours and frames, the
// candidate squares, the Blackout flash and the focus outline.
#include "game/screens/BoardCell.h"

#include "game/ColourPalette.h"
#include "media/Graphic.h"
#include "tests/game/ViewBench.h"

#include <gtest/gtest.h>

namespace {

using gametest::ViewBench;

// Paints single board cells and reads the resulting pixels back, with each test run at both
// resolutions. The fixture sets up a bench with its options, play state and skin, and MakeCell
// places a cell that shows the global g_cellStates[0]. A test then changes that state, the options
// or the cell's content, calls Paint and samples points or counts exact colours. Offsets are
// mostly written for the low resolution and multiplied by scale. Flash values and Blackout counts
// are static in BoardCell, so they are reset around each test.
struct Screen {
    const char* name;
    int width;
    int height;
};

class BoardCellTest : public ::testing::TestWithParam<Screen> {
protected:
    BoardCellTest() : bench(GetParam().width, GetParam().height) {
        // A cell is 26 pixels wide at low resolution and 52 from a screen width of 480 on.
        scale = GetParam().width >= 480 ? 2 : 1;
        size = 26 * scale;
        // The number and pencil colours share no channel, so CountColour can tell a digit from a
        // pencil mark by exact pixel value.
        bench.options.m_numberColour = 0xFF0000;
        bench.options.m_pencilColour = 0x00FF00;
        BoardCell::ResetFlashValues();
        const int none[10] = {};
        BoardCell::SetBlackoutCounts(none);
    }
    ~BoardCellTest() override {
        // The array is indexed by digit, 0 to 9, and all zeros means that no number is complete.
        const int none[10] = {};
        BoardCell::SetBlackoutCounts(none);
        BoardCell::ResetFlashValues();
    }

    // A cell built the way the board view builds one, at (left, top), showing g_cellStates[0].
    BoardCell* MakeCell(int left = 20, int top = 20) {
        CVxFrameImageButtonParams params;
        params.m_normalCell = 0;
        params.m_pressedCell = 0;
        params.m_caption.Set(u"0");
        params.m_cellWidth = size;
        params.m_cellHeight = size;
        params.m_image.BindTo(bench.skin->CellStyle().m_cellStrip, false);
        auto* cell = new BoardCell(params, bench.play, bench.options);
        cell->Style().m_font.SetFont(bench.skin->NumberFont());
        // Full opacity keeps the strip's pixels unblended, so they can be compared exactly with
        // the source image.
        cell->Style().m_normalOpacity = 255;
        cell->Style().m_pressedOpacity = 255;
        // The cell is given the address of the shared state. Tests can therefore change
        // g_cellStates[0] after the cell is built, and the next paint shows it.
        cell->SetGlobalState(&g_cellStates[0]);
        return bench.Place(cell, {left, top, left + size, top + size});
    }
    Rect Area(const BoardCell* cell) { return const_cast<BoardCell*>(cell)->GetRect(); }
    // Pixels of exactly the colour inside the rectangle.
    int CountColour(const Rect& r, uint32_t colour) {
        // Counts by subtraction: in a 26 x 26 cell of 676 pixels, 670 pixels of other colours
        // leave 6 of the wanted one.
        const int all = (r.right - r.left) * (r.bottom - r.top);
        return all - bench.PixelsOtherThan(r, ViewBench::Rgb565(colour));
    }
    // The pencil square of mark k (0..8), a little inside its edges.
    Rect PencilSquare(const Rect& r, int k) {
        // Leaves an edge of one scaled pixel and divides the rest by three: (26 - 2) / 3 = 8, or
        // (52 - 4) / 3 = 16 on hi-res.
        const int e = (size - 2 * scale) / 3;
        // Centres what the division leaves over, which is nothing for these two sizes. Mark 4 at
        // low resolution then starts at 1 + 8 = 9, and with the inset covers offsets 10 up to, not
        // including, 16.
        const int offset = scale + (size - 2 * scale - 3 * e) / 2;
        const int left = r.left + offset + (k % 3) * e;
        const int top = r.top + offset + (k / 3) * e;
        return {left + 1, top + 1, left + e - 1, top + e - 1};
    }

    ViewBench bench;
    int scale = 1;
    // MakeCell and PencilSquare both use this value, so a test that wants another cell size sets
    // it before making the cell.
    int size = 26;
};

TEST_P(BoardCellTest, TheStripCellFollowsTheScrambleTier) {
    BoardCell* cell = MakeCell();
    ResourceRef strip;
    // A second reference to the cell's own strip gives the expected pixels straight from the
    // source.
    strip.BindTo(bench.skin->CellStyle().m_cellStrip, false);
    Image* image = static_cast<Image*>(strip.Get());
    ASSERT_NE(nullptr, image);
    const struct {
        int tier;
        // The tested tiers up to 9 pick the strip cell of the same number, while 13 and 19 both
        // fall back to cell 1.
        int stripCell;
    } rows[] = {{3, 3}, {13, 1}, {9, 9}, {19, 1}, {1, 1}};
    // Samples near the top middle. For tier 13 at low resolution the source point is x = 1 * 26 +
    // 13 = 39, y = 2.
    const int dx = size / 2;
    const int dy = 2 * scale;
    for (const auto& row : rows) {
        g_cellStates[0].m_tier = row.tier;
        bench.Paint();
        EXPECT_EQ(image->GetPixel(row.stripCell * size + dx, dy),
                  bench.Pixel(Area(cell).left + dx, Area(cell).top + dy))
            << "tier " << row.tier << " shows strip cell " << row.stripCell;
    }
    g_cellStates[0].m_tier = 0;
    bench.Paint();
    EXPECT_EQ(0, bench.PixelsOtherThan(Area(cell), 0)) << "tier 0: the transparent plain cell";
}

TEST_P(BoardCellTest, AShownNumberHidesThePencilMarks) {
    BoardCell* cell = MakeCell();
    // A clear bit stands for a pencilled digit, so 511 means no marks. Clearing bits 0, 4 and 8
    // takes 273 away and passes 238.
    cell->ShowGridCell(false, 0, 511 & ~(1u | 16u | 256u)); // 1, 5 and 9 pencilled
    bench.Paint();
    const Rect r = Area(cell);
    for (int k = 0; k < 9; ++k) {
        const bool pencilled = k == 0 || k == 4 || k == 8;
        EXPECT_EQ(pencilled, CountColour(PencilSquare(r, k), 0x00FF00) > 0) << "mark " << k + 1;
    }
    EXPECT_EQ(0, CountColour(r, 0xFF0000)) << "no number";

    // The mask is unchanged, so the marks are still set and only the shown 7 keeps them from being
    // drawn.
    cell->ShowGridCell(false, 7, 511 & ~(1u | 16u | 256u));
    bench.Paint();
    EXPECT_GT(CountColour(r, 0xFF0000), 0) << "the number in the number colour";
    EXPECT_EQ(0, CountColour(r, 0x00FF00)) << "the pencil marks give way to the number";

    // The first argument marks the cell as a given, which ignores the player's number colour.
    cell->ShowGridCell(true, 7, 511);
    bench.Paint();
    EXPECT_EQ(0, CountColour(r, 0xFF0000)) << "a given is black";
}

// All nine marks at once, in a board cell and in a button of the pop-up pad (20 x 20, 40 x 40
// on hi-res): no mark reaches the cell's outer edge (its tile's frame) or beyond.
TEST_P(BoardCellTest, EveryPencilMarkStaysInsideTheCell) {
    // The sizes are 26 and 20 at low resolution, 52 and 40 at high.
    for (const int cellSize : {26 * scale, 20 * scale}) {
        SCOPED_TRACE(cellSize);
        size = cellSize;
        BoardCell* cell = MakeCell(30, 30);
        // Mask 0 has every bit clear, so all nine marks are drawn.
        cell->ShowGridCell(false, 0, 0);
        bench.Paint();
        const Rect r = Area(cell);
        const int in = scale;
        // The search goes beyond the cell to catch marks that spill over. With the cell at 30,
        // even the hi-res margin of 16 starts at 14 and stays on the screen.
        const int around = 8 * scale;
        int inked = 0;
        int outside = 0;
        for (int y = r.top - around; y < r.bottom + around; ++y) {
            for (int x = r.left - around; x < r.right + around; ++x) {
                const bool inner =
                    x >= r.left + in && x < r.right - in && y >= r.top + in && y < r.bottom - in;
                // Nothing but the cell is drawn on a background of 0, so a pixel that differs from
                // 0 belongs to a mark.
                const bool ink = bench.Pixel(x, y) != 0;
                inked += ink ? 1 : 0;
                outside += ink && !inner ? 1 : 0;
            }
        }
        EXPECT_GT(inked, 0) << "no mark was drawn";
        EXPECT_EQ(0, outside) << "pixels of the marks on or beyond the cell's edge";
        // Removed so that it does not show underneath the smaller cell of the next round.
        bench.Root()->RemoveChild(cell);
    }
}

TEST_P(BoardCellTest, HighlightedCandidatesShowLikePencilMarks) {
    BoardCell* cell = MakeCell();
    // Here a set bit shows the mark, the opposite of the pencil mask: bit 2 is candidate 3.
    g_cellStates[0].m_highlighted = 1u << 2;
    bench.Paint();
    EXPECT_GT(CountColour(PencilSquare(Area(cell), 2), 0x00FF00), 0);
    EXPECT_EQ(0, CountColour(PencilSquare(Area(cell), 3), 0x00FF00));
}

TEST_P(BoardCellTest, TheColourMarkIsAFrameOfFourBarsInThePaletteColour) {
    BoardCell* cell = MakeCell();
    const Rect r = Area(cell);
    const int s = scale;
    // Index 11 is past the known colours and has to give black.
    const struct {
        int index;
        uint32_t colour;
    } rows[] = {{1, 0x0000FF}, {3, 0xFF0000}, {7, 0x14B4FF}, {10, 0x969696}, {11, 0x000000}};
    for (const auto& row : rows) {
        g_cellStates[0].m_colour = static_cast<int16_t>(row.index);
        ASSERT_EQ(row.colour, ColourPalette::Colour(row.index));
        // White below, so that the black of unknown indices shows.
        PlainImage* screen = Graphics::Instance().GetScreenImage();
        const Rect& all = bench.app->ScreenRect();
        screen->FillRect565(all, 255, all.left, all.top, all.right, all.bottom, 0xFFFF);
        bench.app->PaintScreen(all);
        // One sample from each bar. At low resolution the right bar is read at offset 26 - 2 = 24,
        // mirroring the left bar's 2.
        const std::uint16_t top = bench.Pixel(r.left + 10 * s, r.top + 2 * s);
        const std::uint16_t left = bench.Pixel(r.left + 2 * s, r.top + 12 * s);
        const std::uint16_t right = bench.Pixel(r.right - 2 * s, r.top + 12 * s);
        const std::uint16_t bottom = bench.Pixel(r.left + 10 * s, r.bottom - 2 * s);
        EXPECT_NE(0xFFFF, top) << "index " << row.index;
        EXPECT_EQ(top, left) << "index " << row.index;
        EXPECT_EQ(top, right) << "index " << row.index;
        EXPECT_EQ(top, bottom) << "index " << row.index;
        EXPECT_EQ(0xFFFF, bench.Pixel(r.left + 13 * s, r.top + 13 * s))
            << "index " << row.index << ": the middle stays clear";
        EXPECT_EQ(0xFFFF, bench.Pixel(r.left, r.top)) << "the frame starts one pixel in";
    }
    // Near the palette colour: drawn at about 80 % over white.
    g_cellStates[0].m_colour = 3;
    bench.Paint();
    // Palette colour 3 is 0xFF0000 and yet shows as blue: colour values keep blue in the high
    // byte, while the pixel keeps it in its lowest five bits.
    const std::uint16_t blue = bench.Pixel(r.left + 10 * s, r.top + 2 * s);
    EXPECT_EQ(0, blue >> 11) << "no red over black";
    // Full blue is 31, and about 80 % of it is about 24, so the limit of 20 leaves room for
    // rounding.
    EXPECT_GT(blue & 0x1F, 20) << "mostly blue";
}

TEST_P(BoardCellTest, HintMarksTakeTheColourOfTheDisplayState) {
    BoardCell* cell = MakeCell();
    const Rect r = Area(cell);
    const int s = scale;
    // Each row pairs a display state with a mark and picks points that show its shape. The column
    // band is hit at the top middle (13, 2) and missed at the left (5, 13); the row band is tested
    // the other way round.
    const struct {
        int16_t state;
        uint16_t flags;
        int x, y;       // inside the mark, low-resolution offsets from the cell's corner
        int outX, outY; // outside it
    } rows[] = {
        {CellState::kAnswer, CellState::kKeyMark, 13, 13, 0, 0},
        {CellState::kCovered, CellState::kMarked, 13, 13, 3, 13},
        {CellState::kKey, CellState::kColumnBand, 13, 2, 5, 13},
        {CellState::kSubset, CellState::kRowBand, 2, 13, 13, 5},
        {CellState::kFormation, CellState::kNakedMark, 2, 2, 13, 13},
    };
    for (const auto& row : rows) {
        g_cellStates[0].m_displayState = row.state;
        g_cellStates[0].m_drawFlags = row.flags;
        bench.Paint();
        EXPECT_NE(0, bench.Pixel(r.left + row.x * s, r.top + row.y * s)) << "state " << row.state;
        EXPECT_EQ(0, bench.Pixel(r.left + row.outX * s, r.top + row.outY * s))
            << "state " << row.state;
    }
    // The same flags without a state draw nothing, but the technique frames draw anyway.
    g_cellStates[0].m_displayState = 0;
    // Without a display state the key mark has no colour to take, so the cell has to stay empty.
    g_cellStates[0].m_drawFlags = CellState::kKeyMark;
    bench.Paint();
    EXPECT_EQ(0, bench.PixelsOtherThan(r, 0));
    g_cellStates[0].m_drawFlags = CellState::kSwordfishFrame;
    bench.Paint();
    // The frame is sampled where a colour mark's top bar would also lie.
    const std::uint16_t frame = bench.Pixel(r.left + 10 * s, r.top + 2 * s);
    EXPECT_NE(0, frame & 0x1F) << "a blue swordfish frame";
    EXPECT_EQ(0, frame >> 11);
}

TEST_P(BoardCellTest, TheNumberGoesUnderTheHintMarksUnlessItIsShownOverThem) {
    BoardCell* cell = MakeCell();
    cell->ShowGridCell(false, 8, 511);
    g_cellStates[0].m_displayState = CellState::kAnswer;
    g_cellStates[0].m_drawFlags = CellState::kKeyMark;
    bench.options.m_numbersOverHighlights = 1;
    bench.Paint();
    EXPECT_GT(CountColour(Area(cell), 0xFF0000), 0) << "the number over the highlight";
    bench.options.m_numbersOverHighlights = 0;
    bench.Paint();
    // Only pixels of the exact number colour count, so a digit tinted by a mark above it counts as
    // hidden too.
    EXPECT_EQ(0, CountColour(Area(cell), 0xFF0000)) << "the highlight covers the number";
}

TEST_P(BoardCellTest, RedCandidatesFillTheirSquares) {
    BoardCell* cell = MakeCell();
    const Rect r = Area(cell);
    // At low resolution a square is 26 / 3 = 8 wide, so the samples below fall on (6, 6), (22, 22)
    // and, for candidate 2, (14, 6).
    const int e = size / 3;
    g_cellStates[0].m_redOther = 1u << 0;
    // Candidate 1 is in both masks and candidate 9 only in this one, which shows which mask wins
    // where they overlap.
    g_cellStates[0].m_redCurrent = (1u << 0) | (1u << 8);
    bench.Paint();
    const std::uint16_t other = bench.Pixel(r.left + 2 + e / 2, r.top + 2 + e / 2);
    const std::uint16_t current =
        bench.Pixel(r.left + 2 + 2 * e + e / 2, r.top + 2 + 2 * e + e / 2);
    EXPECT_NE(0, other);
    EXPECT_NE(0, current);
    EXPECT_NE(other, current) << "another hint's grey wins over the current hint's red";
    EXPECT_GT(current >> 11, 20) << "the current hint's candidates are red";
    EXPECT_EQ(0, bench.Pixel(r.left + 2 + e + e / 2, r.top + 2 + e / 2)) << "candidate 2";
}

TEST_P(BoardCellTest, ACompletedBlackoutNumberFadesToGreyAndComesBack) {
    BoardCell* cell = MakeCell();
    cell->ShowGridCell(false, 4, 511);
    bench.play.m_blackoutActive = 1;
    int counts[10] = {};
    // Nine placed 4s make the number complete, which starts its fade while Blackout is active.
    counts[4] = 9;
    BoardCell::SetBlackoutCounts(counts);
    const Rect r = Area(cell);
    const int cx = r.left + size / 2;
    const int cy = r.top + size / 2;
    bench.Paint();
    EXPECT_EQ(0, CountColour(r, 0xFF0000)) << "the ninth 4 hides every 4";
    int previous = 0;
    // The flash value falls by 5 % a paint, below 0.1 after 135 paints.
    for (int i = 0; i < 140; ++i) {
        bench.Paint();
        // Reads the six green bits at the cell's centre. They may only stay or rise, since the
        // digit goes from hidden up to grey.
        const int green = (bench.Pixel(cx, cy) >> 5) & 0x3F;
        EXPECT_GE(green, previous) << "paint " << i;
        previous = green;
    }
    // 0x5A is 90, which gives 22 in six bits; one step of difference is allowed for blending.
    const int grey = (ViewBench::Rgb565(0x5A5A5A) >> 5) & 0x3F;
    EXPECT_NEAR(grey, previous, 1) << "dark grey by now";
    EXPECT_LT(BoardCell::FlashValue(4), 0.1f);

    counts[4] = 8;
    // Dropping below nine puts the flash value back to its start, so a later ninth 4 fades from
    // the beginning again.
    BoardCell::SetBlackoutCounts(counts);
    bench.Paint();
    EXPECT_GT(CountColour(r, 0xFF0000), 0) << "erasing a 4 brings the digits back";
    EXPECT_EQ(BoardCell::kFlashStart, BoardCell::FlashValue(4));
    // An index past the ten digits gets the start value instead of reading beyond the table.
    EXPECT_EQ(BoardCell::kFlashStart, BoardCell::FlashValue(10)) << "no flash outside 0..9";
}

TEST_P(BoardCellTest, TheFocusedCellIsOutlinedInTheFocusColour) {
    BoardCell* cell = MakeCell();
    cell->SetFocus();
    bench.Paint();
    const Rect r = Area(cell);
    const std::uint16_t focus = ViewBench::Rgb565(bench.skin->Focus().m_focusColour);
    // These offsets are not scaled, because the outline is two pixels thick at both resolutions.
    // On the left it covers offsets 1 and 2, leaving 0 and 3 clear; on the right it reaches the
    // cell's last column.
    EXPECT_EQ(focus, bench.Pixel(r.left + 1, r.top + 10));
    EXPECT_EQ(focus, bench.Pixel(r.left + 2, r.top + 10));
    EXPECT_EQ(focus, bench.Pixel(r.right - 1, r.top + 10));
    EXPECT_EQ(0, bench.Pixel(r.left, r.top + 10));
    EXPECT_EQ(0, bench.Pixel(r.left + 3, r.top + 10));
}

const Screen kScreens[] = {{"LoRes", 240, 320}, {"HiRes", 480, 640}};
// GoogleTest puts the returned name into each test's name, so the names have to be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Screens, BoardCellTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
