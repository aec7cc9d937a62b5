// SolutionCounter: the fast stand-in for the backtracking search where only the number of
// solutions matters, or the solution of a board that has exactly one.
//
// Its search order differs from the backtracking search's, so with several solutions it finds
// them in another order; the counts, and a sole solution, are the same. It takes a grid only
// when the backtracking search would treat it as a plain Sudoku: filled cells hold 1..9 with
// mask 511 and repeat nowhere, and every empty cell's mask excludes at least the numbers of
// its row, column and box. Its state lives on the call stack and nothing is allocated.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/CandidateGrid.h"

class SolutionCounter {
public:
    // False, keeping nothing, for a grid the counter cannot stand in on.
    bool Load(const CandidateGrid& grid);

    // The loaded grid's solutions, counted up to cap (at least 1). The first solution found is
    // written to solution (x*9 + y) when it is not null and one exists.
    int Count(int cap, int16_t solution[81]);

    // Bounds the branch points of every later count; a count that runs out says nothing of the
    // grid (OutOfWork). Without a limit a count runs to its end.
    void SetWorkLimit(int64_t branches) { m_workLimit = branches; }
    bool OutOfWork() const { return m_work > m_workLimit; }
    // The branch points the last count passed.
    int64_t WorkDone() const { return m_work; }

private:
    // Each cell's remaining numbers as set bits (bit n-1 for n); a solved cell keeps the one bit
    // of its number. unsolved has bit i of word i/64 set for every cell not yet solved.
    struct State {
        uint16_t m_candidates[81];
        uint64_t m_unsolved[2];
    };

    // Solves the cell with the one number bit, then every cell that is left with one number.
    static bool Assign(State& state, int cell, uint16_t bit);
    // Places every number that has one place left in a row, column or box, until none has.
    static bool PlaceHiddenSingles(State& state);
    void Search(State& state);

    State m_start;
    int m_cap = 1;
    int m_found = 0;
    int16_t* m_solution = nullptr;
    int64_t m_workLimit = std::numeric_limits<int64_t>::max();
    int64_t m_work = 0;
};
