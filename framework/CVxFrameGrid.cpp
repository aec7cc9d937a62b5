// CVxFrameGrid: cell geometry, the layout of the placed children and the cell outlines.
//
// The running offsets are summed from the untruncated sizes, so rows of 28.8 pixels start at
// 0, 28, 57, 86... and the last row ends near the grid's edge rather than short of it.
#include "framework/CVxFrameGrid.h"

#include "media/Image.h"

// The base made the record's Clone, the grid's own; the grid is the only one to change it.
CVxFrameGrid::CVxFrameGrid(const CVxFrameGridParams& params)
    : CVxFrame(params),
      m_grid(static_cast<CVxFrameGridParams&>(const_cast<CVxFrameParams&>(Params()))) {}

CVxFrameGrid::~CVxFrameGrid() = default;

std::vector<CVxFrameGrid::Span> CVxFrameGrid::Spans(int length,
                                                    const std::vector<int32_t>& percents) {
    std::vector<Span> spans;
    spans.reserve(percents.size());
    float offset = 0.0f;
    for (int32_t percent : percents) {
        const double exact = length * percent * 0.01;
        spans.push_back({static_cast<int>(offset), static_cast<int>(exact)});
        offset += static_cast<float>(exact);
    }
    return spans;
}

Rect CVxFrameGrid::CellRect(int column, int row) {
    const Rect& rect = GetRect();
    if (m_grid.CellAt(column, row) == nullptr) {
        return {};
    }
    const Span x = Spans(rect.right - rect.left, m_grid.m_columnPercents)[column];
    const Span y = Spans(rect.bottom - rect.top, m_grid.m_rowPercents)[row];
    return {rect.left + x.offset, rect.top + y.offset, rect.left + x.offset + x.size,
            rect.top + y.offset + y.size};
}

// A centred child keeps its own width and height; only its position comes from the cell.
void CVxFrameGrid::LayoutChildren(int left, int top, int right, int bottom) {
    CVxFrame::LayoutChildren(left, top, right, bottom);
    const int w = right - left;
    const int h = bottom - top;
    if (w <= 0 || h <= 0 || m_grid.m_columns <= 0) {
        return;
    }
    const std::vector<Span> columns = Spans(w, m_grid.m_columnPercents);
    const std::vector<Span> rows = Spans(h, m_grid.m_rowPercents);
    const int inset = m_grid.m_inset;
    for (int i = 0; i < m_grid.m_columns; ++i) {
        for (int j = 0; j < m_grid.m_rows; ++j) {
            const CVxFrameGridParams::Cell* cell = m_grid.CellAt(i, j);
            if (cell == nullptr || cell->m_frame == nullptr) {
                continue;
            }
            const Span& x = columns[static_cast<std::size_t>(i)];
            const Span& y = rows[static_cast<std::size_t>(j)];
            const Rect area{left + x.offset + inset, top + y.offset + inset,
                            left + x.offset + x.size - inset, top + y.offset + y.size - inset};
            CVxFrame* frame = cell->m_frame;
            if (cell->m_stretch) {
                frame->SetBounds(area.left, area.top, area.right, area.bottom);
                continue;
            }
            const int ownWidth = frame->GetWidth();
            const int ownHeight = frame->GetHeight();
            const int l = area.left + (area.right - area.left) / 2 - ownWidth / 2;
            const int t = area.top + (area.bottom - area.top) / 2 - ownHeight / 2;
            frame->SetBounds(l, t, l + ownWidth, t + ownHeight);
        }
    }
}

void CVxFrameGrid::PaintSelf(Image* image, const Rect& clip, int alpha) {
    if (!m_grid.m_showLines) {
        return;
    }
    const Rect& rect = GetRect();
    const std::vector<Span> columns = Spans(rect.right - rect.left, m_grid.m_columnPercents);
    const std::vector<Span> rows = Spans(rect.bottom - rect.top, m_grid.m_rowPercents);
    for (const Span& x : columns) {
        for (const Span& y : rows) {
            image->DrawRect(clip, alpha, rect.left + x.offset, rect.top + y.offset,
                            rect.left + x.offset + x.size, rect.top + y.offset + y.size,
                            kLineColour);
        }
    }
}
