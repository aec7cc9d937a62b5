// The game-play screen inside the real program (GameApp on the headless backend, the built
// archives, a scratch data folder): its layout on every screen, the generation markers and their
// press, the handlers and answers, the pop-up pad's place, the overlay keys, the end while a
// board is generated, and a whole game played through taps and restored by the next run.
#include "game/screens/GamePlay.h"
#include "engine/GeneratorJob.h"
#include "engine/HintList.h"
#include "foundation/GameClock.h"
#include "foundation/Signal.h"
#include "framework/CVxFrameAppBar.h"
#include "framework/CVxFrameBatteryLabel.h"
#include "framework/CVxFrameButton.h"
#include "framework/CVxFrameCheckbox.h"
#include "framework/CVxFrameClockLabel.h"
#include "framework/CVxFrameImageButton.h"
#include "framework/CVxFrameImageView.h"
#include "framework/CVxFrameKeyboard.h"
#include "framework/CVxFrameLabel.h"
#include "framework/CVxFrameMessage.h"
#include "framework/CVxFrameSkinButton.h"
#include "framework/CVxFrameTabButton.h"
#include "framework/CVxFrameTabStrip.h"
#include "framework/CVxFrameTabView.h"
#include "framework/CVxFrameText.h"
#include "game/GameApp.h"
#include "game/GameBoard.h"
#include "game/GameFlow.h"
#include "game/GameSkin.h"
#include "game/GameState.h"
#include "game/LevelStatsTable.h"
#include "game/Options.h"
#include "game/PlayState.h"
#include "game/screens/AboutDialog.h"
#include "game/screens/BoardCell.h"
#include "game/screens/BoardStatsLauncher.h"
#include "game/screens/BoardStatsScreen.h"
#include "game/screens/BoardView.h"
#include "game/screens/ControlPanel.h"
#include "game/screens/NewGameDialog.h"
#include "game/screens/OptionsLauncher.h"
#include "game/screens/OptionsScreen.h"
#include "game/screens/PointsPopup.h"
#include "game/screens/PuzzleFileDialog.h"
#include "game/screens/ScratchPad.h"
#include "game/screens/VariantDialog.h"
#include "media/Graphic.h"
#include "media/Graphics.h"
#include "media/Keyboard.h"
#include "media/StylusState.h"
#include "platform/DeviceFiles.h"
#include "platform/HardwareKeys.h"
#include "platform/HeadlessBackend.h"
#include "platform/ProgramResources.h"
#include "platform/RegistryKey.h"
#include "resources/EmbeddedResources.h"
#include "tests/game/GameAppBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using enum PanelControl;
using Clock = std::chrono::steady_clock;

std::string Show(const Rect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// One run of the program at a screen size; several runs share the scratch data folder.
class GamePlayTest : public GameAppBench {
public:
    void Answer(bool ok) {
        ASSERT_TRUE(Box()->IsVisible());
        TapCentreOf(ok ? static_cast<CVxFrame*>(Box()->OkButton())
                       : static_cast<CVxFrame*>(Box()->CancelButton()));
    }

    // A generated Easy board started through the Easy button and the new-game dialog's OK.
    void StartEasyGameByTaps(uint32_t seed) {
        Flow().EnterSetupMode();
        Settle();
        TapCentreOf(Screen().Panel()->Control(easyButton));
        NewGameDialog* dialog = Screen().NewGame();
        ASSERT_TRUE(dialog->IsVisible());
        EXPECT_EQ(1, dialog->Level());
        dialog->SetSeed(seed);
        TapCentreOf(dialog->OkButton());
        EXPECT_FALSE(dialog->IsVisible());
        AwaitHandOver();
        ASSERT_EQ(kPlayMode, Play().m_mode);
        EXPECT_EQ(static_cast<int32_t>(seed), GameBoard::Instance().Descriptor().m_seed);
        Settle();
    }

    // A generation that finds nothing for as long as the job allows.
    void StartEndlessGeneration(int32_t runs) {
        Options& options = Flow().TheOptions();
        std::fill(std::begin(options.m_minimumCounts), std::end(options.m_minimumCounts), 9);
        GameBoard::Instance().Job().SetRunLimit(runs);
        ASSERT_TRUE(Flow().GenerateBoard(1, 5));
        ASSERT_TRUE(GameBoard::Instance().Job().IsBusy());
    }
};

TEST_F(GamePlayTest, LayoutOnEveryScreen) {
    struct Case {
        int width, height;
        Rect board, panel, about, options, battery, clock, bar;
    };
    const Case cases[] = {
        {240,
         320,
         {0, 18, 241, 258},
         {0, 258, 240, 320},
         {0, 0, 18, 18},
         {18, 0, 36, 18},
         {50, 0, 110, 15},
         {136, 0, 185, 15},
         {0, 0, 240, 18}},
        {320,
         240,
         {-1, 0, 240, 240},
         {240, 18, 320, 240},
         {240, 0, 258, 18},
         {258, 0, 276, 18},
         {76, 0, 136, 15},
         {189, 0, 238, 15},
         {0, 0, 320, 18}},
        {240,
         240,
         {0, 0, 241, 240},
         {0, 178, 240, 240},
         {0, 0, 18, 18},
         {18, 0, 36, 18},
         {50, 0, 110, 15},
         {136, 0, 185, 15},
         {0, 0, 240, 18}},
        {320,
         320,
         {39, 18, 280, 258},
         {0, 258, 320, 320},
         {0, 0, 18, 18},
         {18, 0, 36, 18},
         {76, 0, 136, 15},
         {189, 0, 238, 15},
         {0, 0, 320, 18}},
        {480,
         640,
         {0, 36, 481, 516},
         {0, 516, 480, 640},
         {0, 0, 36, 36},
         {36, 0, 72, 36},
         {100, 0, 220, 30},
         {271, 0, 369, 30},
         {0, 0, 480, 36}},
        {640,
         480,
         {-1, 0, 480, 480},
         {480, 36, 640, 480},
         {480, 0, 516, 36},
         {516, 0, 552, 36},
         {153, 0, 273, 30},
         {377, 0, 475, 30},
         {0, 0, 640, 36}},
        {480,
         480,
         {0, 0, 481, 480},
         {0, 356, 480, 480},
         {0, 0, 36, 36},
         {36, 0, 72, 36},
         {100, 0, 220, 30},
         {271, 0, 369, 30},
         {0, 0, 480, 36}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Start(c.width, c.height);
        GamePlay& s = Screen();
        EXPECT_EQ(Show(c.board), Show(s.Board()->GetRect()));
        EXPECT_EQ(Show(c.panel), Show(s.Panel()->GetRect()));
        EXPECT_EQ(Show(c.panel), Show(s.Keyboard()->GetRect())) << "the keyboard takes the panel's";
        EXPECT_EQ(Show(c.about), Show(s.AboutButton()->GetRect()));
        EXPECT_EQ(Show(c.options), Show(s.OptionsButton()->GetRect()));
        EXPECT_EQ(Show(c.battery), Show(s.BatteryLabel()->GetRect()));
        EXPECT_EQ(Show(c.clock), Show(s.ClockLabel()->GetRect()));
        EXPECT_EQ(Show(c.bar), Show(s.AppBar()->GetRect()));
        EXPECT_EQ(Show(c.board), Show(s.MessageChild()->GetRect()));
        EXPECT_EQ(Show(c.board), Show(s.Variants()->GetRect()));
        EXPECT_EQ(Show(c.board), Show(s.About()->GetRect()));
        const Rect screen{0, 0, c.width, c.height};
        auto inside = [&screen](const Rect& r) {
            return r.left >= screen.left && r.top >= screen.top && r.right <= screen.right &&
                   r.bottom <= screen.bottom;
        };
        for (CVxFrame* frame : s.Children()) {
            if (frame->IsVisible() && frame != s.Board()) {
                EXPECT_TRUE(inside(frame->GetRect())) << Show(frame->GetRect());
            }
        }
        for (CVxFrame* control : s.Panel()->Children()) {
            if (control->IsVisible()) {
                EXPECT_TRUE(inside(control->GetRect())) << Show(control->GetRect());
            }
        }
        End();
        ResetGlobals();
    }
}

TEST_F(GamePlayTest, MarkersSitOnTheCellsOfTheSymmetry) {
    struct Case {
        const char* symmetry;
        uint8_t point, vertical, horizontal, quad;
        Rect markers[GamePlay::kMarkers];
    };
    const Rect centre{107, 125, 133, 151};
    const Case cases[] = {
        {"point", 1, 0, 0, 0, {centre, centre, centre, centre}},
        {"vertical",
         0,
         1,
         0,
         0,
         {{107, 18, 133, 44}, {107, 18, 133, 44}, {107, 232, 133, 258}, {107, 232, 133, 258}}},
        {"horizontal",
         0,
         0,
         1,
         0,
         {{0, 125, 26, 151}, {0, 125, 26, 151}, {214, 125, 240, 151}, {214, 125, 240, 151}}},
        {"quad",
         0,
         0,
         0,
         1,
         {{0, 18, 26, 44}, {214, 18, 240, 44}, {0, 232, 26, 258}, {214, 232, 240, 258}}},
    };
    Start();
    Options& options = Flow().TheOptions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symmetry);
        options.m_pointSymmetry = c.point;
        options.m_verticalSymmetry = c.vertical;
        options.m_horizontalSymmetry = c.horizontal;
        options.m_quadSymmetry = c.quad;
        Screen().PlaceMarkers();
        for (int k = 0; k < GamePlay::kMarkers; ++k) {
            EXPECT_EQ(Show(c.markers[k]), Show(Screen().Marker(k)->GetRect())) << k;
        }
    }
    options.m_pointSymmetry = 0;
    options.m_verticalSymmetry = 0;
    options.m_horizontalSymmetry = 0;
    options.m_quadSymmetry = 0;
    Screen().PlaceMarkers();
    for (int k = 0; k < GamePlay::kMarkers; ++k) {
        EXPECT_GE(Screen().Marker(k)->GetRect().left, 240) << "none: off the screen";
        EXPECT_GE(Screen().Marker(k)->GetRect().top, 320);
    }
}

TEST_F(GamePlayTest, ATapOnTheBlockedBoardDuringAGenerationDoesNothing) {
    Start();
    StartEndlessGeneration(0);
    Settle();
    for (int k = 0; k < GamePlay::kMarkers; ++k) {
        EXPECT_TRUE(Screen().Marker(k)->IsVisible());
    }
    const Board before = Grid();
    int cx = 0;
    int cy = 0;
    Screen().Board()->CellCentre(1, 0, cx, cy);
    Tap(cx, cy);
    EXPECT_FALSE(Screen().Scratch()->IsVisible()) << "no pad for the cell";
    TapCentreOf(Screen().Panel()->Control(easyButton));
    EXPECT_EQ(kSetupMode, Play().m_mode);
    EXPECT_TRUE(std::equal(before.m_values, before.m_values + 81, Grid().m_values));
    EXPECT_FALSE(Screen().MarkerPressed()) << "a short tap leaves nothing pressed";
}

// The release of a press held over two paints waits for the hand-over, and the UI thread does
// not wait with it.
TEST_F(GamePlayTest, AHeldPressTakesEffectAfterTheHandOverWithoutBlocking) {
    Start();
    StartEndlessGeneration(10000);
    Settle();
    const Rect marker = Screen().Marker(0)->GetRect();
    const int x = (marker.left + marker.right) / 2;
    const int y = (marker.top + marker.bottom) / 2;
    backend.StylusDown(x, y);
    Deliver();
    for (int paint = 0; paint < 2; ++paint) {
        Screen().Invalidate();
        Settle();
    }
    ASSERT_TRUE(Screen().PressHeld());
    const auto before = Clock::now();
    backend.StylusUp(x, y);
    Deliver();
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(500)) << "the up did not wait";
    ASSERT_TRUE(GameBoard::Instance().Job().IsBusy());
    EXPECT_TRUE(Screen().MarkerPressed()) << "still held while the generation runs";

    const auto until = Clock::now() + std::chrono::seconds(30);
    while (GameBoard::Instance().Job().IsBusy() && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    app->Step();
    EXPECT_FALSE(Screen().MarkerPressed());
    EXPECT_FALSE(Screen().PressPainted());
    EXPECT_FALSE(Screen().PressHeld());
}

// A press is held once two paints have shown it: the first kind's and the second kind's repeat,
// which the paint that takes the press on keeps from being left out. Made anyway, the left-out
// repeat would hold the press itself, so the check is off.
TEST_F(GamePlayTest, APressIsHeldAfterAFirstKindPaintAndItsRepeat) {
    Start();
    StartEndlessGeneration(10000);
    Settle();
    CVxApplication::CheckLeftOutRepaints(false);
    const auto presents = [this] {
        const int before = backend.Presented();
        app->Step();
        return backend.Presented() - before;
    };
    // Every first kind paints for the corner frame: a step that paints nothing is of the second.
    int steps = 0;
    while (presents() != 0 && ++steps < 4) {
    }
    ASSERT_LT(steps, 4) << "no step of the second kind left its repaint out";
    const Rect marker = Screen().Marker(0)->GetRect();
    const int x = (marker.left + marker.right) / 2;
    const int y = (marker.top + marker.bottom) / 2;
    backend.StylusDown(x, y);
    Deliver();
    EXPECT_EQ(1, presents());
    EXPECT_TRUE(Screen().PressPainted());
    EXPECT_FALSE(Screen().PressHeld());
    EXPECT_EQ(1, presents()) << "the second kind repeats the paint";
    EXPECT_TRUE(Screen().PressHeld());
    backend.StylusUp(x, y);
    Deliver();
    EXPECT_TRUE(Screen().MarkerPressed()) << "held while the generation runs";
    CVxApplication::CheckLeftOutRepaints(true);
}

// Quitting while a board is generated: the worker is stopped and joined before the screen goes,
// nothing is handed over afterwards, and the next run generates again.
TEST_F(GamePlayTest, EndingDuringAGenerationStopsItAndHandsNothingOver) {
    Start();
    StartEndlessGeneration(0);
    const auto before = Clock::now();
    End();
    EXPECT_LT(Clock::now() - before, std::chrono::seconds(5)) << "not the generation's limit";
    GeneratorJob& job = GameBoard::Instance().Job();
    EXPECT_FALSE(job.IsBusy());
    EXPECT_EQ(0, job.Drain()) << "nothing handed over after the stop";

    ResetGlobals();
    Start();
    StartEasyGame();
}

TEST_F(GamePlayTest, TheAnswersOfEveryQuestionDetachTheirPairOnce) {
    struct Case {
        const char* name;
        bool ok;
        std::function<void(GamePlayTest&)> ask;
        std::function<void(GamePlayTest&)> check;
    };
    auto filled = [](GamePlayTest& t) {
        return std::count_if(t.Grid().m_values, t.Grid().m_values + 81,
                             [](int16_t v) { return v != 0; });
    };
    auto toggle = [](GamePlayTest& t) { return t.Screen().Panel()->Button(solveCellToggle); };
    long filledBefore = 0;
    const Case cases[] = {
        {"solve a cell, OK", true, [&](GamePlayTest& t) { toggle(t)->Click(); },
         [&](GamePlayTest& t) {
             EXPECT_EQ(0, t.Play().m_timingActive);
             EXPECT_FALSE(GameClock::Instance().IsRunning());
             EXPECT_TRUE(toggle(t)->IsPressed()) << "the next tap solves a cell";
         }},
        {"solve a cell, Cancel", false, [&](GamePlayTest& t) { toggle(t)->Click(); },
         [&](GamePlayTest& t) {
             EXPECT_EQ(1, t.Play().m_timingActive);
             EXPECT_FALSE(toggle(t)->IsPressed());
         }},
        {"new game, OK", true, [](GamePlayTest& t) { t.Flow().ConfirmNewGame(); },
         [](GamePlayTest& t) {
             EXPECT_EQ(kSetupMode, t.Play().m_mode);
             EXPECT_EQ(0u, GameClock::Instance().Elapsed());
         }},
        {"new game, Cancel", false, [](GamePlayTest& t) { t.Flow().ConfirmNewGame(); },
         [](GamePlayTest& t) { EXPECT_EQ(kPlayMode, t.Play().m_mode); }},
        {"restart, OK", true, [](GamePlayTest& t) { t.Flow().ConfirmRestart(); },
         [](GamePlayTest& t) {
             EXPECT_EQ(kPlayMode, t.Play().m_mode);
             EXPECT_EQ(t.Screen().Board()->Cell(4, 4), CVxFrame::Focused()) << "centre cell";
         }},
        {"restart, Cancel", false, [](GamePlayTest& t) { t.Flow().ConfirmRestart(); },
         [](GamePlayTest& t) { EXPECT_EQ(kPlayMode, t.Play().m_mode); }},
        {"show the solution, OK", true, [](GamePlayTest& t) { t.Flow().ConfirmShowSolution(); },
         [](GamePlayTest& t) { EXPECT_EQ(kSolutionMode, t.Play().m_mode); }},
        {"show the solution, Cancel", false,
         [](GamePlayTest& t) { t.Flow().ConfirmShowSolution(); },
         [](GamePlayTest& t) { EXPECT_EQ(kPlayMode, t.Play().m_mode); }},
        {"solve a step, OK", true,
         [&](GamePlayTest& t) {
             filledBefore = filled(t);
             t.Flow().SolveStep();
         },
         [&](GamePlayTest& t) {
             EXPECT_EQ(filledBefore + 1, filled(t));
             EXPECT_EQ(0, t.Play().m_timingActive);
         }},
        {"solve a step, Cancel", false,
         [&](GamePlayTest& t) {
             filledBefore = filled(t);
             t.Flow().SolveStep();
         },
         [&](GamePlayTest& t) {
             EXPECT_EQ(filledBefore, filled(t));
             EXPECT_EQ(1, t.Play().m_timingActive);
         }},
    };
    Start();
    StartEasyGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flow().StartGame();
        Screen().Panel()->UncheckToggle(solveCellToggle);
        Settle();
        c.ask(*this);
        Settle();
        ASSERT_EQ(2, Box()->OkSignal()->LinkCount()) << "the screen's own and the question's";
        ASSERT_EQ(1, Box()->CancelSignal()->LinkCount());
        Answer(c.ok);
        c.check(*this);
        EXPECT_FALSE(Box()->IsVisible());
        EXPECT_EQ(1, Box()->OkSignal()->LinkCount()) << "only the screen's own stays";
        EXPECT_EQ(0, Box()->CancelSignal()->LinkCount());
    }
}

TEST_F(GamePlayTest, ScreenshotOnHelpTakesAPictureInsteadOfTheAboutDialog) {
    const std::filesystem::path shot = CVxApplication::ScreenshotHostPath() + ".bmp";
    for (const bool screenshot : {true, false}) {
        SCOPED_TRACE(screenshot ? "on" : "off");
        std::filesystem::remove(shot);
        Start();
        Flow().TheOptions().m_screenshotOnHelp = screenshot ? 1 : 0;
        TapCentreOf(Screen().AboutButton());
        EXPECT_EQ(!screenshot, Screen().About()->IsVisible());
        EXPECT_EQ(screenshot, std::filesystem::exists(shot));
        End();
        ResetGlobals();
    }
}

TEST_F(GamePlayTest, APauseDoesNotAdvanceTheClock) {
    Start();
    StartEasyGame();
    backend.Advance(2000);
    Settle();
    TapCentreOf(Screen().Panel()->Control(pauseButton));
    ASSERT_EQ(1, Play().m_paused);
    const uint32_t paused = GameClock::Instance().Elapsed();
    for (int i = 0; i < 20; ++i) {
        backend.Advance(1000);
        Settle();
    }
    EXPECT_EQ(paused, GameClock::Instance().Elapsed());
    Answer(true);
    EXPECT_EQ(0, Play().m_paused);
    EXPECT_TRUE(GameClock::Instance().IsRunning());
    backend.Advance(1000);
    Settle();
    EXPECT_LT(GameClock::Instance().Elapsed(), paused + 2000) << "the pause's 20 s not counted";
    EXPECT_GE(GameClock::Instance().Elapsed(), paused + 1000);
}

TEST_F(GamePlayTest, ThePopUpPadSitsBesideTheChosenCell) {
    struct Case {
        int x, y;
        Rect pad;
    };
    const Case cases[] = {
        {4, 4, {90, 98, 166, 194}},   // inner area centred on the cell's centre (120, 138)
        {0, 0, {4, 23, 80, 119}},     // pulled 20 % across and 30 % down back to the centre
        {8, 8, {175, 172, 251, 268}}, // the same from the other corner
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Screen().PlaceScratchPad(c.x, c.y);
        EXPECT_EQ(Show(c.pad), Show(Screen().Scratch()->GetRect()));
        EXPECT_EQ(c.x, Screen().Scratch()->TargetX());
        EXPECT_EQ(c.y, Screen().Scratch()->TargetY());
        EXPECT_EQ(c.pad.left, Screen().ScratchLeft());
        EXPECT_EQ(c.pad.top, Screen().ScratchTop());
    }
}

TEST_F(GamePlayTest, SavingAPuzzleShowsTheKeyboardExceptOverTheOverlay) {
    for (const bool square : {false, true}) {
        SCOPED_TRACE(square ? "240x240" : "240x320");
        Start(240, square ? 240 : 320);
        Screen().PuzzleFile()->KeyboardWantedSignal()->FireEmpty();
        EXPECT_EQ(!square, Screen().Keyboard()->IsVisible());
        Screen().PuzzleFile()->KeyboardDoneSignal()->FireEmpty();
        EXPECT_FALSE(Screen().Keyboard()->IsVisible());
        End();
        ResetGlobals();
    }
}

TEST_F(GamePlayTest, TheOverlayKeysShowAndHideThePanelOnASquareScreen) {
    Start(240, 240);
    GamePlay& s = Screen();
    CVxFrame* overlay[] = {s.Panel(),  s.AboutButton(), s.OptionsButton(),
                           s.AppBar(), s.ClockLabel(),  s.BatteryLabel()};
    ASSERT_EQ(1, Play().m_overlayShown);
    struct Step {
        int key;
        bool shown;
    };
    for (const Step step : {Step{HardwareKeys::kDown, false}, Step{HardwareKeys::kUp, true},
                            Step{HardwareKeys::kDown, false}}) {
        PressKey(step.key);
        EXPECT_EQ(step.shown ? 1 : 0, Play().m_overlayShown);
        for (CVxFrame* frame : overlay) {
            EXPECT_EQ(step.shown, frame->IsVisible());
        }
    }
}

// The tile is copied from the strip at its own size, doubled on hi-res, and a stored index past
// the strip's end shows its last tile.
TEST_F(GamePlayTest, TheBoardTileComesFromItsPlaceInTheStrip) {
    struct Case {
        int width, height, tile, sourceTile;
    };
    const Case cases[] = {
        {240, 320, 1, 1},    {480, 640, 1, 1},    {480, 640, 2, 2},
        {240, 320, 999, -1}, {480, 640, 999, -1}, {240, 320, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " tile " + std::to_string(c.tile));
        Start(c.width, c.height);
        GameSkin& skin = *GameSkin::Instance();
        Graphic* strip = skin.BoardTiles().Get();
        Graphic* tile = skin.BoardTileImage().Get();
        ASSERT_NE(nullptr, strip);
        ASSERT_NE(nullptr, tile);
        const int size = c.width >= 480 ? 156 : 78;
        ASSERT_EQ(size, tile->GetWidth());
        const int tiles = strip->GetWidth() / size;
        ASSERT_GE(tiles, 3);
        const int source = c.sourceTile < 0 ? tiles - 1 : c.sourceTile;
        Flow().TheOptions().m_boardTile = c.tile;
        Screen().RebuildBoardTile();
        int differing = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                differing += tile->GetPixel(x, y) != strip->GetPixel(source * size + x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(0, differing);
        End();
        ResetGlobals();
    }
}

// The pixels of the board background that differ from the strip's tile t.
int TileDifference(int t) {
    GameSkin& skin = *GameSkin::Instance();
    Graphic* strip = skin.BoardTiles().Get();
    Graphic* tile = skin.BoardTileImage().Get();
    const int size = tile->GetWidth();
    int differing = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            differing += tile->GetPixel(x, y) != strip->GetPixel(t * size + x, y) ? 1 : 0;
        }
    }
    return differing;
}

// The Options button shows a fresh Options screen over the board; what is ticked is written at
// once, the board tile follows only on OK, and OK closes the screen and deletes it.
TEST_F(GamePlayTest, TheOptionsButtonShowsTheScreenAndItsOkAppliesTheTile) {
    Start();
    Options& options = Flow().TheOptions();
    options.m_boardTile = 0;
    options.m_tintRegions = 1;
    Screen().RebuildBoardTile();
    ::OptionsLauncher* launcher = Screen().OptionsLauncher();
    ASSERT_FALSE(launcher->IsVisible());
    TapCentreOf(Screen().OptionsButton());
    ASSERT_TRUE(launcher->IsVisible());
    OptionsScreen* options1 = launcher->ShownScreen();
    ASSERT_NE(nullptr, options1);
    EXPECT_TRUE(options1->IsVisible());
    EXPECT_EQ(Show(Screen().Board()->GetRect()), Show(options1->GetRect())) << "over the board";

    TapCentreOf(options1->TabView()->Strip()->TabButton(OptionsScreen::kBoardPage));
    ASSERT_EQ(OptionsScreen::kBoardPage, options1->TabView()->CurrentIndex());
    TapCentreOf(options1->BoxFor(&options.m_tintRegions)->Button());
    EXPECT_EQ(0, options.m_tintRegions) << "the box writes its byte as it is ticked";
    TapCentreOf(options1->TileView()->NextButton());
    EXPECT_EQ(1, options.m_boardTile);
    EXPECT_EQ(0, TileDifference(0)) << "the board keeps its tile until OK";

    TapCentreOf(options1->OkButton());
    EXPECT_FALSE(launcher->IsVisible());
    EXPECT_EQ(nullptr, launcher->ShownScreen()) << "the screen is handed to the deletion";
    EXPECT_EQ(0, TileDifference(1)) << "OK did not rebuild the board tile";
    EXPECT_EQ(0, options.m_tintRegions);

    // Shown again: a new screen that starts from what the first one stored.
    TapCentreOf(Screen().OptionsButton());
    ASSERT_NE(nullptr, launcher->ShownScreen());
    EXPECT_FALSE(launcher->ShownScreen()->BoxFor(&options.m_tintRegions)->GetValue());
    EXPECT_EQ(1, launcher->ShownScreen()->TileView()->Cell());
    TapCentreOf(launcher->OkButton());
    EXPECT_FALSE(launcher->IsVisible());
}

// "Show stats after generation" on: the new board's statistics stay up and the game starts on
// their OK; off: they are created and closed in the hand-over and the game starts at once.
TEST_F(GamePlayTest, TheStatisticsAfterAGenerationStayUntilOkOnlyWhenAskedFor) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "stats after generation on" : "off");
        Start();
        Flow().TheOptions().m_statsAfterGeneration = shown ? 1 : 0;
        Flow().EnterSetupMode();
        ASSERT_TRUE(Flow().GenerateBoard(4711, 1));
        const auto until = Clock::now() + std::chrono::seconds(60);
        while (GameBoard::Instance().Job().IsBusy() && Clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        app->Step();
        BoardStatsLauncher* stats = Screen().BoardStatsLauncher();
        for (int k = 0; k < GamePlay::kMarkers; ++k) {
            EXPECT_FALSE(Screen().Marker(k)->IsVisible()) << k;
        }
        EXPECT_EQ(shown, stats->IsVisible());
        EXPECT_EQ(shown, stats->ShownScreen() != nullptr);
        EXPECT_EQ(shown ? kSetupMode : kPlayMode, Play().m_mode);
        EXPECT_EQ(shown ? 1 : 0, Play().m_deferredStart);
        if (shown) {
            Settle();
            EXPECT_TRUE(stats->ShownScreen()->IsVisible());
            EXPECT_EQ(Show(Screen().Board()->GetRect()), Show(stats->ShownScreen()->GetRect()));
            TapCentreOf(Screen().Board()->Cell(0, 0));
            EXPECT_TRUE(stats->IsVisible()) << "a tap beside OK closed the statistics";
            EXPECT_EQ(kSetupMode, Play().m_mode);
            TapCentreOf(stats->OkButton());
            EXPECT_FALSE(stats->IsVisible());
            EXPECT_EQ(kPlayMode, Play().m_mode) << "OK did not start the game";
            EXPECT_EQ(0, Play().m_deferredStart);
        }
        EXPECT_EQ(1, Play().m_timingActive);
        EXPECT_EQ(Screen().Board()->Cell(4, 4), CVxFrame::Focused()) << "the centre cell";
        Settle();
        EXPECT_EQ(nullptr, stats->ShownScreen());
        End();
        ResetGlobals();
    }
}

// A whole Easy game through taps on the cells and the pop-up pad; then the next run in the same
// data folder finds the statistics, the options and, for a game left running, the game.
TEST_F(GamePlayTest, AWholeGameThroughTapsAndTheNextRunRestoresIt) {
    Start();
    StartEasyGameByTaps(123456);
    GamePlay& s = Screen();
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const int i = x * 9 + y;
            if (Grid().m_values[i] != 0) {
                continue;
            }
            int cx = 0;
            int cy = 0;
            s.Board()->CellCentre(x, y, cx, cy);
            Tap(cx, cy);
            ASSERT_TRUE(s.Scratch()->IsVisible()) << x << "," << y;
            const int d = Grid().m_solution[i];
            TapCentreOf(s.Scratch()->ButtonAt((d - 1) % 3, (d - 1) / 3));
            ASSERT_EQ(d, Grid().m_values[i]) << x << "," << y;
            backend.Advance(500);
        }
    }
    ASSERT_TRUE(Box()->IsVisible()) << "the solved message";
    EXPECT_EQ(kSolutionMode, Play().m_mode) << "the game ends showing its solution";
    EXPECT_EQ(1, LevelStatsTable::Instance().ForLevel(1).GamesPlayed());
    const uint32_t best = LevelStatsTable::Instance().ForLevel(1).Best();
    EXPECT_GT(best, 0u);
    Answer(true);
    Flow().TheOptions().m_boardTile = 2;
    Flow().TheOptions().m_tintRegions = 0;
    End();

    ResetGlobals();
    Start();
    EXPECT_EQ(1, LevelStatsTable::Instance().ForLevel(1).GamesPlayed());
    EXPECT_EQ(best, LevelStatsTable::Instance().ForLevel(1).Best());
    EXPECT_EQ(2, Flow().TheOptions().m_boardTile);
    EXPECT_EQ(0, Flow().TheOptions().m_tintRegions);

    // A game left running: its board, pencil marks and clock come back.
    StartEasyGame(654321);
    int cx = 0;
    int cy = 0;
    int empty = 0;
    while (Grid().m_values[empty] != 0) {
        ++empty;
    }
    Screen().Board()->CellCentre(empty / 9, empty % 9, cx, cy);
    Tap(cx, cy);
    TapCentreOf(Screen().Scratch()->ModeButton());
    TapCentreOf(Screen().Scratch()->ButtonAt(1, 1));
    backend.Advance(3000);
    Settle();
    const Board running = Grid();
    const uint32_t elapsed = GameClock::Instance().Elapsed();
    ASSERT_GE(elapsed, 3000u);
    ASSERT_NE(511, running.m_pencil[empty]) << "a pencil mark was made";
    End();

    ResetGlobals();
    Start();
    EXPECT_EQ(kPlayMode, Play().m_mode);
    EXPECT_TRUE(std::equal(running.m_values, running.m_values + 81, Grid().m_values));
    EXPECT_TRUE(std::equal(running.m_pencil, running.m_pencil + 81, Grid().m_pencil));
    // The clock runs on from what was saved: the last frames before the end and the first after
    // the start add a little.
    EXPECT_GE(GameClock::Instance().Elapsed(), elapsed);
    EXPECT_LT(GameClock::Instance().Elapsed(), elapsed + 500);
    EXPECT_TRUE(GameClock::Instance().IsRunning());
}

// The points popup counts its fade in paints, and for the first 2000 frame steps every step
// paints: the corner frame invalidates on each first kind and the second kind repeats that paint
// while the popup counts. So a placement's popup is gone 47 steps after it is shown, after a
// generation (15 frames a second) as in a game the start brought back (30). Made anyway, the
// left-out repaints would count too: the steps are counted with their check off, after a first
// popup has shown that none of them would have changed a pixel or a frame.
TEST_F(GamePlayTest, AScramblePointsPopupIsGoneAfterItsPaintsOnePerFrameStep) {
    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "a game the start brought back" : "after a generation");
        Start();
        Flow().TheOptions().m_scramble = 1;
        StartEasyGame();
        if (restarted) {
            End();
            ResetGlobals();
            Start();
            ASSERT_EQ(kPlayMode, Play().m_mode);
        }
        ASSERT_EQ(1, Play().m_scoringActive);
        PointsPopup* popup = Panel().Popup();
        for (const bool checked : {true, false}) {
            SCOPED_TRACE(checked ? "left-out repaints checked" : "unchecked");
            CVxApplication::CheckLeftOutRepaints(checked);
            int empty = 0;
            while (Grid().m_values[empty] != 0) {
                ++empty;
            }
            TapCell(empty / 9, empty % 9);
            ASSERT_TRUE(Screen().Scratch()->IsVisible());
            const int d = Grid().m_solution[empty];
            const Rect& r = Screen().Scratch()->ButtonAt((d - 1) % 3, (d - 1) / 3)->GetRect();
            backend.StylusDown((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            Deliver();
            backend.StylusUp((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            Deliver();
            ASSERT_EQ(d, Grid().m_values[empty]);
            ASSERT_TRUE(popup->IsVisible()) << "shown by the placement";
            int steps = 0;
            while (popup->IsVisible() && steps < 200) {
                app->Step();
                ++steps;
            }
            EXPECT_EQ(47, steps);
            if (checked) {
                EXPECT_EQ(0, CVxApplication::LeftOutRepaintsThatDiffered());
            }
        }
        CVxApplication::CheckLeftOutRepaints(true);
        End();
        ResetGlobals();
    }
}

// A game quit during its pause comes back at the time of the pause and runs on; one quit while
// it ran comes back at the time of the quit. The next run may be on another screen, with or
// without its splash screen, which holds the clock while it shows.
TEST_F(GamePlayTest, TheClockOfAGameQuitDuringAPauseComesBackAtThePause) {
    struct Case {
        const char* name;
        bool pause;
        bool splash;
    };
    const Case cases[] = {
        {"paused, then quit", true, false},
        {"paused, then quit, splash on the next run", true, true},
        {"quit while running", false, false},
        {"quit while running, splash on the next run", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(480, 640);
        StartEasyGame();
        for (int i = 0; i < 10; ++i) {
            backend.Advance(300);
            Settle();
        }
        if (c.pause) {
            TapCentreOf(Screen().Panel()->Control(pauseButton));
            ASSERT_EQ(1, Play().m_paused);
        }
        const uint32_t atPause = GameClock::Instance().Elapsed();
        for (int i = 0; i < 13; ++i) {
            backend.Advance(1000);
            Settle();
        }
        const uint32_t expected = c.pause ? atPause : GameClock::Instance().Elapsed();
        Flow().TheOptions().m_showSplash = c.splash ? 1 : 0;
        End();

        ResetGlobals();
        Start(240, 320);
        EXPECT_EQ(kPlayMode, Play().m_mode);
        const uint32_t restored = GameClock::Instance().Elapsed();
        EXPECT_GE(restored, expected);
        EXPECT_LT(restored, expected + 500) << "restored " << restored << ", not " << expected;
        if (c.splash) {
            for (int i = 0; i < 4; ++i) {
                backend.Advance(1000);
                Settle();
            }
            EXPECT_LT(GameClock::Instance().Elapsed(), restored + 500) << "ran under the splash";
            for (int i = 0; i < 2; ++i) {
                backend.Advance(1000);
                Settle();
            }
        }
        const uint32_t shown = GameClock::Instance().Elapsed();
        for (int i = 0; i < 8; ++i) {
            backend.Advance(1000);
            Settle();
        }
        const uint32_t ran = GameClock::Instance().Elapsed() - shown;
        EXPECT_TRUE(GameClock::Instance().IsRunning());
        EXPECT_GE(ran, 8000u) << "the clock does not run on";
        EXPECT_LT(ran, 8500u);
        Flow().TheOptions().m_showSplash = 0;
        End();
        ResetGlobals();
    }
}

// Minimised, the game sleeps with its clock held; a window manager that ignores the request
// leaves the window in front, and the next tap or key on it wakes the game with its clock.
TEST_F(GamePlayTest, ATapOrKeyOnAMinimisedWindowWakesTheGame) {
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "key" : "tap");
        Start();
        StartEasyGame();
        TapCentreOf(Screen().AppBar()->MinimiseButton());
        ASSERT_TRUE(app->IsSuspended());
        EXPECT_FALSE(GameClock::Instance().IsRunning());
        const uint32_t held = GameClock::Instance().Elapsed();
        backend.Advance(5000);
        Settle();
        EXPECT_EQ(held, GameClock::Instance().Elapsed());
        if (key) {
            PressKey(HardwareKeys::kLeft);
        } else {
            TapCentreOf(Screen().Board()->Cell(4, 4));
        }
        EXPECT_FALSE(app->IsSuspended());
        EXPECT_TRUE(GameClock::Instance().IsRunning());
        backend.Advance(1000);
        Settle();
        EXPECT_GE(GameClock::Instance().Elapsed(), held + 1000);
        EXPECT_LT(GameClock::Instance().Elapsed(), held + 1500) << "the sleep was counted";
        End();
        ResetGlobals();
    }
}

// The mode stored in the saved game (at byte 106 of the value).
int StoredMode() {
    RegistryKey key;
    if (key.Open(RegistryRoot::LocalMachine, GameState::kKeyPath, RegistryKey::Access::Read) !=
        RegistryKey::Result::Ok) {
        return -1;
    }
    std::vector<std::uint8_t> bytes(GameState::kMaxLength);
    std::uint32_t type = 0;
    std::size_t size = 0;
    if (key.Query(GameState::kValueName, type, bytes, size) != RegistryKey::Result::Ok ||
        size < 108) {
        return -1;
    }
    return bytes[106] | bytes[107] << 8;
}

// Each game started or ended is written at once, the running game left as it is.
TEST_F(GamePlayTest, GamesAreWrittenAsTheyStartAndEndWithoutLeavingTheRunningMode) {
    Start();
    EXPECT_EQ(kSetupMode, StoredMode()) << "the first run writes its defaults";
    StartEasyGame(777);
    EXPECT_EQ(kPlayMode, StoredMode()) << "written as the game started";

    const Board player = Grid();
    Flow().ShowSolution();
    ASSERT_EQ(kSolutionMode, Play().m_mode);
    EXPECT_TRUE(Screen().SaveRunningGame());
    EXPECT_EQ(kPlayMode, StoredMode()) << "the mode leaving Solution would reach";
    EXPECT_EQ(kSolutionMode, Play().m_mode) << "the running game stays in Solution";
    EXPECT_TRUE(std::equal(Grid().m_solution, Grid().m_solution + 81, Grid().m_values));
    EXPECT_TRUE(std::equal(player.m_values, player.m_values + 81,
                           GameBoard::Instance().BackupGrid().m_values))
        << "the player's grid is still kept for leaving Solution";
}

// The daily batch runs between the frame steps: the window keeps stepping at its generation
// rate with the markers up, the levels that find no board are told in the message box with
// the boards made kept, and closing the game stops the batch at once.
TEST_F(GamePlayTest, TheDailyBatchKeepsTheFrameStepsRunning) {
    Start();
    Flow().EnterSetupMode();
    Options& options = Flow().TheOptions();
    std::fill(std::begin(options.m_minimumCounts), std::end(options.m_minimumCounts), 9);
    GameBoard::Instance().Job().SetRunLimit(20000);
    ASSERT_TRUE(Flow().GenerateDailyBoards(612345));
    int busySteps = 0;
    auto longest = Clock::duration::zero();
    const auto until = Clock::now() + std::chrono::seconds(120);
    while (Flow().DailyBatchRunning() && Clock::now() < until) {
        EXPECT_TRUE(Screen().Marker(0)->IsVisible());
        const auto before = Clock::now();
        app->Step();
        longest = std::max(longest, Clock::now() - before);
        busySteps += GameBoard::Instance().Job().IsBusy() ? 1 : 0;
    }
    ASSERT_FALSE(Flow().DailyBatchRunning());
    EXPECT_GE(busySteps, 2) << "frame steps ran while the worker searched";
    EXPECT_LT(longest, std::chrono::milliseconds(1500)) << "no step waited for a generation";
    Settle();
    EXPECT_FALSE(Screen().Marker(0)->IsVisible());
    ASSERT_NE(nullptr, Box());
    EXPECT_TRUE(Box()->IsVisible());
    const String& text = Box()->TextFrame()->GetSourceText();
    const std::u16string shown = text.Buffer() != nullptr ? text.Buffer() : u"";
    EXPECT_NE(shown.find(u"No Extreme board with point symmetry was found from seed 412345."),
              std::u16string::npos);
    const PuzzleDescriptor& kept = GameBoard::Instance().Descriptor();
    EXPECT_LT(kept.m_level, PuzzleDescriptor::kExtreme) << "the last board made stays";
    EXPECT_EQ(12345 + (kept.m_level - 1) * 100000, kept.m_seed);

    // Closing while a level searches: the worker stops, nothing is handed over.
    GameBoard::Instance().Job().SetRunLimit(0);
    ASSERT_TRUE(Flow().GenerateDailyBoards(612345));
    const auto closing = Clock::now();
    End();
    EXPECT_LT(Clock::now() - closing, std::chrono::seconds(5));
    EXPECT_FALSE(GameBoard::Instance().Job().IsBusy());
}

} // namespace
