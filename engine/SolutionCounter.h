// SolutionCounter: the fast stand-in for the backtracking search where only the number of
// solutions matters, or the solution of a board that has exactly one.
//
// Its search order differs from the backtracking search's, so with several solutions it finds
// them in another order; the counts, and a sole solution, are the same. It takes a grid only
// when the backtracking search would treat it as a plain Sudoku: filled cells hold 1..9 with
// mask 511 and repeat nowhere, and every empty cell's mask excludes at least the numbers of
// its row, column and box. Its state lives on the call stack and nothing is allocated.
//
// Two searches share the loaded grid. An unlimited count runs on bitboards with box/line
// interactions; a count under a work limit keeps the cell-by-cell search (singles only, first
// bivalue cell, else the first with the fewest numbers), whose branch points bounded searches
// of outside boards are measured in, so that whether such a search settles never changes.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/CandidateGrid.h"

class SolutionCounter {
public:
    // False, keeping nothing, for a grid the counter cannot stand in on. Until a Load succeeds
    // (and after one fails) there is no grid, and a count finds nothing.
    bool Load(const CandidateGrid& grid);
    // Load for the grid of givens alone (x*9 + y, 0 empty), each number excluded from its
    // row, column and box: false for a number outside 0..9 or one that repeats.
    bool LoadValues(const int16_t values[81]);

    // The loaded grid's solutions, counted up to cap (at least 1). The first solution found is
    // written to solution (x*9 + y) when it is not null and one exists.
    int Count(int cap, int16_t solution[81]);

    // Bounds the branch points of every later count, which then takes the cell-by-cell search;
    // a count that runs out says nothing of the grid (OutOfWork). Without a limit a count runs
    // to its end.
    void SetWorkLimit(int64_t branches) { m_workLimit = branches; }
    bool OutOfWork() const { return m_work > m_workLimit; }
    // The branch points the last count passed.
    int64_t WorkDone() const { return m_work; }

private:
    // Numbers as bitboards: word n*3 + b holds number n+1 in band b (columns 3b..3b+2), bit
    // x%3*9 + y for cell (x, y), so a cell's bit is its index mod 27. unsolved marks the cells
    // whose number is not yet placed. reduced holds each word as last reduced; changed marks
    // the words that may differ from it.
    struct Bands {
        uint32_t m_numbers[27];
        uint32_t m_unsolved[3];
        uint32_t m_reduced[27];
        uint32_t m_changed;
    };

    // The cell-by-cell search of a limited count. Each cell's remaining numbers as set bits
    // (bit n-1 for n); a solved cell keeps the one bit of its number. unsolved has bit i of
    // word i/64 set for every cell not yet solved.
    struct Cells {
        uint16_t m_candidates[81];
        uint64_t m_unsolved[2];
    };

    bool LoadGrid(const int16_t values[81], const uint16_t masks[81]);
    int CountCells(Cells& state);
    // Solves the cell with the one number bit, then every cell that is left with one number.
    static bool Assign(Cells& state, int cell, uint16_t bit);
    // Places every number that has one place left in a row, column or box, until none has.
    static bool PlaceHiddenSingles(Cells& state);
    void SearchCells(Cells& state);

    // Reduces one changed word within its band and against the rows of the other bands, and
    // places the lines' sole places; false when a line, box or row is left without a place.
    static bool ReduceWord(Bands& state, int word);
    // Every reduction and cell with one number, until none is left; false on a
    // contradiction.
    static bool Settle(Bands& state);
    static bool PlaceNakedSingles(Bands& state, bool& placed);
    void SearchBands(Bands& state);
    void Found(const Bands& state);

    // Only written by a successful load.
    Bands m_start;
    bool m_loaded = false;
    int m_cap = 1;
    int m_found = 0;
    int16_t* m_solution = nullptr;
    int64_t m_workLimit = std::numeric_limits<int64_t>::max();
    int64_t m_work = 0;
};
