// BacktrackSolver: the depth-first search that finds a grid's solution or counts its solutions
// up to a limit, optionally under the greater/less relations.
//
// The search order is fixed and decides which solution is delivered when there are several:
// the cell taken is the first with the fewest candidates in x-major order, numbers are tried in
// ascending order and forced cells are filled without branching. Where only the count matters,
// or the board turns out to have a single solution, the faster SolutionCounter answers in its
// place. Under the greater/less relations it answers only where they cannot matter (no two
// cells related) or where the plain board has no solution; any answer that depends on the
// order (a solution of a board that has several) always comes from this search.
//
// A solver holds its levels by value (about 27 KB) and allocates nothing; it serves one call
// at a time, and each thread uses a solver of its own.
//
// A work budget bounds a search of a board that came from outside, where crafted greater/less
// relations can make the search run for minutes. The work is counted in the fast counter's
// units (SolutionCounter), each step weighted by its cost: the search's placements (forced
// ones included), its narrowing passes, and the counter's steps wherever it answers or checks
// for the search; so the budget bounds the time whichever step a board makes the search
// repeat. Without one the search runs to its end as it always has.
//
// Before it branches, the search gives up a level that cannot lead to a solution: under the
// relations when their bounds, carried between related empty cells together with the singles
// they leave, empty a cell or a unit; in a bounded search also when the level so narrowed has
// no plain solution (the fast counter, or the numbers' patterns of DigitPatterns where a
// sparse level takes the counter long), or, under the relations, none that keeps them (a
// search of its own on a copy, which narrows at every branch). A solution such a check finds
// is kept: a later level that still allows it needs no check. A bounded count under relations
// without equal keys (whose order depends on the order the cells are placed in) counts a
// level whole where it has fewer solutions than the count still wants, and adds them without
// searching it; should no later level have a solution, the last one of that level is found
// as the first with the numbers tried in descending order. All of this works on copies and
// never changes the levels searched, so the cells and numbers tried, the solutions found and
// their order stay as they were: it only spares branches whose solutions are known.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/CandidateGrid.h"

class SolutionCounter;

class BacktrackSolver {
public:
    // kLiteral never stands the fast counter in for the search; tests compare the two.
    enum class Method { kFastest, kLiteral };
    static constexpr int64_t kUnlimited = std::numeric_limits<int64_t>::max();

    explicit BacktrackSolver(Method method = Method::kFastest) : m_method(method) {}
    BacktrackSolver(const BacktrackSolver&) = delete;
    BacktrackSolver& operator=(const BacktrackSolver&) = delete;

    // Solves the grid of values (x*9 + y, 0 empty). A number that repeats in a row, column or
    // box, or lies outside 0..9, returns false at once with nothing counted and out untouched.
    // Otherwise out (when not null) receives the last solution found, or zeros when there is
    // none. useGL puts the greater/less relations of the keys and groups in force; the caller
    // passes it only while the game's greater/less option is on as well. In count-all mode the
    // counter grows by one per solution (it is not reset) and the search stops once it equals
    // the limit; otherwise the search stops at the first solution. True when it stopped early.
    static bool SolveGrid(int16_t out[81], const int16_t values[81], const int16_t glKeys[81],
                          const uint8_t glGroups[81], bool useGL, bool countAll, int* counter,
                          int limit);
    // The solutions of the plain board of values (no relations) counted up to 2, as SolveGrid
    // counts them in count-all mode; sole receives the solution when there is exactly one and
    // is left as it was otherwise. One pass of the fast counter gives both.
    static int CountUpToTwo(int16_t sole[81], const int16_t values[81]);
    // SolveGrid on this solver.
    bool Solve(int16_t out[81], const int16_t values[81], const int16_t glKeys[81],
               const uint8_t glGroups[81], bool useGL, bool countAll, int* counter, int limit);
    // The search from a grid whose masks are already in place (the values need not be
    // complete); out, when not null, receives the last solution found and is left as it was
    // when there is none.
    bool PrepareBacktrack(int16_t out[81], const CandidateGrid& grid, const int16_t glKeys[81],
                          const uint8_t glGroups[81], bool useGL, bool countAll, int* counter,
                          int limit);
    // The search on the current level.
    bool BacktrackSearch();

    // Whether any two cells are related by the keys and groups, so that the relations in
    // force can change an answer.
    static bool HasRelation(const int16_t glKeys[81], const uint8_t glGroups[81]);

    // Bounds the work of every later search on this solver; kUnlimited lifts the bound.
    void SetWorkBudget(int64_t work) { m_budget = work; }
    // True when the last search stopped because the budget ran out. Its result then says
    // nothing of the board: it returned false, Solve left zeros in out, and a count is only
    // what was found so far.
    bool OutOfWork() const { return m_outOfWork; }
    // The work of the last search: its placements and narrowing passes, and the counter's
    // where it answers or checks the levels of a bounded search; 0 without a budget when the
    // fast counter answered.
    int64_t WorkDone() const { return m_work; }

    // The weights of the search's own steps, in the counter's units: a placement (the level's
    // most constrained cell found and the number placed), and one pass of the narrowing by
    // the relations (every relation, the spread of the singles and the 27 units).
    static constexpr int64_t kPlacementWork = 2;
    static constexpr int64_t kNarrowingWork = 25;
    // A level of the search of a copy beside its narrowing: the copy, the choice of a cell.
    static constexpr int64_t kCopyLevelWork = 4;
    // The work of the short count that looks for a plain solution of a level first.
    static constexpr int64_t kFirstLookWork = 2048;
    // The work a count of a level under the relations may take once it found a solution.
    static constexpr int64_t kCountingWork = 16384;

private:
    // The grid of values with each number placed; false for a number outside 0..9 or one
    // that repeats in a row, column or box.
    static bool GridOfValues(const int16_t values[81], CandidateGrid& grid);
    // Where SolutionCounter may answer: its verdict, or false to run the search itself. Under
    // a budget its count is bounded as well, and one that runs out is the search's answer.
    bool CountFast(int16_t out[81], const CandidateGrid& grid, bool& result);
    // The loaded counter's count up to cap; under a budget its work is this search's, and
    // running out is the search's.
    int CountWithinBudget(SolutionCounter& counter, int cap, int16_t solution[81]);
    // True when the level surely holds no solution (see the file comment).
    bool Hopeless(const CandidateGrid& grid);
    // The solutions of the level counted up to cap, under the relations in force: -1 when
    // the budget ran out. Only called where the relations hold no equal keys, whose order
    // the search leaves to the order it places the cells in.
    int CountLevel(const CandidateGrid& grid, int cap);
    // The plain level's solutions (no relations) counted up to cap, or -1 when the count ran
    // out of the budget or could not be made.
    int PlainCount(const CandidateGrid& grid, int cap);
    // The solutions of a copy of the level under the relations, counted up to cap by a
    // search that narrows at every branch; the first is the witness. A count that takes
    // long once it found one gives cap; -1 when the budget ran out first.
    int SearchCopy(const CandidateGrid& grid, int cap);
    // One level of that search; true when it stopped (the cap reached or the budget out).
    bool SearchCopyLevel(CandidateGrid grid);
    // Whether the grid leaves every number of the solution in its place.
    static bool Allows(const CandidateGrid& grid, const int16_t solution[81]);
    // Narrows the candidates by the relations and the singles until nothing changes; false
    // when a cell or a unit is left without a place for a number. Each pass is work, checked
    // against the budget only between levels: a pass narrows a candidate or ends the
    // narrowing, so a call makes 730 passes at most (81 cells of 9 candidates, and the last).
    bool NarrowByRelations(CandidateGrid& grid);
    // Collects the related pairs whose order the search keeps.
    void CollectRelations();
    // Adds the exclusions that the filled, related in-box neighbours of cell (x, y) impose.
    void ExcludeByRelations(CandidateGrid& grid, int x, int y) const;
    // After a placement at (x, y): the exclusions of its four board neighbours.
    void RefreshNeighbours(CandidateGrid& grid, int x, int y) const;
    void Place(CandidateGrid& grid, int x, int y, int n);

    Method m_method;
    // One level per empty cell at most, and the first level.
    CandidateGrid m_levels[82];
    int m_depth = 0;
    int16_t* m_out = nullptr;
    const int16_t* m_glKeys = nullptr;
    const uint8_t* m_glGroups = nullptr;
    bool m_useGL = false;
    bool m_countAll = false;
    int* m_counter = nullptr;
    int m_limit = 0;
    int64_t m_budget = kUnlimited;
    int64_t m_work = 0;
    bool m_outOfWork = false;
    // Related pairs under the relations in force: the cell that holds the smaller number
    // first. Pairs of equal keys carry no order the search keeps, and are left out.
    struct Relation {
        uint8_t m_smaller;
        uint8_t m_greater;
    };
    // Every in-box pair of orthogonal neighbours: 9 boxes of 12.
    Relation m_relations[108] = {};
    int m_relationCount = 0;
    // Whether the fast counter checks the levels of a bounded search.
    bool m_checkPlain = false;
    // A solution the checks found (under the relations where they are in force), and whether
    // there is one yet in this search.
    int16_t m_witness[81] = {};
    bool m_hasWitness = false;
    // The last witness before the search of a copy, whose numbers it tries first (0 for none).
    int16_t m_phase[81] = {};
    // The solutions that search found so far, and the most it looks for.
    int m_copyFound = 0;
    int m_copyCap = 1;
    // The work after which a count that found a solution gives up counting.
    int64_t m_copyEnd = 0;
    // Whether two related cells have equal keys.
    bool m_equalKeys = false;
    // Whether levels are counted whole where they have fewer solutions than still wanted
    // (a bounded count that delivers its last solution), the last level so counted, and
    // whether it still holds the last solution found.
    bool m_countLevels = false;
    CandidateGrid m_pending{};
    bool m_hasPending = false;
    // Whether the numbers are tried in descending order, to find a level's last solution.
    bool m_descending = false;
};
