// CVxButtonStyle: the style record of buttons; its sizes also lay out check boxes, the panel's
// title buttons, the message box and the game's dialogs.
//
// Controls copy it from the theme when they are built and keep their copy. Colours are
// 0x00BBGGRR, opacities 0 to 255, sizes screen pixels; everything is 0 until the theme loads.
#pragma once

#include "framework/CVxTextPainter.h"

#include <cstdint>

class Sound;

class CVxButtonStyle {
public:
    virtual ~CVxButtonStyle() = default;

    uint32_t m_normalColour = 0;
    int32_t m_normalOpacity = 0;
    uint32_t m_pressedColour = 0;
    int32_t m_pressedOpacity = 0;
    CVxTextPainter m_font;
    bool m_borderShown = false;
    uint32_t m_borderColour = 0;
    uint32_t m_pressedBorderColour = 0;
    int32_t m_borderOpacity = 0;
    int32_t m_pressedBorderOpacity = 0;
    int32_t m_smallButtonHeight = 0;
    int32_t m_smallButtonWidth = 0;
    int32_t m_buttonHeight = 0;
    int32_t m_buttonWidth = 0;
    // Played on a click when set; not owned.
    Sound* m_clickSound = nullptr;
};
