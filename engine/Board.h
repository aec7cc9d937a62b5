// Board: the record of one 9x9 puzzle as the game holds it: the player's values and their
// candidate masks (the CandidateGrid part), the given flags, the pencil marks, the solution and
// the greater/less keys and groups.
//
// Every 81-entry array is indexed x*9 + y. Pencil marks are stored as excluded marks like the
// candidate masks: bit n-1 set when n is NOT pencilled, so 511 means no marks. Callers keep the
// masks in step with the values (RebuildMasks after any change of values).
//
// The stored record carries no sign of whether its greater/less fields are present: the
// writer and the reader must both be told whether the greater/less variant is on.
#pragma once

#include <cstdint>

#include "engine/CandidateGrid.h"
#include "foundation/MemoryArchive.h"
#include "foundation/Object.h"

class Board : public Object, public CandidateGrid {
public:
    static constexpr uint16_t kVersion = 3;

    Board() { Clear(); }

    // The work of a search of a board from outside (settling its solution, or the player's
    // count), in the fast counter's units: every step weighted by its cost (BacktrackSolver),
    // so that a unit costs about the same on any board. Measured in the default build on one
    // core of a 2.1 GHz desktop busy with other builds (BoundedSearchBench): 51 to 83 ns a
    // unit, the more the busier the machine, so that the worst crafted board stops after 0.34
    // to 0.49 s, inside the half second the window may wait. The most real boards were
    // measured to need: 19,120 to settle a generated board, 118,055 to count one, 637,579 to
    // count the known counts and the tests' real boards to 1000, 183,242 to count a 17-given
    // puzzle less three givens, and to count generated greater/less boards less seven givens
    // under their relations 4,685,386 for 98 of 100; the other 2 need more than the budget and
    // are too hard to count.
    static constexpr int64_t kOutsideWorkBudget = 6000000;

    // The first solution of the givens alone, under the greater/less relations when
    // greaterLess (the game's option) is on, into the solution array. Givens that repeat a
    // number or have no solution leave it zero (no solution), never the solution of the board
    // that was there before. For a board
    // read from outside the search keeps to the budget above; one that runs out leaves the
    // array zero too, and only then is the result false (the board did not settle).
    bool ComputeSolution(bool greaterLess, bool fromOutside = false);
    // Values, masks, givens, solution and greater/less data 0; pencil 511 (no marks).
    void Clear();
    // Empties every cell that is not a given, rebuilds the masks and removes every pencil
    // mark. Givens, solution and greater/less data stay.
    void Restart();

    // Writes version 3, or reads versions 1 to 3; greaterLess says whether the greater/less
    // fields are present, and must be the same when the record is read as when it was
    // written. A record of another version, cut short, with a value, solution or key outside
    // 0..9 or a mask or pencil mark above 511 is refused whole: false, and the board keeps
    // what it held.
    bool Serialize(MemoryArchive& archive, bool greaterLess);

    uint8_t m_givens[81];
    uint16_t m_pencil[81];
    int16_t m_solution[81];
    // A smaller key holds a smaller number; 0 is no key.
    int16_t m_glKeys[81];
    // Two in-box neighbours with keys are related when their groups are equal.
    uint8_t m_glGroups[81];

private:
    void Save(MemoryArchive& archive, bool greaterLess) const;
    // Reads the fields of one version over this board's; false when the stream ends early or
    // holds a value the board cannot hold.
    bool Load(MemoryArchive& archive, uint16_t version, bool greaterLess);
};
