// The frame tree's walks at 480x640 on a tree shaped like the game-play screen: a root with a
// board of 81 cells, a panel of 30 buttons and a hidden pad of 12. Measured: the paint walk
// alone (frames that draw nothing), the paint walk with every frame filling its rectangle, one
// tap dispatched front to back, one focus move, and invalidating every frame into the dirty
// list and merging it as a render step does.
#include "framework/CVxDirtyList.h"
#include "framework/CVxFrame.h"
#include "media/Graphics.h"
#include "media/Keyboard.h"
#include "media/PlainImage.h"
#include "media/StylusState.h"
#include "platform/HardwareKeys.h"
#include "platform/Rasterizer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Times walks over a synthetic frame tree drawn into an off-screen surface. Each benchmark builds
// its own Tree, which installs a rasterizer in the shared Graphics instance, adds the frames and
// sets up the shared dirty list; the loop then drives the root or the frames directly. The stylus,
// keyboard and dirty list are singletons too, so what a loop leaves in them outlives its tree.
constexpr int kWidth = 480, kHeight = 640;
const Rect kScreen{0, 0, kWidth, kHeight};

// A frame that fills its whole rectangle or returns at once, so one tree shape serves both paint
// benchmarks; its stylus handler does no more than count.
class Filled : public CVxFrame {
public:
    Filled(const CVxFrameParams& params, bool draws) : CVxFrame(params), m_draws(draws) {}
    void PaintSelf(Image* image, const Rect& clip, int alpha) override {
        if (m_draws) {
            const Rect& r = GetRect();
            image->FillRect(clip, alpha, r.left, r.top, r.right, r.bottom, 0xC0C0C0);
        }
    }
    void OnStylus() override { ++m_hits; }

    int m_hits = 0;

private:
    bool m_draws;
};

// Member order matters: kit is built on back, so back is declared first and destroyed last.
struct Tree {
    std::unique_ptr<Surface> back = Surface::Create(kWidth, kHeight);
    Rasterizer kit{*back};
    std::unique_ptr<Filled> root;
    std::vector<CVxFrame*> frames;

    explicit Tree(bool draws) {
        Graphics::Instance().SetRasterizer(&kit);
        CVxFrameParams plain;
        CVxFrameParams focusable;
        focusable.m_focusable = true;
        root = std::make_unique<Filled>(plain, draws);
        root->SetBounds(0, 0, kWidth, kHeight);
        Filled* board = Add(*root, plain, draws, {0, 0, 480, 480});
        for (int i = 0; i < 81; ++i) {
            // Cells are 52 wide on a pitch of 53, so the last one ends at 8*53 + 52 = 476, inside
            // the board's 480.
            const int x = (i % 9) * 53, y = (i / 9) * 53;
            Add(*board, focusable, draws, {x, y, x + 52, y + 52});
        }
        Filled* panel = Add(*root, plain, draws, {0, 480, 480, 640});
        for (int i = 0; i < 30; ++i) {
            // Bounds are in screen coordinates, not relative to the panel, hence the 480. Button
            // 29 spans 432 to 478 across and 586 to 636 down.
            const int x = (i % 10) * 48, y = 480 + (i / 10) * 53;
            Add(*panel, focusable, draws, {x, y, x + 46, y + 50});
        }
        CVxFrameParams hidden;
        hidden.m_visible = false;
        hidden.m_modal = true;
        Filled* pad = Add(*root, hidden, draws, {100, 100, 380, 380});
        for (int i = 0; i < 12; ++i) {
            const int x = 100 + (i % 3) * 90, y = 100 + (i / 3) * 70;
            Add(*pad, focusable, draws, {x, y, x + 88, y + 68});
        }
        CVxDirtyList::Instance().Init(kScreen);
    }
    ~Tree() {
        // The frames go first, while the rasterizer is still installed; it is then unhooked before
        // kit is destroyed, so Graphics keeps no dangling pointer.
        root.reset();
        Graphics::Instance().SetRasterizer(nullptr);
    }
    // The new frame is handed to its parent; the pointer kept in frames is for access only, and
    // Tree never deletes through it. Entries follow the order of adding: the board at 0, its cells
    // at 1 to 81, the panel at 82, its buttons at 83 to 112, the pad at 113 and its buttons after
    // it.
    Filled* Add(CVxFrame& parent, const CVxFrameParams& params, bool draws, Rect r) {
        auto* frame = new Filled(params, draws);
        parent.AddChild(frame);
        frame->SetBounds(r.left, r.top, r.right, r.bottom);
        frames.push_back(frame);
        return frame;
    }
};

void BM_PaintWalk(benchmark::State& state) {
    Tree tree(false);
    PlainImage* screen = Graphics::Instance().GetScreenImage();
    for (auto _ : state) {
        tree.root->Paint(screen, kScreen, 255);
    }
    // The list leaves out the root, hence the one added: 126 + 1 = 127.
    state.counters["frames"] = static_cast<double>(tree.frames.size() + 1);
}
BENCHMARK(BM_PaintWalk);

void BM_PaintFilled(benchmark::State& state) {
    Tree tree(true);
    PlainImage* screen = Graphics::Instance().GetScreenImage();
    for (auto _ : state) {
        tree.root->Paint(screen, kScreen, 255);
    }
}
BENCHMARK(BM_PaintFilled);

void BM_DispatchTap(benchmark::State& state) {
    Tree tree(false);
    StylusState& stylus = StylusState::Instance();
    for (auto _ : state) {
        // The point lies in the panel's last button, 432 to 478 by 586 to 636. Press and release
        // are dispatched separately, so one iteration is two walks.
        stylus.RecordDown(470, 630);
        tree.root->DispatchStylus();
        stylus.RecordUp(470, 630);
        tree.root->DispatchStylus();
        // Drops any capture so that the next iteration's press starts from the same state.
        stylus.ReleaseCapture();
    }
}
BENCHMARK(BM_DispatchTap);

void BM_MoveFocus(benchmark::State& state) {
    Tree tree(false);
    Keyboard& keyboard = Keyboard::Instance();
    keyboard.SetKeyList(HardwareKeys::DefaultList());
    // Entry 0 is the board, so this is its first cell, which is focusable.
    tree.frames[1]->SetFocus();
    bool right = true;
    for (auto _ : state) {
        keyboard.KeyDown(right ? HardwareKeys::kRight : HardwareKeys::kLeft);
        tree.root->MoveFocus();
        keyboard.KeyUp(right ? HardwareKeys::kRight : HardwareKeys::kLeft);
        // Alternating right and left keeps the focus from running along the row to its end.
        right = !right;
    }
}
BENCHMARK(BM_MoveFocus);

void BM_InvalidateAndMerge(benchmark::State& state) {
    Tree tree(false);
    CVxDirtyList& dirty = CVxDirtyList::Instance();
    for (auto _ : state) {
        for (CVxFrame* frame : tree.frames) {
            frame->Invalidate();
        }
        Rect merged;
        benchmark::DoNotOptimize(dirty.Collect(0, merged));
    }
    // An item is one frame invalidated, 126 an iteration, with the hidden pad and its buttons
    // among them.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tree.frames.size()));
}
BENCHMARK(BM_InvalidateAndMerge);

} // namespace
