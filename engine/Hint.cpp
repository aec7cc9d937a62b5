// The hint base: copying the board, the shared markers and composing texts.
#include "engine/Hint.h"

#include "engine/CandidateTables.h"
#include "engine/CellState.h"
#include "engine/StepNode.h"
#include "foundation/String.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

// Freezes the board at the moment of creation: the candidate queries read the hint's own masks,
// while marks go to the shared g_cellStates records and so mix with those of other hints.
// Highlight runs Show without an output, which means marking only. Text takes one path: Emit
// formats a piece into m_text and EmitText appends that to the output, with EmitCell and
// EmitNumbers built on top.
Hint::Hint(int32_t type, const StepNode& step, const int16_t values[81], const uint16_t masks[81])
    : m_type(type) {
    std::memcpy(m_values, values, sizeof m_values);
    std::memcpy(m_masks, masks, sizeof m_masks);
    for (int y = 0; y < 9; ++y) {
        // A record not yet marked still holds the marks of its previous use.
        m_highlight[y] = step.m_highlightReady ? step.m_highlight[y] & 511 : 0;
    }
}

int Hint::MarkCell(int x, int y) {
    m_highlight[y] |= 1 << x;
    return 1;
}

void Hint::Show(String*) {}

void Hint::MarkEliminations(bool) {}

void Hint::Highlight() {
    Show(nullptr);
}

// A set bit means excluded, hence the negation: with mask 5 (bits 0 and 2), numbers 1 and 3 are
// out and 2 is still a candidate.
bool Hint::IsCandidate(int x, int y, int n) const {
    return !((m_masks[x * 9 + y] >> (n - 1)) & 1);
}

int Hint::CandidateCount(int x, int y) const {
    return g_candidateTables.RemainingCount(m_masks[x * 9 + y] & 511);
}

bool Hint::IsRelevant(int, int, int) const {
    return true;
}

CellState& Hint::CellStateAt(int x, int y) const {
    return g_cellStates[x * 9 + y];
}

void Hint::EmitText(String& output) const {
    output.Append(m_text);
}

void Hint::EmitCell(String& output, int x, int y) {
    Emit(output, "(%d,%d)", x + 1, y + 1);
}

void Hint::EmitNumbers(String& output, unsigned mask) {
    bool any = false;
    for (int n = 1; n <= 9; ++n) {
        if (!((mask >> (n - 1)) & 1)) {
            Emit(output, "%d ", n);
            any = true;
        }
    }
    // The trim works on the whole output, not just on this call's numbers. With all nine bits set
    // nothing was appended, and an unconditional trim would eat the last character of the text
    // before.
    if (any) {
        output.Mid(0, output.Length() - 1);
    }
}

void Hint::Emit(String& output, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const String piece = VFormatAscii(format, args);
    va_end(args);
    // The text buffer holds what fits, as it always has; every piece is far shorter.
    constexpr int kRoom = sizeof m_text / sizeof m_text[0] - 1;
    const int length = std::min(piece.Length(), kRoom);
    std::copy_n(piece.Buffer(), length, m_text);
    // The buffer is reused for each piece, so the terminator also cuts off what a longer earlier
    // piece left behind it.
    m_text[length] = 0;
    EmitText(output);
}

void Hint::MarkHighlightedRed(unsigned numbers, bool current) {
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            if (Highlights(x, y)) {
                Red(CellStateAt(x, y), current) |= static_cast<uint16_t>(numbers & 511);
            }
        }
    }
}

uint16_t& Hint::Red(CellState& cell, bool current) {
    return current ? cell.m_redCurrent : cell.m_redOther;
}

bool Hint::HoldsEarlierMark(const CellState& cell) {
    return cell.m_displayState == CellState::kAnswer || cell.m_displayState == CellState::kSubset ||
           cell.m_displayState == CellState::kFormation;
}

const char* Hint::UnitName(int kind) {
    switch (kind) {
    case 1:
        return "row";
    case 2:
        return "column";
    default:
        return "3x3 grid";
    }
}
