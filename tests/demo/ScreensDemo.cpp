// A small program that shows one of the game's screens in a real window, over a plain stand-in
// for the game-play screen: the splash screen as the game starts, or (without the splash) the
// About dialog, the variant dialog, the puzzle file dialog (loading or saving) or the new-game
// dialog over the board.
//
//   screens_demo [--show splash|about|variant|load|save|newgame] [--screen 240x320] [--scale N]
//                [--frames N]
//
// With --frames it takes the framework's own screenshot ("\sre.bmp" in the user's data folder)
// on that frame and quits on the next. The splash lasts five seconds, about 150 frames.
#include "framework/CVxApplication.h"
#include "framework/CVxFrameMainWindow.h"
#include "game/GameBoard.h"
#include "game/GameFlow.h"
#include "game/GameSkin.h"
#include "game/Options.h"
#include "game/PlayState.h"
#include "game/screens/AboutDialog.h"
#include "game/screens/AppFrame.h"
#include "game/screens/NewGameDialog.h"
#include "game/screens/PuzzleFileDialog.h"
#include "game/screens/VariantDialog.h"
#include "media/Graphics.h"
#include "media/Image.h"
#include "platform/HardwareKeys.h"
#include "tests/support/DemoApplication.h"
#include "tests/support/SilentScreen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum class Show { kSplash, kAbout, kVariant, kLoad, kSave, kNewGame };

// The screens the flow reaches, doing nothing: the demo shows one dialog alone.
struct QuietGame {
    QuietGame() : board(options, play), flow(play, board, options, screen) {}
    Options options;
    PlayState play;
    GameBoard board;
    SilentScreen screen;
    GameFlow flow;
};

// The board's rectangle, as the game-play screen gives it to its dialogs (240 x 320 sizes,
// doubled on hi-res screens).
Rect BoardRect() {
    const int s = Graphics::Instance().Screen().IsHiRes() ? 2 : 1;
    return {0, 18 * s, 241 * s, 258 * s};
}

// The game-play screen's place: a dark green field, holding the dialog on show.
class StandIn : public CVxFrame {
public:
    StandIn(const CVxFrameParams& params, Show show, GameFlow& flow) : CVxFrame(params) {
        CVxFrameDialogParams record;
        record.m_modal = true;
        record.m_hasMessage = true;
        if (show == Show::kAbout) {
            m_dialog = new AboutDialog(record);
        } else if (show == Show::kVariant) {
            m_dialog = new VariantDialog(record, flow);
        } else if (show == Show::kLoad || show == Show::kSave) {
            record.m_visible = false;
            auto* files = new PuzzleFileDialog(record, flow);
            files->Open(flow.TheBoard(), show == Show::kLoad);
            m_dialog = files;
        } else if (show == Show::kNewGame) {
            record.m_visible = false;
            auto* newGame = new NewGameDialog(record, flow);
            newGame->SetSeed(4711);
            newGame->ShowLevel(3);
            m_dialog = newGame;
        }
        if (m_dialog != nullptr) {
            AddChild(m_dialog);
            m_dialog->SetVisible(true);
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

class ScreensDemo : public DemoApplication {
public:
    ScreensDemo(GameSkin& skin, GameFlow& flow) : m_skin(skin), m_flow(flow) {
        SetTitle(u"Orvilane screens demo");
    }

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
        GameFlow& flow = m_flow;
        return new AppFrame(params, [show, &flow](const CVxFrameParams& record) {
            return new StandIn(record, show, flow);
        });
    }

private:
    GameSkin& m_skin;
    GameFlow& m_flow;
};

} // namespace

int main(int argc, char** argv) {
    GameSkin skin;
    QuietGame game;
    game.options.m_scramble = 1;
    ScreensDemo app(skin, game.flow);
    app.ReadFrames(argc, argv);
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--show") == 0) {
            if (std::strcmp(argv[i + 1], "about") == 0) {
                app.m_show = Show::kAbout;
            } else if (std::strcmp(argv[i + 1], "variant") == 0) {
                app.m_show = Show::kVariant;
            } else if (std::strcmp(argv[i + 1], "load") == 0) {
                app.m_show = Show::kLoad;
            } else if (std::strcmp(argv[i + 1], "save") == 0) {
                app.m_show = Show::kSave;
            } else if (std::strcmp(argv[i + 1], "newgame") == 0) {
                app.m_show = Show::kNewGame;
            }
        }
    }
    return app.RunAndReport();
}
