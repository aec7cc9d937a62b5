// CVxFrameColourPicker: the palette's painting and the pick from the back buffer, which holds
// whatever was painted there last (normally the palette itself).
#include "framework/CVxFrameColourPicker.h"

#include "foundation/Signal.h"
#include "framework/CVxTheme.h"
#include "media/Graphic.h"
#include "media/Graphics.h"
#include "media/PlainImage.h"
#include "media/StylusState.h"

// Paints the palette and turns the screen pixel under the stylus into a colour. A stylus down or
// move leads to Pick, which reads the pixel, stores the colour and then fires changed, so
// listeners find the new colour in place.
CVxFrameColourPicker::CVxFrameColourPicker(const CVxFrameParams& params) : CVxFrame(params) {}

CVxFrameColourPicker::~CVxFrameColourPicker() = default;

Signal* CVxFrameColourPicker::ChangedSignal() {
    if (m_changedSignal == nullptr) {
        m_changedSignal = CreateSignal(u"", u"");
    }
    return m_changedSignal;
}

void CVxFrameColourPicker::OnStylus() {
    const StylusState& stylus = StylusState::Instance();
    if (stylus.IsDown() || stylus.IsMove()) {
        Pick();
    }
}

void CVxFrameColourPicker::Pick() {
    const PlainImage* screen = Graphics::Instance().GetScreenImage();
    // With no screen image the old colour stays and nothing fires.
    if (screen == nullptr) {
        return;
    }
    const StylusState& stylus = StylusState::Instance();
    const std::uint32_t p = screen->GetPixel(stylus.LastX(), stylus.LastY());
    // Widens a 5-6-5 pixel and swaps its ends, so red lands in the low byte: 0xF800 becomes
    // 0x0000F8, and 0xFFFF becomes 0xF8FCF8.
    m_colour = (p & 0x1F) << 19 | ((p >> 5) & 0x3F) << 10 | ((p >> 11) & 0x1F) << 3;
    ChangedSignal()->Fire(0, 0, this, 0);
}

void CVxFrameColourPicker::PaintSelf(Image* image, const Rect& clip, int alpha) {
    const Rect& r = GetRect();
    image->DrawRect(clip, alpha, r.left, r.top, r.right, r.bottom, 0x000000);
    CVxTheme* theme = CVxTheme::Instance();
    // Without a theme or a palette only the black outline is drawn.
    Graphic* palette = theme != nullptr ? theme->ColourPicker().Get() : nullptr;
    if (palette != nullptr) {
        palette->StretchBlit(clip, alpha, 0, 0, palette->GetWidth(), palette->GetHeight(), r.left,
                             r.top, r.right, r.bottom, image);
    }
}
