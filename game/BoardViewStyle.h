// BoardViewStyle: what the board view takes from the game skin when it is built. The board tile
// image is the skin's blank 78 x 78 background (156 x 156 on hi-res), into which the game-play
// screen draws the chosen tile; the sign font is the framework's text font.
//
// Colours are 0x00BBGGRR, opacities 0 to 255, sizes screen pixels; everything is 0 and unbound
// until the skin loads.
#pragma once

#include "media/ResourceRef.h"

#include <cstdint>

class BoardViewStyle {
public:
    virtual ~BoardViewStyle() = default;

    ResourceRef m_boardTile;
    int32_t m_cellWidth = 0;
    int32_t m_cellHeight = 0;
    // Between neighbouring 3 x 3 boxes.
    int32_t m_boxGap = 0;
    uint32_t m_gridColour = 0;
    int32_t m_gridOpacity = 0;
    // Draws the greater/less signs.
    ResourceRef m_signFont;
};
