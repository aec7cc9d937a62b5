// NRuleHint: n numbers confined to n cells of a row, column or box (type 6), which removes
// every other number from those cells.
//
// The cell mask has one bit per cell of the unit in the unit's own order, from bit 0: a row
// left to right, a column top to bottom, a box row by row.
#pragma once

#include "engine/Hint.h"

class NRuleHint : public Hint {
public:
    // column, row: the unit's first cell (0 on the axis the unit runs along); numbers has bit
    // n-1 set for each number n of the subset.
    NRuleHint(const StepNode& step, const int16_t values[81], const uint16_t masks[81], int column,
              int row, uint16_t cells, int kind, uint16_t numbers);

    int NumberCount() const;

    virtual void Describe(String* output, bool eliminationsOnly, bool current);
    virtual void MarkUnitCell(int x, int y, unsigned cellBits, int state, String* output,
                              bool eliminationsOnly, bool current);
    virtual void MarkBox(int left, int top, unsigned cellBits, int state, String* output,
                         bool eliminationsOnly, bool current);
    virtual void MarkColumn(int column, unsigned cellBits, int state, String* output,
                            bool eliminationsOnly, bool current);
    virtual void MarkRow(int row, unsigned cellBits, int state, String* output,
                         bool eliminationsOnly, bool current);

    void Show(String* output) override;
    void MarkEliminations(bool current) override;

private:
    int16_t m_column;
    int16_t m_row;
    uint16_t m_cells;
    int32_t m_kind;
    uint16_t m_numbers;
};
