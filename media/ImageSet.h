// Four skin image references and the cell size of the first: the scratch pad's tiles and its
// shadows. Destroyed fourth reference first.
#pragma once

#include "media/ResourceRef.h"

class ImageSet {
public:
    ImageSet();
    ~ImageSet();

    ResourceRef& First() { return m_first; }
    ResourceRef& Second() { return m_second; }
    ResourceRef& Third() { return m_third; }
    ResourceRef& Fourth() { return m_fourth; }
    int CellWidth() const { return m_cellWidth; }
    int CellHeight() const { return m_cellHeight; }
    void SetCellSize(int width, int height);

private:
    // Declared in their stored order, so that they go in the reverse one.
    ResourceRef m_first;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    ResourceRef m_second;
    ResourceRef m_third;
    ResourceRef m_fourth;
};
