// A small program that shows the screens the game-play screen opens through its pop-up
// launchers, in a real window over a plain stand-in for the game-play screen: the Options
// screen on one of its pages, or the board statistics of a known board.
//
//   popups_demo [--show options|stats] [--page N] [--gl] [--screen 240x320] [--scale N]
//               [--frames N]
//
// --gl turns the greater/less option on. With --frames it takes the framework's own screenshot
// ("\sre.bmp" in the user's data folder) on that frame and quits on the next.
#include "foundation/MemberDelegate.h"
#include "framework/CVxApplication.h"
#include "framework/CVxFrameMainWindow.h"
#include "framework/CVxFrameTabView.h"
#include "game/GameSkin.h"
#include "game/screens/AppFrame.h"
#include "game/screens/BoardStatsLauncher.h"
#include "game/screens/OptionsLauncher.h"
#include "game/screens/OptionsScreen.h"
#include "media/Graphics.h"
#include "media/Image.h"
#include "media/StylusState.h"
#include "platform/HardwareKeys.h"
#include "tests/game/GameFlowTestSupport.h"
#include "tests/support/DemoApplication.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum class Show { kOptions, kStats };

// The board's rectangle, as the game-play screen gives it to its launchers (240 x 320 sizes,
// doubled on hi-res screens).
Rect BoardRect() {
    const int s = Graphics::Instance().Screen().IsHiRes() ? 2 : 1;
    return {0, 18 * s, 241 * s, 258 * s};
}

// The game-play screen's place: a dark green field holding the launcher, shown at once.
class StandIn : public CVxFrame {
public:
    StandIn(const CVxFrameParams& params, Show show, int page, GameFlow& flow)
        : CVxFrame(params), m_page(page) {
        CVxFrameParams record;
        record.m_modal = true;
        record.m_notStylusTarget = true;
        if (show == Show::kStats) {
            m_launcher = new BoardStatsLauncher(record, flow);
        } else {
            m_options = new OptionsLauncher(record, flow);
            m_launcher = m_options;
        }
        AddChild(m_launcher);
        m_launcher->SetVisible(false);
        m_launcher->SetOkHandler(
            CreateHandler(u"", u"", new MemberDelegate<StandIn>(this, &StandIn::OnClosed)));
    }
    void LayoutChildren(int left, int top, int right, int bottom) override {
        CVxFrame::LayoutChildren(left, top, right, bottom);
        const Rect board = BoardRect();
        m_launcher->SetBounds(board.left, board.top, board.right, board.bottom);
        if (!m_shown) {
            m_shown = true;
            m_launcher->SetVisible(true);
            OptionsScreen* screen = m_options != nullptr ? m_options->ShownScreen() : nullptr;
            if (screen != nullptr) {
                CVxFrameTabView* view = screen->TabView();
                if (m_page >= 0 && m_page < view->PageCount()) {
                    view->SelectPage(m_page);
                }
            }
        }
    }
    void PaintSelf(Image* image, const Rect& clip, int alpha) override {
        const Rect& r = GetRect();
        image->FillRect(clip, alpha, r.left, r.top, r.right, r.bottom, 0x205020);
    }

private:
    // "OK" closes the screen; a tap on the field opens it again.
    void OnClosed(const EventArgs&) { m_launcher->SetVisible(false); }
    void OnStylus() override {
        if (StylusState::Instance().IsUp() && !m_launcher->IsVisible()) {
            m_launcher->SetVisible(true);
        }
    }

    PopupLauncher* m_launcher = nullptr;
    OptionsLauncher* m_options = nullptr;
    int m_page;
    bool m_shown = false;
};

class PopupsDemo : public DemoApplication {
public:
    PopupsDemo(GameSkin& skin, GameFlow& flow) : m_skin(skin), m_flow(flow) {
        SetTitle(u"Orvilane pop-ups demo");
    }

    Show m_show = Show::kOptions;
    int m_page = 0;

    bool OnInit() override {
        m_skin.Load();
        return CVxApplication::OnInit();
    }
    CVxFrame* CreateRootFrame() override {
        CVxFrameParams params;
        params.m_notStylusTarget = true;
        g_skipSplash = true;
        const Show show = m_show;
        const int page = m_page;
        GameFlow& flow = m_flow;
        return new AppFrame(params, [show, page, &flow](const CVxFrameParams& record) {
            return new StandIn(record, show, page, flow);
        });
    }

private:
    GameSkin& m_skin;
    GameFlow& m_flow;
};

} // namespace

int main(int argc, char** argv) {
    GameSkin skin;
    gametest::GameFixture game;
    gametest::LoadPuzzle(game.board.Grid());
    game.board.Descriptor() = PuzzleDescriptor{4711, PuzzleDescriptor::kMedium, 1, 0, 0, 0, 1};
    PopupsDemo app(skin, game.flow);
    app.ReadFrames(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--gl") == 0) {
            game.options.m_greaterLess = 1;
        } else if (hasValue && std::strcmp(argv[i], "--page") == 0) {
            app.m_page = std::atoi(argv[i + 1]);
        } else if (hasValue && std::strcmp(argv[i], "--show") == 0 &&
                   std::strcmp(argv[i + 1], "stats") == 0) {
            app.m_show = Show::kStats;
        }
    }
    return app.RunAndReport();
}
