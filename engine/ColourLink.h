// One conjugate pair of the colouring technique: the two cells where a number has its only
// two places in a row, column or box.
//
// Both ends carry the chain they belong to (0 until chains are numbered) and their state in
// it; the two ends of a link always hold opposite states of one chain.
#pragma once

#include <cstdint>

struct ColourLink {
    struct End {
        int16_t m_chain;
        uint8_t m_state;
        int16_t m_x;
        int16_t m_y;

        bool SameCell(const End& other) const { return m_x == other.m_x && m_y == other.m_y; }
    };

    // Whether both links join the same two cells, in either orientation.
    bool SameCells(const ColourLink& other) const {
        return (m_a.SameCell(other.m_a) && m_b.SameCell(other.m_b)) ||
               (m_a.SameCell(other.m_b) && m_b.SameCell(other.m_a));
    }

    End m_a;
    End m_b;
    // 1 row, 2 column, 3 box.
    int32_t m_kind;
    // Set once the chain has been spread from this link.
    uint8_t m_merged;
};
