// The window icon: the plate's blue round a paper board, its lines in the pads' ink, and a
// few givens marked as blue squares so it reads as a puzzle in progress.
#include "resources/art/WindowIcon.h"

#include "resources/art/Palette.h"

namespace {

// Cells holding a given, as (column, row): one in each box, in no obvious pattern.
constexpr int kGivens[][2] = {{1, 0}, {5, 1}, {7, 2}, {0, 4}, {4, 3},
                              {8, 5}, {2, 7}, {3, 6}, {6, 8}};

int LineWidth(int line) {
    return line % 3 == 0 ? 2 : 1;
}

} // namespace

Bitmap DrawWindowIcon() {
    Bitmap icon(kWindowIconSize, kWindowIconSize, kPlateMid);
    const int first = WindowIconLine(0);
    const int last = WindowIconLine(9) + LineWidth(9);
    icon.Fill(first, first, last, last, kPaper);
    for (const auto& given : kGivens) {
        const int x = WindowIconLine(given[0]) + LineWidth(given[0]) + 1;
        const int y = WindowIconLine(given[1]) + LineWidth(given[1]) + 1;
        icon.Fill(x, y, x + kWindowIconCell - 2, y + kWindowIconCell - 2, kKeyBlue);
    }
    for (int line = 0; line <= 9; ++line) {
        const int at = WindowIconLine(line);
        icon.Fill(at, first, at + LineWidth(line), last, kPadInk);
        icon.Fill(first, at, last, at + LineWidth(line), kPadInk);
    }
    return icon;
}
