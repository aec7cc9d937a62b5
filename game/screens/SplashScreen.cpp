// SplashScreen: the timeline, the layout and the end of the splash.
#include "game/screens/SplashScreen.h"

#include "foundation/GameClock.h"
#include "framework/CVxFrameLabel.h"
#include "game/GameSkin.h"
#include "game/Options.h"
#include "game/screens/AppFrame.h"
#include "game/screens/LogoImage.h"
#include "media/GameResourceSet.h"
#include "media/Graphic.h"
#include "media/Graphics.h"
#include "media/Image.h"
#include "platform/TickCount.h"

#include <algorithm>

namespace {

constexpr uint32_t kVersionColour = 0xFFFFFF;

// The version text, left-aligned and centred down its rectangle, drawn glyph by glyph at the
// label's opacity: an alpha font's own text drawing puts every glyph down at full strength,
// which would show the text whole while the logo beside it is still faint.
class FadingTextLabel : public CVxFrameLabel {
public:
    using CVxFrameLabel::CVxFrameLabel;

    void PaintSelf(Image* image, const Rect& clip, int alpha) override {
        CVxTextPainter& painter = Style().m_font;
        Graphic* font = painter.FontImage();
        if (font == nullptr) {
            return;
        }
        font->LayoutText(Text(), m_glyphs);
        font->Tint(painter.Colour());
        const Rect r = TextRect();
        int x = r.left;
        const int y = r.top + (r.bottom - r.top) / 2 - font->LineHeight() / 2;
        for (const Rect* glyph : m_glyphs) {
            font->Blit(clip, std::min(alpha, 255), glyph->left, glyph->top, glyph->right,
                       glyph->bottom, x, y, image);
            x += glyph->Width();
        }
    }

private:
    PlainPtrArray<Rect> m_glyphs;
};

} // namespace

SplashScreen::SplashScreen(const CVxFrameParams& params) : CVxFrame(params) {
    m_background.Reference().BindTo(GameResourceSet::Instance().GameSlot(GameSkin::kLogoSlot),
                                    false);
    m_logo = CreateLogo();
    m_versionLabel = CreateVersionLabel();
    m_start = ::TickCount();
    m_lastPaint = m_start;
}

SplashScreen::~SplashScreen() = default;

CVxFrameLabel* SplashScreen::CreateVersionLabel() {
    CVxFrameLabelParams params;
    params.m_text.Set(u"V2.00");
    auto* label = new FadingTextLabel(params);
    label->Style().m_font.SetColour(kVersionColour);
    AddChild(label);
    return label;
}

LogoImage* SplashScreen::CreateLogo() {
    return CreateLogoImage(this);
}

void SplashScreen::PaintBackground(Image* image, const Rect& clip, int alpha) {
    Graphic* picture = m_background.Reference().Get();
    if (picture != nullptr) {
        picture->Blit(clip, alpha, 0, 0, picture->GetWidth(), picture->GetHeight(), 0, 0, image);
    }
}

int SplashScreen::FadeIn(uint32_t t) {
    if (t <= kFadeInStart) {
        return 0;
    }
    if (t <= kFadeInEnd) {
        return static_cast<int>(static_cast<double>(t - kFadeInStart) * 0.002 * 255);
    }
    return 255;
}

int SplashScreen::FadeOut(uint32_t t, int alpha) {
    if (t <= kFadeOutStart) {
        return alpha;
    }
    if (t >= kDuration) {
        return 0;
    }
    return static_cast<int>(alpha * static_cast<double>(kDuration - t) * 0.001);
}

void SplashScreen::OnReleaseResources() {
    m_background.Reference().Release();
}

// Taps end here, so the game below cannot be used while the splash shows.
void SplashScreen::OnStylus() {}

void SplashScreen::PaintSelf(Image* image, const Rect& clip, int alpha) {
    const uint32_t now = ::TickCount();
    m_lastPaint = now;
    const uint32_t t = now - m_start;
    const int level = FadeIn(t);
    alpha = FadeOut(t, alpha);
    if (t >= kDuration || g_skipSplash) {
        End();
        alpha = 0;
    }
    const int content = Image::CombineOpacity(level, alpha);
    m_logo->SetAlpha(content);
    m_versionLabel->SetAlpha(content);
    // While the content is clear the label is left out of the paint.
    if (m_versionLabel->IsVisible() != (content > 0)) {
        m_versionLabel->SetVisible(content > 0);
    }
    PaintBackground(image, clip, alpha);
}

void SplashScreen::End() {
    SetVisible(false);
    if (auto* root = dynamic_cast<AppFrame*>(GetParent())) {
        root->SetSplashEnded();
    }
    GameClock& clock = GameClock::Instance();
    clock.SetRunning(clock.ResumeAfterSplash());
}

// Sizes are for 240 x 320 screens and double on hi-res ones.
void SplashScreen::LayoutChildren(int left, int top, int right, int bottom) {
    const int scale = Graphics::Instance().Screen().IsHiRes() ? 2 : 1;
    const int w = m_logo->PictureWidth();
    const int h = m_logo->PictureHeight();
    const int logoLeft = left + (right - left - w) / 2;
    const int logoTop = top + (bottom - top - h) / 2;
    m_logo->SetBounds(logoLeft, logoTop, logoLeft + w, logoTop + h);
    m_versionLabel->SetBounds(logoLeft + w - 60 * scale, logoTop + 130 * scale, logoLeft + w,
                              logoTop + h - 20 * scale);
}
