// The generator's steps: the removal groups and their greater/less marks, the random fill, the
// acceptance table, the Extreme limits, and which board a seed yields.
#include "engine/PuzzleGenerator.h"

#include "engine/BacktrackSolver.h"
#include "tests/engine/GeneratorTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {

using namespace generatortest;
using Symmetry = PuzzleGenerator::Symmetry;
using Verdict = PuzzleGenerator::Verdict;

// The order matters: the group test uses a position in this array as the index into its counts and
// as the argument of SymName.
const Symmetry kSymmetries[] = {Symmetry::kPoint, Symmetry::kVertical, Symmetry::kHorizontal,
                                Symmetry::kQuad, Symmetry::kNone};

// The cells (x*9 + y) that group k empties.
std::set<int> GroupOf(Symmetry s, int k) {
    // The board starts with no zeros, so each zero found after the call is a cell that group k
    // emptied.
    int16_t values[81];
    for (int16_t& v : values) {
        v = 1;
    }
    // The returned count has to match the distinct cells emptied. A cell that is its own mirror
    // image, such as (4, 4), must therefore count once and not once per mirror.
    const int n = PuzzleGenerator::RemoveSymmetricCells(s, values, k);
    std::set<int> cells;
    for (int i = 0; i < 81; ++i) {
        if (values[i] == 0) {
            cells.insert(i);
        }
    }
    EXPECT_EQ(n, static_cast<int>(cells.size()));
    return cells;
}

// The cells that the symmetry maps (x, y) to, (x, y) included.
std::set<int> Images(Symmetry s, int x, int y) {
    // A set drops duplicates, so a cell on an axis gets fewer images. For kQuad, (4, 0) maps to
    // itself under the x mirror, which leaves only 36 and 44, while the corner (0, 0) gives 0, 8,
    // 72 and 80.
    std::set<int> images{x * 9 + y};
    const bool mirrorX = s == Symmetry::kHorizontal || s == Symmetry::kQuad;
    const bool mirrorY = s == Symmetry::kVertical || s == Symmetry::kQuad;
    if (s == Symmetry::kPoint) {
        images.insert((8 - x) * 9 + 8 - y);
    }
    if (mirrorX) {
        images.insert((8 - x) * 9 + y);
    }
    if (mirrorY) {
        images.insert(x * 9 + 8 - y);
    }
    // Two mirrors together also reach the diagonally opposite cell. Without this step a quad group
    // such as the corners would lack its fourth member.
    if (mirrorX && mirrorY) {
        images.insert((8 - x) * 9 + 8 - y);
    }
    return images;
}

TEST(PuzzleGeneratorSteps, GroupsCoverTheBoardOnceAndAreClosedUnderTheirSymmetry) {
    // Each count is the number of cells left when mirror images are taken as one. Point pairs 80
    // cells and leaves the centre, 40 + 1 = 41; one mirror keeps 5 of 9 lines, 5 * 9 = 45; quad
    // keeps 5 * 5 = 25; none keeps all 81.
    const int counts[] = {41, 45, 45, 25, 81};
    for (int si = 0; si < 5; ++si) {
        const Symmetry s = kSymmetries[si];
        // The loop below takes its bound from the expected count, so a wrong GroupCount ends the
        // test here, before a group number out of range can be used.
        ASSERT_EQ(PuzzleGenerator::GroupCount(s), counts[si]) << SymName(si);
        std::vector<int> covered(81, 0);
        for (int k = 0; k < counts[si]; ++k) {
            const std::set<int> group = GroupOf(s, k);
            const int first = *group.begin();
            // The smallest cell is enough to rebuild the whole group, since applying the symmetry
            // to a member leads to the same set. Images works from coordinates alone and so checks
            // the generator independently.
            EXPECT_EQ(group, Images(s, first / 9, first % 9)) << SymName(si) << " group " << k;
            for (int cell : group) {
                ++covered[cell];
            }
        }
        // A cell in two groups would show 2 here and a cell in none would show 0.
        EXPECT_EQ(covered, std::vector<int>(81, 1)) << SymName(si);
    }
}

TEST(PuzzleGeneratorSteps, GroupsStartAtTheCellsOfTheIndexTables) {
    struct Case {
        const char* name;
        Symmetry symmetry;
        int k;
        std::set<int> cells; // x*9 + y
    };
    // These rows fix the numbering of the groups, which the coverage test leaves open. For point,
    // vertical and none they fit k = y*9 + x, for example (3, 4) at 4*9 + 3 = 39; for horizontal
    // they fit x*9 + y, and for quad y*5 + x, so (0, 4) is 20. Renumbering the groups would change
    // which cells a given draw removes.
    const Case cases[] = {
        {"point first group", Symmetry::kPoint, 0, {0 * 9 + 0, 8 * 9 + 8}},
        {"point centre is alone", Symmetry::kPoint, 40, {4 * 9 + 4}},
        {"point (3,4)", Symmetry::kPoint, 39, {3 * 9 + 4, 5 * 9 + 4}},
        {"vertical (1,0)", Symmetry::kVertical, 1, {1 * 9 + 0, 1 * 9 + 8}},
        {"vertical middle row alone", Symmetry::kVertical, 44, {8 * 9 + 4}},
        {"horizontal (0,1)", Symmetry::kHorizontal, 1, {0 * 9 + 1, 8 * 9 + 1}},
        {"horizontal middle column alone", Symmetry::kHorizontal, 40, {4 * 9 + 4}},
        {"quad corner", Symmetry::kQuad, 0, {0, 8 * 9, 8, 8 * 9 + 8}},
        {"quad (4,0)", Symmetry::kQuad, 4, {4 * 9 + 0, 4 * 9 + 8}},
        {"quad (0,4)", Symmetry::kQuad, 20, {0 * 9 + 4, 8 * 9 + 4}},
        {"quad centre", Symmetry::kQuad, 24, {4 * 9 + 4}},
        {"none (3,2)", Symmetry::kNone, 21, {3 * 9 + 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GroupOf(c.symmetry, c.k), c.cells) << c.name;
    }
}

TEST(PuzzleGeneratorSteps, GlGroupsMarkTheFirstCellByTheSymmetry) {
    struct Case {
        const char* name;
        Symmetry symmetry;
        int k;
        int bit;
        int first;    // the group byte of the group's first cell
        int partners; // and of the others
    };
    // With bit 0, the vertical, horizontal and quad rows give the first cell 1 and its partners 0,
    // so the two sides differ. With bit 1 the quad row gives 1 to both. Point and none simply
    // store the bit. The -1 for none is a filler that is not compared, as a group of one cell has
    // no partners.
    const Case cases[] = {
        {"point takes the bit everywhere", Symmetry::kPoint, 3, 0, 0, 0},
        {"point with bit 1", Symmetry::kPoint, 3, 1, 1, 1},
        {"none takes the bit", Symmetry::kNone, 7, 0, 0, -1},
        {"vertical first cell 1", Symmetry::kVertical, 3, 0, 1, 0},
        {"horizontal first cell 1", Symmetry::kHorizontal, 3, 0, 1, 0},
        {"quad first cell 1", Symmetry::kQuad, 6, 0, 1, 0},
        {"quad bit 1", Symmetry::kQuad, 6, 1, 1, 1},
    };
    for (const Case& c : cases) {
        uint8_t groups[81];
        for (uint8_t& g : groups) {
            // 7 is neither of the marks written, so a cell outside the group that gets overwritten
            // shows up below.
            g = 7;
        }
        // The cells come from RemoveSymmetricCells, so this also checks that both methods mean the
        // same cells by the same k.
        const std::set<int> cells = GroupOf(c.symmetry, c.k);
        const int written = PuzzleGenerator::SetSymmetricGlGroups(c.symmetry, groups, c.k, c.bit);
        EXPECT_EQ(written, static_cast<int>(cells.size())) << c.name;
        // The first cell, the one of the index tables, has the group's smallest index.
        const int first = *cells.begin();
        for (int i = 0; i < 81; ++i) {
            // Three cases: a cell outside the group keeps its 7, the smallest index takes the
            // first-cell value, and the rest take the partner value.
            const int expected = !cells.count(i) ? 7 : i == first ? c.first : c.partners;
            EXPECT_EQ(groups[i], expected) << c.name << " cell " << i;
        }
    }
}

TEST(PuzzleGeneratorSteps, SymmetryIsTheFirstFlagSet) {
    struct Case {
        int point, vertical, horizontal, quad;
        Symmetry expected;
    };
    // More than one flag may be set, and the order of precedence is point, vertical, horizontal,
    // quad. Vertical and horizontal together therefore give kVertical and do not combine into
    // kQuad.
    const Case cases[] = {
        {1, 1, 1, 1, Symmetry::kPoint},      {0, 1, 1, 0, Symmetry::kVertical},
        {0, 0, 1, 1, Symmetry::kHorizontal}, {0, 0, 0, 1, Symmetry::kQuad},
        {0, 0, 0, 0, Symmetry::kNone},
    };
    for (const Case& c : cases) {
        PuzzleDescriptor d;
        d.m_point = static_cast<uint8_t>(c.point);
        d.m_vertical = static_cast<uint8_t>(c.vertical);
        d.m_horizontal = static_cast<uint8_t>(c.horizontal);
        d.m_quad = static_cast<uint8_t>(c.quad);
        EXPECT_EQ(PuzzleGenerator::SymmetryOf(d), c.expected)
            << c.point << c.vertical << c.horizontal << c.quad;
    }
}

TEST(PuzzleGeneratorSteps, RandomFillFromSeedZeroDrawsItsFirstCells) {
    PuzzleGenerator generator;
    // The seed has to be set before the fill, which draws its numbers from this source.
    generator.Random().Seed(0);
    CandidateGrid grid;
    generator.FillRandomGrid(grid);
    // 12345 mod 9 = 6: the seventh of 1..9 at (0, 0); 3554416254 mod 8 = 6: the seventh of
    // the eight left, 8, at (0, 1), the next cell with the fewest candidates.
    EXPECT_EQ(grid.m_values[0], 7);
    // Index 1 is x = 0, y = 1, as cells are numbered x*9 + y.
    EXPECT_EQ(grid.m_values[1], 8);
}

TEST(PuzzleGeneratorSteps, RandomFillGivesAValidCompleteGridForEverySeed) {
    // The list includes both ends of the 32-bit range, 0 and 0xFFFFFFFF.
    for (uint32_t seed : {0u, 1u, 4711u, 999999u, 0xFFFFFFFFu}) {
        PuzzleGenerator generator;
        generator.Random().Seed(seed);
        CandidateGrid grid;
        generator.FillRandomGrid(grid);
        int count = 0;
        // The expected return value is false even though one solution is counted. The verdict on
        // the grid therefore rests on count, which the next check reads.
        EXPECT_FALSE(BacktrackSolver::SolveGrid(nullptr, grid.m_values, nullptr, nullptr, false,
                                                true, &count, 2))
            << seed;
        EXPECT_EQ(count, 1) << "seed " << seed;
        for (int i = 0; i < 81; ++i) {
            // A 0 would be a cell the fill left empty.
            ASSERT_GE(grid.m_values[i], 1) << "seed " << seed;
            // 511 is 0x1FF, the nine low bits all set. The fill has to leave every cell's mask in
            // that state.
            ASSERT_EQ(grid.m_masks[i], 511) << "seed " << seed;
        }
        PuzzleGenerator again;
        // A second generator with the same seed must reach the same grid, so the fill may depend
        // on nothing but the seed.
        again.Random().Seed(seed);
        CandidateGrid second;
        again.FillRandomGrid(second);
        EXPECT_EQ(Rows(grid.m_values), Rows(second.m_values)) << "seed " << seed;
    }
}

TEST(PuzzleGeneratorSteps, AcceptanceTable) {
    RatingRecord passes; // the default limits want an XY-Wing and a colouring
    passes.m_xyWing = 1;
    passes.m_colours = 1;
    // With all counters at zero this record misses the default minimums. The rows for levels 1 to
    // 4 use it and can still be accepted, which shows that the limits matter only at level 5.
    RatingRecord fails;
    RatingRecord gaveUp;
    // A nonzero m_unsolved passes the Extreme limits whatever the other counters hold.
    gaveUp.m_unsolved = 1;
    struct Case {
        const char* name;
        int level;
        bool gl;
        int rated;
        int left;
        // This value decides only in the greater/less Extreme rows, where 59 is accepted and 60 is
        // not. The accepted rows elsewhere use 81 to show that it has no effect there.
        int marks;
        const RatingRecord* rating;
        Verdict expected;
    };
    // The rows come in pairs at each limit on the givens: 36, 33, 30, 29 and 29 for levels 1 to 5,
    // and 31, 23, 19, 15 and 11 with greater/less. A rating above the wanted level gives kTooHard,
    // while one below it, or too many givens, gives kNeither. The exception is greater/less
    // Extreme rated 4, which is accepted if the solver gave up.
    const Case cases[] = {
        {"easy, 36 givens", 1, false, 1, 36, 81, &fails, Verdict::kAccepted},
        {"easy, 37 givens", 1, false, 1, 37, 81, &fails, Verdict::kNeither},
        {"easy rated regular", 1, false, 2, 20, 81, &fails, Verdict::kTooHard},
        {"regular, 33 givens", 2, false, 2, 33, 81, &fails, Verdict::kAccepted},
        {"regular, 34 givens", 2, false, 2, 34, 81, &fails, Verdict::kNeither},
        {"regular rated easy", 2, false, 1, 20, 81, &fails, Verdict::kNeither},
        {"medium, 30 givens", 3, false, 3, 30, 81, &fails, Verdict::kAccepted},
        {"medium, 31 givens", 3, false, 3, 31, 81, &fails, Verdict::kNeither},
        {"medium rated hard", 3, false, 4, 20, 81, &fails, Verdict::kTooHard},
        {"hard, 29 givens", 4, false, 4, 29, 81, &fails, Verdict::kAccepted},
        {"hard, 30 givens", 4, false, 4, 30, 81, &fails, Verdict::kNeither},
        {"hard rated extreme", 4, false, 5, 20, 81, &fails, Verdict::kTooHard},
        {"extreme, 29 givens", 5, false, 5, 29, 81, &passes, Verdict::kAccepted},
        {"extreme, 30 givens", 5, false, 5, 30, 81, &passes, Verdict::kNeither},
        {"extreme rated hard", 5, false, 4, 20, 81, &passes, Verdict::kNeither},
        {"extreme failing the limits", 5, false, 5, 20, 81, &fails, Verdict::kNeither},
        {"extreme: a give-up passes the limits", 5, false, 5, 20, 81, &gaveUp, Verdict::kAccepted},
        {"gl easy, 31 givens", 1, true, 1, 31, 81, &fails, Verdict::kAccepted},
        {"gl easy, 32 givens", 1, true, 1, 32, 81, &fails, Verdict::kNeither},
        {"gl easy rated regular", 1, true, 2, 10, 81, &fails, Verdict::kTooHard},
        {"gl regular, 23 givens", 2, true, 2, 23, 81, &fails, Verdict::kAccepted},
        {"gl regular, 24 givens", 2, true, 2, 24, 81, &fails, Verdict::kNeither},
        {"gl medium, 19 givens", 3, true, 3, 19, 81, &fails, Verdict::kAccepted},
        {"gl medium, 20 givens", 3, true, 3, 20, 81, &fails, Verdict::kNeither},
        {"gl hard, 15 givens", 4, true, 4, 15, 81, &fails, Verdict::kAccepted},
        {"gl hard, 16 givens", 4, true, 4, 16, 81, &fails, Verdict::kNeither},
        {"gl hard rated extreme", 4, true, 5, 10, 81, &fails, Verdict::kTooHard},
        {"gl extreme, 11 givens, 59 marks", 5, true, 5, 11, 59, &passes, Verdict::kAccepted},
        {"gl extreme, 60 marks", 5, true, 5, 11, 60, &passes, Verdict::kNeither},
        {"gl extreme, 12 givens", 5, true, 5, 12, 59, &passes, Verdict::kNeither},
        {"gl extreme rated hard", 5, true, 4, 11, 59, &passes, Verdict::kNeither},
        {"gl extreme rated hard, gave up", 5, true, 4, 11, 59, &gaveUp, Verdict::kAccepted},
        {"gl extreme failing the limits", 5, true, 5, 11, 59, &fails, Verdict::kNeither},
    };
    // Left at its defaults on purpose: the passes and fails records are built around the default
    // minimums.
    const GeneratorOptions options;
    for (const Case& c : cases) {
        EXPECT_EQ(
            PuzzleGenerator::Judge(c.level, c.gl, c.rated, c.left, c.marks, *c.rating, options),
            c.expected)
            << c.name;
    }
}

// Boards these requests yield. They pin the whole draw sequence: the fill, the shuffle, the
// order list, the back-jumps and, for greater/less, the marks.
TEST(PuzzleGeneratorSeeds, RequestsYieldTheirBoards) {
    struct Case {
        // sym takes the plain constants of the test support namespace, not the Symmetry
        // enumerators used in the step tests.
        int seed, level, sym;
        bool gl;
        const char* givens;
        const char* groups; // greater/less only
    };
    // The boards agree with the acceptance table: seed 12 has 30 givens, exactly the Medium limit,
    // and seed 9 has 14, under the limit of 15 for greater/less Hard. A change in the number or
    // order of random draws can alter these strings even if the new boards are just as valid.
    const Case cases[] = {
        {12, 3, kPoint, false,
         "........5.9.745...2.7..63....4.53.611.......476.21.8....34..5.7...839.1.9........",
         nullptr},
        {16, 5, kPoint, false,
         "9.8...1.7....9.....157...9...79....1.3.8.1.6.4....25...2...741.....3....8.6...3.5",
         nullptr},
        {20, 5, kPoint, true,
         "...................1....3......3...6.........7...2......8....3...................",
         "000101000010001000010011010010000000011010110000000010010110010000100010000101000"},
        {9, 4, kVertical, true,
         "84........5......7.......4.4......7..........6......2........3..9......436.......",
         "010011011111100010011111100110111101010011100000000101000100100111100000000001011"},
    };
    for (const Case& c : cases) {
        const GeneratorTask t = Generate(Request(c.seed, c.level, c.sym, c.gl));
        // Without a generated board there is nothing to compare, so the test stops here and skips
        // the remaining rows.
        ASSERT_EQ(t.m_outcome, GeneratorTask::Outcome::kGenerated) << c.seed;
        EXPECT_EQ(Rows(t.m_grid.m_values), c.givens) << "seed " << c.seed;
        if (c.groups != nullptr) {
            EXPECT_EQ(Groups(t.m_glGroups), c.groups) << "seed " << c.seed;
        }
    }
}

TEST(PuzzleGeneratorSeeds, TheSameRequestGivesTheSameBoardOnAnyThread) {
    const GeneratorTask requests[] = {Request(7, 2, kHorizontal, false),
                                      Request(14, 3, kPoint, true)};
    for (const GeneratorTask& request : requests) {
        const GeneratorTask first = Generate(request);
        ASSERT_EQ(first.m_outcome, GeneratorTask::Outcome::kGenerated);
        // Generate is called again on the unchanged request, so a difference would mean that
        // something outlives a call or that the result depends on more than the request.
        EXPECT_EQ(Result(Generate(request)), Result(first)) << request.m_request.m_seed;

        GeneratorTask elsewhere;
        std::thread worker([&] { elsewhere = Generate(request); });
        // The lambda writes to elsewhere by reference, so the thread must be joined before the
        // result is read.
        worker.join();
        EXPECT_EQ(Result(elsewhere), Result(first)) << request.m_request.m_seed;

        // One generator serves one request after another alike.
        PuzzleGenerator reused;
        GeneratorTask a = request;
        GeneratorTask b = request;
        reused.Generate(a, nullptr, GeneratorJob::RunLimit(a.m_options.m_greaterLess != 0));
        // The first run is there to leave the generator used. Only the second is compared, and it
        // must match a board made separately, so Generate has to reset its state, including the
        // random source, for each request.
        reused.Generate(b, nullptr, GeneratorJob::RunLimit(b.m_options.m_greaterLess != 0));
        EXPECT_EQ(Result(b), Result(first)) << request.m_request.m_seed;
    }
}

TEST(PuzzleGeneratorSeeds, ASpentRunLimitOrACancelStopsTheSearch) {
    GeneratorTask late = Request(3, 5, kPoint, false);
    PuzzleGenerator generator;
    // A limit of 0 is spent before the first ladder run, so the outcome is kNoBoard with no runs
    // counted.
    generator.Generate(late, nullptr, 0);
    EXPECT_EQ(late.m_outcome, GeneratorTask::Outcome::kNoBoard);
    EXPECT_EQ(late.m_rating.m_runs, 0);

    GeneratorTask cancelled = Request(3, 5, kPoint, false);
    // The flag is already set when Generate starts. The run limit is the normal one, so the stop
    // can only come from the flag, and it must be reported as kCancelled and not as kNoBoard.
    const std::atomic<bool> cancel{true};
    generator.Generate(cancelled, &cancel,
                       GeneratorJob::RunLimit(cancelled.m_options.m_greaterLess != 0));
    EXPECT_EQ(cancelled.m_outcome, GeneratorTask::Outcome::kCancelled);
    EXPECT_EQ(cancelled.m_rating.m_runs, 0) << "the cancel is seen before every ladder run";

    // A stopped generation leaves nothing behind for the next one.
    GeneratorTask after = Request(12, 3, kPoint, false);
    // This is the same generator that has just been stopped twice, and it must still yield the
    // board of a separate generation for seed 12.
    generator.Generate(after, nullptr, GeneratorJob::RunLimit(after.m_options.m_greaterLess != 0));
    EXPECT_EQ(Result(after), Result(Generate(Request(12, 3, kPoint, false))));
}

TEST(GeneratorOptions, ExtremeTest) {
    struct Case {
        const char* name;
        int counts[7]; // Triples, Quad+, XWing, XYWing, Swordfish, Jellyfish, Colours
        int unsolved;
        bool defaults; // else every minimum 0 and maximum 9
        bool expected;
    };
    // The limits are inclusive: 9 passes a maximum of 9 and 10 does not. Under the defaults, a
    // colouring without an XY-Wing fails, and so does the reverse. A nonzero unsolved count
    // overrides both a maximum that is exceeded and a minimum that is missed.
    const Case cases[] = {
        {"nothing used, 0..9", {0, 0, 0, 0, 0, 0, 0}, 0, false, true},
        {"all at 9, 0..9", {9, 9, 9, 9, 9, 9, 9}, 0, false, true},
        {"one at 10", {0, 0, 0, 0, 0, 10, 0}, 0, false, false},
        {"one at 10 but gave up", {0, 0, 0, 0, 0, 10, 0}, 1, false, true},
        {"defaults want an XY-Wing", {0, 0, 0, 0, 0, 0, 1}, 0, true, false},
        {"defaults want a colouring", {0, 0, 0, 1, 0, 0, 0}, 0, true, false},
        {"defaults met", {2, 0, 1, 1, 0, 0, 3}, 0, true, true},
        {"defaults: no counter but gave up", {0, 0, 0, 0, 0, 0, 0}, 2, true, true},
    };
    for (const Case& c : cases) {
        GeneratorOptions options;
        // Rows marked defaults keep the limits the constructor set; the others replace all seven
        // pairs.
        if (!c.defaults) {
            const int16_t minimum[7] = {};
            const int16_t maximum[7] = {9, 9, 9, 9, 9, 9, 9};
            options.SetExtremeLimits(minimum, maximum);
        }
        RatingRecord r;
        r.m_triples = static_cast<uint16_t>(c.counts[0]);
        r.m_quadPlus = static_cast<uint16_t>(c.counts[1]);
        r.m_xWing = static_cast<uint16_t>(c.counts[2]);
        r.m_xyWing = static_cast<uint16_t>(c.counts[3]);
        r.m_swordfish = static_cast<uint16_t>(c.counts[4]);
        r.m_jellyfish = static_cast<uint16_t>(c.counts[5]);
        r.m_colours = static_cast<uint16_t>(c.counts[6]);
        r.m_unsolved = static_cast<uint16_t>(c.unsolved);
        EXPECT_EQ(options.ExtremeTestPasses(r), c.expected) << c.name;
    }
}

TEST(GeneratorOptions, AMinimumAboveItsMaximumIsLoweredToIt) {
    const int16_t minimum[7] = {5, 0, 9, 3, -2, 7, 4};
    const int16_t maximum[7] = {3, 9, 0, 3, 4, 9, 2};
    GeneratorOptions options;
    options.SetExtremeLimits(minimum, maximum);
    // Each minimum becomes the smaller of the pair: 5 over 3 gives 3, 9 over 0 gives 0 and 4 over
    // 2 gives 2. The -2 stays, as a minimum is not raised to zero, and the maximums do not move.
    const int16_t expected[7] = {3, 0, 0, 3, -2, 7, 2};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(options.m_minimumCounts[i], expected[i]) << "technique " << i;
        EXPECT_EQ(options.m_maximumCounts[i], maximum[i]) << "technique " << i;
    }
    // Triples 3 now fits 3..3; before, a minimum of 5 over a maximum of 3 let nothing pass.
    RatingRecord r;
    // The other counters stay at 0 and fit too: Quad+ in 0..9, X-Wing in 0..0 and Swordfish in
    // -2..4. XY-Wing sits in 3..3, Jellyfish in 7..9 and colours in 2..2.
    r.m_triples = 3;
    r.m_xyWing = 3;
    r.m_colours = 2;
    r.m_jellyfish = 7;
    EXPECT_TRUE(options.ExtremeTestPasses(r));
}

} // namespace
