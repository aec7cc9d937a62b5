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
// bivalue cell, else the first with the fewest numbers), whose steps bounded searches of
// outside boards are measured in. Both break off now and then for short probes in other
// orders (see the source), which spare them the long fruitless branches of sparse grids.
//
// Work is counted in units of about one solved cell's cost (the cell taken from the queue and
// its 20 peers updated, some 0.05 us on a 2 GHz core). Each kind of step is weighted by what
// it costs, so that a unit costs about the same on any board: a limit of work is a limit of
// time, whichever step a crafted board makes the search repeat.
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

    // Bounds the work (see the file comment) of every later count, which then takes the
    // cell-by-cell search. The limit is checked at each branch point, so a count may pass it
    // by the steps of one branch; a count that passed it says nothing of the grid
    // (OutOfWork), even when it happened to end. Without a limit a count runs to its end.
    void SetWorkLimit(int64_t work) { m_workLimit = work; }
    bool OutOfWork() const { return m_work > m_workLimit; }
    // The work of the last count under a limit.
    int64_t WorkDone() const { return m_work; }

    // The weights of the steps of a limited count, in units of one solved cell: setting up the
    // cells from the loaded grid, one sweep of the 27 units for hidden singles, and a branch
    // point (the choice of a cell and the copy of the state).
    static constexpr int64_t kSetupWork = 32;
    static constexpr int64_t kSolvedCellWork = 1;
    static constexpr int64_t kSweepWork = 4;
    static constexpr int64_t kBranchWork = 2;
    // When the main search first waits for the probes: after this much work of a limited
    // count, or this many branch points of an unlimited one; then each time its own work
    // doubles. The probes then take kProbesAtOnce runs of 1/kProbeShare of the work so far
    // each, or at least the shortest length.
    static constexpr int64_t kFirstProbeWork = 4096;
    static constexpr int64_t kFirstProbeBranches = 512;
    static constexpr int kProbesAtOnce = 3;
    static constexpr int64_t kProbeShare = 32;
    static constexpr int64_t kShortestProbeWork = 768;
    static constexpr int64_t kShortestProbeBranches = 24;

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
    // Solves the cell with the one number bit, then every cell that is left with one number;
    // each cell solved is work.
    static bool Assign(Cells& state, int cell, uint16_t bit, int64_t& work);
    // Places every number that has one place left in a row, column or box, until none has;
    // each sweep is work.
    static bool PlaceHiddenSingles(Cells& state, int64_t& work);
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

    // Starts the main search of a count, the first probe due after firstProbe more work.
    void BeginMain(int64_t firstProbe);
    // Short searches in orders of their own from the loaded grid, while the main search waits
    // (see the source's file comment); one that ends gives the count's answer.
    void Probe();
    // The next number of a probe's order; the main search's order is fixed.
    uint32_t NextChoice();

    // Only written by a successful load.
    Bands m_start;
    bool m_loaded = false;
    int m_cap = 1;
    int m_found = 0;
    int16_t* m_solution = nullptr;
    int64_t m_workLimit = std::numeric_limits<int64_t>::max();
    int64_t m_work = 0;
    // The current search: its order (0 for the main search's fixed one), the work at which it
    // is cut, and whether it was (a probe at its end, or the main search by a probe's answer).
    uint32_t m_order = 0;
    int64_t m_runEnd = 0;
    bool m_cut = false;
    // The main search's next wait for the probes, the probes run so far, and the answer one
    // of them gave (-1 for none).
    int64_t m_probeAt = 0;
    uint32_t m_probes = 0;
    int m_answer = -1;
    // The limited count's cells as set up from the loaded grid.
    Cells m_startCells;
};
