// The screen image's size and pixels are the back buffer's; keyed text goes through a scratch
// image.
#include "media/PlainImage.h"

#include "platform/Rasterizer.h"

namespace {

// Switches between two sources of size and pixels on one flag: the image's own surface, or the
// rasterizer's back buffer, looked up again at each call. Without a rasterizer the screen image
// measures 0 by 0 and has no pixel source. DrawText composes the glyphs on the scratch image, then
// sends the finished text to the target in one blit.
constexpr std::uint32_t kMagenta = 0xFF00FF;

} // namespace

void PlainImage::BecomeScreenImage() {
    // Must run before m_screen is set: with the flag on, FreeSurface would skip Image::FreeSurface
    // for the surface held so far.
    FreeSurface();
    m_surfaceNotOwned = true;
    m_screen = true;
    ResetActiveRect();
}

int PlainImage::GetWidth() const {
    if (!m_screen) {
        return Image::GetWidth();
    }
    Rasterizer* kit = Kit();
    return kit ? kit->BackBuffer().Width() : 0;
}

int PlainImage::GetHeight() const {
    if (!m_screen) {
        return Image::GetHeight();
    }
    Rasterizer* kit = Kit();
    return kit ? kit->BackBuffer().Height() : 0;
}

void PlainImage::FreeSurface() {
    if (!m_screen) {
        Image::FreeSurface();
        return;
    }
    m_screen = false;
    ForgetSurface();
}

Surface* PlainImage::PixelSource() const {
    if (!m_screen) {
        return m_surface;
    }
    Rasterizer* kit = Kit();
    return kit ? &kit->BackBuffer() : nullptr;
}

void PlainImage::DrawText(const Rect& clip, int opacity, int left, int top, int right, int bottom,
                          int dx, int dy, Image* scratch, Image* target, bool centreVertically,
                          bool centreHorizontally, int textWidth, int textHeight,
                          const PlainPtrArray<Rect>& glyphs) {
    // A product of 0 would draw nothing, so the scratch is left untouched.
    const int combined = CombineOpacity(opacity, m_alpha);
    if (!scratch || !target || combined == 0) {
        return;
    }
    // The text is set 2 pixels in from the scratch's corner, leaving room for the soft edge.
    const Rect& room = scratch->ActiveRect();
    scratch->FillRect(room, 255, 0, 0, textWidth + 4, textHeight + 4, kMagenta);
    int pen = 2;
    for (const Rect* glyph : glyphs) {
        // Glyphs are copied at full opacity because the combined opacity is applied once, in the
        // final blit.
        Blit(room, 255, glyph->left, glyph->top, glyph->right, glyph->bottom, pen, 2, scratch);
        pen += glyph->Width();
    }
    int x = 0, y = 0;
    PlaceText(left, top, right, bottom, centreVertically, centreHorizontally, textWidth, textHeight,
              x, y);
    if (HasEffect()) {
        // The effect needs the 2 pixel border, so the source starts at 0 and the destination moves
        // back by 2. A 40 by 12 text is sent as 44 by 16, and its letters land where the plain
        // blit would put them.
        scratch->BlitEffect(clip, combined, {0, 0, textWidth + 4, textHeight + 4}, x + dx - 2,
                            y + dy - 2, target);
    } else {
        scratch->Blit(clip, combined, 2, 2, textWidth + 2, textHeight + 2, x + dx, y + dy, target);
    }
}
