// A control panel on the view bench, in the rectangle the game-play screen gives it on the
// bench's screen, with the real game flow behind it: the flow reaches the panel through a
// PanelScreen whose other operations are recorded, and the panel's host is recorded too.
#pragma once

#include "framework/CVxFrameSketch.h"
#include "game/GameFlow.h"
#include "game/screens/ControlPanel.h"
#include "game/screens/ControlPanelHost.h"
#include "game/screens/PanelScreen.h"
#include "tests/game/ViewBench.h"

#include <string>
#include <vector>

namespace gametest {

// The panel's rectangle per screen, as the game-play screen lays it out: below the board, beside
// it on landscape screens, and over the board's lowest rows on square portrait ones.
inline Rect PanelRectFor(int width, int height) {
    const bool hiRes = width >= 480;
    const int s = hiRes ? 2 : 1;
    const bool square = width == height;
    const bool landscape = width > height || (square && width == 320);
    // Nine cells of 26 and two box gaps of 3, doubled on hi-res, and one more column.
    const int boardWidth = 9 * 26 * s + 2 * 3 * s + 1;
    const int boardHeight = 9 * 26 * s + 2 * 3 * s;
    if (landscape && !square) {
        return {boardWidth - 1, 18 * s, width, height};
    }
    const int boardTop = square && !landscape ? 0 : 18 * s;
    const int top = boardTop + boardHeight - (square && !landscape ? 62 * s : 0);
    return {0, top, width, height};
}

// Every operation outside the panel's part as one line.
class RecordingPanelScreen : public PanelScreen {
public:
    void EnableBoardView(bool) override {}
    void RepaintBoardView() override { ++repaints; }
    void SetBoardTicking(bool) override {}
    void ResetBoardTickCounter() override {}
    void RefreshCells() override {}
    void RefreshCell(int, int) override {}
    void ShowCellColour(int, int, int16_t) override {}
    void HideScratchPad() override { calls.push_back("scratch hide"); }
    bool ScratchPadInPencilMode() override { return false; }
    void ShowBoardInfo(const PuzzleDescriptor&) override {}
    void ShowBoardStatsAfterGeneration(bool) override {}
    void ShowMarkers() override {}
    void HideMarkers() override {}
    void RebuildBoardTile() override {}
    void AskQuestion(Question question, const String&) override {
        calls.push_back("ask " + std::to_string(static_cast<int>(question)));
    }
    void ShowMessage(int32_t colour, const String&) override {
        calls.push_back("message " + std::to_string(colour));
    }
    void ShowBoardStats() override { calls.push_back("stats"); }
    void ShowNewGameDialog(int32_t level) override {
        calls.push_back("new game " + std::to_string(level));
    }
    void ShowVariantDialog() override { calls.push_back("variant"); }
    void PlaySound(GameSound sound) override {
        calls.push_back("sound " + std::to_string(static_cast<int>(sound)));
    }

    std::vector<std::string> calls;
    int repaints = 0;
};

class RecordingPanelHost : public ControlPanelHost {
public:
    CVxFrameSketch* SketchLayer() override { return sketch; }
    void ClearHistoryMarks() override { calls.push_back("history marks off"); }
    void ResetStepBrowser(int count) override { stepCount = count; }
    void ShowStepBrowser() override { calls.push_back("step browser"); }
    void ShowPauseMessage(int32_t colour, const String& text) override {
        calls.push_back("pause " + std::to_string(colour) + " " + Narrow(text));
    }
    void OpenPuzzleFileDialog(bool load) override {
        calls.push_back(load ? "file load" : "file save");
    }

    CVxFrameSketch* sketch = nullptr;
    std::vector<std::string> calls;
    int stepCount = -1;
};

class PanelBench {
public:
    PanelBench(int width = 240, int height = 320, bool greaterLess = false) : bench(width, height) {
        bench.options.m_greaterLess = greaterLess ? 1 : 0;
        flow = std::make_unique<GameFlow>(bench.play, bench.board, bench.options, screen);
        CVxFrameSketchParams sketchParams;
        host.sketch = bench.Place(new CVxFrameSketch(sketchParams), {0, 0, width, height / 2});
        host.sketch->SetVisible(false);
        CVxFrameParams params;
        params.m_notStylusTarget = true;
        panel = new ControlPanel(params, *flow, bench.actions, host);
        screen.SetPanel(panel);
        rect = PanelRectFor(width, height);
        bench.Place(panel, rect);
    }
    // The panel goes with the application, before the flow.
    ~PanelBench() { bench.app.reset(); }

    CVxFrame* Control(PanelControl control) { return panel->Control(control); }
    bool Visible(PanelControl control) { return Control(control)->IsVisible(); }
    void TapCentreOf(PanelControl control) { bench.TapOn(Control(control)); }

    ViewBench bench;
    RecordingPanelScreen screen;
    RecordingPanelHost host;
    std::unique_ptr<GameFlow> flow;
    ControlPanel* panel = nullptr;
    Rect rect;
};

} // namespace gametest
