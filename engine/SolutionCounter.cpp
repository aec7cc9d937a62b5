// SolutionCounter: two searches over one loaded grid.
//
// The unlimited count works on the bitboards of the header. A word is reduced within its
// band: of the nine segments (a line's three places in one box), only those that lie on a way
// to place the number once in each line and box of the band stay (one look-up of
// kBandTables.m_kept by the segments that still hold it); and a row that no other band can
// give the number to takes it in this band, so the row's box loses it in its other rows
// (m_claimed). A line left with one place puts the number there, which takes the cell from the
// other numbers and the row from the other bands. Cells left with one number are found with
// bitwise counts per band. The search then branches on a cell with two numbers if there is
// one, copying the 232-byte state for every branch but the last.
//
// The limited count keeps the cell-by-cell search: solving a cell removes its number from its
// 20 peers; a peer left with one number is solved in turn (a queue, so no recursion). When no
// cell is forced, each unit is scanned for numbers with one place left (hidden singles). The
// search then branches on the unsolved cell with the fewest numbers, copying the 184-byte
// state for every branch but the last. Its steps are the work that bounds searches of
// outside boards. The weights of the steps in the header were measured on the crafted boards
// of the tests and the known counts: a sweep of the units costs about four solved cells, the
// set-up (the 81 cells' numbers from the bitboards) about 32.
//
// Either search can take a first branch into a large part without a solution, where a
// sparse grid with many solutions keeps it long from finding them. So the main search, in
// its fixed order, waits now and then for probes: short searches of the whole grid in orders
// drawn afresh (the branch cell among the best ones, the numbers upwards or downwards), each
// cut after its length. A probe that ends, or finds as many solutions as the count wants,
// gives the answer, which no order changes; one that is cut is forgotten, and the main search
// goes on where it was. The probes take about a tenth of the work of a search that runs to
// its end; on the sparse grids that took the main search longest they find the solutions
// within a few hundred branches.
#include "engine/SolutionCounter.h"

#include <algorithm>
#include <bit>
#include <initializer_list>

namespace {

struct Geometry {
    uint8_t m_peers[81][20];
    uint8_t m_units[27][9];
};

constexpr Geometry MakeGeometry() {
    Geometry g{};
    for (int u = 0; u < 9; ++u) {
        for (int k = 0; k < 9; ++k) {
            // Columns, rows, boxes; cells are x*9 + y.
            g.m_units[u][k] = static_cast<uint8_t>(u * 9 + k);
            g.m_units[9 + u][k] = static_cast<uint8_t>(k * 9 + u);
            const int x = u % 3 * 3 + k % 3;
            const int y = u / 3 * 3 + k / 3;
            g.m_units[18 + u][k] = static_cast<uint8_t>(x * 9 + y);
        }
    }
    for (int c = 0; c < 81; ++c) {
        const int x = c / 9;
        const int y = c % 9;
        int n = 0;
        for (int p = 0; p < 81; ++p) {
            const int px = p / 9;
            const int py = p % 9;
            const bool sameBox = px / 3 == x / 3 && py / 3 == y / 3;
            if (p != c && (px == x || py == y || sameBox)) {
                g.m_peers[c][n++] = static_cast<uint8_t>(p);
            }
        }
    }
    return g;
}

constexpr Geometry kGeometry = MakeGeometry();

// 1 for each mask of exactly one number, else 0: one look-up where the assignment asks of
// every peer whether it is left with a single number.
struct OneNumber {
    uint8_t m_is[512];
};

constexpr OneNumber MakeOneNumber() {
    OneNumber t{};
    for (int n = 0; n < 9; ++n) {
        t.m_is[1 << n] = 1;
    }
    return t;
}

constexpr OneNumber kOneNumber = MakeOneNumber();
constexpr uint16_t kAll = 0x1FF;

bool IsUnsolved(const uint64_t unsolved[2], int cell) {
    return (unsolved[cell >> 6] >> (cell & 63)) & 1;
}

bool IsSingle(uint16_t m) {
    return (m & (m - 1)) == 0;
}

constexpr uint32_t kLine = 0x1FF;

// Tables of one band: 3 lines (x%3) of 9 places (y), bit line*9 + y.
struct BandTables {
    // A line's 9 places to the boxes (bit k for box k) where it has any.
    uint8_t m_boxes[512];
    // Segments that hold the number (bit line*3 + box) to the places that stay: a segment
    // stays when some one-to-one match of lines to boxes uses it and only segments that hold
    // the number. 0 when no such match exists.
    uint32_t m_kept[512];
    // The other places of a place's line and box.
    uint32_t m_peers[27];
    // A row's places in a band.
    uint32_t m_row[9];
    // A line's 9 places when it has one, else 0.
    uint16_t m_single[512];
    // Rows (bit y) that only this band can give the number to, to the places that stay: in
    // a box with such a row the number lies in it, so the box's other rows lose it.
    uint32_t m_claimed[512];
};

constexpr BandTables MakeBandTables() {
    BandTables t{};
    for (int v = 0; v < 512; ++v) {
        for (int k = 0; k < 3; ++k) {
            if ((v >> (3 * k)) & 7) {
                t.m_boxes[v] = static_cast<uint8_t>(t.m_boxes[v] | 1 << k);
            }
        }
    }
    constexpr int kMatches[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                    {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (int p = 0; p < 512; ++p) {
        int kept = 0;
        for (const auto& m : kMatches) {
            const int used = 1 << m[0] | 1 << (3 + m[1]) | 1 << (6 + m[2]);
            if ((p & used) == used) {
                kept |= used;
            }
        }
        for (int s = 0; s < 9; ++s) {
            if ((kept >> s) & 1) {
                t.m_kept[p] |= 7u << (s / 3 * 9 + s % 3 * 3);
            }
        }
    }
    for (int i = 0; i < 27; ++i) {
        for (int j = 0; j < 27; ++j) {
            if (j != i && (j / 9 == i / 9 || j % 9 / 3 == i % 9 / 3)) {
                t.m_peers[i] |= 1u << j;
            }
        }
    }
    for (int v = 0; v < 512; ++v) {
        t.m_single[v] =
            static_cast<uint16_t>(std::has_single_bit(static_cast<unsigned>(v)) ? v : 0);
    }
    for (int y = 0; y < 9; ++y) {
        t.m_row[y] = 1u << y | 1u << (9 + y) | 1u << (18 + y);
    }
    for (int f = 0; f < 512; ++f) {
        uint32_t rows = 0;
        for (int k = 0; k < 3; ++k) {
            const uint32_t own = (f >> (3 * k)) & 7;
            rows |= (own != 0 ? own : 7) << (3 * k);
        }
        t.m_claimed[f] = rows | rows << 9 | rows << 18;
    }
    return t;
}

constexpr BandTables kBandTables = MakeBandTables();

// The rows (bit y) where a band word has any place.
uint32_t Rows(uint32_t w) {
    return (w | w >> 9 | w >> 18) & kLine;
}

// Per word its band and the same number's words in the next two bands.
struct Words {
    uint8_t m_band[27];
    uint8_t m_next[27];
    uint8_t m_last[27];
};

constexpr Words MakeWords() {
    Words t{};
    for (int w = 0; w < 27; ++w) {
        const int b = w % 3;
        t.m_band[w] = static_cast<uint8_t>(b);
        t.m_next[w] = static_cast<uint8_t>(w - b + (b + 1) % 3);
        t.m_last[w] = static_cast<uint8_t>(w - b + (b + 2) % 3);
    }
    return t;
}

constexpr Words kWords = MakeWords();

constexpr uint32_t kAllPlaces = (1u << 27) - 1;
// Never a word's value: marks a word to reduce again.
constexpr uint32_t kStale = ~0u;
// The words of every number in band 0.
constexpr uint32_t kBandWords = 0x1249249;

} // namespace

bool SolutionCounter::Load(const CandidateGrid& grid) {
    return LoadGrid(grid.m_values, grid.m_masks);
}

bool SolutionCounter::LoadValues(const int16_t values[81]) {
    return LoadGrid(values, nullptr);
}

bool SolutionCounter::LoadGrid(const int16_t values[81], const uint16_t masks[81]) {
    m_loaded = false;
    constexpr int kBoxOfRow[9] = {0, 0, 0, 3, 3, 3, 6, 6, 6};
    // The givens' numbers per column, row and box, and per number word the givens' places and
    // the places they leave (all but their lines, boxes and rows).
    uint16_t columns[9] = {};
    uint16_t rows[9] = {};
    uint16_t boxes[9] = {};
    uint32_t given[27] = {};
    uint32_t left[27];
    for (uint32_t& w : left) {
        w = (1u << 27) - 1;
    }
    for (int x = 0; x < 9; ++x) {
        const int band = x / 3;
        for (int y = 0; y < 9; ++y) {
            const int c = x * 9 + y;
            const int v = values[c];
            if (v == 0) {
                continue;
            }
            if (v < 1 || v > 9 || (masks != nullptr && masks[c] != kAll)) {
                return false;
            }
            const uint16_t bit = static_cast<uint16_t>(1u << (v - 1));
            const int box = kBoxOfRow[y] + band;
            if ((columns[x] | rows[y] | boxes[box]) & bit) {
                return false;
            }
            columns[x] |= bit;
            rows[y] |= bit;
            boxes[box] |= bit;
            const int i = c - band * 27;
            const int first = (v - 1) * 3;
            given[first + band] |= 1u << i;
            for (int other = 0; other < 3; ++other) {
                left[first + other] &=
                    other == band ? ~kBandTables.m_peers[i] : ~kBandTables.m_row[y];
            }
        }
    }
    Bands start;
    for (int band = 0; band < 3; ++band) {
        uint32_t unsolved = 0;
        for (int i = 0; i < 27; ++i) {
            const int c = band * 27 + i;
            if (values[c] != 0) {
                continue;
            }
            unsolved |= 1u << i;
            if (masks == nullptr) {
                continue;
            }
            const int x = band * 3 + i / 9;
            const int y = i % 9;
            const unsigned seen = columns[x] | rows[y] | boxes[kBoxOfRow[y] + band];
            if (seen & ~masks[c]) {
                return false;
            }
            // What the mask excludes beyond the givens.
            for (unsigned more = masks[c] & ~seen & kAll; more != 0; more &= more - 1) {
                left[std::countr_zero(more) * 3 + band] &= ~(1u << i);
            }
        }
        start.m_unsolved[band] = unsolved;
    }
    for (int word = 0; word < 27; ++word) {
        start.m_numbers[word] = (left[word] & start.m_unsolved[word % 3]) | given[word];
        start.m_reduced[word] = kStale;
    }
    start.m_changed = (1u << 27) - 1;
    m_start = start;
    m_loaded = true;
    return true;
}

int SolutionCounter::Count(int cap, int16_t solution[81]) {
    m_cap = cap < 1 ? 1 : cap;
    m_found = 0;
    m_work = 0;
    m_solution = solution;
    if (!m_loaded) {
        return 0;
    }
    if (m_workLimit != std::numeric_limits<int64_t>::max()) {
        m_work = kSetupWork;
        Cells cells{};
        for (int c = 0; c < 81; ++c) {
            const int b = c / 27;
            const uint32_t bit = 1u << (c % 27);
            for (int n = 0; n < 9; ++n) {
                if (m_start.m_numbers[n * 3 + b] & bit) {
                    cells.m_candidates[c] = static_cast<uint16_t>(cells.m_candidates[c] | 1 << n);
                }
            }
            if (m_start.m_unsolved[b] & bit) {
                cells.m_unsolved[c >> 6] |= uint64_t{1} << (c & 63);
            }
        }
        m_startCells = cells;
        BeginMain(kFirstProbeWork);
        const int found = CountCells(cells);
        return m_answer >= 0 ? m_answer : found;
    }
    BeginMain(kFirstProbeBranches);
    Bands state = m_start;
    if (Settle(state)) {
        SearchBands(state);
    }
    return m_answer >= 0 ? m_answer : m_found;
}

void SolutionCounter::BeginMain(int64_t firstProbe) {
    m_order = 0;
    m_probes = 0;
    m_probeAt = m_work + firstProbe;
    m_runEnd = std::numeric_limits<int64_t>::max();
    m_cut = false;
    m_answer = -1;
}

void SolutionCounter::Probe() {
    const int found = m_found;
    const int64_t start = m_work;
    const bool limited = m_workLimit != std::numeric_limits<int64_t>::max();
    const int64_t length =
        std::max(m_probeAt / kProbeShare, limited ? kShortestProbeWork : kShortestProbeBranches);
    m_probeAt *= 2;
    for (int k = 0; k < kProbesAtOnce && m_answer < 0; ++k) {
        m_found = 0;
        m_cut = false;
        m_order = 0x9E3779B9u * ++m_probes;
        m_runEnd = m_work + length;
        if (limited) {
            Cells cells = m_startCells;
            CountCells(cells);
            if (m_work > m_workLimit) {
                break;
            }
        } else {
            Bands state = m_start;
            if (Settle(state)) {
                SearchBands(state);
            }
        }
        if (!m_cut) {
            m_answer = m_found;
        }
    }
    m_found = found;
    m_order = 0;
    m_runEnd = std::numeric_limits<int64_t>::max();
    m_cut = m_answer >= 0;
    // The probes' work does not bring the main search's next wait nearer.
    m_probeAt += m_work - start;
}

uint32_t SolutionCounter::NextChoice() {
    m_order ^= m_order << 13;
    m_order ^= m_order >> 17;
    m_order ^= m_order << 5;
    return m_order;
}

[[gnu::always_inline]] inline bool SolutionCounter::ReduceWord(Bands& state, int word) {
    const int band = kWords.m_band[word];
    const int next = kWords.m_next[word];
    const int last = kWords.m_last[word];
    const uint32_t before = state.m_numbers[word];
    const uint32_t elsewhere = Rows(state.m_numbers[next]) | Rows(state.m_numbers[last]);
    uint32_t w = before;
    for (;;) {
        const uint32_t segments = kBandTables.m_boxes[w & kLine] |
                                  kBandTables.m_boxes[(w >> 9) & kLine] << 3 |
                                  kBandTables.m_boxes[w >> 18] << 6;
        w &= kBandTables.m_kept[segments];
        const uint32_t rows = Rows(w);
        // Every row needs the number in some band.
        if (w == 0 || (rows | elsewhere) != kLine) {
            return false;
        }
        const uint32_t kept = w;
        w &= kBandTables.m_claimed[rows & ~elsewhere];
        if (w == kept) {
            break;
        }
    }
    state.m_numbers[word] = w;
    // Rows this band gave up may now be the other bands' alone.
    state.m_reduced[word] = w;
    if (Rows(w) != Rows(before)) {
        state.m_reduced[next] = kStale;
        state.m_reduced[last] = kStale;
        state.m_changed |= 1u << next | 1u << last;
    }
    // The lines left with one place: after the reduction every line has one at least, and
    // two lines with one place each lie in different boxes.
    const uint32_t placed =
        (kBandTables.m_single[w & kLine] | kBandTables.m_single[(w >> 9) & kLine] << 9 |
         kBandTables.m_single[w >> 18] << 18) &
        state.m_unsolved[band];
    if (placed == 0) {
        return true;
    }
    state.m_unsolved[band] &= ~placed;
    // Only the words that lose a place are marked: (x + kAllPlaces) >> 27 is 1 for any
    // 27-bit x but 0.
    uint32_t* words = state.m_numbers + band;
    uint32_t lost = 0;
    for (int n = 0; n < 27; n += 3) {
        const uint32_t gone = words[n] & placed;
        words[n] ^= gone;
        lost |= ((gone + kAllPlaces) >> 27) << n;
    }
    state.m_numbers[word] = w;
    const uint32_t row = Rows(placed);
    const uint32_t taken = row | row << 9 | row << 18;
    for (const int other : {next, last}) {
        const uint32_t gone = state.m_numbers[other] & taken;
        state.m_numbers[other] ^= gone;
        state.m_changed |= ((gone + kAllPlaces) >> 27) << other;
    }
    state.m_changed |= (lost << band) & ~(1u << word);
    return true;
}

bool SolutionCounter::PlaceNakedSingles(Bands& state, bool& placed) {
    for (int band = 0; band < 3; ++band) {
        uint32_t once = 0;
        uint32_t twice = 0;
        for (int word = band; word < 27; word += 3) {
            twice |= once & state.m_numbers[word];
            once |= state.m_numbers[word];
        }
        const uint32_t unsolved = state.m_unsolved[band];
        if (unsolved & ~once) {
            return false;
        }
        const uint32_t singles = unsolved & ~twice;
        if (singles == 0) {
            continue;
        }
        placed = true;
        for (int word = band; word < 27; word += 3) {
            uint32_t here = state.m_numbers[word] & singles;
            if (here == 0) {
                continue;
            }
            uint32_t w = state.m_numbers[word];
            for (; here != 0; here &= here - 1) {
                w &= ~kBandTables.m_peers[std::countr_zero(here)];
            }
            state.m_numbers[word] = w;
            state.m_changed |= 1u << word;
        }
    }
    return true;
}

bool SolutionCounter::Settle(Bands& state) {
    for (;;) {
        while (state.m_changed != 0) {
            const int word = std::countr_zero(state.m_changed);
            state.m_changed &= state.m_changed - 1;
            if (state.m_numbers[word] != state.m_reduced[word] && !ReduceWord(state, word)) {
                return false;
            }
        }
        bool placed = false;
        if (!PlaceNakedSingles(state, placed)) {
            return false;
        }
        if (!placed) {
            return true;
        }
    }
}

void SolutionCounter::Found(const Bands& state) {
    if (++m_found != 1 || m_solution == nullptr) {
        return;
    }
    for (int word = 0; word < 27; ++word) {
        const int base = word % 3 * 27;
        for (uint32_t w = state.m_numbers[word]; w != 0; w &= w - 1) {
            m_solution[base + std::countr_zero(w)] = static_cast<int16_t>(word / 3 + 1);
        }
    }
}

void SolutionCounter::SearchBands(Bands& state) {
    static_assert(sizeof(Bands) == 232, "the file comment gives the size of a branch's copy");
    // A cell with two numbers, else the first cell with the fewest. The main search takes the
    // first such cell of the lowest band; a probe any of them, as its order draws.
    int band = -1;
    uint32_t bit = 0;
    const uint32_t draw = m_order != 0 ? NextChoice() : 0;
    for (int k = 0; k < 3 && bit == 0; ++k) {
        const int b = (k + static_cast<int>(draw % 3)) % 3;
        uint32_t once = 0;
        uint32_t twice = 0;
        uint32_t thrice = 0;
        for (int word = b; word < 27; word += 3) {
            const uint32_t w = state.m_numbers[word];
            thrice |= twice & w;
            twice |= once & w;
            once |= w;
        }
        uint32_t two = state.m_unsolved[b] & twice & ~thrice;
        if (two != 0) {
            for (int skip =
                     static_cast<int>((draw >> 2) % static_cast<uint32_t>(std::popcount(two)));
                 skip > 0; --skip) {
                two &= two - 1;
            }
            band = b;
            bit = two & -two;
        }
    }
    if (bit == 0) {
        int fewest = 10;
        for (int b = 0; b < 3; ++b) {
            for (uint32_t u = state.m_unsolved[b]; u != 0; u &= u - 1) {
                const uint32_t at = u & -u;
                int n = 0;
                for (int word = b; word < 27; word += 3) {
                    n += (state.m_numbers[word] & at) != 0;
                }
                if (n < fewest) {
                    fewest = n;
                    band = b;
                    bit = at;
                }
            }
        }
    }
    if (bit == 0) {
        Found(state);
        return;
    }
    if (++m_work > m_runEnd) {
        m_cut = true;
        return;
    }
    if (m_order == 0 && m_work >= m_probeAt) {
        Probe();
        if (m_cut) {
            return;
        }
    }
    const uint32_t peers = kBandTables.m_peers[std::countr_zero(bit)];
    // The cell's numbers in the order tried: ascending, or in a probe as drawn.
    int words[9];
    int count = 0;
    for (int word = band; word < 27; word += 3) {
        if (state.m_numbers[word] & bit) {
            words[count++] = word;
        }
    }
    if (draw & 0x100) {
        std::reverse(words, words + count);
    }
    for (int k = 0; k < count; ++k) {
        const int word = words[k];
        const bool last = k == count - 1;
        // The number takes the cell: the others leave it, and it leaves the cell's line and
        // box; the reduction of its word then places it.
        Bands branch;
        Bands& next = last ? state : (branch = state);
        for (int other = band; other < 27; other += 3) {
            next.m_numbers[other] &= other == word ? ~peers : ~bit;
        }
        next.m_changed |= kBandWords << band;
        if (Settle(next)) {
            SearchBands(next);
        }
        if (last || m_found >= m_cap || m_cut) {
            return;
        }
    }
}

int SolutionCounter::CountCells(Cells& state) {
    // Cells the grid already leaves with one number or none.
    for (int c = 0; c < 81; ++c) {
        if (!IsUnsolved(state.m_unsolved, c)) {
            continue;
        }
        const uint16_t m = state.m_candidates[c];
        if (m == 0 || (IsSingle(m) && !Assign(state, c, m, m_work))) {
            return 0;
        }
    }
    SearchCells(state);
    return m_found;
}

bool SolutionCounter::Assign(Cells& state, int cell, uint16_t bit, int64_t& work) {
    // Every cell enters the queue at most once: only an unsolved cell can be left with one
    // number, and a solved cell that loses its number ends the assignment.
    // One slot more than cells: every peer is written at the tail, which only moves on for
    // the peers that join.
    uint8_t queue[82];
    int head = 0;
    int tail = 0;
    state.m_candidates[cell] = bit;
    queue[tail++] = static_cast<uint8_t>(cell);
    while (head < tail) {
        const int c = queue[head++];
        const uint16_t b = state.m_candidates[c];
        state.m_unsolved[c >> 6] &= ~(uint64_t{1} << (c & 63));
        // Without a branch per peer: a peer that loses its last number fails the assignment
        // once all peers are done, and one left with a single number joins the queue.
        bool emptied = false;
        for (int p : kGeometry.m_peers[c]) {
            const uint16_t m = state.m_candidates[p];
            const uint16_t left = static_cast<uint16_t>(m & ~b);
            state.m_candidates[p] = left;
            emptied |= left == 0;
            queue[tail] = static_cast<uint8_t>(p);
            tail += (left != m) & kOneNumber.m_is[left];
        }
        if (emptied) {
            work += head * kSolvedCellWork;
            return false;
        }
    }
    work += head * kSolvedCellWork;
    return true;
}

bool SolutionCounter::PlaceHiddenSingles(Cells& state, int64_t& work) {
    bool changed = true;
    while (changed) {
        work += kSweepWork;
        changed = false;
        for (const auto& unit : kGeometry.m_units) {
            uint16_t once = 0;
            uint16_t twice = 0;
            uint16_t solved = 0;
            // Between assignments a cell holds one number exactly when it is solved: an
            // assignment goes on until no unsolved cell is left with one, and fails when a
            // cell is left with none. So the single masks are the solved cells.
            for (int c : unit) {
                const uint16_t m = state.m_candidates[c];
                twice |= once & m;
                once |= m;
                solved |= IsSingle(m) ? m : 0;
            }
            if (once != kAll) {
                return false;
            }
            uint16_t hidden = static_cast<uint16_t>(once & ~twice & ~solved);
            while (hidden != 0) {
                const uint16_t bit = static_cast<uint16_t>(hidden & -hidden);
                hidden = static_cast<uint16_t>(hidden & ~bit);
                int cell = -1;
                for (int c : unit) {
                    if (state.m_candidates[c] & bit) {
                        cell = c;
                        break;
                    }
                }
                // An earlier placement in this unit may have taken the number's last place.
                if (cell < 0) {
                    return false;
                }
                if (!IsUnsolved(state.m_unsolved, cell)) {
                    continue;
                }
                if (!Assign(state, cell, bit, work)) {
                    return false;
                }
                changed = true;
            }
        }
    }
    return true;
}

void SolutionCounter::SearchCells(Cells& state) {
    static_assert(sizeof(Cells) == 184, "the file comment gives the size of a branch's copy");
    if (!PlaceHiddenSingles(state, m_work)) {
        return;
    }
    // The first cell with the fewest numbers, stopping at one with two; a probe starts
    // looking at a cell its order draws.
    const uint32_t draw = m_order != 0 ? NextChoice() : 0;
    const int from = static_cast<int>(draw % 81);
    int best = -1;
    int bestCount = 10;
    for (int pass = 0; pass < 2 && bestCount > 2; ++pass) {
        for (int w = 0; w < 2 && bestCount > 2; ++w) {
            // The cells from `from` on in the first pass, the ones before it in the second.
            const int shift = std::clamp(from - w * 64, 0, 64);
            const uint64_t after = shift == 64 ? 0 : ~uint64_t{0} << shift;
            for (uint64_t bits = state.m_unsolved[w] & (pass == 0 ? after : ~after); bits != 0;
                 bits &= bits - 1) {
                const int c = w * 64 + std::countr_zero(bits);
                const int n = std::popcount(state.m_candidates[c]);
                if (n < bestCount) {
                    bestCount = n;
                    best = c;
                    if (n <= 2) {
                        break;
                    }
                }
            }
        }
    }
    if (best < 0) {
        if (++m_found == 1 && m_solution != nullptr) {
            for (int c = 0; c < 81; ++c) {
                m_solution[c] = static_cast<int16_t>(std::countr_zero(state.m_candidates[c]) + 1);
            }
        }
        return;
    }
    m_work += kBranchWork;
    if (m_work > m_workLimit) {
        return;
    }
    if (m_work > m_runEnd) {
        m_cut = true;
        return;
    }
    if (m_order == 0 && m_work >= m_probeAt) {
        Probe();
        if (m_cut || m_work > m_workLimit) {
            return;
        }
    }
    // Ascending, or in a probe as drawn.
    const bool downwards = (draw & 0x100) != 0;
    uint16_t remaining = state.m_candidates[best];
    while (remaining != 0) {
        const uint16_t bit =
            downwards ? std::bit_floor(remaining) : static_cast<uint16_t>(remaining & -remaining);
        remaining = static_cast<uint16_t>(remaining & ~bit);
        if (remaining == 0) {
            if (Assign(state, best, bit, m_work)) {
                SearchCells(state);
            }
            return;
        }
        Cells branch = state;
        if (Assign(branch, best, bit, m_work)) {
            SearchCells(branch);
        }
        if (m_found >= m_cap || m_work > m_workLimit || m_cut) {
            return;
        }
    }
}
