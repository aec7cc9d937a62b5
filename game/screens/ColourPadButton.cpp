// ColourPadButton: the button's paint with its colour square.
#include "game/screens/ColourPadButton.h"

#include "game/ColourPalette.h"
#include "media/Graphics.h"
#include "media/Image.h"

namespace {

// Paints background, border and caption first and the colour square last, so the square lies on
// top, all at one alpha that is lowered while the button is disabled.
constexpr int kDisabledOpacity = 150;

} // namespace

ColourPadButton::ColourPadButton(const CVxFrameImageButtonParams& params, int colourIndex)
    : CVxFrameImageButton(params), m_colourIndex(static_cast<int16_t>(colourIndex)) {}

void ColourPadButton::PaintSelf(Image* image, const Rect& clip, int alpha) {
    const int a = IsEnabled() ? alpha : Image::CombineOpacity(alpha, kDisabledOpacity);
    PaintBackground(image, clip, a);
    PaintBorder(image, clip, a);
    PaintCaption(image, clip, a);
    if (m_colourIndex == 0) {
        return;
    }
    // The inset doubles with the resolution: a button spanning 0 to 16 gets a square from 4 to 12,
    // a hi-res one spanning 0 to 32 from 8 to 24.
    const int inset = Graphics::Instance().Screen().IsHiRes() ? 8 : 4;
    const Rect& r = GetRect();
    image->FillRect(clip, a, r.left + inset, r.top + inset, r.right - inset, r.bottom - inset,
                    ColourPalette::Colour(m_colourIndex));
}
