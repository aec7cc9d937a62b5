// The graphics singleton: the screen information, detected while the globals are built and
// never changed afterwards; the rasterizer the application hands over once its display exists
// (not owned); and the screen image that stands for the back buffer while there is one.
#pragma once

#include "media/GraphicsBase.h"

class Rasterizer;

class Graphics : public GraphicsBase {
public:
    // Built on first use, which is during static construction: the screen variant is chosen
    // from the command line before main.
    static Graphics& Instance();

    Graphics();
    ~Graphics() override;

    // Reads the platform's screen metrics and rotation into the screen information.
    void DetectDisplay();
    Rasterizer* GetRasterizer() const { return m_rasterizer; }

    Image* CreateTextImage(bool effect) override;
    Image* CreateImage() override;
    Image* CreateAlphaImage() override;
    Image* CreateEffectImage(bool effect) override;
    // The effect flag is left clear: alpha images have no soft edge.
    Image* CreateEffectAlphaImage(bool effect) override;
    void ResetClip() override;
    // Null while no rasterizer is set.
    PlainImage* GetScreenImage() override;
    // The given rectangle intersected with the render target.
    virtual void SetClip(int left, int top, int right, int bottom);
    virtual void ReleaseScreen();
    // The same rasterizer again changes nothing; another (or null) drops the screen image, and a
    // non-null one gets a new screen image over its back buffer.
    virtual void SetRasterizer(Rasterizer* rasterizer);

private:
    Rasterizer* m_rasterizer = nullptr;
    PlainImage* m_screenImage = nullptr;
};
