// The window icon the program carries as resource 103: the picture the art code draws, in a
// form the platform reads, and a Sudoku grid in the game's colours.
#include "resources/art/WindowIcon.h"
#include "platform/ImageCodec.h"
#include "resources/EmbeddedResources.h"
#include "resources/art/Palette.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowIcon, TheProgramCarriesTheDrawnIconAsResource103) {
    const std::span<const std::uint8_t> embedded = EmbeddedResource(kWindowIconResource);
    const std::vector<std::uint8_t> drawn = DrawWindowIcon().EncodeBmp();
    ASSERT_FALSE(embedded.empty());
    EXPECT_TRUE(std::equal(embedded.begin(), embedded.end(), drawn.begin(), drawn.end()));
    const std::unique_ptr<Surface> icon = ImageCodec::Decode(embedded);
    ASSERT_TRUE(icon) << "the platform reads it";
    EXPECT_EQ(kWindowIconSize, icon->Width());
    EXPECT_EQ(kWindowIconSize, icon->Height());
}

// Ten lines each way, thicker between boxes, paper cells of which one in each box holds a
// blue given, on the plate's blue.
TEST(WindowIcon, ItIsASudokuGridInTheGamesColours) {
    const Bitmap icon = DrawWindowIcon();
    EXPECT_EQ(kPlateMid, icon.At(0, 0));
    EXPECT_EQ(kPlateMid, icon.At(kWindowIconSize - 1, kWindowIconSize - 1));
    const int middle = WindowIconLine(4) + 3; // inside the grid, between two lines
    for (int line = 0; line <= 9; ++line) {
        SCOPED_TRACE(line);
        const int at = WindowIconLine(line);
        const int width = line % 3 == 0 ? 2 : 1;
        for (int k = 0; k < width; ++k) {
            EXPECT_EQ(kPadInk, icon.At(at + k, middle));
            EXPECT_EQ(kPadInk, icon.At(middle, at + k));
        }
        if (line < 9) {
            EXPECT_NE(kPadInk, icon.At(at + width, middle)) << "a cell follows the line";
        }
    }
    int givens[3][3] = {};
    int paper = 0;
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            const int x = WindowIconLine(column) + (column % 3 == 0 ? 2 : 1) + 2;
            const int y = WindowIconLine(row) + (row % 3 == 0 ? 2 : 1) + 2;
            const std::uint32_t centre = icon.At(x, y);
            if (centre == kKeyBlue) {
                ++givens[row / 3][column / 3];
            } else {
                EXPECT_EQ(kPaper, centre) << column << "," << row;
                ++paper;
            }
        }
    }
    for (const auto& band : givens) {
        for (const int count : band) {
            EXPECT_EQ(1, count);
        }
    }
    EXPECT_EQ(72, paper);
}

} // namespace
