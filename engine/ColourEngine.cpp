// Colouring for one number: conjugate pairs, chain numbering, relations between chain states
// and the four tests, tried strong contradiction, strong intersection, weak contradiction,
// weak intersection. Generated boards depend on the orders below.
#include "engine/ColourEngine.h"

#include "engine/CandidateTables.h"
#include "engine/StepNode.h"
#include "foundation/String.h"

#include <cstring>
#include <initializer_list>

namespace {

// Colours the places of one number and removes it where the chains rule it out. Run drives
// everything in a fixed sequence: pairs become links, links get chains and states, chains get
// relations, and the tests then read the links and relations through shared members, so no stage
// can run before the one ahead of it. The first test that succeeds ends the search. Every removal
// goes through Eliminate, which edits the caller's masks in place, and SetResult notes the rule in
// the step record.
const CandidateTables& T = g_candidateTables;

int BoxOf(int x, int y) {
    return 3 * (y / 3) + x / 3;
}

// True for the end's own cell as well, so callers that must not count a cell as seeing itself have
// to rule that out themselves.
bool Shares(const ColourLink::End& e, int x, int y) {
    return e.m_x == x || e.m_y == y || BoxOf(e.m_x, e.m_y) == BoxOf(x, y);
}

} // namespace

bool ColourEngine::Run(uint16_t* boxPositions, uint16_t* rowPositions, uint16_t* columnPositions,
                       uint16_t* cellMasks, int number, StepNode* record) {
    m_boxPositions = boxPositions;
    m_rowPositions = rowPositions;
    m_columnPositions = columnPositions;
    m_cellMasks = cellMasks;
    m_number = static_cast<int16_t>(number);
    m_record = record;
    std::memset(record->m_highlight, 0, sizeof record->m_highlight);
    record->m_highlightReady = 1;

    CollectPairs();
    NumberChains();
    bool found = false;
    // Without a single marked relation no test runs. The || chain stops at the first success, so
    // one call applies one rule, and reordering the calls changes which one.
    if (RelateColours()) {
        found = FindStrongContradiction() || FindStrongIntersection() || FindWeakContradiction() ||
                FindWeakIntersection();
    }
    // Written whether or not a test succeeded. Eliminations change the masks but not the links, so
    // the map still shows the cells that have just lost the number.
    WriteColourMap(record->m_colourMap);
    record->m_type = StepNode::kColours;
    record->m_number = m_number;
    return found;
}

void ColourEngine::CollectPairs() {
    m_count = 0;
    m_rowUnits = 0;
    m_columnUnits = 0;
    m_boxUnits = 0;
    CollectUnitPairs(StepNode::kRow);
    CollectUnitPairs(StepNode::kColumn);
    CollectUnitPairs(StepNode::kBox);
}

void ColourEngine::CollectUnitPairs(int kind) {
    const uint16_t* positions = kind == StepNode::kRow      ? m_rowPositions
                                : kind == StepNode::kColumn ? m_columnPositions
                                                            : m_boxPositions;
    uint16_t& units = kind == StepNode::kRow      ? m_rowUnits
                      : kind == StepNode::kColumn ? m_columnUnits
                                                  : m_boxUnits;
    for (int u = 0; u < 9; ++u) {
        const uint16_t mask = positions[m_number * 9 + u];
        // A set bit is an excluded place, so exactly two clear bits make a pair. There are 27
        // units and each adds at most one link, which is what keeps m_count within kMaxLinks.
        if (T.RemainingCount(mask) != 2) {
            continue;
        }
        units |= 1 << u;
        ColourLink& link = m_links[m_count++];
        // Chain 0 and m_merged 0 are what the numbering takes for a link not reached yet, so
        // values left by an earlier run must go.
        link = {};
        link.m_kind = kind;
        ColourLink::End* ends[2] = {&link.m_a, &link.m_b};
        const int ps[2] = {T.LowestRemaining(mask) - 1, T.HighestRemaining(mask) - 1};
        for (int e = 0; e < 2; ++e) {
            const int p = ps[e];
            int x, y;
            if (kind == StepNode::kRow) {
                x = p;
                y = u;
            } else if (kind == StepNode::kColumn) {
                x = u;
                y = p;
            } else {
                // Box u and place p become a cell: u = 5, p = 7 gives x = 3*2 + 1 = 7 and y = 3*1
                // + 2 = 5. Eliminate uses the inverse for its box bit.
                x = 3 * (u % 3) + p % 3;
                y = 3 * (u / 3) + p / 3;
            }
            ends[e]->m_x = static_cast<int16_t>(x);
            ends[e]->m_y = static_cast<int16_t>(y);
        }
    }
}

void ColourEngine::NumberChains() {
    m_nextChain = 1;
    m_dropped = 0;
    for (int i = 0; i < m_count; ++i) {
        if (m_dropped & (1u << i)) {
            continue;
        }
        ColourLink& link = m_links[i];
        // Chain 0 means that no earlier link reached this one, so it starts a new chain. A link
        // already reached keeps its chain, and spreading from it again finds nothing new.
        if (link.m_a.m_chain == 0) {
            link.m_a.m_chain = m_nextChain;
            link.m_a.m_state = 0;
            link.m_b.m_chain = m_nextChain;
            link.m_b.m_state = 1;
            ++m_nextChain;
        }
        SpreadChainColour(i);
    }
    // Closes the gaps left by duplicates and keeps the order. kept never passes i, so no link is
    // overwritten before it is read.
    int kept = 0;
    for (int i = 0; i < m_count; ++i) {
        if (!(m_dropped & (1u << i))) {
            m_links[kept++] = m_links[i];
        }
    }
    m_count = static_cast<int16_t>(kept);
    m_dropped = 0;
}

// A shared cell always carries the same chain and state in both links.
void ColourEngine::SpreadChainColour(int i) {
    ColourLink& from = m_links[i];
    // Set before the walk, because the recursion skips merged links: each link is spread into once
    // and the recursion ends.
    from.m_merged = 1;
    for (int j = 0; j < m_count; ++j) {
        ColourLink& to = m_links[j];
        if (to.m_merged) {
            continue;
        }
        // Must come before the shared-cell tests, since a duplicate, such as a row pair lying
        // inside one box, would pass them as well and stay in the list.
        if (to.SameCells(from)) {
            to.m_merged = 1;
            // The duplicate keeps chain 0, which does no harm because NumberChains removes it
            // before relations are built.
            m_dropped |= 1u << j;
        } else if (to.m_a.SameCell(from.m_a) || to.m_b.SameCell(from.m_b)) {
            // The shared cell is on the same side of both links, so the ends are copied straight
            // across.
            to.m_a.m_chain = from.m_a.m_chain;
            to.m_a.m_state = from.m_a.m_state;
            to.m_b.m_chain = from.m_b.m_chain;
            to.m_b.m_state = from.m_b.m_state;
            SpreadChainColour(j);
        } else if (to.m_a.SameCell(from.m_b) || to.m_b.SameCell(from.m_a)) {
            // The shared cell is on opposite sides, so the ends are copied crosswise. If from.m_b
            // has state 1 and is also to.m_a, then to.m_a gets 1 and to.m_b gets 0.
            to.m_a.m_chain = from.m_b.m_chain;
            to.m_a.m_state = from.m_b.m_state;
            to.m_b.m_chain = from.m_a.m_chain;
            to.m_b.m_state = from.m_a.m_state;
            SpreadChainColour(j);
        }
    }
}

bool ColourEngine::SeeEachOther(const ColourLink::End& e1, const ColourLink::End& e2) const {
    if (e1.SameCell(e2)) {
        return false;
    }
    if (e1.m_x == e2.m_x && !(m_columnUnits & (1 << e1.m_x))) {
        return true;
    }
    if (e1.m_y == e2.m_y && !(m_rowUnits & (1 << e1.m_y))) {
        return true;
    }
    const int box = BoxOf(e1.m_x, e1.m_y);
    // A pair box has just two places for the number, so two different ends inside it are the two
    // ends of that box's own link.
    if (m_boxUnits & (1 << box)) {
        return false;
    }
    return box == BoxOf(e2.m_x, e2.m_y);
}

void ColourEngine::MarkRelation(const ColourLink::End& e1, const ColourLink::End& e2) {
    // The lower chain goes first, as only that half of the table is used. Chain 3 state 1 seeing
    // chain 1 state 0 is stored at [1][3][2*0 + 1].
    const ColourLink::End& first = e1.m_chain < e2.m_chain ? e1 : e2;
    const ColourLink::End& second = e1.m_chain < e2.m_chain ? e2 : e1;
    // The second chain is the higher one, so this check covers both indexes.
    if (second.m_chain >= kTableChains) {
        return;
    }
    m_relations[first.m_chain][second.m_chain][2 * first.m_state + second.m_state] = 1;
}

bool ColourEngine::RelateColours() {
    std::memset(m_relations, 0, sizeof m_relations);
    for (int i = 0; i < m_count; ++i) {
        const ColourLink& li = m_links[i];
        // Starting at i + 1 meets each two links once. The ends of a single link are not compared,
        // being opposite states already.
        for (int j = i + 1; j < m_count; ++j) {
            const ColourLink& lj = m_links[j];
            const ColourLink::End* pairs[4][2] = {
                {&li.m_a, &lj.m_a}, {&li.m_a, &lj.m_b}, {&li.m_b, &lj.m_a}, {&li.m_b, &lj.m_b}};
            for (const auto& pair : pairs) {
                if (SeeEachOther(*pair[0], *pair[1])) {
                    MarkRelation(*pair[0], *pair[1]);
                }
            }
        }
    }
    const uint8_t* table = &m_relations[0][0][0];
    for (size_t k = 0; k < sizeof m_relations; ++k) {
        if (table[k]) {
            return true;
        }
    }
    return false;
}

bool ColourEngine::Related(int c1, int s1, int c2, int s2) const {
    // The lower chain must be passed first; the pair given the other way round yields false, as
    // that half of the table is not filled.
    if (c1 < 0 || c2 < 0 || c1 >= kTableChains || c2 >= kTableChains || c1 > c2) {
        return false;
    }
    return m_relations[c1][c2][2 * s1 + s2] != 0;
}

int ColourEngine::LastTableChain() const {
    // With 12 chains this gives 9; with none it gives 0, and loops starting at 1 do not run.
    const int last = m_nextChain - 1;
    return last < kTableChains - 1 ? last : kTableChains - 1;
}

bool ColourEngine::FindStrongContradiction() {
    const int last = LastTableChain();
    for (int c = 1; c <= last; ++c) {
        int state = -1;
        // Slots 0 and 3 mean that a state sees itself. Its cells are all true or all false
        // together, and two that see each other cannot both be true, so the whole state is false.
        if (m_relations[c][c][0]) {
            state = 0;
        } else if (m_relations[c][c][3]) {
            state = 1;
        }
        if (state >= 0) {
            SetResult(kStrongContradiction, c, state, 0, 0);
            EliminateColourState(c, state);
            return true;
        }
    }
    return false;
}

// Reads no relation, so it looks at every chain, those beyond the table too.
bool ColourEngine::FindStrongIntersection() {
    bool found = false;
    const int last = m_nextChain - 1;
    for (int x = 0; x < 9; ++x) {
        // A column with two places left is a pair, so both its cells are in links and there is
        // nothing to remove.
        if (T.RemainingCount(m_columnPositions[m_number * 9 + x]) <= 2) {
            continue;
        }
        for (int y = 0; y < 9; ++y) {
            // Chain cells must be skipped: SeesBothStates counts an end on the cell itself, so
            // each of them would see its own state and its partner's.
            if (((m_cellMasks[x * 9 + y] >> m_number) & 1) || IsCellInLinks(x, y)) {
                continue;
            }
            for (int c = 1; c <= last; ++c) {
                // There is no break after a hit, so when several chains remove numbers, or even
                // the same cell, the record names the last one.
                if (SeesBothStates(x, y, c, 0, c, 1)) {
                    Eliminate(x, y);
                    SetResult(kStrongIntersection, c, 0, c, 1);
                    found = true;
                }
            }
        }
    }
    return found;
}

bool ColourEngine::FindWeakContradiction() {
    const int last = LastTableChain();
    for (int i = 1; i <= last; ++i) {
        for (int j = i + 1; j <= last; ++j) {
            const uint8_t* r = m_relations[i][j];
            // One state of i must be true, and either one rules out state 0 of j. Slot 0 is (i 0,
            // j 0) and slot 2 is (i 1, j 0). The record names the false state first, then the
            // chain that refutes it.
            if (r[0] && r[2]) {
                // Both states of i see state 0 of j.
                SetResult(kWeakContradiction, j, 0, i, 0);
                EliminateColourState(j, 0);
            } else if (r[1] && r[3]) {
                SetResult(kWeakContradiction, j, 1, i, 0);
                EliminateColourState(j, 1);
            } else if (r[0] && r[1]) {
                // State 0 of i sees both states of j.
                SetResult(kWeakContradiction, i, 0, j, 0);
                EliminateColourState(i, 0);
            } else if (r[2] && r[3]) {
                SetResult(kWeakContradiction, i, 1, j, 0);
                EliminateColourState(i, 1);
            } else {
                continue;
            }
            return true;
        }
    }
    return false;
}

// When one state of i sees one state of j, at least one of the two other states is true.
bool ColourEngine::FindWeakIntersection() {
    const int last = LastTableChain();
    for (int i = 1; i <= last; ++i) {
        for (int j = i + 1; j <= last; ++j) {
            const uint8_t* r = m_relations[i][j];
            // r[0] says that i 0 and j 0 are not both true, so i 1 or j 1 is, and a cell seeing
            // both loses the number. The guard on r[3] matters: if i 1 also saw j 1, a cell of i 1
            // would count as seeing both states and be removed though it might be true.
            if ((r[0] && !r[3] && ScanWeakIntersection(i, 1, j, 1)) ||
                (r[1] && !r[2] && ScanWeakIntersection(i, 1, j, 0)) ||
                (r[2] && !r[1] && ScanWeakIntersection(i, 0, j, 1)) ||
                (r[3] && !r[0] && ScanWeakIntersection(i, 0, j, 0))) {
                return true;
            }
        }
    }
    return false;
}

bool ColourEngine::ScanWeakIntersection(int c1, int s1, int c2, int s2) {
    bool found = false;
    for (int x = 0; x < 9; ++x) {
        if (T.RemainingCount(m_columnPositions[m_number * 9 + x]) < 3) {
            continue;
        }
        for (int y = 0; y < 9; ++y) {
            // Cells of other chains are not skipped here, so they can lose the number too.
            if (!((m_cellMasks[x * 9 + y] >> m_number) & 1) &&
                SeesBothStates(x, y, c1, s1, c2, s2)) {
                Eliminate(x, y);
                found = true;
            }
        }
    }
    if (found) {
        SetResult(kWeakIntersection, c1, s1, c2, s2);
    }
    return found;
}

void ColourEngine::EliminateColourState(int chain, int state) {
    for (int i = 0; i < m_count; ++i) {
        const ColourLink& link = m_links[i];
        // Both ends carry the same chain, so testing one is enough. A cell shared by several links
        // is eliminated more than once, which sets the same mask bits again.
        if (link.m_a.m_chain != chain) {
            continue;
        }
        const ColourLink::End& end = link.m_a.m_state == state ? link.m_a : link.m_b;
        Eliminate(end.m_x, end.m_y);
    }
}

bool ColourEngine::IsCellInLinks(int x, int y) const {
    for (int i = 0; i < m_count; ++i) {
        const ColourLink& link = m_links[i];
        if ((link.m_a.m_x == x && link.m_a.m_y == y) || (link.m_b.m_x == x && link.m_b.m_y == y)) {
            return true;
        }
    }
    return false;
}

bool ColourEngine::SeesBothStates(int x, int y, int c1, int s1, int c2, int s2) const {
    bool first = false;
    bool second = false;
    for (int i = 0; i < m_count && !(first && second); ++i) {
        for (const ColourLink::End* end : {&m_links[i].m_a, &m_links[i].m_b}) {
            if (!Shares(*end, x, y)) {
                continue;
            }
            // The two states may be seen through different links, so the flags build up over the
            // whole walk.
            first |= end->m_chain == c1 && end->m_state == s1;
            second |= end->m_chain == c2 && end->m_state == s2;
        }
    }
    return first && second;
}

void ColourEngine::WriteColourMap(int16_t map[81]) const {
    for (int k = 0; k < 81; ++k) {
        map[k] = 0;
    }
    for (int i = 0; i < m_count; ++i) {
        for (const ColourLink::End* end : {&m_links[i].m_a, &m_links[i].m_b}) {
            // Chain 2 gives 3 for state 0 and 4 for state 1; cells outside the links stay 0.
            map[end->m_x * 9 + end->m_y] =
                static_cast<int16_t>(2 * end->m_chain - (end->m_state == 0 ? 1 : 0));
        }
    }
}

void ColourEngine::FormatColourName(String& text, int chain, int state) {
    static const char16_t* const kNames[] = {u"red",  u"green",  u"blue",   u"yellow", u"pink",
                                             u"cyan", u"orange", u"purple", u"dark",   u"light"};
    const int index = 2 * chain - (state == 0 ? 1 : 0);
    // Ten names cover chains 1 to 5. Chain 6 state 0 gives index 11 and chain 0 gives -1 or 0, all
    // "undefined".
    text.Assign(index >= 1 && index <= 10 ? kNames[index - 1] : u"undefined");
}

// The number leaves (x, y) in all four working views; the cell is marked on the record.
void ColourEngine::Eliminate(int x, int y) {
    const int n = m_number;
    // All four views must change together, or later steps would disagree on where the number can
    // go. For (7, 5) the box is 5 and the bit in it 3*2 + 1 = 7.
    m_cellMasks[x * 9 + y] |= 1 << n;
    m_rowPositions[n * 9 + y] |= 1 << x;
    m_columnPositions[n * 9 + x] |= 1 << y;
    m_boxPositions[n * 9 + BoxOf(x, y)] |= 1 << (3 * (y % 3) + x % 3);
    m_record->MarkCell(x, y);
}

void ColourEngine::SetResult(Result kind, int c1, int s1, int c2, int s2) {
    m_record->m_resultKind = kind;
    m_record->m_a1 = static_cast<int16_t>(c1);
    m_record->m_b1 = static_cast<int16_t>(s1);
    m_record->m_a2 = static_cast<int16_t>(c2);
    m_record->m_b2 = static_cast<int16_t>(s2);
}
