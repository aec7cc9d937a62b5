// PointsPopup: the fade countdown in the frame's opacity value.
#include "game/screens/PointsPopup.h"

#include "game/GameSkin.h"

#include <cstdlib>

// Runs the fade from painting alone, with no timer: a visibility change loads the opacity value,
// and PaintSelf lowers it until it hides the popup.
PointsPopup::PointsPopup(const CVxFrameLabelParams& params) : CVxFrameLabel(params) {}

PointsPopup* PointsPopup::Create(CVxFrame* parent) {
    CVxFrameLabelParams params;
    params.m_text.Set(u"0");
    params.m_centred = true;
    params.m_ticking = true;
    params.m_alpha = 255;
    auto* popup = new PointsPopup(params);
    popup->Style().m_backgroundShown = true;
    popup->Style().m_backgroundColour = 0x00FFFF;
    popup->Style().m_backgroundOpacity = 255;
    if (GameSkin* skin = GameSkin::Instance()) {
        popup->Style().m_font.SetFont(skin->NumberFont());
    }
    if (parent != nullptr) {
        parent->AddChild(popup);
    }
    popup->SetVisible(false);
    return popup;
}

void PointsPopup::ShowPoints(int delta) {
    // The text drops the sign, so -30 reads 30 and only the colour tells a loss; zero takes the
    // gain colour.
    Text().SetNumber(std::abs(delta), 0);
    SetVisible(true);
    Style().m_backgroundColour = delta < 0 ? kLossColour : kGainColour;
    Invalidate();
}

int PointsPopup::OnVisibleChange(bool) {
    SetAlpha(kFadeStart);
    return 1;
}

void PointsPopup::PaintSelf(Image* image, const Rect& clip, int alpha) {
    NotePaintChange();
    // Integer division: 2550 becomes 2295, then 2066. Below 10 it would take nothing off, but the
    // popup hides before the value gets that low.
    const int value = Alpha() - Alpha() / 10;
    SetAlpha(value);
    if (value < kHideBelow) {
        SetVisible(false);
    }
    CVxFrameLabel::PaintSelf(image, clip, alpha);
}
