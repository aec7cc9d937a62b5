// PencilHint: every cell's candidates as the solver or the board left them (type 20), with
// the player's pencil marks that those candidates rule out shown red.
//
// The red marks follow the grid the hint was made for as it changes: they are taken from its
// empty cells and pencil marks whenever the list is applied.
#pragma once

#include "engine/Hint.h"

class Board;

class PencilHint : public Hint {
public:
    // candidates: excluded-candidate masks; grid must outlive the hint.
    PencilHint(const int16_t values[81], const uint16_t masks[81], const uint16_t candidates[81],
               const Board& grid);

    void Show(String* output) override;
    void MarkEliminations(bool current) override;

private:
    uint16_t m_candidates[81];
    const Board& m_grid;
};
