// The new-game dialog over the board in a running application, with the real game flow: the
// seed on the six wheels and from their arrows, "Random" from the tick count, the level's title,
// colour and statistics, their reset behind a question, "Generate Daily" in its place when daily
// boards are offered, a generation from "OK" whose seed line is the dialog's, modality, the focus
// and the stylus given back when the dialog closes, and the layout.
#include "DialogBench.h"

#include "GameFlowTestSupport.h"
#include "foundation/MemberDelegate.h"
#include "foundation/RandomSource.h"
#include "framework/CVxFrameImageButton.h"
#include "framework/CVxFrameLabel.h"
#include "framework/CVxFrameMessage.h"
#include "framework/CVxFrameSkinButton.h"
#include "framework/CVxFrameSpinner.h"
#include "framework/CVxFrameText.h"
#include "game/screens/NewGameDialog.h"
#include "platform/HardwareKeys.h"
#include "platform/TickCount.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using gametest::FlowDialogBench;
using gametest::RecordingScreen;

// 220 wide, so that the gap between the buttons is 2 with buttons 70 wide.
constexpr Rect kDialog{10, 18, 230, 258};

// Reads from the highest wheel down to wheel 0, the units, so the text has the digits in reading
// order with leading zeros.
std::string Digits(const NewGameDialog& dialog) {
    std::string digits;
    for (int k = NewGameDialog::kWheels - 1; k >= 0; --k) {
        digits += static_cast<char>('0' + dialog.Wheel(k)->Value());
    }
    return digits;
}

// Runs the dialog with the real flow and a recording screen. The flag for daily boards is read
// once in SetUp, so a derived fixture must set it before calling this SetUp.
class NewGameDialogTest : public FlowDialogBench<NewGameDialog> {
public:
    void SetUp() override {
        FlowDialogBench::SetUp();
        // Set before the dialog is started, so that it finds the offer of daily boards already
        // decided.
        flow->play.m_dailyAvailable = daily ? 1 : 0;
        StartDialog(true, kDialog);
    }
    void TearDown() override {
        // The pinned tick count belongs to the whole process; it is released here so that it does
        // not reach into later tests.
        SetFixedTickCount(std::nullopt);
        FlowDialogBench::TearDown();
    }
    // Settle lets the application handle the change before the test taps or reads the focus.
    void Show(int level) {
        dialog->ShowLevel(level);
        dialog->SetVisible(true);
        Settle();
    }
    // The cast is not checked; it relies on the dialog's message child being a CVxFrameMessage.
    CVxFrameMessage* Box() { return static_cast<CVxFrameMessage*>(dialog->MessageChild()); }
    std::string Line(int i) { return RecordingScreen::Narrow(dialog->StatisticsLine(i)->Text()); }

    bool daily = false;
};

TEST_F(NewGameDialogTest, TheWheelsHoldTheSeedsDigitsUnitsFirst) {
    // Only the last six digits fit on the wheels: 1234567 becomes 234567. The largest 32-bit value
    // must be split as an unsigned number to give 967295, since read as signed it would be -1.
    const struct {
        uint32_t seed;
        const char* shown;
        int32_t read;
    } cases[] = {
        {1234567, "234567", 234567}, {7, "000007", 7},       {0, "000000", 0},
        {999999, "999999", 999999},  {4711, "004711", 4711}, {4294967295u, "967295", 967295},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        dialog->SetSeed(c.seed);
        EXPECT_EQ(c.shown, Digits(*dialog));
        EXPECT_EQ(c.read, dialog->Seed());
    }
    dialog->SetSeed(1);
    EXPECT_EQ(1, dialog->Wheel(0)->Value()) << "the first wheel is not the units";
}

TEST_F(NewGameDialogTest, TheArrowsOfTheWheelsMakeTheSeed) {
    dialog->SetSeed(0);
    Show(1);
    // From 000000, three steps up on the units give 3, one step up on the sixth wheel gives
    // 100000, and one step down on the hundreds wraps 0 to 9. No wheel borrows from its neighbour,
    // so the result is 100903.
    const struct {
        int wheel;
        bool up;
        int taps;
    } taps[] = {{0, true, 3}, {5, true, 1}, {2, false, 1}};
    for (const auto& t : taps) {
        CVxFrameSpinner* wheel = dialog->Wheel(t.wheel);
        for (int i = 0; i < t.taps; ++i) {
            TapOn(t.up ? wheel->TopLeftButton() : wheel->BottomRightButton());
        }
    }
    EXPECT_EQ("100903", Digits(*dialog)) << "the hundreds did not wrap down to 9";
    EXPECT_EQ(100903, dialog->Seed());
}

// The headless backend pins the tick count to its virtual clock at every frame step, so the
// table pins it itself between steps.
TEST_F(NewGameDialogTest, RandomSeedsTheSharedSourceFromTheTickCount) {
    // The seed shown is the generator's new state modulo 1000000. Tick 0 leaves just the constant
    // 12345; tick 1000 leaves 4003629569, of which 629569 is shown. The last case repeats tick 0
    // to show that switching the sound off silences the chime without changing the seed.
    const struct {
        uint32_t tick;
        bool soundOff;
        const char* shown;
    } cases[] = {
        {0, false, "012345"},
        // 1000 x 1103515245 + 12345 = 1103515257345 = 256 x 2^32 + 4003629569.
        {1000, false, "629569"},
        {0, true, "012345"},
    };
    Show(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tick);
        SoundManager::Instance().SetSoundOff(c.soundOff);
        flow->screen.m_sounds.clear();
        // Differs from each expected result, so a call that rolled nothing would be noticed.
        dialog->SetSeed(999999);
        // Pinned directly before a direct call to OnRandom; a tap would step frames in between and
        // replace the tick count.
        SetFixedTickCount(c.tick);
        dialog->OnRandom();
        EXPECT_EQ(c.shown, Digits(*dialog));
        EXPECT_EQ(c.soundOff ? std::vector<GameSound>{} : std::vector<GameSound>{GameSound::kChime},
                  flow->screen.m_sounds);
    }
    // SoundManager is shared by the whole process, so the sound is switched on again for what
    // follows.
    SoundManager::Instance().SetSoundOff(false);
    dialog->SetSeed(999999);
    TapOn(dialog->RandomButton());
    // During a tap the tick count is not the test's to choose, so the expected seed is worked out
    // from the state the shared source was left in.
    EXPECT_EQ(static_cast<int32_t>(RandomSource::Shared().State() % 1000000), dialog->Seed())
        << "the Random button rolled no seed";
}

TEST_F(NewGameDialogTest, ShowsTheLevelsNameColourAndStatistics) {
    LevelStats& regular = LevelStatsTable::Instance().ForLevel(2);
    // Times are in milliseconds: 3723000 is 01:02:03 and 7323000 is 02:02:03. Their average,
    // 5523000, is 01:32:03.
    regular.AddTime(3723000);
    regular.AddTime(7323000);
    regular.m_games = 2;
    regular.SubmitScore(1500);
    // Levels 6 and 0 both show this record, so both must report nine games.
    LevelStatsTable::Instance().ForLevel(6).m_games = 9;
    const struct {
        int32_t level;
        const char* title;
        uint32_t colour;
        std::vector<std::string> lines;
    } cases[] = {
        {1,
         "Easy",
         0x64FF64,
         {"Games Solved: 0", "Average Time: 00:00:00", "Best Time: 00:00:00",
          "Longest Time: 00:00:00", "Best Score: 0"}},
        {2,
         "Regular",
         0x64FFAF,
         {"Games Solved: 2", "Average Time: 01:32:03", "Best Time: 01:02:03",
          "Longest Time: 02:02:03", "Best Score: 1500"}},
        {3, "Medium", 0x64FFFF, {}},
        {4, "Hard", 0x64AFFF, {}},
        {5, "eXtreme", 0x6464FF, {}},
        {6, "Unsolved", 0x969696, {"Games Solved: 9"}},
        {0, "Unsolved", 0x969696, {"Games Solved: 9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        dialog->ShowLevel(c.level);
        EXPECT_EQ(c.level, dialog->Level());
        EXPECT_EQ(c.title, RecordingScreen::Narrow(dialog->TitleLabel()->Text()));
        EXPECT_EQ(c.colour, dialog->TitleLabel()->Style().m_font.Colour());
        // Only the lines listed for a case are compared, so Medium, Hard and eXtreme check just
        // the title and its colour.
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(c.lines[i], Line(static_cast<int>(i)));
        }
    }
}

TEST_F(NewGameDialogTest, ResetStatsAsksFirstAndResetsOnlyOnOk) {
    // A reference into the shared table, so the reset made by the dialog is visible through it.
    LevelStats& hard = LevelStatsTable::Instance().ForLevel(4);
    hard.AddTime(60000);
    hard.m_games = 3;
    // Counted before any question is asked. The message box is used again, so handlers left linked
    // after an answer would act on the next question as well.
    const int okLinks = Box()->OkSignal()->LinkCount();
    const int cancelLinks = Box()->CancelSignal()->LinkCount();
    Show(4);
    ASSERT_EQ("Reset Stats", RecordingScreen::Narrow(dialog->StatisticsButton()->Caption()));
    const struct {
        const char* name;
        bool ok;
        int games;
        const char* line;
    } cases[] = {
        {"Cancel keeps them", false, 3, "Games Solved: 3"},
        {"OK resets them", true, 0, "Games Solved: 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flow->screen.m_sounds.clear();
        TapOn(dialog->StatisticsButton());
        ASSERT_TRUE(Box()->IsVisible());
        EXPECT_EQ(NewGameDialog::kResetQuestion,
                  std::u16string(Box()->TextFrame()->GetSourceText().Buffer()));
        EXPECT_TRUE(Box()->ShowsCancel());
        TapOn(c.ok ? Box()->OkButton() : Box()->CancelButton());
        EXPECT_FALSE(Box()->IsVisible());
        EXPECT_TRUE(dialog->IsVisible());
        EXPECT_EQ(c.games, hard.GamesPlayed());
        EXPECT_EQ(c.line, Line(0));
        // The question and its answer together make a single click, since the recorded sounds were
        // cleared before the first tap.
        EXPECT_EQ(std::vector<GameSound>{GameSound::kClick}, flow->screen.m_sounds);
        EXPECT_EQ(okLinks, Box()->OkSignal()->LinkCount()) << "an answer stayed linked";
        EXPECT_EQ(cancelLinks, Box()->CancelSignal()->LinkCount());
    }
}

class DailyNewGameDialogTest : public NewGameDialogTest {
public:
    void SetUp() override {
        // Must come before the base SetUp, which passes the flag to the game and then starts the
        // dialog.
        daily = true;
        NewGameDialogTest::SetUp();
    }
};

TEST_F(DailyNewGameDialogTest, GenerateDailyTakesThePlaceOfTheResetAndAsksNothing) {
    ASSERT_TRUE(dialog->OffersDaily());
    EXPECT_EQ("Generate Daily", RecordingScreen::Narrow(dialog->StatisticsButton()->Caption()));
    // A cancelled job starts nothing, so the batch ends at once.
    flow->board.Job().Cancel();
    Show(1);
    TapOn(dialog->StatisticsButton());
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_FALSE(Box()->IsVisible()) << "a question appeared";
    // Closing returns the focus to the frame under the dialog, even though no board was started.
    EXPECT_EQ(below, CVxFrame::Focused());
}

// The game-play screen's part: its listener on "OK" generates the dialog's board.
class Generator {
public:
    // The signal receives the address of m_handler, and the delegate holds a pointer to this
    // object. It must therefore stay where it is, neither copied nor moved, while it is linked.
    Generator(NewGameDialog& dialog, GameFlow& flow)
        : m_dialog(dialog), m_flow(flow),
          m_handler(u"", u"", new MemberDelegate<Generator>(this, &Generator::OnOk)) {
        dialog.OkButton()->ClickSignal()->Connect(&m_handler);
    }
    void OnOk(const EventArgs&) {
        // The dialog is hidden before the generation starts; its seed and level can still be read
        // afterwards.
        m_dialog.SetVisible(false);
        started = m_flow.GenerateBoard(m_dialog.Seed(), m_dialog.Level());
    }
    bool started = false;

private:
    NewGameDialog& m_dialog;
    GameFlow& m_flow;
    Handler m_handler;
};

TEST_F(NewGameDialogTest, AGeneratedBoardsSeedLineIsTheDialogs) {
    Generator generator(*dialog, flow->flow);
    // Both options are set before OK is tapped, because the request takes them from the game's
    // options and not from the dialog.
    flow->options.m_pointSymmetry = 1;
    flow->options.m_pureLogic = 1;
    dialog->SetSeed(4711);
    Show(1);
    TapOn(dialog->OkButton());
    ASSERT_TRUE(generator.started);
    EXPECT_FALSE(dialog->IsVisible());
    // The finished board reaches the game during this wait, so the descriptor and the givens are
    // read only after it.
    flow->board.Job().WaitWhileBusy();
    String line;
    flow->board.Descriptor().WriteSeedLine(line);
    // The seed 4711 is padded to six digits and the three letters follow without a gap.
    EXPECT_EQ("004711ESP", RecordingScreen::Narrow(line));
    int givens = 0;
    for (uint8_t given : flow->board.Grid().m_givens) {
        givens += given;
    }
    // At least 17 givens are needed for a puzzle with one solution, so an empty grid cannot pass.
    EXPECT_GT(givens, 16) << "no board was generated";
}

TEST_F(NewGameDialogTest, IsModalAndGivesBackTheFocusAndTheStylus) {
    Show(1);
    EXPECT_EQ(dialog->RandomButton(), CVxFrame::Focused());
    // The dialog ends at 258 from the top, so this point lies outside it, over the screen below.
    // While the dialog is open the tap must be swallowed.
    Tap(120, 300);
    EXPECT_EQ(0, below->m_downs) << "a tap reached the screen below the dialog";
    dialog->SetSeed(999999);
    // Random has the focus after opening, so the action key presses it. The seed set just before
    // makes a missed press visible.
    PressKey(HardwareKeys::kEnter);
    const int32_t rolled = dialog->Seed();
    EXPECT_EQ(static_cast<int32_t>(RandomSource::Shared().State() % 1000000), rolled)
        << "the action key did not press Random";

    // Closed while the stylus is held on a wheel's arrow, as a finished generation closes it.
    const Rect& arrow = dialog->Wheel(3)->TopLeftButton()->GetRect();
    backend.StylusDown((arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2);
    Deliver();
    // Without a captured stylus, the check that closing releases it would pass for no reason.
    ASSERT_NE(nullptr, StylusState::Instance().Capture());
    dialog->SetVisible(false);
    EXPECT_EQ(nullptr, StylusState::Instance().Capture()) << "a hidden wheel keeps the stylus";
    EXPECT_EQ(below, CVxFrame::Focused()) << "the focus did not come back";
    backend.StylusUp(0, 0);
    Deliver();
    // Neither the press on the arrow nor the release after closing may turn the wheel, so the seed
    // is still the one rolled by the key.
    EXPECT_EQ(rolled, dialog->Seed()) << "the seed changed under the closed dialog";
    Tap(120, 300);
    // The same tap that was swallowed before now arrives, and it is the only press the screen
    // below has seen.
    EXPECT_EQ(1, below->m_downs);

    // Opened a second time to show that closing through the Cancel button returns the focus just
    // as hiding the dialog directly does.
    Show(1);
    TapOn(dialog->CancelButton());
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_EQ(below, CVxFrame::Focused());
}

TEST_F(NewGameDialogTest, LaysOutTheWheelsLabelsAndButtons) {
    // Three buttons of 70 with gaps of 2 run from 12 to 226, and the statistics button spans two
    // of them and one gap: 70 + 2 + 70 = 142. Six wheels of 20 fill 60 to 180 with the units at
    // the right. The statistics lines are 17 apart, so the fifth starts at 109 + 4 x 17 = 177.
    const struct {
        const char* name;
        CVxFrame* frame;
        Rect rect;
    } cases[] = {
        {"seed caption", dialog->SeedCaption(), {20, 28, 220, 45}},
        {"title", dialog->TitleLabel(), {60, 51, 180, 68}},
        {"sixth wheel", dialog->Wheel(5), {60, 67, 80, 107}},
        {"first wheel", dialog->Wheel(0), {160, 67, 180, 107}},
        {"games played", dialog->StatisticsLine(0), {20, 109, 220, 126}},
        {"best score", dialog->StatisticsLine(4), {20, 177, 220, 194}},
        {"Cancel", dialog->CancelButton(), {12, 223, 82, 248}},
        {"Random", dialog->RandomButton(), {84, 223, 154, 248}},
        {"OK", dialog->OkButton(), {156, 223, 226, 248}},
        {"GL", dialog->GlButton(), {156, 198, 226, 223}},
        {"statistics", dialog->StatisticsButton(), {12, 198, 154, 223}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rect, c.frame->GetRect()) << c.name;
    }
}

} // namespace
