// CVxFrameGridParams: the clone the grid keeps and the cell table.
#include "framework/CVxFrameGridParams.h"

#include <algorithm>

namespace {

// Every entry starts at the equal share and the given list is laid over the front, so a short list
// keeps shares at its tail and a long one is cut: {50} for a count of 3 gives 50, 33, 33. The
// count must not be negative; 0 gives an empty list without dividing.
std::vector<int32_t> Percents(const std::vector<int32_t>& given, int count) {
    std::vector<int32_t> percents(static_cast<std::size_t>(count), count > 0 ? 100 / count : 0);
    std::copy_n(given.begin(), std::min<std::size_t>(given.size(), percents.size()),
                percents.begin());
    return percents;
}

} // namespace

CVxFrameGridParams* CVxFrameGridParams::Clone() const {
    CVxFrameGridParams* copy = new CVxFrameGridParams;
    // Assigns the base part only, so a field added to this class has to be copied by hand below.
    static_cast<CVxFrameParams&>(*copy) = *this;
    copy->m_name = String();
    copy->m_columns = std::max(m_columns, 0);
    copy->m_rows = std::max(m_rows, 0);
    copy->m_columnPercents = Percents(m_columnPercents, copy->m_columns);
    copy->m_rowPercents = Percents(m_rowPercents, copy->m_rows);
    copy->m_inset = m_inset;
    copy->m_showLines = m_showLines;
    copy->m_cells.assign(static_cast<std::size_t>(copy->m_columns) * copy->m_rows, Cell{});
    return copy;
}

bool CVxFrameGridParams::SetCell(int column, int row, CVxFrame* frame, bool stretch) {
    if (CellAt(column, row) == nullptr) {
        return false;
    }
    Cell& cell = m_cells[static_cast<std::size_t>(column * m_rows + row)];
    cell.m_frame = frame;
    cell.m_stretch = stretch;
    return true;
}

const CVxFrameGridParams::Cell* CVxFrameGridParams::CellAt(int column, int row) const {
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows) {
        return nullptr;
    }
    const std::size_t index = static_cast<std::size_t>(column * m_rows + row);
    // The size is checked as well because the counts are public and can be set without sizing the
    // cells.
    return index < m_cells.size() ? &m_cells[index] : nullptr;
}
