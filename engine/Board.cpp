// Board: clearing, restarting and the stored record.
//
// The record is a 16-bit version and then one group of fields per cell in x-major order, each
// group opening with a 16-bit marker. The archive aligns each value to its size, so the 8-bit
// given flag is followed by one alignment byte before the pencil word: a cell takes 12 bytes,
// 16 with its greater/less key and group. Versions 1 and 2 kept the masks in a second pass
// over the cells, each followed by an unused word, and version 1 stored the pencil marks as
// the marks that are set (511 minus the excluded ones).
#include "engine/Board.h"

#include "engine/BacktrackSolver.h"

#include <algorithm>

namespace {

bool IsNumber(int16_t n) {
    return n >= 0 && n <= 9;
}

bool IsMask(uint16_t mask) {
    return mask <= 511;
}

} // namespace

bool Board::ComputeSolution(bool greaterLess, bool fromOutside) {
    int16_t givens[81];
    for (int i = 0; i < 81; ++i) {
        givens[i] = m_givens[i] != 0 ? m_values[i] : 0;
    }
    BacktrackSolver solver;
    if (fromOutside) {
        solver.SetWorkBudget(kOutsideWorkBudget);
    }
    // Repeated givens return at once and leave the output alone.
    std::fill_n(m_solution, 81, 0);
    solver.Solve(m_solution, givens, m_glKeys, m_glGroups, greaterLess, false, nullptr, 2);
    return !solver.OutOfWork();
}

void Board::Clear() {
    for (int i = 0; i < 81; ++i) {
        m_values[i] = 0;
        m_masks[i] = 0;
        m_givens[i] = 0;
        m_pencil[i] = 511;
        m_glKeys[i] = 0;
        m_glGroups[i] = 0;
        m_solution[i] = 0;
    }
}

void Board::Restart() {
    for (int i = 0; i < 81; ++i) {
        if (m_givens[i] == 0) {
            m_values[i] = 0;
        }
    }
    RebuildMasks();
    for (uint16_t& pencil : m_pencil) {
        pencil = 511;
    }
}

bool Board::Serialize(MemoryArchive& archive, bool greaterLess) {
    if (!archive.IsLoading()) {
        Save(archive, greaterLess);
        return !archive.Failed();
    }
    uint16_t version = 0;
    if (!archive.Read16(version) || version < 1 || version > kVersion) {
        return false;
    }
    Board loaded = *this;
    if (!loaded.Load(archive, version, greaterLess)) {
        return false;
    }
    *this = loaded;
    return true;
}

void Board::Save(MemoryArchive& archive, bool greaterLess) const {
    archive.Write16(kVersion);
    for (int i = 0; i < 81; ++i) {
        archive.Write16(kVersion);
        archive.Write16(static_cast<uint16_t>(m_values[i]));
        archive.Write16(m_masks[i]);
        archive.Write8(m_givens[i]);
        archive.Write16(m_pencil[i]);
        archive.Write16(static_cast<uint16_t>(m_solution[i]));
        if (greaterLess) {
            archive.Write16(static_cast<uint16_t>(m_glKeys[i]));
            archive.Write8(m_glGroups[i]);
        }
    }
}

bool Board::Load(MemoryArchive& archive, uint16_t version, bool greaterLess) {
    bool valid = true;
    for (int i = 0; i < 81 && valid; ++i) {
        uint16_t marker = 0;
        archive.Read16(marker);
        archive.Read16(m_values[i]);
        if (version == 3) {
            archive.Read16(m_masks[i]);
        }
        archive.Read8(m_givens[i]);
        archive.Read16(m_pencil[i]);
        valid = IsNumber(m_values[i]) && IsMask(m_masks[i]) && IsMask(m_pencil[i]);
        if (version == 1) {
            m_pencil[i] = static_cast<uint16_t>(511 - m_pencil[i]);
        }
        if (version == 3) {
            archive.Read16(m_solution[i]);
            // The marker repeats the version; a record read with the wrong greater/less
            // setting slips out of step and meets a different word here.
            valid = valid && IsNumber(m_solution[i]) && marker == kVersion;
        }
        if (version >= 2 && greaterLess) {
            archive.Read16(m_glKeys[i]);
            archive.Read8(m_glGroups[i]);
            valid = valid && IsNumber(m_glKeys[i]);
        }
    }
    if (version < 3) {
        for (int i = 0; i < 81 && valid; ++i) {
            uint16_t unused = 0;
            archive.Read16(m_masks[i]);
            archive.Read16(unused);
            valid = IsMask(m_masks[i]);
        }
    }
    return valid && !archive.Failed();
}
