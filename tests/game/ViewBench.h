// The headless bench with the game skin loaded from the built archives, at a screen size of the
// test's choosing, for the tests of the game's views, which place their frames in the root. It
// also records what the views ask of the game (RecordingActions) and keeps a play state,
// options and a board of its own.
#pragma once

#include "engine/CellState.h"
#include "engine/HintList.h"
#include "foundation/String.h"
#include "framework/CVxFrame.h"
#include "game/BoardActions.h"
#include "game/GameBoard.h"
#include "game/GameSkin.h"
#include "game/Options.h"
#include "game/PlayState.h"
#include "media/Image.h"
#include "platform/ProgramResources.h"
#include "resources/EmbeddedResources.h"
#include "tests/support/BenchApplication.h"
#include "tests/support/HeadlessBench.h"
#include "tests/support/NarrowText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace gametest {

using ::Narrow;

// Each call as one line: "place 3,4 5", "pencil 3,4 2 sound", "tick 17"...
class RecordingActions : public BoardActions {
public:
    void PlaceNumber(int x, int y, int digit) override { Note("place", x, y, digit); }
    void TogglePencilMark(int x, int y, int digit, bool sound) override {
        Note("pencil", x, y, digit, sound);
    }
    void ToggleCellColour(int x, int y, int colour, bool sound) override {
        Note("colour", x, y, colour, sound);
    }
    void StepHistoryAtCell(int x, int y) override { Note("history", x, y, -1); }
    void SolveCell(int x, int y) override { Note("solve", x, y, -1); }
    void ShowSubtleHint(bool advance) override {
        calls.push_back(advance ? "subtle advance" : "subtle");
    }
    void OnPadSelection(bool pencilPad) override {
        calls.push_back(pencilPad ? "pad pencil" : "pad value");
    }
    void TierTick(int ticks) override {
        std::string call = "tick ";
        call += std::to_string(ticks);
        calls.push_back(call);
    }
    void CheckSolved() override { calls.push_back("solved check"); }
    void RefreshToolbar() override { ++toolbarRefreshes; }
    bool HistoryToggleChecked() override { return historyToggle; }
    bool SolveCellToggleChecked() override { return solveCellToggle; }
    void PlaceScratchPad(int x, int y) override { Note("scratch at", x, y, -1); }
    void ShowScratchPad() override { calls.push_back("scratch show"); }
    void HideScratchPad() override { calls.push_back("scratch hide"); }

    // The calls other than the scratch pad's.
    std::vector<std::string> GameCalls() const {
        std::vector<std::string> out;
        for (const std::string& call : calls) {
            if (call.rfind("scratch", 0) != 0) {
                out.push_back(call);
            }
        }
        return out;
    }

    std::vector<std::string> calls;
    int toolbarRefreshes = 0;
    bool historyToggle = false;
    bool solveCellToggle = false;

private:
    void Note(const char* what, int x, int y, int value, bool sound = false) {
        std::string line = what;
        line += ' ';
        line += std::to_string(x);
        line += ',';
        line += std::to_string(y);
        if (value >= 0) {
            line += ' ';
            line += std::to_string(value);
        }
        if (sound) {
            line += " sound";
        }
        calls.push_back(line);
    }
};

class ViewBench : public HeadlessBench {
public:
    explicit ViewBench(int width = 240, int height = 320) : HeadlessBench(width, height) {
        ProgramResources::Install(&EmbeddedResource);
        Attach();
        EXPECT_TRUE(Launch(std::make_unique<BenchApplication>()));
        UseProgramFolder();
        skin = std::make_unique<GameSkin>();
        skin->Load();
        ClearBoardMarks();
        play.m_mode = kPlayMode;
    }
    // The frames go before the skin whose images they hold.
    ~ViewBench() {
        app.reset();
        skin.reset();
        ClearBoardMarks();
        ResetBenchGlobals();
    }

    static std::uint16_t Rgb565(std::uint32_t colour) { return Image::ToRgb565(colour); }
    // How many pixels of the rectangle are not the colour.
    int PixelsOtherThan(const Rect& r, std::uint16_t colour) {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                count += Pixel(x, y) != colour ? 1 : 0;
            }
        }
        return count;
    }

    std::unique_ptr<GameSkin> skin;
    Options options;
    PlayState play;
    GameBoard board{options, play};
    RecordingActions actions;

private:
    // The hints and the cells' marks are the engine's globals.
    static void ClearBoardMarks() {
        HintList::Instance().DeleteAll();
        for (CellState& cell : g_cellStates) {
            cell.Reset();
        }
    }
};

} // namespace gametest
