// DigitPatterns: the numbers' patterns listed column by column, then a search that gives the
// numbers with the fewest patterns left one each, keeping for every other number only the
// patterns that share no cell with those given.
//
// A pattern is a set of cells x*9 + y in two words: cells 0..63 in the first, 64..80 in the
// second. The patterns a number still has in the search are the set bits of two words over
// its list.
#include "engine/DigitPatterns.h"

#include <bit>

namespace {

constexpr int kWords = DigitPatterns::kMostPatterns / 64;

struct Pattern {
    uint64_t m_low;
    uint64_t m_high;
};

// The lists last, so that a pattern written past the 9s' list, the last one, runs off the whole,
// where the address sanitizer sees it; before the counts it would land in them unseen. Written
// past any other number's list it lands in the next list, which no layout shows.
struct Lists {
    int m_counts[9];
    Pattern m_patterns[9][DigitPatterns::kMostPatterns];
};

struct Proof {
    const Lists& m_lists;
    int64_t& m_work;
    int64_t m_limit;
    int64_t m_comparisons = 0;
    bool m_stopped = false;

    bool Spent() {
        if (m_work + m_comparisons / DigitPatterns::kComparisonsPerWork > m_limit) {
            m_stopped = true;
        }
        return m_stopped;
    }

    // True when the numbers of `open` cannot be given patterns from their alive sets that
    // share no cell.
    bool Refutes(const uint64_t alive[9][kWords], unsigned open) {
        if (open == 0 || Spent()) {
            return false;
        }
        int digit = -1;
        int fewest = DigitPatterns::kMostPatterns + 1;
        for (unsigned rest = open; rest != 0; rest &= rest - 1) {
            const int d = std::countr_zero(rest);
            int n = 0;
            for (int w = 0; w < kWords; ++w) {
                n += std::popcount(alive[d][w]);
            }
            if (n < fewest) {
                fewest = n;
                digit = d;
            }
        }
        const unsigned others = open & ~(1u << digit);
        for (int w = 0; w < kWords; ++w) {
            for (uint64_t bits = alive[digit][w]; bits != 0; bits &= bits - 1) {
                const Pattern& p = m_lists.m_patterns[digit][w * 64 + std::countr_zero(bits)];
                uint64_t next[9][kWords];
                bool empty = false;
                for (unsigned rest = others; rest != 0 && !empty; rest &= rest - 1) {
                    const int e = std::countr_zero(rest);
                    unsigned left = 0;
                    for (int v = 0; v < kWords; ++v) {
                        uint64_t kept = 0;
                        for (uint64_t b = alive[e][v]; b != 0; b &= b - 1) {
                            const int i = std::countr_zero(b);
                            const Pattern& q = m_lists.m_patterns[e][v * 64 + i];
                            ++m_comparisons;
                            if (((p.m_low & q.m_low) | (p.m_high & q.m_high)) == 0) {
                                kept |= uint64_t{1} << i;
                            }
                        }
                        next[e][v] = kept;
                        left |= kept != 0;
                    }
                    empty = left == 0;
                }
                if (!empty && !Refutes(next, others)) {
                    return false;
                }
                if (m_stopped) {
                    return false;
                }
            }
        }
        return true;
    }
};

// Lists the patterns of number d (0..8) whose places are the set bits of rows[x] per column
// x; false when there are more than the list holds. Every place tried is counted.
bool ListPatterns(const uint16_t rows[9], Pattern* out, int& count, int64_t& places) {
    count = 0;
    for (int x = 0; x < 9; ++x) {
        if (rows[x] == 0) {
            return true;
        }
    }
    struct Step {
        int m_x;
        unsigned m_left;
        unsigned m_rows;
        unsigned m_boxes;
        Pattern m_cells;
    };
    Step stack[10];
    int depth = 0;
    stack[0] = {0, rows[0], 0, 0, {0, 0}};
    while (depth >= 0) {
        Step& s = stack[depth];
        if (s.m_left == 0) {
            --depth;
            continue;
        }
        const int y = std::countr_zero(s.m_left);
        s.m_left &= s.m_left - 1;
        ++places;
        // Boxes are counted within the current band of three columns.
        const unsigned box = 1u << (y / 3);
        if ((s.m_rows >> y & 1) || (s.m_boxes & box)) {
            continue;
        }
        const int cell = s.m_x * 9 + y;
        Pattern cells = s.m_cells;
        (cell < 64 ? cells.m_low : cells.m_high) |= uint64_t{1} << (cell & 63);
        if (s.m_x == 8) {
            if (count == DigitPatterns::kMostPatterns) {
                return false;
            }
            out[count++] = cells;
            continue;
        }
        const int x = s.m_x + 1;
        const unsigned boxes = x % 3 == 0 ? 0 : s.m_boxes | box;
        stack[depth + 1] = {x, rows[x] & ~(s.m_rows | 1u << y), s.m_rows | 1u << y, boxes, cells};
        ++depth;
    }
    return true;
}

} // namespace

bool DigitPatterns::NoSolution(const CandidateGrid& grid, int64_t& work, int64_t limit) {
    Lists lists;
    uint64_t alive[9][kWords] = {};
    unsigned open = 0;
    for (int d = 0; d < 9; ++d) {
        uint16_t rows[9];
        for (int x = 0; x < 9; ++x) {
            rows[x] = 0;
            for (int y = 0; y < 9; ++y) {
                const int c = x * 9 + y;
                const bool here =
                    grid.m_values[c] != 0 ? grid.m_values[c] == d + 1 : !(grid.m_masks[c] >> d & 1);
                rows[x] = static_cast<uint16_t>(rows[x] | (here ? 1u : 0u) << y);
            }
        }
        int64_t places = 0;
        const bool listed = ListPatterns(rows, lists.m_patterns[d], lists.m_counts[d], places);
        work += 1 + places / kPlacesPerWork;
        if (!listed) {
            continue;
        }
        if (lists.m_counts[d] == 0) {
            return work <= limit;
        }
        open |= 1u << d;
        for (int i = 0; i < lists.m_counts[d]; ++i) {
            alive[d][i / 64] |= uint64_t{1} << (i % 64);
        }
        if (work > limit) {
            return false;
        }
    }
    Proof proof{lists, work, limit};
    const bool refuted = proof.Refutes(alive, open);
    work += proof.m_comparisons / kComparisonsPerWork;
    return refuted && !proof.m_stopped && work <= limit;
}
