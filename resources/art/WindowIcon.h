// The window icon (program resource 103): a small Sudoku grid on the plate's blue, in the
// colours of the board, so the game is known by it in a task bar.
#pragma once

#include "tools/Bitmap.h"

constexpr int kWindowIconResource = 103;
constexpr int kWindowIconSize = 64;

// Pixel-exact, so that no line blurs: 2-pixel lines between boxes, 1-pixel lines between
// cells, 5-pixel cells, the grid's top-left corner at (kWindowIconMargin, kWindowIconMargin).
constexpr int kWindowIconMargin = 2;
constexpr int kWindowIconCell = 5;

// The left (or top) pixel of grid line 0 to 9.
constexpr int WindowIconLine(int line) {
    return kWindowIconMargin + line * kWindowIconCell + line + (line + 2) / 3;
}

// An opaque square picture of kWindowIconSize pixels.
Bitmap DrawWindowIcon();
