// A recording stand-in for the screens and a game flow over a board, options and a play state
// of the test's own.
#pragma once

#include "engine/HintList.h"
#include "game/GameBoard.h"
#include "game/GameFlow.h"
#include "game/GameScreen.h"
#include "game/Options.h"
#include "game/PlayState.h"

#include <map>
#include <set>
#include <vector>

namespace gametest {

class RecordingScreen : public GameScreen {
public:
    void SetControlVisible(PanelControl control, bool visible) override {
        m_visible[control] = visible;
    }
    void LatchModeButton(PanelControl control) override { m_latched = control; }
    void UncheckToggle(PanelControl control) override { m_unchecked.insert(control); }
    void ClearPadSelections() override { ++m_padsCleared; }
    void UpdateButtons(bool timing, bool scoring, bool scramble, bool hasHints, bool playing,
                       bool hasMoves) override {
        m_buttons = {timing, scoring, scramble, hasHints, playing, hasMoves};
        ++m_buttonUpdates;
    }
    void ShowScore(int32_t score) override { m_scores.push_back(score); }
    void ShowPoints(int32_t delta) override { m_points.push_back(delta); }
    void EnableBoardView(bool enabled) override { m_boardEnabled = enabled; }
    void RepaintBoardView() override { ++m_repaints; }
    void SetBoardTicking(bool ticking) override { m_ticking = ticking; }
    void ResetBoardTickCounter() override { ++m_tickResets; }
    void RefreshCells() override { ++m_cellRefreshes; }
    void HideScratchPad() override { ++m_scratchHidden; }
    void ShowBoardInfo(const PuzzleDescriptor& descriptor) override {
        m_boardInfo.push_back(descriptor.m_seed);
    }
    void ShowBoardStatsAfterGeneration(bool closeAtOnce) override {
        m_stats.push_back(closeAtOnce);
    }
    void ShowMarkers() override { ++m_markers; }
    void RebuildBoardTile() override { ++m_tiles; }
    void PlaySound(GameSound sound) override { m_sounds.push_back(sound); }

    struct Buttons {
        bool timing, scoring, scramble, hasHints, playing, hasMoves;
    };
    std::map<PanelControl, bool> m_visible;
    PanelControl m_latched = PanelControl::fileButton;
    std::set<PanelControl> m_unchecked;
    int m_padsCleared = 0;
    Buttons m_buttons{};
    int m_buttonUpdates = 0;
    std::vector<int32_t> m_scores;
    std::vector<int32_t> m_points;
    bool m_boardEnabled = true;
    bool m_ticking = true;
    int m_tickResets = 0;
    int m_repaints = 0;
    int m_cellRefreshes = 0;
    int m_scratchHidden = 0;
    std::vector<int32_t> m_boardInfo;
    std::vector<bool> m_stats;
    int m_markers = 0;
    int m_tiles = 0;
    std::vector<GameSound> m_sounds;
};

struct FlowFixture {
    FlowFixture() : board(options, play), flow(play, board, options, screen) {
        HintList::Instance().DeleteAll();
    }
    ~FlowFixture() { HintList::Instance().DeleteAll(); }

    Options options;
    PlayState play;
    GameBoard board;
    RecordingScreen screen;
    GameFlow flow;
};

} // namespace gametest
