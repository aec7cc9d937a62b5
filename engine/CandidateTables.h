// Read-only lookup tables over 9-bit masks and the small index tables of the engine.
//
// A mask holds excluded members: bit k set means number k+1 (or position k of a unit) is
// excluded, and a clear bit among the low nine is a "remaining" member; 511 excludes all.
// Every mask question the solver asks is one read of these tables. The one instance,
// g_candidateTables, is constant-initialised, so static constructors and every thread may
// read it at any time.
#pragma once

#include <cstdint>

class CandidateTables {
public:
    // Where the remaining positions of a number lie inside a 3x3 box.
    // Kind 1: all in box row m_rowOffset; kind 2: all in box column m_columnOffset;
    // kind 0: fewer than two positions, or spread over rows and columns.
    struct BoxLine {
        int32_t m_kind;
        int16_t m_columnOffset;
        int16_t m_rowOffset;
    };
    // Kind 3: two or three remaining positions of a line, all in the third that begins at
    // m_start (0, 3 or 6); kind 0 otherwise. Both fields hold the start.
    struct LineThird {
        int32_t m_kind;
        int16_t m_start;
        int16_t m_startAgain;
    };

    constexpr CandidateTables();

    int32_t RemainingCount(unsigned mask) const { return m_remainingCount[mask]; }
    // 0..8, or -1 unless exactly one member remains.
    int32_t OnlyRemaining(unsigned mask) const { return m_onlyRemaining[mask]; }
    // 1-based smallest and largest remaining number; 0 when none remains.
    int32_t LowestRemaining(unsigned mask) const { return m_lowestRemaining[mask]; }
    int32_t HighestRemaining(unsigned mask) const { return m_highestRemaining[mask]; }
    const BoxLine& BoxLinePattern(unsigned mask) const { return m_boxLinePattern[mask]; }
    const LineThird& LineThirdPattern(unsigned mask) const { return m_lineThirdPattern[mask]; }
    // Masks of the numbers v..9 and 1..v, for v = 1..9.
    int32_t AtLeastMask(int v) const { return m_atLeastMask[v]; }
    int32_t AtMostMask(int v) const { return m_atMostMask[v]; }

    int16_t Mod3(int i) const { return m_mod3[i]; }
    int16_t Div3(int i) const { return m_div3[i]; }
    int16_t Mod3x3(int i) const { return m_mod3x3[i]; }
    int16_t Div3x3(int i) const { return m_div3x3[i]; }
    int16_t Mod9(int i) const { return m_mod9[i]; }
    int16_t Div9(int i) const { return m_div9[i]; }
    int16_t Mod5(int i) const { return m_mod5[i]; }
    int16_t Div5(int i) const { return m_div5[i]; }

private:
    int32_t m_remainingCount[512]{};
    int32_t m_onlyRemaining[512]{};
    int32_t m_lowestRemaining[512]{};
    int32_t m_highestRemaining[512]{};
    BoxLine m_boxLinePattern[512]{};
    LineThird m_lineThirdPattern[512]{};
    int32_t m_atLeastMask[10]{};
    int32_t m_atMostMask[10]{};
    int16_t m_mod3[9]{};
    int16_t m_div3[9]{};
    int16_t m_mod3x3[9]{};
    int16_t m_div3x3[9]{};
    int16_t m_mod9[81]{};
    int16_t m_div9[81]{};
    int16_t m_mod5[25]{};
    int16_t m_div5[25]{};
};

extern const CandidateTables g_candidateTables;
