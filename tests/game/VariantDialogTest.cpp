// The variant dialog over the board, with the real game flow and the recording screen: ticking
// a box writes its option at once and leaves the running game alone until the next game starts;
// "Restart" asks the restart question in Play and starts play directly elsewhere; the focus goes
// to "Continue" and comes back; the dialog is modal; a stored option byte of any value shows
// ticked and is written back as 0 or 1.
#include "DialogBench.h"

#include "GameFlowTestSupport.h"
#include "framework/CVxFrameButton.h"
#include "framework/CVxFrameCheckbox.h"
#include "framework/CVxFrameImageButton.h"
#include "framework/CVxFrameSkinButton.h"
#include "framework/CVxFrameText.h"
#include "game/screens/VariantDialog.h"

#include <memory>

namespace {

using gametest::FlowDialogBench;

// Each test taps the dialog's controls, then reads the outcome from flow: the option bytes, the
// play state and the questions the screen recorded. An option byte holds what the player ticked,
// the matching active byte what the running game plays, and the tests expect the first to reach
// the second when a game starts. Both buttons hide the dialog, so every further round has to show
// it again before tapping.
class VariantTest : public FlowDialogBench<VariantDialog> {
public:
    void SetUp() override {
        FlowDialogBench::SetUp();
        StartDialog(false);
    }
    void Tick(CVxFrameCheckbox* box) { TapOn(box->Button()); }
};

TEST_F(VariantTest, TickedVariantsWaitForTheNextGame) {
    // Member pointers let one loop body serve both variants: the getter of the box, the option
    // byte it writes and the play state's byte for the running game.
    const struct {
        const char* name;
        CVxFrameCheckbox* (VariantDialog::*box)() const;
        uint8_t Options::*option;
        uint8_t PlayState::*active;
    } cases[] = {
        {"Scramble", &VariantDialog::ScrambleBox, &Options::m_scramble,
         &PlayState::m_scrambleActive},
        {"Blackout", &VariantDialog::BlackoutBox, &Options::m_blackout,
         &PlayState::m_blackoutActive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flow->StartPuzzle();
        // A tap toggles, so the byte must start at 0 for the first tap to give 1; it is cleared
        // before the dialog is shown.
        flow->options.*c.option = 0;
        dialog->SetVisible(true);
        Tick((dialog->*c.box)());
        EXPECT_EQ(1, flow->options.*c.option) << "ticking did not write the option";
        TapOn(dialog->ContinueButton());
        EXPECT_FALSE(dialog->IsVisible());
        EXPECT_EQ(0, flow->play.*c.active) << "the running game changed";
        EXPECT_EQ(kPlayMode, flow->play.m_mode);
        EXPECT_TRUE(flow->screen.m_questions.empty());
        // Called directly, because the Restart button would only ask its question while a game is
        // in play.
        flow->flow.StartGame();
        EXPECT_EQ(1, flow->play.*c.active) << "the next game does not play the variant";

        // The option is still 1 here, so the reopened box must show ticked and the next tap must
        // bring the byte back to 0.
        dialog->SetVisible(true);
        EXPECT_TRUE((dialog->*c.box)()->GetValue()) << "the box forgot the option";
        Tick((dialog->*c.box)());
        EXPECT_EQ(0, flow->options.*c.option) << "unticking did not write the option";
        TapOn(dialog->ContinueButton());
    }
}

TEST_F(VariantTest, RestartAsksInPlayAndStartsPlayElsewhere) {
    flow->StartPuzzle();
    dialog->SetVisible(true);
    TapOn(dialog->RestartButton());
    EXPECT_FALSE(dialog->IsVisible());
    // An assertion that stops the test, since the next check indexes the first question.
    ASSERT_EQ(1u, flow->screen.m_questions.size()) << "Restart in Play asked nothing";
    EXPECT_EQ(Question::kRestart, flow->screen.m_questions[0].question);

    // The question from Play would otherwise still be recorded and fail the check that Setup asks
    // nothing.
    flow->screen.m_questions.clear();
    flow->flow.EnterSetupMode();
    ASSERT_EQ(kSetupMode, flow->play.m_mode);
    dialog->SetVisible(true);
    TapOn(dialog->RestartButton());
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_TRUE(flow->screen.m_questions.empty()) << "Restart in Setup asked a question";
    EXPECT_EQ(kPlayMode, flow->play.m_mode) << "Restart in Setup did not start play";
}

TEST_F(VariantTest, TakesTheFocusAndEveryTapWhileShown) {
    dialog->SetVisible(true);
    EXPECT_EQ(dialog->ContinueButton(), CVxFrame::Focused());
    Tap(120, 300);
    EXPECT_EQ(0, below->m_downs) << "a tap reached the screen below the dialog";
    PressKey(HardwareKeys::kEnter);
    EXPECT_FALSE(dialog->IsVisible()) << "the action key did not press Continue";
    EXPECT_EQ(below, CVxFrame::Focused()) << "the focus did not come back";
    // The same point as before: the count going from 0 to 1 shows that it does hit the frame
    // below, so the earlier 0 came from the dialog holding the tap back.
    Tap(120, 300);
    EXPECT_EQ(1, below->m_downs);
}

TEST_F(VariantTest, AStoredByteOfAnyValueShowsTickedAndIsWrittenBackPlain) {
    flow->options.m_scramble = 7;
    flow->options.m_blackout = 0;
    dialog->SetVisible(true);
    EXPECT_TRUE(dialog->ScrambleBox()->GetValue());
    EXPECT_FALSE(dialog->BlackoutBox()->GetValue());
    // 7 counts as ticked, so the first tap gives 0; the second gives 1, not the 7 that was stored.
    Tick(dialog->ScrambleBox());
    EXPECT_EQ(0, flow->options.m_scramble);
    Tick(dialog->ScrambleBox());
    EXPECT_EQ(1, flow->options.m_scramble);
}

TEST_F(VariantTest, LaysOutTheBoxesTheNoteAndTheButtons) {
    // Rectangles are left, top, right, bottom: Continue spans 103 - 33 = 70 by 253 - 228 = 25
    // pixels, the same size as Restart.
    const struct {
        const char* name;
        CVxFrame* frame;
        Rect rect;
    } cases[] = {
        {"Continue", dialog->ContinueButton(), {33, 228, 103, 253}},
        {"Restart", dialog->RestartButton(), {136, 228, 206, 253}},
        {"Blackout", dialog->BlackoutBox(), {10, 28, 231, 45}},
        {"Scramble", dialog->ScrambleBox(), {10, 48, 231, 65}},
        {"note", dialog->Note(), {10, 108, 231, 205}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rect, c.frame->GetRect()) << c.name;
    }
}

} // namespace
