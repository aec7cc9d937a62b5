// Marking cells on a step record, and the dependency walk that scores a placement.
//
// The walk starts at a placement and goes back through the older records (newest first),
// walking those the placement rested on; each record walked is counted into the rating
// record once per placement (visited). Records counted inline, such as ELIMINATION steps
// counted as Eliminations or Isolations, are not marked visited and may count again through
// another record of the same walk.
#include "engine/StepNode.h"

#include "engine/CandidateTables.h"
#include "engine/RatingRecord.h"

#include <bit>

namespace {

const CandidateTables& T = g_candidateTables;

// Walks that ask this accept such a record by the cells it touches alone, without comparing
// numbers.
bool IsFishLike(uint32_t type) {
    return type == StepNode::kXWing || type == StepNode::kSwordfish ||
           type == StepNode::kJellyfish || type == StepNode::kXYWing || type == StepNode::kColours;
}

bool IsGL(uint32_t type) {
    return type == StepNode::kGLSingle || type == StepNode::kGLDirect ||
           type == StepNode::kGLIndirect;
}

// For types whose m_number is a set of bits. The caller must pass n in 0..8, since n is used as a
// shift count.
bool SetHolds(const StepNode* r, int n) {
    return (r->m_number >> n) & 1;
}

} // namespace

// One dependency walk: the rating it counts into, and where it notes the records it marks
// used. Without a note list the notes go to a scratch slot and are never kept.
struct StepNode::Walk {
    // Notes are appended after those of earlier walks, because ClearWalkMarks resets the records
    // of every walk since the last clear together.
    Walk(RatingRecord& r, CarriedRecords* carried)
        : rating(r), marked(carried != nullptr ? carried->m_marked : scratch),
          count(carried != nullptr ? carried->m_markedCount : 0), noting(carried != nullptr),
          carried(carried) {}

    // Marks r used when hit, noting it the first time; without a branch on hit.
    void Use(StepNode* r, bool hit) {
        // The slot is written even on a miss, and count moves on only for a record newly marked
        // used. With count at 5, a miss leaves r in slot 5 and the next call overwrites it. This
        // is why the list needs one slot more than it can hold entries.
        marked[count] = r;
        // Must read m_used before the next line sets it, or no record would ever be noted.
        count += static_cast<int>(noting & hit & (r->m_used == 0));
        r->m_used |= static_cast<uint8_t>(hit);
    }

    // An ELIMINATION record that a technique rested on.
    int32_t CountElimination(StepNode* r) {
        // Marks the record used but not visited, so another record of the same walk that rested on
        // it can count it again. Score, in contrast, sets the visited mark.
        Use(r, true);
        r->m_flag = 1;
        ++rating.m_eliminations;
        rating.m_flags |= RatingRecord::kEliminations;
        return 10;
    }

    int32_t CountGLSingle(StepNode* r) {
        Use(r, true);
        r->m_flag = 1;
        ++rating.m_glSingle;
        return 40;
    }

    int32_t CountGLDirect(StepNode* r) {
        Use(r, true);
        r->m_flag = 1;
        ++rating.m_glDirect;
        rating.m_flags |= RatingRecord::kGLDirect;
        return 80;
    }

    RatingRecord& rating;
    StepNode** marked;
    // The next free slot of marked. It is a copy, which ScoreChain writes back to the carried
    // records after the walk.
    int count;
    bool noting;
    CarriedRecords* carried;
    StepNode* scratch[1];
};

// Bits of open above 8 are not masked off and would mark entries outside the unit, so the caller
// passes nine bits at most.
void StepNode::MarkUnit(int kind, int u, unsigned open) {
    if (!m_highlightReady) {
        ClearHighlight();
    }
    // Three positions of a line in one box, and back: bits 0, 1, 2 to 0, 3, 6.
    const auto spread = [](unsigned v) { return (v & 1) | ((v & 2) << 2) | ((v & 4) << 4); };
    const auto gather = [](unsigned v) { return (v & 1) | ((v >> 2) & 2) | ((v >> 4) & 4); };
    // The three views must describe the same cells. For row 4 with positions 1 and 5 open (34),
    // entry 4 gets 34, column entries 10 and 14 get bit 4, entry 21 (box 3) gets bit 4 and entry
    // 22 (box 4) gets bit 5.
    if (kind == kRow) {
        m_highlight[u] |= static_cast<uint16_t>(open);
        for (unsigned left = open; left != 0; left &= left - 1) {
            m_highlight[9 + std::countr_zero(left)] |= static_cast<uint16_t>(1 << u);
        }
        for (int k = 0; k < 3; ++k) {
            m_highlight[18 + 3 * (u / 3) + k] |=
                static_cast<uint16_t>(((open >> (3 * k)) & 7) << (3 * (u % 3)));
        }
    } else if (kind == kColumn) {
        m_highlight[9 + u] |= static_cast<uint16_t>(open);
        for (unsigned left = open; left != 0; left &= left - 1) {
            m_highlight[std::countr_zero(left)] |= static_cast<uint16_t>(1 << u);
        }
        // Each group of three rows falls in one box, where a step down the column is three
        // positions. For column 5 with rows 3 and 4 open, k = 1 takes 3, spread makes it 9 and the
        // shift by 2 gives bits 2 and 5 of box 4.
        for (int k = 0; k < 3; ++k) {
            m_highlight[18 + 3 * k + u / 3] |=
                static_cast<uint16_t>(spread((open >> (3 * k)) & 7) << (u % 3));
        }
    } else {
        const int x0 = (u % 3) * 3;
        const int y0 = (u / 3) * 3;
        m_highlight[18 + u] |= static_cast<uint16_t>(open);
        // Here k serves both as the row and as the column inside the box; 0x49 picks the positions
        // 0, 3 and 6 of one box column. For box 4 with position 7 open, k = 2 sets bit 4 of row 5,
        // and k = 1 sets bit 5 of column 4, both being cell (4, 5).
        for (int k = 0; k < 3; ++k) {
            m_highlight[y0 + k] |= static_cast<uint16_t>(((open >> (3 * k)) & 7) << x0);
            m_highlight[9 + x0 + k] |= static_cast<uint16_t>(gather((open >> k) & 0x49) << y0);
        }
    }
}

// Returns 0 for a record that is still marked visited, so the marks of an earlier walk have to be
// cleared before a record can be scored afresh.
int32_t StepNode::ScoreChain(RatingRecord& rating, CarriedRecords* carried) {
    Walk walk(rating, carried);
    const int32_t score = Score(walk);
    // Without this the next walk would overwrite the notes, and ClearWalkMarks would miss the
    // records marked here.
    if (carried != nullptr) {
        carried->m_markedCount = walk.count;
    }
    return score;
}

int32_t StepNode::Score(Walk& walk) {
    if (m_visited) {
        return 0;
    }
    RatingRecord& rating = walk.rating;
    walk.Use(this, true);
    // Set before the older records are walked. Walks nest: a record scored deep inside one is
    // skipped when the loop of an outer walk reaches it later. As every walk moves only along
    // m_back, the nesting goes from newer to older records and ends.
    m_visited = 1;
    switch (m_type) {
    case kPlacement:
        return ScorePlacement(walk);
    // A single, like an ELIMINATION, GL SINGLE or GL DIRECT record, ends its branch of the walk:
    // it has a fixed score and looks at no older record. The remaining techniques add what their
    // own walk finds to their base score.
    case kSingle:
        ++rating.m_singles;
        rating.m_flags |= RatingRecord::kSingles;
        return 5;
    case kElimination:
        ++rating.m_eliminations;
        m_flag = 1;
        rating.m_flags |= RatingRecord::kEliminations;
        return 10;
    case kReduction:
        ++rating.m_reductions;
        rating.m_flags |= RatingRecord::kReductions;
        return 110 + WalkReduction(walk);
    case kProjection:
        ++rating.m_projections;
        rating.m_flags |= RatingRecord::kProjections;
        return 150 + WalkProjection(walk);
    case kNRule: {
        const int numbers = 9 - T.RemainingCount(static_cast<uint16_t>(m_number & 511));
        int32_t base;
        // The base score grows with the size of the set: up to two numbers give 200, three give
        // 300, and four or more share 1000 and one counter.
        if (numbers <= 2) {
            ++rating.m_pairs;
            rating.m_flags |= RatingRecord::kPairs;
            base = 200;
        } else if (numbers == 3) {
            ++rating.m_triples;
            rating.m_flags |= RatingRecord::kTriples;
            base = 300;
        } else {
            ++rating.m_quadPlus;
            rating.m_flags |= RatingRecord::kQuadPlus;
            base = 1000;
        }
        return base + WalkNRule(walk);
    }
    case kXWing:
        ++rating.m_xWing;
        rating.m_flags |= RatingRecord::kXWing;
        return 500 + WalkSameNumber(walk);
    case kSwordfish:
        ++rating.m_swordfish;
        rating.m_flags |= RatingRecord::kSwordfish;
        return 1000 + WalkSameNumber(walk);
    case kJellyfish:
        ++rating.m_jellyfish;
        rating.m_flags |= RatingRecord::kJellyfish;
        return 1000 + WalkSameNumber(walk);
    case kXYWing:
        ++rating.m_xyWing;
        rating.m_flags |= RatingRecord::kXYWing;
        return 800 + WalkXYWingCells(walk);
    case kColours:
        ++rating.m_colours;
        rating.m_flags |= RatingRecord::kColours;
        return 1500 + WalkSameNumber(walk);
    case kGLSingle:
        ++rating.m_glSingle;
        return 40;
    case kGLDirect:
        ++rating.m_glDirect;
        rating.m_flags |= RatingRecord::kGLDirect;
        return 80;
    case kGLIndirect:
        ++rating.m_glIndirect;
        rating.m_flags |= RatingRecord::kGLIndirect;
        return 200 + WalkGLSource(walk);
    // An unlisted type scores nothing, but it has already been marked used and visited above.
    default:
        return 0;
    }
}

int32_t StepNode::ScorePlacement(Walk& walk) {
    RatingRecord& rating = walk.rating;
    CarriedRecords* carried = walk.carried;
    // The placed cell is stored as a box and the mask of that box, and its coordinates are worked
    // out from the position the mask leaves. Box 7 with position 5 gives x = 3 + 2 = 5 and y = 6 +
    // 1 = 7.
    const int p = T.OnlyRemaining(static_cast<uint16_t>(m_a1));
    const int b = m_b1;
    const int x = (b % 3) * 3 + p % 3;
    const int y = (b / 3) * 3 + p / 3;
    const int n = m_number;
    int32_t score = 0;

    if (m_flag == 0) {
        // Naked: whatever removed the cell's other candidates.
        int32_t isolations = 0;
        // This loop runs to the end of the list and does not use the carried lists: those are
        // looked up by the placed number n, while a naked placement rests on the removal of the
        // other numbers.
        for (StepNode* r = m_back; r != nullptr; r = r->m_back) {
            if (r->m_visited) {
                continue;
            }
            const uint32_t type = r->m_type;
            if (type == kElimination) {
                // Most records are ELIMINATION steps and whether one counts is hard to
                // predict, so each is counted without a branch: a miss adds nothing.
                const bool hit = (r->m_number != n) & r->Marks(x, y);
                walk.Use(r, hit);
                // A hit sets the flag to 0, which tells an isolation from an elimination, where
                // the flag becomes 1. A miss must keep the value an earlier walk gave it.
                r->m_flag = hit ? 0 : r->m_flag;
                isolations += hit;
                // An isolation is worth 50, against 10 for an elimination: three records that
                // removed other numbers from this cell add 150.
                score += hit ? 50 : 0;
            } else if (type == kProjection) {
                if (r->m_number != n && r->Marks(x, y)) {
                    score += r->Score(walk);
                }
            } else if (IsFishLike(type)) {
                if (r->Marks(x, y)) {
                    score += r->Score(walk);
                }
            } else if (type == kNRule) {
                // A row or column step has to mark the cell itself, while for a box step it is
                // enough that it worked in the cell's box.
                if (!SetHolds(r, n) &&
                    (((r->m_kind == kRow || r->m_kind == kColumn) && r->Marks(x, y)) ||
                     (r->m_kind == kBox && r->m_b1 == b))) {
                    score += r->Score(walk);
                }
            } else if (IsGL(type)) {
                if (!SetHolds(r, n) && r->TouchesRow(y) && r->TouchesColumn(x)) {
                    score += r->Score(walk);
                }
            }
        }
        // The loop only sums, so the counter and its flag are touched once, and the flag stays
        // unset when nothing hit.
        rating.m_isolations = static_cast<uint16_t>(rating.m_isolations + isolations);
        if (isolations != 0) {
            rating.m_flags |= RatingRecord::kIsolations;
        }
        return score;
    }

    // Hidden: everything back to the single or reduction that found the cell.
    int32_t eliminations = 0;
    // Stays null without carried records. The loop below ends before r is null, so the shortcut is
    // then never taken and the whole list is walked one record at a time.
    const StepNode* newestCarried = carried != nullptr ? carried->m_newest : nullptr;
    for (StepNode* r = m_back; r != nullptr; r = r->m_back) {
        if (r == newestCarried) {
            // Only ELIMINATION records are left, and only those of n can count. No walk
            // changes one of them but by visiting it, so their order does not matter.
            for (int i = 0; i < carried->m_count[n]; ++i) {
                StepNode* e = carried->m_records[n][i];
                if (!e->m_visited && e->TouchesBox(b)) {
                    // Has to match the ELIMINATION branch further down: 10 points, flag 1 and no
                    // visited mark. Otherwise the score would depend on which records happen to be
                    // carried.
                    walk.Use(e, true);
                    e->m_flag = 1;
                    ++eliminations;
                    score += 10;
                }
            }
            break;
        }
        if (r->m_visited) {
            continue;
        }
        const uint32_t type = r->m_type;
        // The nearest one not yet visited is taken as the step that found the cell. Older records
        // are reached only through its own walk, so a reduction brings in what it rested on and a
        // single brings in nothing.
        if (type == kSingle || type == kReduction) {
            score += r->Score(walk);
            break;
        }
        // The test is the reverse of the naked one: a hidden placement rests on n having left
        // other cells of the box, so the number must be equal and touching the box is enough.
        if (type == kElimination) {
            // As CountElimination, without a branch (see the naked walk).
            const bool hit = (r->m_number == n) & r->TouchesBox(b);
            walk.Use(r, hit);
            r->m_flag |= static_cast<uint8_t>(hit);
            eliminations += hit;
            score += hit ? 10 : 0;
        } else if ((type == kProjection && r->m_number == n) || type == kNRule ||
                   IsFishLike(type)) {
            if (r->TouchesBox(b)) {
                score += r->Score(walk);
            }
        } else if (IsGL(type)) {
            // Greater/less records are matched against the unit in which the placement was hidden,
            // whereas the types above are matched against its box whatever the kind.
            const bool touches = m_kind == kRow      ? r->TouchesRow(y)
                                 : m_kind == kColumn ? r->TouchesColumn(x)
                                                     : r->TouchesBox(b);
            if (SetHolds(r, n) && !((r->m_a1 >> n) & 1) && touches) {
                score += r->Score(walk);
            }
        }
    }
    rating.m_eliminations = static_cast<uint16_t>(rating.m_eliminations + eliminations);
    if (eliminations != 0) {
        rating.m_flags |= RatingRecord::kEliminations;
    }
    return score;
}

// The line is m_b1, a row for kRow and a column for any other kind. Records count when they took n
// out of cells on that line.
int32_t StepNode::WalkReduction(Walk& walk) {
    const bool row = m_kind == kRow;
    const int line = m_b1;
    const int n = m_number;
    int32_t score = 0;
    for (StepNode* r = m_back; r != nullptr; r = r->m_back) {
        if (r->m_visited) {
            continue;
        }
        const uint32_t type = r->m_type;
        const bool touches = row ? r->TouchesRow(line) : r->TouchesColumn(line);
        if (type == kElimination) {
            if (r->m_number != n || !touches) {
                continue;
            }
            // A cross-line step that removed n where it crosses this line, or a box step.
            const bool crosses = row ? r->m_kind == kColumn && r->Marks(r->m_b1, line)
                                     : r->m_kind == kRow && r->Marks(line, r->m_b1);
            // An ELIMINATION along the line's own direction never counts, even for n. For a
            // reduction in row 4, a column step with m_b1 = 2 counts if it marks (2, 4), and a box
            // step counts if it touches row 4.
            if (crosses || r->m_kind == kBox) {
                score += walk.CountElimination(r);
            }
        } else if ((type == kProjection && r->m_number == n) || type == kNRule) {
            if (touches) {
                r->m_flag = 1;
                score += r->Score(walk);
            }
        } else if (IsFishLike(type)) {
            if (touches) {
                score += r->Score(walk);
            }
        } else if (type == kGLSingle) {
            // GL SINGLE and GL DIRECT have nothing older to walk and are counted inline, without a
            // visited mark. GL INDIRECT goes through Score because it has a source cell whose
            // history must be followed.
            if (SetHolds(r, n) && touches) {
                score += walk.CountGLSingle(r);
            }
        } else if (type == kGLDirect) {
            if (SetHolds(r, n) && touches) {
                score += walk.CountGLDirect(r);
            }
        } else if (type == kGLIndirect) {
            if (SetHolds(r, n) && !((r->m_a1 >> n) & 1) && touches) {
                score += r->Score(walk);
            }
        }
    }
    return score;
}

int32_t StepNode::WalkProjection(Walk& walk) {
    const int b = m_b1;
    const int n = m_number;
    int32_t score = 0;
    for (StepNode* r = m_back; r != nullptr; r = r->m_back) {
        // One test places every candidate record in the projection's box, so the branches below
        // only compare types and numbers.
        if (r->m_visited || !r->TouchesBox(b)) {
            continue;
        }
        const uint32_t type = r->m_type;
        if (type == kElimination) {
            // Unlike in WalkReduction, the direction of the ELIMINATION step does not matter: any
            // that removed n and touches the box counts.
            if (r->m_number == n) {
                score += walk.CountElimination(r);
            }
        } else if ((type == kProjection && r->m_number == n) || type == kNRule) {
            r->m_flag = 1;
            score += r->Score(walk);
        } else if (IsFishLike(type)) {
            score += r->Score(walk);
        } else if (type == kGLSingle) {
            if (SetHolds(r, n)) {
                score += walk.CountGLSingle(r);
            }
        } else if (type == kGLDirect) {
            if (SetHolds(r, n)) {
                score += walk.CountGLDirect(r);
            }
        }
    }
    return score;
}

int32_t StepNode::WalkNRule(Walk& walk) {
    const int u = m_b1;
    int32_t score = 0;
    for (StepNode* r = m_back; r != nullptr; r = r->m_back) {
        if (r->m_visited) {
            continue;
        }
        // Older records are matched against the unit the set was found in; any kind but row and
        // column is taken as a box.
        const bool touches = m_kind == kRow      ? r->TouchesRow(u)
                             : m_kind == kColumn ? r->TouchesColumn(u)
                                                 : r->TouchesBox(u);
        if (!touches) {
            continue;
        }
        const uint32_t type = r->m_type;
        if (type == kElimination) {
            // The range is tested first because SetHolds shifts by the number, and a negative
            // shift is undefined.
            if (r->m_number >= 0 && r->m_number < 9 && SetHolds(this, r->m_number)) {
                score += walk.CountElimination(r);
            }
        } else if ((type == kProjection && r->m_number >= 0 && r->m_number < 9 &&
                    SetHolds(this, r->m_number)) ||
                   type == kNRule || IsFishLike(type)) {
            r->m_flag = 1;
            score += r->Score(walk);
        }
    }
    return score;
}

// Fish and colouring rest on every older record of their number.
int32_t StepNode::WalkSameNumber(Walk& walk) {
    const int n = m_number;
    int32_t score = 0;
    for (StepNode* r = m_back; r != nullptr; r = r->m_back) {
        if (r->m_visited) {
            continue;
        }
        // An NRULE record holds a set in m_number, so it cannot be compared with n directly: the
        // value 3 means bits 0 and 1, not number 3. It is related when its bit n is clear.
        const bool related = r->m_type == kNRule ? !SetHolds(r, n) : r->m_number == n;
        if (related) {
            r->m_flag = 1;
            score += r->Score(walk);
        }
    }
    return score;
}

int32_t StepNode::WalkXYWingCells(Walk& walk) {
    // Each pair is the x and y of one of the three cells of the wing.
    const int cells[3][2] = {{m_a1, m_b1}, {m_a2, m_b2}, {m_a3, m_b3}};
    int32_t score = 0;
    for (StepNode* r = m_back; r != nullptr; r = r->m_back) {
        if (r->m_visited) {
            continue;
        }
        for (const auto& cell : cells) {
            if (r->Marks(cell[0], cell[1])) {
                // A record that marks two or three of the cells needs no special care: the first
                // call marks it visited, and further calls return 0.
                score += r->Score(walk);
            }
        }
    }
    return score;
}

int32_t StepNode::WalkGLSource(Walk& walk) {
    // This packs a cell as y*9 + x, not as the x*9 + y of the cell masks: 31 is x = 4, y = 3.
    const int x = m_b1 % 9;
    const int y = m_b1 / 9;
    // Bit 0 of the set tells whether number 0 is in it. It is stored before the loop, which
    // compares it with other greater/less records.
    m_flag = (m_number & 1) ? 1 : 0;
    int32_t score = 0;
    for (StepNode* r = m_back; r != nullptr; r = r->m_back) {
        if (r->m_visited || !r->TouchesColumn(x) || !r->TouchesRow(y)) {
            continue;
        }
        const uint32_t type = r->m_type;
        if (type == kElimination) {
            // No number is compared here: an ELIMINATION of any number that touches the source's
            // row and column counts.
            score += walk.CountElimination(r);
        } else if (type == kGLDirect || type == kGLIndirect) {
            // Only direct and indirect steps that agree with this one on number 0 are followed, so
            // a chain does not mix steps that hold it with steps that do not.
            if ((r->m_number & 1) == m_flag) {
                score += r->Score(walk);
            }
        } else if (type == kProjection || type == kNRule || IsFishLike(type) || type == kGLSingle) {
            score += r->Score(walk);
        }
    }
    return score;
}
