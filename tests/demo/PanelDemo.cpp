// A small program that shows the control panel in a real window, under a plain stand-in for
// the board, with the real game flow behind it.
//
//   panel_demo [--screen 240x320] [--scale N] [--mode setup|play|file|solution] [--frames N]
//
// Play starts timed and scored with a hint and a move, so that every control of the mode shows.
// With --frames it takes the framework's screenshot ("\sre.bmp" in the user's data folder) on
// that frame and quits on the next.
#include "engine/HintList.h"
#include "framework/CVxApplication.h"
#include "framework/CVxFrameRoot.h"
#include "game/BoardActions.h"
#include "game/GameBoard.h"
#include "game/GameFlow.h"
#include "game/GameSkin.h"
#include "game/Options.h"
#include "game/PlayState.h"
#include "game/screens/ControlPanel.h"
#include "game/screens/ControlPanelHost.h"
#include "game/screens/PanelScreen.h"
#include "media/Graphics.h"
#include "media/Image.h"
#include "media/ScreenInfo.h"
#include "platform/HardwareKeys.h"
#include "platform/ProgramResources.h"
#include "resources/EmbeddedResources.h"
#include "tests/support/DemoApplication.h"
#include "tests/support/SilentActions.h"
#include "tests/support/SilentScreen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using QuietScreen = SilentScreenOver<PanelScreen>;

// The panel takes its host by reference and so must be given one. Each call here does nothing, and
// the sketch layer is null.
class QuietHost : public ControlPanelHost {
public:
    CVxFrameSketch* SketchLayer() override { return nullptr; }
    void ClearHistoryMarks() override {}
    void ResetStepBrowser(int) override {}
    void ShowStepBrowser() override {}
    void ShowPauseMessage(int32_t, const String&) override {}
    void OpenPuzzleFileDialog(bool) override {}
};

// Members are built in the order declared: the board is handed the options and the play state, and
// the flow is handed all of these and the screen. Keep the flow last, or it is built on members
// that do not exist yet.
struct DemoGame {
    Options options;
    PlayState play;
    GameBoard board{options, play};
    QuietScreen screen;
    SilentActions actions;
    QuietHost host;
    GameFlow flow{play, board, options, screen};
};

// Written by main before the application runs and read once, in DemoRoot's constructor. A word
// other than setup, file or solution ends up in play mode.
std::string g_mode = "play";

class DemoRoot : public CVxFrameRoot {
public:
    // The screen gets the panel before the flow enters a mode, so that whatever the flow asks of
    // its screen on the way in has a panel to reach.
    DemoRoot(const CVxFrameParams& params, DemoGame& game) : CVxFrameRoot(params), m_game(game) {
        CVxFrameParams panelParams;
        panelParams.m_notStylusTarget = true;
        m_panel = new ControlPanel(panelParams, game.flow, game.actions, game.host);
        game.screen.SetPanel(m_panel);
        AddChild(m_panel);
        GameFlow& flow = game.flow;
        if (g_mode == "setup") {
            flow.EnterSetupMode();
        } else if (g_mode == "file") {
            flow.EnterFileMode();
        } else if (g_mode == "solution") {
            game.board.Descriptor().m_level = 2;
            flow.EnterSolutionMode();
        } else {
            flow.EnterPlayMode();
            // Set after the mode is entered, so that the mode change cannot replace these button
            // states and this score.
            m_panel->UpdateButtons(true, true, false, true, true, true);
            m_panel->ShowScore(1234);
        }
    }

    void LayoutChildren(int left, int top, int right, int bottom) override {
        CVxFrameRoot::LayoutChildren(left, top, right, bottom);
        const ScreenInfo& screen = Graphics::Instance().Screen();
        const int s = screen.IsHiRes() ? 2 : 1;
        // At s = 1 the board is 241 wide and 240 high, at s = 2 it is 481 by 480.
        const int boardWidth = 9 * 26 * s + 6 * s + 1;
        const int boardHeight = 9 * 26 * s + 6 * s;
        const bool square = screen.IsSquare();
        const bool landscape = screen.IsLandscape();
        if (landscape && !square) {
            // The board starts one pixel off the left edge, so at s = 1 it ends at 240, which is
            // just where the panel begins.
            m_board = {-1, 0, boardWidth - 1, boardHeight};
            m_panel->SetBounds(boardWidth - 1, 18 * s, right, bottom);
            return;
        }
        const int boardLeft = (right - boardWidth - left) / 2;
        const int boardTop = square && !landscape ? 0 : 18 * s;
        m_board = {boardLeft, boardTop, boardLeft + boardWidth, boardTop + boardHeight};
        // At s = 1 on 240x320 the board runs from 18 to 258 and leaves 62 rows below for the
        // panel. On an upright square screen it runs from 0 to 240, so the panel is raised to 178
        // and covers the board's last 62 rows.
        const int panelTop = m_board.bottom - (square && !landscape ? 62 * s : 0);
        m_panel->SetBounds(0, panelTop, right, bottom);
    }

    // The board's place in a light grey with a darker grid, so that the overlay shows.
    void PaintSelf(Image* image, const Rect& clip, int alpha) override {
        const Rect& r = GetRect();
        image->FillRect(clip, alpha, r.left, r.top, r.right, r.bottom, 0x303030);
        image->FillRect(clip, alpha, m_board.left, m_board.top, m_board.right, m_board.bottom,
                        0xE0E0E0);
        for (int i = 1; i < 9; ++i) {
            // Multiplying before dividing spreads the remainder over the cells: with a width of
            // 241 the eighth line falls at 214, where steps of a rounded 26 would put it at 208.
            const int x = m_board.left + i * m_board.Width() / 9;
            const int y = m_board.top + i * m_board.Height() / 9;
            image->DrawLine(clip, alpha, x, m_board.top, x, m_board.bottom, 0x808080);
            image->DrawLine(clip, alpha, m_board.left, y, m_board.right, y, 0x808080);
        }
    }

private:
    DemoGame& m_game;
    ControlPanel* m_panel = nullptr;
    // Set by LayoutChildren and read by PaintSelf, so both must agree on the frame's coordinates.
    Rect m_board;
};

class PanelDemo : public DemoApplication {
public:
    std::unique_ptr<DemoGame> m_game;

    PanelDemo() { SetTitle(u"Orvilane control panel demo"); }

    // CreateRootFrame dereferences m_game, so the game is made before the framework's own start-up
    // is run.
    bool OnInit() override {
        m_skin.Load();
        m_game = std::make_unique<DemoGame>();
        return CVxApplication::OnInit();
    }
    CVxFrame* CreateRootFrame() override {
        CVxFrameParams params;
        params.m_notStylusTarget = true;
        return new DemoRoot(params, *m_game);
    }

private:
    GameSkin m_skin;
};

} // namespace

int main(int argc, char** argv) {
    // Installed before the application exists, so that the resources are in place when OnInit
    // loads the skin.
    ProgramResources::Install(&EmbeddedResource);
    auto app = std::make_unique<PanelDemo>();
    app->ReadFrames(argc, argv);
    // Stopping one short of the end means a final --mode without a value is ignored. If the option
    // is repeated, the last one wins.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--mode") == 0) {
            g_mode = argv[i + 1];
        }
    }
    const int result = app->RunAndReport();
    // The hint list is a singleton and not part of DemoGame, so it is emptied by hand once the run
    // is over.
    HintList::Instance().DeleteAll();
    return result;
}
