// BoardCellStyle: what each board cell takes from the game skin: the cell strip (one cell per
// Scramble tier, cell 0 transparent so the board tile shows), its cell size and the pencil
// font. Sizes are screen pixels; everything is 0 and unbound until the skin loads.
#pragma once

#include "media/ResourceRef.h"

#include <cstdint>

class BoardCellStyle {
public:
    virtual ~BoardCellStyle() = default;

    ResourceRef m_cellStrip;
    int32_t m_cellWidth = 0;
    int32_t m_cellHeight = 0;
    ResourceRef m_pencilFont;
};
