// A running application on the headless backend with the game skin loaded from the built
// archives, at a screen size of the test's choosing, for the tests of the game's views: taps go
// in as window messages and paints are read back from the back buffer. It also records what
// the views ask of the game (RecordingActions) and keeps a play state, options and a board of
// its own.
#pragma once

#include "engine/CellState.h"
#include "engine/HintList.h"
#include "foundation/String.h"
#include "framework/CVxApplication.h"
#include "framework/CVxFrame.h"
#include "game/BoardActions.h"
#include "game/GameBoard.h"
#include "game/GameSkin.h"
#include "game/Options.h"
#include "game/PlayState.h"
#include "media/Graphics.h"
#include "media/Image.h"
#include "media/Keyboard.h"
#include "media/PlainImage.h"
#include "media/StylusState.h"
#include "platform/DeviceFiles.h"
#include "platform/HeadlessBackend.h"
#include "platform/ProgramResources.h"
#include "resources/EmbeddedResources.h"
#include "tests/support/BenchApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace gametest {

// An ASCII text as a narrow string.
inline std::string Narrow(const String& text) {
    std::string out;
    for (const char16_t* c = text.Buffer(); c != nullptr && *c != 0; ++c) {
        out += static_cast<char>(*c);
    }
    return out;
}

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

class ViewBench {
public:
    explicit ViewBench(int width = 240, int height = 320) : backend(width, height) {
        ProgramResources::Install(&EmbeddedResource);
        PlatformBackend::SetActive(&backend);
        Graphics::Instance().DetectDisplay();
        Keyboard::Instance().Reset();
        app = std::make_unique<BenchApplication>();
        EXPECT_TRUE(app->Start());
        app->LayoutOnce();
        DeviceFiles::SetProgramHostFolder(ORV_PROGRAM_DIR);
        skin = std::make_unique<GameSkin>();
        skin->Load();
        HintList::Instance().DeleteAll();
        for (CellState& cell : g_cellStates) {
            cell.Reset();
        }
        play.m_mode = kPlayMode;
    }
    // The frames go before the skin whose images they hold.
    ~ViewBench() {
        app.reset();
        skin.reset();
        HintList::Instance().DeleteAll();
        for (CellState& cell : g_cellStates) {
            cell.Reset();
        }
        Keyboard::Instance().Reset();
        StylusState::Instance().RecordUp(0, 0);
        StylusState::Instance().ReleaseCapture();
        ProgramResources::Install(nullptr);
        PlatformBackend::SetActive(nullptr);
        Graphics::Instance().DetectDisplay();
        DeviceFiles::SetProgramHostFolder({});
    }

    CVxFrame* Root() { return app->Root(); }
    template <typename T>
    T* Place(T* frame, Rect r) {
        Root()->AddChild(frame);
        frame->SetBounds(r.left, r.top, r.right, r.bottom);
        return frame;
    }

    void Deliver() {
        while (backend.PendingEvents() > 0) {
            app->Step();
        }
    }
    void Tap(int x, int y) {
        backend.StylusDown(x, y);
        Deliver();
        backend.StylusUp(x, y);
        Deliver();
    }
    void PressKey(int key) {
        backend.KeyDown(key);
        backend.KeyUp(key);
        Deliver();
    }

    // The whole screen painted onto black.
    void Paint() {
        PlainImage* screen = Graphics::Instance().GetScreenImage();
        const Rect& all = app->ScreenRect();
        screen->FillRect565(all, 255, all.left, all.top, all.right, all.bottom, 0);
        app->PaintScreen(all);
    }
    std::uint16_t Pixel(int x, int y) {
        return Graphics::Instance().GetScreenImage()->GetPixel(x, y);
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

    HeadlessBackend backend;
    std::unique_ptr<CVxApplication> app;
    std::unique_ptr<GameSkin> skin;
    Options options;
    PlayState play;
    GameBoard board{options, play};
    RecordingActions actions;
};

} // namespace gametest
