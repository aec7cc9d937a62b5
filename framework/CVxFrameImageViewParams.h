// CVxFrameImageViewParams: the creation record of an image view: which cell of which strip it
// shows, the optional "<" and ">" buttons, and the zoom and pan settings.
#pragma once

#include "framework/CVxFrameParams.h"
#include "media/ResourceRef.h"
#include "platform/Rect.h"

#include <cstdint>

class CVxFrameImageViewParams : public CVxFrameParams {
public:
    bool m_buttons = false;
    // A stylus drag pans the image.
    bool m_pan = false;
    // The pan never takes the image's edge inside the frame.
    bool m_clampPan = true;
    // Copied into the view and never read.
    bool m_reserved = true;
    bool m_zoomSlider = false;
    bool m_verticalScrollBar = false;
    bool m_horizontalScrollBar = false;
    // -1 shows the rectangle (0, 0, cellWidth, cellHeight) of the whole image.
    int32_t m_cell = -1;
    int32_t m_cellHeight = 5;
    int32_t m_cellWidth = 5;
    // Not owned; when set, every cell the buttons choose is written there as well.
    int32_t* m_cellLink = nullptr;
    float m_panX = 0.0f;
    float m_panY = 0.0f;
    float m_zoom = 1.0f;
    float m_defaultZoom = 1.0f;
    float m_maxZoom = 2.0f;
    ResourceRef m_image;
    // Pixels trimmed off each side of the source cell.
    Rect m_margins;
    // The cell's centre sits half a cell in from the frame's top-left corner instead of at the
    // frame's centre.
    bool m_anchorTopLeft = false;
};
