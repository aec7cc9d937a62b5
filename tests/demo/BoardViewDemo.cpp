// A small program that shows the board view in a real window: a puzzle with a few numbers,
// pencil marks, colour marks and hint marks entered, the tile drawn into the boxes, tinted
// regions, the history marks and a focused cell. A tap on a cell places the next digit there
// (or erases a filled cell); Escape quits.
//
//   board_demo [--screen 240x320] [--scale N] [--frames N] [--signs]
//
// With --frames it takes the framework's own screenshot ("\sre.bmp" in the user's data folder)
// on that frame and quits on the next; --signs shows the greater/less variant's signs.
#include "engine/CellState.h"
#include "framework/CVxApplication.h"
#include "framework/CVxFrameMainWindow.h"
#include "framework/CVxFrameRoot.h"
#include "game/BoardActions.h"
#include "game/GameBoard.h"
#include "game/GameSkin.h"
#include "game/Options.h"
#include "game/PlayState.h"
#include "game/screens/BoardCell.h"
#include "game/screens/BoardView.h"
#include "media/Graphic.h"
#include "media/Graphics.h"
#include "media/Image.h"
#include "platform/HardwareKeys.h"
#include "platform/ProgramResources.h"
#include "resources/EmbeddedResources.h"
#include "tests/support/DemoApplication.h"
#include "tests/support/SilentActions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kPuzzle =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
constexpr const char* kSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

// Taps place digits straight into the grid; everything else is left out.
class DemoActions : public SilentActions {
public:
    DemoActions(GameBoard& board, BoardView*& view) : m_board(board), m_view(view) {}

    void PlaceNumber(int x, int y, int digit) override {
        m_board.Grid().m_values[x * 9 + y] = static_cast<int16_t>(digit);
        m_board.Grid().RebuildMasks();
        m_view->RefreshCell(x, y);
    }
    void PlaceScratchPad(int x, int y) override {
        m_x = x;
        m_y = y;
    }
    // In place of the pop-up pad: the cell's next digit.
    void ShowScratchPad() override {
        const int value = m_board.Grid().m_values[m_x * 9 + m_y];
        PlaceNumber(m_x, m_y, value == 0 ? 1 : (value % 9) + 1);
    }

private:
    GameBoard& m_board;
    BoardView*& m_view;
    int m_x = 0;
    int m_y = 0;
};

class DemoRoot : public CVxFrameRoot {
public:
    explicit DemoRoot(const CVxFrameParams& params) : CVxFrameRoot(params) {}

    void LayoutChildren(int left, int top, int right, int bottom) override {
        CVxFrameRoot::LayoutChildren(left, top, right, bottom);
        if (m_board != nullptr) {
            const int side = Graphics::Instance().Screen().IsHiRes() ? 480 : 240;
            m_board->SetBounds(left, top, left + side, top + side);
        }
    }
    void PaintSelf(Image* image, const Rect& clip, int alpha) override {
        const Rect& r = GetRect();
        image->FillRect(clip, alpha, r.left, r.top, r.right, r.bottom, 0x303030);
    }

    BoardView* m_board = nullptr;
};

class BoardDemo : public DemoApplication {
public:
    bool m_signs = false;

    BoardDemo() { SetTitle(u"Orvilane board demo"); }

    bool OnInit() override {
        m_skin.Load();
        const bool started = CVxApplication::OnInit();
        FillBoard();
        return started;
    }
    CVxFrame* CreateRootFrame() override {
        CVxFrameParams params;
        params.m_notStylusTarget = true;
        auto* root = new DemoRoot(params);
        CVxFrameParams boardParams;
        boardParams.m_notStylusTarget = true;
        m_play.m_mode = kPlayMode;
        m_options.m_tintRegions = 1;
        m_options.m_greaterLess = m_signs ? 1 : 0;
        m_view = new BoardView(boardParams, m_actions, m_board, m_play, m_options);
        root->AddChild(m_view);
        root->m_board = m_view;
        return root;
    }

private:
    // The puzzle with a few entries, marks and a move history, and the board's first tile.
    void FillBoard() {
        Board& grid = m_board.Grid();
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 9; ++y) {
                const int i = x * 9 + y;
                grid.m_values[i] = static_cast<int16_t>(kPuzzle[y * 9 + x] - '0');
                grid.m_givens[i] = grid.m_values[i] != 0 ? 1 : 0;
                grid.m_solution[i] = static_cast<int16_t>(kSolution[y * 9 + x] - '0');
                grid.m_glKeys[i] = grid.m_solution[i];
                grid.m_glGroups[i] = 1;
            }
        }
        grid.m_values[2 * 9 + 0] = 4;
        grid.m_values[3 * 9 + 0] = 6;
        grid.m_pencil[5 * 9 + 0] = static_cast<uint16_t>(511 & ~((1u << 1) | (1u << 7)));
        grid.m_pencil[6 * 9 + 1] = static_cast<uint16_t>(511 & ~((1u << 2) | (1u << 3) | 256u));
        grid.m_pencil[0 * 9 + 2] = static_cast<uint16_t>(511 & ~(1u | (1u << 4) | 256u));
        grid.RebuildMasks();
        g_cellStates[7 * 9 + 1].m_colour = 3;
        g_cellStates[8 * 9 + 2].m_colour = 7;
        g_cellStates[3 * 9 + 4].m_displayState = CellState::kAnswer;
        g_cellStates[3 * 9 + 4].m_drawFlags = CellState::kKeyMark;
        g_cellStates[5 * 9 + 4].m_displayState = CellState::kCovered;
        g_cellStates[5 * 9 + 4].m_drawFlags = CellState::kMarked;
        g_cellStates[1 * 9 + 6].m_redCurrent = 1u << 4;
        g_cellStates[1 * 9 + 6].m_redOther = 1u << 0;
        g_cellStates[6 * 9 + 6].m_drawFlags = CellState::kCornerFrame;
        m_board.History().Record(2, 0, 0, 4, 0);
        m_board.History().Record(3, 0, 0, 6, 0);
        m_view->SetHistoryMarks(true);
        m_view->RefreshCells();
        m_view->Cell(4, 7)->SetFocus();

        Graphic* tiles = m_skin.BoardTiles().Get();
        auto* tile = static_cast<Image*>(m_skin.BoardTileImage().Get());
        if (tiles != nullptr && tile != nullptr) {
            const int side = tile->GetWidth();
            tiles->Blit({0, 0, side, side}, 255, 0, 0, side, side, 0, 0, tile);
        }
    }

    GameSkin m_skin;
    Options m_options;
    PlayState m_play;
    GameBoard m_board{m_options, m_play};
    BoardView* m_view = nullptr;
    DemoActions m_actions{m_board, m_view};
};

} // namespace

int main(int argc, char** argv) {
    ProgramResources::Install(&EmbeddedResource);
    BoardDemo app;
    app.ReadFrames(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--signs") == 0) {
            app.m_signs = true;
        }
    }
    return app.RunAndReport();
}
