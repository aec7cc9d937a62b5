// PlayerMoves: the one operation through which a number reaches a board cell as the
// player's own move, with every rule of play applied. The game board provides it; the undo
// history replays its entries through it.
#pragma once

class PlayerMoves {
public:
    virtual ~PlayerMoves() = default;
    // digit 0 erases; returns 1 when the cell changed.
    virtual int SetCellByUser(int x, int y, int digit) = 0;
};
