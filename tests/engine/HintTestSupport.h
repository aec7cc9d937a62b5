// Helpers shared by the hint tests: a crafted board, and the global display records read back
// as text.
#pragma once

#include "engine/CandidateGrid.h"
#include "engine/CellState.h"
#include "engine/Hint.h"
#include "foundation/String.h"

#include <string>
#include <vector>

namespace hinttest {

// A board written row by row, 81 characters, '.' for an empty cell, with its masks rebuilt.
inline CandidateGrid Grid(const std::string& rows) {
    CandidateGrid grid{};
    for (int i = 0; i < 81; ++i) {
        const char c = rows[i];
        grid.m_values[(i % 9) * 9 + i / 9] =
            static_cast<int16_t>(c >= '1' && c <= '9' ? c - '0' : 0);
    }
    grid.RebuildMasks();
    return grid;
}

inline std::u16string TextOf(Hint& hint) {
    String out;
    hint.Show(&out);
    return out.Buffer() == nullptr ? std::u16string() : std::u16string(out.Buffer());
}

inline std::string Ascii(const std::u16string& text) {
    std::string s;
    for (char16_t c : text) {
        s += c == u'\r' ? '|' : static_cast<char>(c);
    }
    return s;
}

// One line per row: each cell's display state, '.' for none.
inline std::vector<std::string> States() {
    std::vector<std::string> rows;
    for (int y = 0; y < 9; ++y) {
        std::string row;
        for (int x = 0; x < 9; ++x) {
            const int state = g_cellStates[x * 9 + y].m_displayState;
            row += state == 0 ? '.' : static_cast<char>('0' + state);
        }
        rows.push_back(row);
    }
    return rows;
}

inline const CellState& At(int x, int y) {
    return g_cellStates[x * 9 + y];
}

inline void ResetCells() {
    for (CellState& cell : g_cellStates) {
        cell.Reset();
    }
}

// What the hint list does for one hint: clear, redden the eliminations, mark the cells.
inline void ApplyAlone(Hint& hint) {
    for (CellState& cell : g_cellStates) {
        cell.Clear(true);
    }
    hint.MarkEliminations(true);
    hint.Show(nullptr);
}

} // namespace hinttest
