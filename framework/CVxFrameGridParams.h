// CVxFrameGridParams: the creation record of the grid layout: the frame's record plus a table
// of percentage columns and rows, the inset left free inside each cell, whether the cells are
// outlined, and per cell the frame placed there and whether it is stretched to the cell.
//
// Its Clone is what the grid keeps: the common fields (but the name), the counts, the inset,
// the line flag and both percentage lists, where a list without an entry for a column or row
// gives that one 100 / count (truncated); the cells of a clone start empty, every one
// stretching. Cells are numbered column by column: column * rows + row.
#pragma once

#include "framework/CVxFrameParams.h"

#include <cstdint>
#include <vector>

class CVxFrameGridParams : public CVxFrameParams {
public:
    struct Cell {
        CVxFrame* m_frame = nullptr;
        bool m_stretch = true;
    };

    CVxFrameGridParams* Clone() const override;

    // column 0 to m_columns - 1, row 0 to m_rows - 1; answers false, changing nothing, outside.
    bool SetCell(int column, int row, CVxFrame* frame, bool stretch = true);
    // Null outside the table.
    const Cell* CellAt(int column, int row) const;

    int32_t m_columns = 0;
    int32_t m_rows = 0;
    // Percent of the grid's width per column and of its height per row.
    std::vector<int32_t> m_columnPercents;
    std::vector<int32_t> m_rowPercents;
    // Pixels on each side inside a cell.
    int32_t m_inset = 0;
    bool m_showLines = true;
    std::vector<Cell> m_cells;
};
