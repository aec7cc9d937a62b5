// The control panel: its places and controls on each of the seven screens in each mode, with
// nothing outside the panel and no overlaps but the intended one; the rectangles of the 240 x
// 320 and 320 x 240 layouts; UpdateButtons' visibility rules; the points; a tap between the
// controls; the mode buttons' pressed look.
#include "framework/CVxFrameButton.h"
#include "framework/CVxFrameImageButton.h"
#include "framework/CVxFrameLabel.h"
#include "game/screens/ColourPad.h"
#include "game/screens/PencilPad.h"
#include "game/screens/PointsPopup.h"
#include "game/screens/ValuePad.h"
#include "media/Graphics.h"
#include "media/ImageResource.h"
#include "media/PlainImage.h"
#include "media/ResourceRef.h"
#include "media/ScreenInfo.h"
#include "tests/game/PanelBench.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <vector>

namespace {

using enum PanelControl;
using gametest::PanelBench;

// Rectangles are compared as this text rather than as values, so a failed check prints both sides
// as left, top, right, bottom, the order the expected ones are written in.
std::string Show(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
    return out.str();
}

// The enum value is the index and nothing checks it against the table, so the names must stay in
// the order of PanelControl; a control added in the middle needs its name at the same position.
const char* Name(PanelControl control) {
    static const char* const names[] = {
        "pause",         "steps",           "file",           "new",         "restart",
        "play",          "solution",        "variants",       "check",       "load",
        "save",          "clear",           "newGame",        "actionCheck", "easy",
        "regular",       "medium",          "hard",           "extreme",     "boxHint",
        "numberHint",    "cellHint",        "techniqueHints", "pencilHint",  "solveStep",
        "leaveSolution", "colourPad",       "valuePad",       "pencilPad",   "colourPadToggle",
        "historyToggle", "solveCellToggle", "sketchToggle",   "score",       "gameTime"};
    return names[static_cast<int>(control)];
}

// Neighbours that just share an edge have to count as apart: at 240 x 320 the pause button ends at
// y 275, where the solve-cell toggle begins.
bool Overlap(const Rect& a, const Rect& b) {
    return !a.Intersect(b).IsEmpty();
}

// Edges may coincide, as with the file button, whose left and bottom edges are the panel's own at
// 240 x 320.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The one overlay of two controls that show together: the colour-pad toggle sits on the
// pencil pad's hidden first button.
bool IntendedOverlay(PanelControl a, PanelControl b) {
    // Both orders are accepted, so the answer does not depend on which of the two has the lower
    // number in PanelControl.
    return (a == colourPadToggle && b == pencilPad) || (a == pencilPad && b == colourPadToggle);
}

struct Screen {
    int width, height;
};
// The last three are the first three doubled; 320 x 320 has no doubled partner here.
constexpr Screen kScreens[] = {{240, 320}, {320, 240}, {240, 240}, {320, 320},
                               {480, 640}, {640, 480}, {480, 480}};

struct Mode {
    const char* name;
    void (GameFlow::*enter)();
};
// The order is part of the test: one bench goes through the modes in turn, so each is laid out
// over whatever the mode before it left behind.
const Mode kModes[] = {{"Setup", &GameFlow::EnterSetupMode},
                       {"Play", &GameFlow::EnterPlayMode},
                       {"File", &GameFlow::EnterFileMode},
                       {"Solution", &GameFlow::EnterSolutionMode}};

TEST(ControlPanelLayout, OnEveryScreenAndInEveryModeTheShownControlsFitAndDoNotOverlap) {
    for (const Screen& screen : kScreens) {
        PanelBench bench(screen.width, screen.height);
        const Rect all{0, 0, screen.width, screen.height};
        ASSERT_TRUE(Inside(bench.rect, all));
        // Solution mode picks its level button by the board's level, so the board is given one
        // before the modes are entered.
        bench.bench.board.Descriptor().m_level = 4;
        for (const Mode& mode : kModes) {
            // Scoring hides the history toggle, so both ways round are laid out.
            for (bool scoring : {false, true}) {
                (bench.flow.get()->*mode.enter)();
                // Read back after the mode is entered, so that the playing flag passed on agrees
                // with the mode the flow is really in.
                const bool playing = bench.bench.play.m_mode == kPlayMode;
                // Timing, hints and moves are all on and Scramble is off, which brings out as many
                // controls at once as the mode allows and makes the overlap check strict.
                bench.panel->UpdateButtons(true, scoring, false, true, playing, true);
                bench.panel->ShowPoints(-7);
                const std::string where = std::to_string(screen.width) + "x" +
                                          std::to_string(screen.height) + " " + mode.name +
                                          (scoring ? " scoring" : "");
                std::vector<PanelControl> shown;
                for (int i = 0; i < ControlPanel::kControls; ++i) {
                    const auto control = static_cast<PanelControl>(i);
                    // Hidden controls are left out because several share a place: restart and play
                    // both stand at (80,305,120,320) on a 240 x 320 screen.
                    if (bench.Visible(control)) {
                        shown.push_back(control);
                        const Rect& r = bench.Control(control)->GetRect();
                        // An empty rectangle overlaps nothing, so the pair check below would let a
                        // control without a size through.
                        EXPECT_FALSE(r.IsEmpty()) << where << " " << Name(control);
                        EXPECT_TRUE(Inside(r, bench.rect))
                            << where << " " << Name(control) << " " << Show(r);
                    }
                }
                // The popup is no PanelControl and stays out of the pair check, since it is meant
                // to cover others: at 240 x 320 its (5,263,75,299) lies across the game time at
                // (26,259,75,274).
                EXPECT_TRUE(Inside(bench.panel->Popup()->GetRect(), bench.rect)) << where;
                // Each pair is met once, with the lower-numbered control first.
                for (std::size_t i = 0; i < shown.size(); ++i) {
                    for (std::size_t j = i + 1; j < shown.size(); ++j) {
                        const Rect& a = bench.Control(shown[i])->GetRect();
                        const Rect& b = bench.Control(shown[j])->GetRect();
                        EXPECT_TRUE(!Overlap(a, b) || IntendedOverlay(shown[i], shown[j]))
                            << where << ": " << Name(shown[i]) << " " << Show(a) << " and "
                            << Name(shown[j]) << " " << Show(b);
                    }
                }
                // With an empty list the loops above would check nothing and pass; this floor
                // makes a mode that shows too little fail.
                EXPECT_GE(shown.size(), 9u) << where;
            }
        }
    }
}

struct Placed {
    PanelControl control;
    Rect rect;
};

// The rectangles are in screen coordinates and are read whether or not the control is visible, so
// one table can hold controls of different modes without entering any.
void ExpectRects(PanelBench& bench, const std::vector<Placed>& rows, const char* where) {
    for (const Placed& row : rows) {
        EXPECT_EQ(Show(row.rect), Show(bench.Control(row.control)->GetRect()))
            << where << " " << Name(row.control);
    }
}

TEST(ControlPanelLayout, Portrait240x320PlacesEveryControlBelowTheBoard) {
    PanelBench bench(240, 320);
    ASSERT_EQ(Show({0, 258, 240, 320}), Show(bench.rect));
    // Places 0 to 5 are the upper row and 6 to 11 the lower one. Six times 40 fills the width of
    // 240 exactly; place 8, for example, is (80,305,120,320), where restart and play stand.
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(Show({40 * k, 290, 40 * k + 40, 305}), Show(bench.panel->Place(k))) << k;
        EXPECT_EQ(Show({40 * k, 305, 40 * k + 40, 320}), Show(bench.panel->Place(6 + k))) << k;
    }
    // Equal rectangles in this table are alternatives for one place: new game, clear and leave
    // solution all take place 0. The layout test above fails if two of them show together.
    ExpectRects(bench,
                {
                    {valuePad, {79, 260, 239, 275}},
                    {colourPad, {79, 260, 239, 275}},
                    {pencilPad, {79, 275, 239, 290}},
                    {colourPadToggle, {79, 275, 95, 289}},
                    {sketchToggle, {63, 275, 79, 289}},
                    {gameTimeLabel, {26, 259, 75, 274}},
                    // In the history toggle's place, which scoring always hides, up to the
                    // sketch toggle.
                    {scoreLabel, {33, 275, 63, 290}},
                    {pauseButton, {1, 260, 17, 275}},
                    {solveCellToggle, {1, 275, 17, 290}},
                    {stepsButton, {17, 275, 33, 290}},
                    {historyToggle, {33, 275, 49, 290}},
                    {fileButton, {0, 305, 40, 320}},
                    {restartButton, {80, 305, 120, 320}},
                    {playButton, {80, 305, 120, 320}},
                    {checkButton, {200, 305, 240, 320}},
                    {newGameButton, {0, 290, 40, 305}},
                    {clearButton, {0, 290, 40, 305}},
                    {leaveSolutionButton, {0, 290, 40, 305}},
                    {extremeButton, {200, 290, 240, 305}},
                    {solveStepButton, {200, 290, 240, 305}},
                },
                "240x320");
    EXPECT_EQ(Show({5, 263, 75, 299}), Show(bench.panel->Popup()->GetRect()));
    // The background stops at 305, where the lower row of buttons begins; at this width those
    // buttons touch, so no gap is left between them.
    EXPECT_EQ(Show({0, 258, 240, 305}), Show(bench.panel->Background()->GetRect()));
    EXPECT_EQ(255, bench.panel->Background()->Alpha());
}

TEST(ControlPanelLayout, Landscape320x240PlacesTwoColumnsBesideTheBoard) {
    PanelBench bench(320, 240);
    ASSERT_EQ(Show({240, 18, 320, 240}), Show(bench.rect));
    // Here the places run left to right in pairs, then down: k = 7 is column 1 of row 3, so x =
    // 240 + 40 = 280 and y = 150 + 45 = 195.
    for (int k = 0; k < 12; ++k) {
        const int x = 240 + 40 * (k % 2);
        const int y = 150 + 15 * (k / 2);
        EXPECT_EQ(Show({x, y, x + 40, y + 15}), Show(bench.panel->Place(k))) << k;
    }
    ExpectRects(bench,
                {
                    {valuePad, {240, 34, 272, 109}},
                    {pencilPad, {272, 34, 304, 109}},
                    {colourPadToggle, {272, 34, 288, 48}},
                    {solveCellToggle, {304, 34, 320, 48}},
                    {stepsButton, {304, 49, 320, 63}},
                    {historyToggle, {304, 64, 320, 78}},
                    {sketchToggle, {304, 79, 320, 93}},
                    {gameTimeLabel, {240, 109, 304, 124}},
                    {pauseButton, {304, 109, 320, 124}},
                    {scoreLabel, {240, 124, 320, 139}},
                    {fileButton, {240, 195, 280, 210}},
                    {newGameButton, {240, 150, 280, 165}},
                    {checkButton, {280, 225, 320, 240}},
                },
                "320x240");
    // Two columns of five buttons.
    const Rect& last = bench.panel->Values()->Button(9)->GetRect();
    // The last button ends in the pad's own corner: four rows of 15 below 34 give the top 94, and
    // the second column of 16 runs from 256 to 272.
    EXPECT_EQ(Show({256, 94, 272, 109}), Show(last));
}

TEST(ControlPanelLayout, HiResDoublesEverySize) {
    // Each edge is twice that of the 240 x 320 table, so a change to one of these controls there
    // has to be made here too.
    PanelBench hiRes(480, 640);
    ExpectRects(hiRes,
                {
                    {valuePad, {158, 520, 478, 550}},
                    {gameTimeLabel, {52, 518, 150, 548}},
                    {pauseButton, {2, 520, 34, 550}},
                    {stepsButton, {34, 550, 66, 580}},
                    {scoreLabel, {66, 550, 126, 580}},
                    {fileButton, {0, 610, 80, 640}},
                    {checkButton, {400, 610, 480, 640}},
                },
                "480x640");
}

// One bench at a time: each loads the skin into the one resource set.
TEST(ControlPanelLayout, TheSquarePortraitPlateLetsTheBoardThrough) {
    // Being square is not enough: 320 x 320 keeps the opaque 255, and just the 240 and 480 squares
    // get the translucent 200.
    const struct {
        Screen screen;
        int alpha;
    } rows[] = {{{240, 240}, 200}, {{480, 480}, 200}, {{320, 320}, 255}, {{240, 320}, 255}};
    for (const auto& row : rows) {
        PanelBench bench(row.screen.width, row.screen.height);
        EXPECT_EQ(row.alpha, bench.panel->Background()->Alpha()) << row.screen.width;
    }
}

TEST(ControlPanelLayout, A320WidePanelHasAPitchOf56) {
    PanelBench bench(320, 320);
    // Six buttons of 40 spread over 320 leave five gaps of 16, hence the pitch: place 4 starts at
    // 4 * 56 = 224, and place 11, the sixth of the lower row, at 5 * 56 = 280, ending at the
    // panel's edge.
    EXPECT_EQ(Show({224, 290, 264, 305}), Show(bench.panel->Place(4)));
    EXPECT_EQ(Show({280, 305, 320, 320}), Show(bench.panel->Place(11)));
}

// A plate made in memory, each row of its own colour.
class RowPlate : public ImageResource {
public:
    explicit RowPlate(int height) : m_height(height) {}
    bool Load() override {
        auto* image = new PlainImage;
        image->Create(320, m_height);
        for (int y = 0; y < m_height; ++y) {
            // The first rectangle is the whole image and the last four numbers limit the fill to
            // one row. For 62 rows the colours run from 0x1000 to 0x103D, so no two rows match and
            // none equals the white or black painted underneath later.
            image->FillRect565({0, 0, 320, m_height}, 255, 0, y, 320, y + 1,
                               static_cast<std::uint16_t>(0x1000 + y));
        }
        Store(image);
        return true;
    }

private:
    int m_height;
};

// The background ends above the mode row, whose buttons stand 16 pixels apart at this width:
// the plate goes on under the row with its own rows (47 to 61 of the panel's 62), opaque, so
// the gaps show neither black nor what lies below. A plate just the panel's height will do.
TEST(ControlPanelLayout, On320x320TheModeRowLiesOnThePlate) {
    const struct {
        const char* name;
        int plateHeight; // 0: the skin's plate
    } plates[] = {{"the skin's plate", 0}, {"a plate the panel's height", 62}};
    for (const auto& p : plates) {
        SCOPED_TRACE(p.name);
        // Declared before the bench so that it is destroyed after it, because the panel's strip
        // may be bound to it. With height 0 it is never bound.
        RowPlate rowPlate(p.plateHeight);
        PanelBench bench(320, 320);
        ASSERT_EQ(Show({0, 258, 320, 320}), Show(bench.rect));
        ResourceRef& strip = static_cast<CVxFrameImageButton*>(bench.panel->Background())->Strip();
        if (p.plateHeight > 0) {
            strip.Bind(&rowPlate, false);
        }
        // Fetched after the binding, so that the pixels compared below come from the plate now in
        // use.
        const Graphic* plate = strip.Get();
        ASSERT_NE(nullptr, plate);
        // With the buttons hidden the full width of the mode row must be plate; a visible one
        // would cover its pixels and spoil the count.
        for (int i = 0; i < ControlPanel::kControls; ++i) {
            bench.Control(static_cast<PanelControl>(i))->SetVisible(false);
        }
        const Rect row{0, 305, 320, 320};
        // Two opposite colours are needed: a row left unpainted could match a plate that happens
        // to have the colour below it, but not both times, and a translucent plate would give
        // different mixtures.
        for (const std::uint16_t below : {0xFFFF, 0x0000}) {
            PlainImage* screen = Graphics::Instance().GetScreenImage();
            const Rect& all = bench.bench.app->ScreenRect();
            // The fill goes straight into the screen image and has to come before the repaint,
            // which then must cover it.
            screen->FillRect565(all, 255, all.left, all.top, all.right, all.bottom, below);
            bench.bench.app->PaintScreen(all);
            int plateRows = 0;
            for (int y = row.top; y < row.bottom; ++y) {
                // A row counts only if all 320 pixels match. The panel starts at x 0 and y 258, so
                // screen row 305 is compared with plate row 47 and row 319 with row 61, the last
                // of a plate 62 high.
                bool own = true;
                for (int x = row.left; x < row.right; ++x) {
                    own = own && screen->GetPixel(x, y) == plate->GetPixel(x, y - 258);
                }
                plateRows += own ? 1 : 0;
            }
            EXPECT_EQ(row.Height(), plateRows) << "the plate's own rows, over " << below;
        }
        // The last fill was black, so any other colour above the mode row was put there by the
        // repaint. This relies on black being the second colour of the loop.
        EXPECT_GT(bench.bench.PixelsOtherThan({0, 258, 320, 305}, 0), 0) << "the plate above it";
    }
}

// Which controls UpdateButtons shows, by its six flags.
TEST(ControlPanelUpdateButtons, ShowsByThePlayStateFlags) {
    // The first six flags are the arguments in UpdateButtons' order, the next six the expected
    // visibility. The rows show pause coming with timing or scoring, and history needing play and
    // moves without scoring or Scramble.
    const struct {
        const char* name;
        bool timing, scoring, scramble, hasHints, playing, hasMoves;
        bool gameTime, pause, score, steps, colourToggle, history;
    } rows[] = {
        {"nothing running", false, false, false, false, false, false, false, false, false, false,
         false, false},
        {"timing", true, false, false, false, true, false, true, true, false, false, true, false},
        {"scoring", false, true, false, false, true, true, false, true, true, false, true, false},
        {"hints", false, false, false, true, false, false, false, false, false, true, false, false},
        {"moves in play", false, false, false, false, true, true, false, false, false, false, true,
         true},
        {"moves in Scramble", false, false, true, false, true, true, false, false, false, false,
         true, false},
    };
    // One panel serves all rows, so each call must also undo the one before: the hints row has to
    // hide the score that the scoring row showed.
    PanelBench bench;
    for (const auto& row : rows) {
        bench.panel->UpdateButtons(row.timing, row.scoring, row.scramble, row.hasHints, row.playing,
                                   row.hasMoves);
        EXPECT_EQ(row.gameTime, bench.Visible(gameTimeLabel)) << row.name;
        EXPECT_EQ(row.pause, bench.Visible(pauseButton)) << row.name;
        EXPECT_EQ(row.score, bench.Visible(scoreLabel)) << row.name;
        EXPECT_EQ(row.steps, bench.Visible(stepsButton)) << row.name;
        EXPECT_EQ(row.colourToggle, bench.Visible(colourPadToggle)) << row.name;
        // Outside play UpdateButtons leaves the history toggle as it was, so its visibility then
        // depends on the earlier rows and is not compared.
        if (row.playing) {
            EXPECT_EQ(row.history, bench.Visible(historyToggle)) << row.name;
        }
    }
}

TEST(ControlPanelUpdateButtons, ScrambleHidesTheCheckedHistoryToggleAndNoMovesAlsoUnchecksIt) {
    PanelBench bench;
    CVxFrameButton* history = bench.panel->Button(historyToggle);
    history->SetPressed(true);
    // Moves exist here, so the toggle is hidden for Scramble alone and its pressed state must
    // outlast the hiding.
    bench.panel->UpdateButtons(false, false, true, false, true, true);
    EXPECT_FALSE(history->IsVisible());
    EXPECT_TRUE(history->IsPressed()) << "Scramble with moves keeps it checked";
    bench.panel->UpdateButtons(false, false, false, false, true, false);
    EXPECT_FALSE(history->IsVisible());
    EXPECT_FALSE(history->IsPressed()) << "no moves uncheck it";
    // The call before cleared both states, so both are set again; otherwise a call that leaves the
    // toggle alone could not be told from one that clears it.
    history->SetPressed(true);
    history->SetVisible(true);
    bench.panel->UpdateButtons(false, false, false, false, false, false);
    EXPECT_TRUE(history->IsVisible() && history->IsPressed()) << "left alone outside Play";
}

TEST(ControlPanelUpdateButtons, TheStepBrowserCountsTheHints) {
    PanelBench bench;
    bench.panel->UpdateButtons(false, false, false, false, true, false);
    EXPECT_EQ(0, bench.host.stepCount);
}

TEST(ControlPanel, PointsShowTheDigitsOnGreenOrRed) {
    PanelBench bench;
    bench.panel->ShowPoints(-50);
    PointsPopup* popup = bench.panel->Popup();
    EXPECT_TRUE(popup->IsVisible());
    // The popup drops the sign and leaves it to the colour, whereas the score label further down
    // keeps its minus.
    EXPECT_EQ("50", gametest::Narrow(popup->Text()));
    EXPECT_EQ(PointsPopup::kLossColour, popup->Style().m_backgroundColour);
    bench.panel->ShowPoints(30);
    EXPECT_EQ(PointsPopup::kGainColour, popup->Style().m_backgroundColour);
    bench.panel->ShowScore(-120);
    EXPECT_EQ("-120", gametest::Narrow(bench.panel->ScoreLabel()->Text()));
}

TEST(ControlPanel, ATapBetweenTheControlsReturnsTheBoardToPlainPlay) {
    PanelBench bench;
    bench.flow->EnterPlayMode();
    // A value and two toggles are set first, so that each reset by the tap can be seen.
    bench.panel->Values()->Button(3)->Check();
    bench.panel->Button(historyToggle)->SetPressed(true);
    bench.panel->Button(solveCellToggle)->SetPressed(true);
    // The setup above may have made calls of its own; clearing the logs leaves just those of the
    // tap.
    bench.screen.calls.clear();
    bench.host.calls.clear();
    // On the 240 x 320 layout x 22 falls between the pause button, which ends at 17, and the game
    // time, which starts at 26. The points popup would cover this spot, but this test shows no
    // points.
    bench.bench.Tap(22, 265);
    EXPECT_EQ(0, bench.panel->Values()->Selection());
    EXPECT_FALSE(bench.panel->Button(historyToggle)->IsPressed());
    EXPECT_FALSE(bench.panel->Button(solveCellToggle)->IsPressed());
    // Turning the history marks off must be the first thing the host hears; later calls are not
    // looked at.
    EXPECT_EQ((std::vector<std::string>{"history marks off"}),
              std::vector<std::string>(bench.host.calls.begin(), bench.host.calls.begin() + 1));
    // For the screen it is enough that the call occurs somewhere among the others.
    EXPECT_NE(std::find(bench.screen.calls.begin(), bench.screen.calls.end(), "scratch hide"),
              bench.screen.calls.end());

    bench.panel->Values()->Button(3)->Check();
    // Without hints this button may be hidden, and a tap on its place would then reach the panel
    // and clear the value just chosen again.
    bench.Control(stepsButton)->SetVisible(true);
    bench.TapCentreOf(stepsButton);
    EXPECT_NE(0, bench.panel->Values()->Selection()) << "a tap on a control is the control's";
}

TEST(ControlPanel, TheModesShowTheirSetAndLatchTheirModeButton) {
    PanelBench bench;
    bench.bench.board.Descriptor().m_level = 3;
    bench.flow->EnterSolutionMode();
    EXPECT_TRUE(bench.Visible(leaveSolutionButton));
    // These four and the medium button checked next are the five level buttons; level 3 must leave
    // medium alone on show.
    for (PanelControl level : {easyButton, regularButton, hardButton, extremeButton}) {
        EXPECT_FALSE(bench.Visible(level)) << Name(level);
    }
    EXPECT_TRUE(bench.Visible(mediumButton)) << "only the board's level";
    EXPECT_TRUE(bench.panel->Button(solutionButton)->IsPressed());
    // File mode is entered straight from Solution mode, so the check that the solution button is
    // released has a pressed button to start from.
    bench.flow->EnterFileMode();
    EXPECT_TRUE(bench.panel->Button(fileButton)->IsPressed());
    EXPECT_FALSE(bench.panel->Button(solutionButton)->IsPressed());
    for (PanelControl control : {newGameButton, loadButton, saveButton, playButton}) {
        EXPECT_TRUE(bench.Visible(control)) << Name(control);
    }
    // Restart has the same place as play, which File mode shows, so it has to give way.
    EXPECT_FALSE(bench.Visible(restartButton));
}

TEST(ControlPanel, WithGreaterLessOnTheClearButtonStartsHidden) {
    for (bool greaterLess : {false, true}) {
        PanelBench bench(240, 320, greaterLess);
        // No mode is entered and nothing is updated first, so this is the state the panel is built
        // with; running both settings shows that the difference comes from the flag.
        EXPECT_EQ(!greaterLess, bench.Visible(clearButton)) << greaterLess;
    }
}

} // namespace
