// A small program that shows one of the game's screens in a real window, over a plain stand-in
// for the game-play screen: the splash screen as the game starts, or (without the splash) the
// About dialog over the board.
//
//   screens_demo [--show splash|about] [--screen 240x320] [--scale N] [--frames N]
//
// With --frames it takes the framework's own screenshot ("\sre.bmp" in the user's data folder)
// on that frame and quits on the next. The splash lasts five seconds, about 150 frames.
#include "framework/CVxApplication.h"
#include "game/GameSkin.h"
#include "game/Options.h"
#include "game/screens/AboutDialog.h"
#include "game/screens/AppFrame.h"
#include "media/Graphics.h"
#include "media/Image.h"
#include "platform/HardwareKeys.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum class Show { kSplash, kAbout };

// The board's rectangle, as the game-play screen gives it to its dialogs (240 x 320 sizes,
// doubled on hi-res screens).
Rect BoardRect() {
    const int s = Graphics::Instance().Screen().IsHiRes() ? 2 : 1;
    return {0, 18 * s, 241 * s, 258 * s};
}

// The game-play screen's place: a dark green field, holding the dialog on show.
class StandIn : public CVxFrame {
public:
    StandIn(const CVxFrameParams& params, Show show) : CVxFrame(params) {
        if (show == Show::kAbout) {
            CVxFrameDialogParams record;
            record.m_modal = true;
            record.m_hasMessage = true;
            m_dialog = new AboutDialog(record);
            AddChild(m_dialog);
        }
    }
    void LayoutChildren(int left, int top, int right, int bottom) override {
        CVxFrame::LayoutChildren(left, top, right, bottom);
        if (m_dialog != nullptr) {
            const Rect board = BoardRect();
            m_dialog->SetBounds(board.left, board.top, board.right, board.bottom);
        }
    }
    void PaintSelf(Image* image, const Rect& clip, int alpha) override {
        const Rect& r = GetRect();
        image->FillRect(clip, alpha, r.left, r.top, r.right, r.bottom, 0x205020);
    }

private:
    CVxFrame* m_dialog = nullptr;
};

class DemoApplication : public CVxApplication {
public:
    explicit DemoApplication(GameSkin& skin) : m_skin(skin) { SetTitle(u"Orvilane screens demo"); }

    int m_framesLeft = -1;
    Show m_show = Show::kSplash;

    bool OnInit() override {
        m_skin.Load();
        return CVxApplication::OnInit();
    }
    CVxFrame* CreateRootFrame() override {
        CVxFrameParams params;
        params.m_notStylusTarget = true;
        g_skipSplash = m_show != Show::kSplash;
        const Show show = m_show;
        return new AppFrame(
            params, [show](const CVxFrameParams& record) { return new StandIn(record, show); });
    }
    void OnKeyDown(int key) override {
        if (key == HardwareKeys::kEscape) {
            RequestQuit();
            return;
        }
        CVxApplication::OnKeyDown(key);
    }
    void OnFrame() override {
        if (m_framesLeft == 1) {
            RequestScreenshot();
        } else if (m_framesLeft == 0) {
            RequestQuit();
        }
        if (m_framesLeft >= 0) {
            --m_framesLeft;
        }
        CVxApplication::OnFrame();
    }

private:
    GameSkin& m_skin;
};

} // namespace

int main(int argc, char** argv) {
    GameSkin skin;
    DemoApplication app(skin);
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0) {
            app.m_framesLeft = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--show") == 0 && std::strcmp(argv[i + 1], "about") == 0) {
            app.m_show = Show::kAbout;
        }
    }
    const int result = app.Run();
    if (result == 0 && app.m_framesLeft < 0) {
        std::printf("screenshot: %s.bmp\n", CVxApplication::ScreenshotHostPath().c_str());
    }
    return result;
}
