// The graphics singleton's base: the screen information and a drawing-kit interface whose
// factories make nothing, whose clip reset does nothing and which has no screen image.
#pragma once

#include "media/ScreenInfo.h"

class Image;
class PlainImage;

class GraphicsBase {
public:
    GraphicsBase() = default;
    virtual ~GraphicsBase() = default;
    GraphicsBase(const GraphicsBase&) = delete;
    GraphicsBase& operator=(const GraphicsBase&) = delete;

    ScreenInfo& Screen() { return m_screen; }
    const ScreenInfo& Screen() const { return m_screen; }

    virtual Image* CreateTextImage(bool effect);
    virtual Image* CreateImage();
    virtual Image* CreateAlphaImage();
    virtual Image* CreateEffectImage(bool effect);
    virtual Image* CreateEffectAlphaImage(bool effect);
    virtual void ResetClip();
    virtual PlainImage* GetScreenImage();

protected:
    ScreenInfo m_screen;
};
