// A recording stand-in for the screens and a game flow over a board, options and a play state
// of the test's own.
#pragma once

#include "engine/CellState.h"
#include "engine/HintList.h"
#include "foundation/GameClock.h"
#include "foundation/String.h"
#include "game/GameBoard.h"
#include "game/GameFlow.h"
#include "game/GameScreen.h"
#include "game/LevelStatsTable.h"
#include "game/Options.h"
#include "game/PlayState.h"
#include "media/SoundManager.h"
#include "tests/game/GameBoardTestSupport.h"
#include "tests/support/NarrowText.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace gametest {

// Each override only records its call, in one of three ways: a counter where just the number of
// calls matters, a list where order and repeats matter, or a plain field or map entry that keeps
// the latest value. The records are public so that a test can read them directly, and they last as
// long as the screen unless a test or StartPuzzle clears them.
class RecordingScreen : public GameScreen {
public:
    // Keeps the last state per control. A control that was never set has no entry, and indexing
    // the map would then read false, the same as hidden.
    void SetControlVisible(PanelControl control, bool visible) override {
        m_visible[control] = visible;
    }
    void LatchModeButton(PanelControl control) override { m_latched = control; }
    void UncheckToggle(PanelControl control) override { m_unchecked.insert(control); }
    void ClearPadSelections() override {
        ++m_padsCleared;
        m_pads.clear();
    }
    void UpdateButtons(bool timing, bool scoring, bool scramble, bool hasHints, bool playing,
                       bool hasMoves) override {
        // The order must match the fields of Buttons: they are all bool, so a swapped pair would
        // still compile.
        m_buttons = {timing, scoring, scramble, hasHints, playing, hasMoves};
        ++m_buttonUpdates;
    }
    void ShowScore(int32_t score) override { m_scores.push_back(score); }
    void ShowPoints(int32_t delta) override { m_points.push_back(delta); }
    // A pad nobody has touched reads 0, as indexing the map adds a zero entry.
    uint16_t PadSelection(PanelControl pad) override { return m_pads[pad]; }
    // Replaces the whole mask, so earlier selections on the pad are dropped: index 4 stores 1 << 4
    // = 16. An index above 15 would be lost in the 16-bit cast.
    void SelectOnly(PanelControl pad, int index) override {
        m_pads[pad] = static_cast<uint16_t>(1u << index);
    }
    void ClearPadSelection(PanelControl pad) override { m_pads[pad] = 0; }
    void SetPencilSelectionFresh() override { ++m_freshSelections; }
    void EnableBoardView(bool enabled) override { m_boardEnabled = enabled; }
    void RepaintBoardView() override { ++m_repaints; }
    void SetBoardTicking(bool ticking) override { m_ticking = ticking; }
    void ResetBoardTickCounter() override { ++m_tickResets; }
    void RefreshCells() override { ++m_cellRefreshes; }
    // Cells are recorded by their x-major index, as in the grid: (2, 3) becomes 2 * 9 + 3 = 21.
    void RefreshCell(int x, int y) override { m_cellRefreshed.push_back(x * 9 + y); }
    void ShowCellColour(int x, int y, int16_t colour) override {
        m_cellColours[x * 9 + y] = colour;
    }
    void HideScratchPad() override { ++m_scratchHidden; }
    bool ScratchPadInPencilMode() override { return m_scratchPencil; }
    void ShowBoardInfo(const PuzzleDescriptor& descriptor) override {
        m_boardInfo.push_back(descriptor.m_seed);
    }
    void ShowBoardStatsAfterGeneration(bool closeAtOnce) override {
        m_stats.push_back(closeAtOnce);
    }
    void ShowMarkers() override {
        ++m_markers;
        m_markersShown = true;
    }
    // Leaves m_markers alone, which counts the times shown and not the present state.
    void HideMarkers() override { m_markersShown = false; }
    void RebuildBoardTile() override { ++m_tiles; }
    void AskQuestion(Question question, const String& text) override {
        m_questions.push_back({question, Narrow(text)});
    }
    void ShowMessage(int32_t colour, const String& text) override {
        m_messages.push_back({colour, Narrow(text)});
    }
    void ShowBoardStats() override { ++m_boardStats; }
    void ShowNewGameDialog(int32_t level) override { m_newGameLevels.push_back(level); }
    void ShowVariantDialog() override { ++m_variantDialogs; }
    void PlaySound(GameSound sound) override { m_sounds.push_back(sound); }

    // The leading :: is needed: an unqualified call would find this member again and recurse
    // without end.
    static std::string Narrow(const String& text) { return ::Narrow(text); }
    struct Asked {
        Question question;
        std::string text;
    };
    struct Message {
        int32_t colour;
        std::string text;
    };

    struct Buttons {
        bool timing, scoring, scramble, hasHints, playing, hasMoves;
    };
    std::map<PanelControl, bool> m_visible;
    // Starts as a real control, so finding fileButton here does not prove that a button was
    // latched.
    PanelControl m_latched = PanelControl::fileButton;
    std::set<PanelControl> m_unchecked;
    int m_padsCleared = 0;
    Buttons m_buttons{};
    int m_buttonUpdates = 0;
    std::vector<int32_t> m_scores;
    std::vector<int32_t> m_points;
    // Starts true, as m_ticking does, so a false value shows that the flow switched it off.
    bool m_boardEnabled = true;
    bool m_ticking = true;
    int m_tickResets = 0;
    int m_repaints = 0;
    int m_cellRefreshes = 0;
    int m_scratchHidden = 0;
    std::vector<int32_t> m_boardInfo;
    std::vector<bool> m_stats;
    int m_markers = 0;
    bool m_markersShown = false;
    int m_tiles = 0;
    std::vector<GameSound> m_sounds;
    // Both a record and an input: a test can set a mask here for the flow to read through
    // PadSelection.
    std::map<PanelControl, uint16_t> m_pads;
    int m_freshSelections = 0;
    std::vector<int> m_cellRefreshed;
    std::map<int, int16_t> m_cellColours;
    // Not a record: the test sets it to choose what ScratchPadInPencilMode answers.
    bool m_scratchPencil = false;
    std::vector<Asked> m_questions;
    std::vector<Message> m_messages;
    int m_boardStats = 0;
    std::vector<int32_t> m_newGameLevels;
    int m_variantDialogs = 0;
};

// The hint list is a singleton that outlives the fixture, so it is emptied at both ends to keep
// hints from passing between tests.
struct FlowFixture {
    FlowFixture() : board(options, play), flow(play, board, options, screen) {
        HintList::Instance().DeleteAll();
    }
    ~FlowFixture() { HintList::Instance().DeleteAll(); }

    // Members are built in this order and destroyed in reverse. The board takes options and play,
    // and the flow takes all four others, so flow must stay last.
    Options options;
    PlayState play;
    GameBoard board;
    RecordingScreen screen;
    GameFlow flow;
};

// A flow whose globals (clock, cell records, level statistics, sound) start fresh, with
// helpers to start a known puzzle in Play.
struct GameFixture : FlowFixture {
    GameFixture() { ResetGlobals(); }
    // Runs before the base destructor, while the flow and board still exist.
    ~GameFixture() { ResetGlobals(); }

    static void ResetGlobals() {
        GameClock::Instance().SetRunning(false);
        GameClock::Instance().SetElapsed(0);
        for (CellState& cell : g_cellStates) {
            cell.Reset();
        }
        for (int level = 1; level <= 6; ++level) {
            LevelStatsTable::Instance().ForLevel(level).Reset();
        }
        SoundManager::Instance().SetSoundOff(false);
    }

    // The board of LoadPuzzle from Setup into Play, the recorded calls cleared.
    void StartPuzzle(bool scramble = false) {
        // Set before the flow is called, so that the option is in place when play starts.
        options.m_scramble = scramble ? 1 : 0;
        flow.EnterSetupMode();
        LoadPuzzle(board.Grid());
        flow.StartPlay();
        // Only these four records are cleared. Scores, points and the counters still hold what the
        // start caused, so a test should compare them with a value taken after this call.
        screen.m_sounds.clear();
        screen.m_questions.clear();
        screen.m_messages.clear();
        screen.m_unchecked.clear();
    }
    int Value(int x, int y) { return board.Grid().m_values[x * 9 + y]; }
    int Solution(int x, int y) { return board.Grid().m_solution[x * 9 + y]; }
    // A number other than the cell's solution.
    int Wrong(int x, int y) { return Solution(x, y) % 9 + 1; }
    int Empties() {
        int count = 0;
        for (int i = 0; i < 81; ++i) {
            count += board.Grid().m_values[i] == 0 ? 1 : 0;
        }
        return count;
    }
    // Every empty cell but the last count of them in x-major order gets its solution, straight
    // into the grid.
    void FillAllBut(int count) {
        // Writing to the grid bypasses the flow, so the screen records nothing for these cells.
        // With 50 empty cells and a count of 2, the first 48 are filled; if count is at least the
        // number of empties, none is.
        Board& grid = board.Grid();
        int left = Empties();
        for (int i = 0; i < 81 && left > count; ++i) {
            if (grid.m_values[i] == 0) {
                grid.m_values[i] = grid.m_solution[i];
                --left;
            }
        }
        // The values were changed directly, so the masks have to be brought back in step with
        // them.
        grid.RebuildMasks();
    }
};

} // namespace gametest
