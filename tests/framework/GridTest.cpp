// The grid layout: the record's clone, the cells' rectangles for a table of grid sizes,
// percentages and insets, centred children at their own size, and the cell outlines.
#include "framework/CVxFrameGrid.h"
#include "media/Graphics.h"
#include "media/Image.h"
#include "media/PlainImage.h"
#include "platform/HeadlessBackend.h"
#include "platform/Rasterizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Builds the record a grid is made from, moving both vectors in and leaving the fields not named
// here at their defaults. The percentages go in as given: a vector shorter than its count, or
// empty, stays that way, because filling the gaps is part of what is tested. The cells are filled
// later, through the grid's own record.
CVxFrameGridParams Record(int columns, int rows, std::vector<int32_t> columnPercents,
                          std::vector<int32_t> rowPercents, int inset) {
    CVxFrameGridParams p;
    p.m_columns = columns;
    p.m_rows = rows;
    p.m_columnPercents = std::move(columnPercents);
    p.m_rowPercents = std::move(rowPercents);
    p.m_inset = inset;
    return p;
}

// A grid with a plain child in every cell, laid out at rect.
struct FilledGrid {
    // The children go in before the bounds, so that SetBounds lays out a full table and the tests
    // can read the rectangles with no further call.
    FilledGrid(const CVxFrameGridParams& record, const Rect& rect, bool stretch = true)
        : grid(record) {
        for (int i = 0; i < record.m_columns; ++i) {
            for (int j = 0; j < record.m_rows; ++j) {
                auto* child = new CVxFrame(CVxFrameParams{});
                // Two registrations per child: SetCell says which cell places it, AddChild puts it
                // into the tree. A child given only to AddChild keeps its own rectangle.
                grid.GridParams().SetCell(i, j, child, stretch);
                grid.AddChild(child);
            }
        }
        grid.SetBounds(rect.left, rect.top, rect.right, rect.bottom);
    }
    // The column and row must lie inside the table: CellAt returns null outside it, and the result
    // is used unchecked.
    const Rect& Child(int column, int row) {
        return grid.GridParams().CellAt(column, row)->m_frame->GetRect();
    }
    CVxFrameGrid grid;
};

// A missing entry becomes 100 divided by the count, truncated: 33 for three columns, 50 for two
// rows. Entries that were given are kept and the sum is not brought back to 100, so 50, 33, 33
// adds up to 116. The alpha is carried over, the name is not.
TEST(GridRecord, TheCloneFillsMissingPercentagesAndStartsWithEmptyStretchingCells) {
    CVxFrameGridParams record = Record(3, 2, {50}, {}, 4);
    record.m_showLines = false;
    record.m_name = String(u"grid");
    record.m_alpha = 90;
    std::unique_ptr<CVxFrameGridParams> copy(record.Clone());
    EXPECT_EQ(3, copy->m_columns);
    EXPECT_EQ(2, copy->m_rows);
    EXPECT_EQ((std::vector<int32_t>{50, 33, 33}), copy->m_columnPercents);
    EXPECT_EQ((std::vector<int32_t>{50, 50}), copy->m_rowPercents);
    EXPECT_EQ(4, copy->m_inset);
    EXPECT_FALSE(copy->m_showLines);
    EXPECT_EQ(90, copy->m_alpha);
    EXPECT_EQ(0, copy->m_name.Length()) << "frames are unnamed";
    // The count is asserted before the loop, which would check nothing if there were no cells.
    ASSERT_EQ(6u, copy->m_cells.size());
    for (const auto& cell : copy->m_cells) {
        EXPECT_EQ(nullptr, cell.m_frame);
        EXPECT_TRUE(cell.m_stretch);
    }
    EXPECT_TRUE(CVxFrameGridParams().m_showLines) << "lines are on in a fresh record";
    EXPECT_FALSE(copy->SetCell(3, 0, nullptr)) << "outside the table";
    EXPECT_EQ(nullptr, copy->CellAt(0, -1));
}

// An offset is the sum of the exact sizes before it, truncated at the end, while a size is
// truncated by itself. In the 240 high grid a row is 28.8: row 2 starts at 57.6, so at 57, one
// pixel below row 1's bottom at 56. Adding up truncated sizes would start it at 56. The inset then
// comes off each side: 25 percent of 100 from 20 is 20 to 45, less 2 is 22 to 43.
TEST(GridLayout, CellsTakeTruncatedSizesAtOffsetsSummedFromTheExactSizes) {
    const struct {
        const char* name;
        CVxFrameGridParams record;
        Rect rect;
        std::vector<Rect> columnZero; // the children of column 0, row by row
        std::vector<Rect> rowZero;    // the children of row 0, column by column
    } cases[] = {
        {"statistics columns, 100 wide",
         Record(5, 1, {37, 12, 2, 37, 12}, {100}, 0),
         {0, 0, 100, 50},
         {{0, 0, 37, 50}},
         {{0, 0, 37, 50}, {37, 0, 49, 50}, {49, 0, 51, 50}, {51, 0, 88, 50}, {88, 0, 100, 50}}},
        {"eight rows of 12 percent, 240 high",
         Record(1, 8, {100}, {12, 12, 12, 12, 12, 12, 12, 12}, 0),
         {0, 0, 60, 240},
         {{0, 0, 60, 28},
          {0, 28, 60, 56},
          {0, 57, 60, 85},
          {0, 86, 60, 114},
          {0, 115, 60, 143},
          {0, 144, 60, 172},
          {0, 172, 60, 200},
          {0, 201, 60, 229}},
         {{0, 0, 60, 28}}},
        {"offset grid with an inset",
         Record(2, 2, {50, 50}, {25, 75}, 2),
         {10, 20, 110, 120},
         {{12, 22, 58, 43}, {12, 47, 58, 118}},
         {{12, 22, 58, 43}, {62, 22, 108, 43}}},
        {"missing percentages give 33 each",
         Record(3, 1, {}, {}, 0),
         {0, 0, 90, 30},
         {{0, 0, 29, 30}},
         {{0, 0, 29, 30}, {29, 0, 58, 30}, {59, 0, 88, 30}}},
        {"sums over 100 run past the edge",
         Record(2, 1, {60, 60}, {100}, 0),
         {0, 0, 100, 10},
         {{0, 0, 60, 10}},
         {{0, 0, 60, 10}, {60, 0, 120, 10}}},
    };
    for (const auto& c : cases) {
        FilledGrid filled(c.record, c.rect);
        for (std::size_t j = 0; j < c.columnZero.size(); ++j) {
            EXPECT_EQ(c.columnZero[j], filled.Child(0, static_cast<int>(j)))
                << c.name << " row " << j;
        }
        for (std::size_t i = 0; i < c.rowZero.size(); ++i) {
            EXPECT_EQ(c.rowZero[i], filled.Child(static_cast<int>(i), 0))
                << c.name << " column " << i;
        }
    }
}

// The child starts at the middle of the inset cell less half its size, each half truncated by
// itself. The middle is 1 + 35 / 2 = 18 across and 1 + 38 / 2 = 20 down, so the 11 x 7 child
// starts at 18 - 5 = 13 and 20 - 3 = 17; halving the free height, 31 / 2, would give 16. A child
// wider than the cell is not shrunk: 18 - 20 = -2.
TEST(GridLayout, AChildThatDoesNotStretchIsCentredAtItsOwnSize) {
    const struct {
        const char* name;
        int width, height;
        Rect expected;
    } cases[] = {
        // Cell (0, 0) of 37 x 40 less an inset of 1: 35 x 38 from (1, 1).
        {"10 x 10, 12 in from the inner edge", 10, 10, {13, 15, 23, 25}},
        {"odd sizes keep every pixel", 11, 7, {13, 17, 24, 24}},
        {"wider than the cell", 41, 2, {-2, 19, 39, 21}},
    };
    for (const auto& c : cases) {
        CVxFrameGrid grid(Record(2, 1, {37, 63}, {100}, 1));
        auto* child = new CVxFrame(CVxFrameParams{});
        // The size must be set before the grid is laid out, since centring keeps it and only moves
        // the child.
        child->SetBounds(0, 0, c.width, c.height);
        grid.GridParams().SetCell(0, 0, child, false);
        grid.AddChild(child);
        grid.SetBounds(0, 0, 100, 40);
        EXPECT_EQ(c.expected, child->GetRect()) << c.name;
        // The second layout starts from the moved child, so the position must come from the cell
        // and the size alone and not add to the old position.
        grid.Relayout();
        EXPECT_EQ(c.expected, child->GetRect()) << c.name << ", laid out again";
    }
}

TEST(GridLayout, EmptyCellsAndEmptyGridsPlaceNothing) {
    CVxFrameGrid grid(Record(2, 2, {50, 50}, {50, 50}, 0));
    auto* placed = new CVxFrame(CVxFrameParams{});
    auto* loose = new CVxFrame(CVxFrameParams{});
    grid.GridParams().SetCell(1, 1, placed);
    grid.AddChild(placed);
    grid.AddChild(loose);
    loose->SetBounds(5, 5, 6, 6);
    grid.SetBounds(0, 0, 80, 60);
    EXPECT_EQ((Rect{40, 30, 80, 60}), placed->GetRect());
    EXPECT_EQ((Rect{5, 5, 6, 6}), loose->GetRect()) << "a child in no cell stays where it is";
    // The rectangle checked next is the one from the 80 x 60 layout: with width 0 the child is
    // neither moved nor collapsed.
    grid.SetBounds(0, 0, 0, 60);
    EXPECT_EQ((Rect{40, 30, 80, 60}), placed->GetRect()) << "a grid without width lays nothing";

    CVxFrameGrid none(Record(0, 3, {}, {}, 0));
    none.SetBounds(0, 0, 50, 50);
    EXPECT_EQ(Rect{}, none.CellRect(0, 0));
}

// Gives the grid a real back buffer to paint into. The rasterizer draws into the surface it was
// built on, so the surface is created first and, being declared first, destroyed after it.
class GridPaint : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformBackend::SetActive(&backend);
        Graphics::Instance().DetectDisplay();
        back = Surface::Create(240, 320);
        kit = std::make_unique<Rasterizer>(*back);
        Graphics::Instance().SetRasterizer(kit.get());
    }
    void TearDown() override {
        // Graphics and PlatformBackend hold plain pointers to this fixture's members, so both are
        // cleared before the members go.
        Graphics::Instance().SetRasterizer(nullptr);
        PlatformBackend::SetActive(nullptr);
        Graphics::Instance().DetectDisplay();
    }

    HeadlessBackend backend{240, 320};
    std::unique_ptr<Surface> back;
    std::unique_ptr<Rasterizer> kit;
};

// Cells are 50 x 30 from (10, 10), so the second column starts at x 60 and the second row at y 40.
// An inset of 3 would shift these edges if the outline followed the children's rectangles. Right
// and bottom are exclusive, which puts the last corner at (109, 69).
TEST_F(GridPaint, LinesOutlineEveryCellWithoutTheInset) {
    for (bool lines : {true, false}) {
        CVxFrameGridParams record = Record(2, 2, {50, 50}, {50, 50}, 3);
        record.m_showLines = lines;
        CVxFrameGrid grid(record);
        grid.SetBounds(10, 10, 110, 70);
        // Both passes share one back buffer; without this fill the lines of the first pass would
        // still be there when the second expects none.
        Graphics::Instance().GetScreenImage()->FillRect565({0, 0, 240, 320}, 255, 0, 0, 240, 320,
                                                           0);
        grid.PaintSelf(Graphics::Instance().GetScreenImage(), {0, 0, 240, 320}, 255);
        const uint16_t blue = lines ? Image::ToRgb565(CVxFrameGrid::kLineColour) : 0;
        const struct {
            const char* name;
            int x, y;
            uint16_t expected;
        } pixels[] = {
            {"top left corner", 10, 10, blue},
            {"second column's left edge", 60, 20, blue},
            {"second row's top edge", 30, 40, blue},
            {"last cell's far corner", 109, 69, blue},
            {"inside a cell", 30, 20, 0},
            {"outside the grid", 111, 20, 0},
        };
        for (const auto& p : pixels) {
            EXPECT_EQ(p.expected, back->Pixel(p.x, p.y))
                << p.name << (lines ? "" : " without lines");
        }
    }
}

} // namespace
