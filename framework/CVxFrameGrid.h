// CVxFrameGrid: lays its children out in a table of percentage columns and rows. Each placed
// child gets its cell less the inset on every side, or, when it does not stretch, keeps its
// own size centred in that area. With lines on, every cell is outlined in blue.
//
// The grid reads its kept record (GridParams) at every layout; the owner places the children
// there after construction and adds them as children of the grid. Percentages adding up to
// more than 100 lay cells beyond the grid's edge.
#pragma once

#include "framework/CVxFrame.h"
#include "framework/CVxFrameGridParams.h"

#include <cstdint>
#include <vector>

class CVxFrameGrid : public CVxFrame {
public:
    static constexpr uint32_t kLineColour = 0x0000FF;

    explicit CVxFrameGrid(const CVxFrameGridParams& params);
    ~CVxFrameGrid() override;

    // The grid's own record, whose cells the owner fills.
    CVxFrameGridParams& GridParams() { return m_grid; }
    // The cell's rectangle without the inset, in screen pixels, for the grid's current
    // rectangle; empty outside the table.
    Rect CellRect(int column, int row);

    void PaintSelf(Image* image, const Rect& clip, int alpha) override;
    void LayoutChildren(int left, int top, int right, int bottom) override;

private:
    struct Span {
        int offset;
        int size;
    };
    // Sizes truncated; offsets the truncated running sum of the exact sizes, in single
    // precision.
    static std::vector<Span> Spans(int length, const std::vector<int32_t>& percents);

    CVxFrameGridParams& m_grid;
};
