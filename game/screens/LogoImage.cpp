// LogoImage: binding and drawing the title picture.
#include "game/screens/LogoImage.h"

#include "game/GameSkin.h"
#include "media/GameResourceSet.h"
#include "media/Graphic.h"

// Only ties the picture to the title slot of the skin. The size queries and the painting fetch it
// through Get() and each copes with a null result.
LogoImage::LogoImage(const CVxFrameParams& params) : CVxFrame(params) {
    m_picture.Reference().BindTo(GameResourceSet::Instance().GameSlot(GameSkin::kTitleSlot), false);
}

LogoImage::~LogoImage() = default;

int LogoImage::PictureWidth() {
    const Graphic* picture = m_picture.Reference().Get();
    return picture != nullptr ? picture->GetWidth() : 0;
}

int LogoImage::PictureHeight() {
    const Graphic* picture = m_picture.Reference().Get();
    return picture != nullptr ? picture->GetHeight() : 0;
}

// No method keeps the pointer that Get() returned, so none is left pointing at the released
// picture.
void LogoImage::OnReleaseResources() {
    m_picture.Reference().Release();
}

void LogoImage::PaintSelf(Image* image, const Rect& clip, int alpha) {
    Graphic* picture = m_picture.Reference().Get();
    if (picture == nullptr) {
        return;
    }
    // Only the left and top are used: a frame of another size neither scales nor recentres the
    // picture.
    const Rect& r = GetRect();
    picture->Blit(clip, alpha, 0, 0, picture->GetWidth(), picture->GetHeight(), r.left, r.top,
                  image);
}

// The logo has no bounds yet; the caller sets them, using PictureWidth and PictureHeight.
LogoImage* CreateLogoImage(CVxFrame* parent) {
    CVxFrameParams params;
    params.m_notStylusTarget = true;
    auto* logo = new LogoImage(params);
    parent->AddChild(logo);
    return logo;
}
