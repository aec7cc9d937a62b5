// LogoImage: the game's title picture ("Skin_SUDOKU.bmp" with its alpha companion) drawn at
// natural size at the frame's top-left corner. The splash screen and the About dialog centre
// one over their content; the frame takes its size from the picture, which it loads lazily.
#pragma once

#include "framework/CVxFrame.h"
#include "media/SkinImage.h"

class LogoImage : public CVxFrame {
public:
    explicit LogoImage(const CVxFrameParams& params);
    ~LogoImage() override;

    // The picture's size in pixels, 0 while it cannot be loaded.
    int PictureWidth();
    int PictureHeight();

    void OnReleaseResources() override;
    void PaintSelf(Image* image, const Rect& clip, int alpha) override;

private:
    SkinImage m_picture;
};

// A logo that is no stylus target, added to the parent: taps go through it.
LogoImage* CreateLogoImage(CVxFrame* parent);
