// SplashScreen: the start-up picture: the fire background, the centred logo and the version
// text for five seconds. Nothing shows but the background for the first second, the logo and
// text fade in over the next half second and everything fades out over the last second.
//
// The timeline runs on the platform's tick count from construction, read when the splash
// paints (it is animated, so it paints every frame step). On the paint that ends it, it hides
// itself, lets the game clock run again as the saved game recorded, and tells the root frame,
// which deletes it on its next paint. It takes every tap while it shows.
#pragma once

#include "framework/CVxFrame.h"
#include "media/SkinImage.h"

#include <cstdint>

class CVxFrameLabel;
class LogoImage;

class SplashScreen : public CVxFrame {
public:
    // Milliseconds from construction.
    static constexpr uint32_t kFadeInStart = 1000;
    static constexpr uint32_t kFadeInEnd = 1500;
    static constexpr uint32_t kFadeOutStart = 4000;
    static constexpr uint32_t kDuration = 5000;

    // The record should set animated.
    explicit SplashScreen(const CVxFrameParams& params);
    ~SplashScreen() override;

    virtual CVxFrameLabel* CreateVersionLabel();
    virtual LogoImage* CreateLogo();
    virtual void PaintBackground(Image* image, const Rect& clip, int alpha);

    // The logo's and the text's level at t milliseconds, 0 to 255.
    static int FadeIn(uint32_t t);
    // The whole splash's opacity at t, from the opacity handed down.
    static int FadeOut(uint32_t t, int alpha);

    LogoImage* Logo() const { return m_logo; }
    CVxFrameLabel* VersionLabel() const { return m_versionLabel; }
    uint32_t StartTick() const { return m_start; }
    uint32_t LastPaintTick() const { return m_lastPaint; }

    void OnReleaseResources() override;
    void OnStylus() override;
    void PaintSelf(Image* image, const Rect& clip, int alpha) override;
    void LayoutChildren(int left, int top, int right, int bottom) override;

private:
    void End();

    SkinImage m_background;
    CVxFrameLabel* m_versionLabel = nullptr;
    LogoImage* m_logo = nullptr;
    uint32_t m_start = 0;
    uint32_t m_lastPaint = 0;
};
