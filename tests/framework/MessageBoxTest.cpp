// The message box every frame owns, driven through the application: its layout over the owner,
// the answers with their signals and flags, the focus it borrows and gives back, its modality,
// a new message shown from an answer's handler, and a colour that lasts one showing.
#include "ControlBench.h"

#include "foundation/MemberDelegate.h"
#include "framework/CVxFrameButton.h"
#include "framework/CVxFrameMessage.h"
#include "framework/CVxFrameSkinButton.h"
#include "framework/CVxFrameText.h"
#include "media/Image.h"
#include "platform/HardwareKeys.h"
#include "tests/support/PaperFrame.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// A text that was not set may have a null buffer, and a string must not be built from a null
// pointer, so that case gives an empty string.
std::u16string TextOf(CVxFrameMessage* box) {
    const String& text = box->TextFrame()->GetSourceText();
    return text.Buffer() != nullptr ? std::u16string(text.Buffer()) : std::u16string();
}

// Climbs the parents from the frame itself, so a frame counts as inside itself. A null frame gives
// false, which makes a lost focus fail the check that uses this.
bool Inside(CVxFrame* frame, CVxFrame* ancestor) {
    for (; frame != nullptr; frame = frame->GetParent()) {
        if (frame == ancestor) {
            return true;
        }
    }
    return false;
}

// Runs an action whenever the signal fires.
class Reaction {
public:
    // Connects in the body, after the members are set, so that a signal cannot reach an empty
    // action. The signal is given the address of m_handler: the object must stay where it is, and
    // the signal must outlive it for the destructor to disconnect.
    Reaction(Signal* signal, std::function<void()> action)
        : m_handler(u"", u"", new MemberDelegate<Reaction>(this, &Reaction::OnSignal)),
          m_signal(signal), m_action(std::move(action)) {
        signal->Connect(&m_handler);
    }
    ~Reaction() { m_signal->Disconnect(&m_handler); }
    void OnSignal(const EventArgs&) { m_action(); }

private:
    Handler m_handler;
    Signal* m_signal;
    std::function<void()> m_action;
};

class MessageBoxTest : public ControlBench {
public:
    // Builds an owner over the whole screen with its message box and a button beneath, then
    // listens to all three signals. What they fire is collected in events, in order.
    void SetUp() override {
        ControlBench::SetUp();
        CVxFrameParams params;
        params.m_hasMessage = true;
        owner = Place(new CVxFrame(params), {0, 0, 240, 320});
        box = dynamic_cast<CVxFrameMessage*>(owner->MessageChild());
        ASSERT_NE(nullptr, box) << "the factory builds the real box";
        ASSERT_EQ(box, owner->MessageBox());
        CVxFrameButtonParams record;
        record.m_caption.Set(u"Below");
        below = new CVxFrameButton(record);
        // Index 0 puts the button behind the box, as later children lie in front. At 100 to 140 it
        // is under the box's text area and away from the answer buttons.
        owner->InsertChild(below, 0);
        below->SetBounds(100, 100, 140, 140);
        Listen(below->ClickSignal(), "below clicked");
        // The box fires its answers with the empty arguments: "!" marks them.
        Listen(box->OkSignal(), "ok");
        Listen(box->CancelSignal(), "cancel");
    }
    Rect OkRect() { return box->OkButton()->GetRect(); }
    Rect CancelRect() { return box->CancelButton()->GetRect(); }
    // Takes a rectangle rather than a frame, so a test can tap where a hidden or covered frame
    // lies.
    void TapCentre(const Rect& r) { Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

    CVxFrame* owner = nullptr;
    CVxFrameMessage* box = nullptr;
    CVxFrameButton* below = nullptr;
};

TEST_F(MessageBoxTest, TheBoxCoversItsOwnerWithItsButtonsAlongTheBottom) {
    struct Row {
        const char* name;
        bool withCancel;
        Rect ok;
        Rect cancel;
    };
    // The buttons are 70 x 25. With Cancel the gaps are (240 - 140) / 3 = 33, so Cancel starts at
    // 33 and OK at 33 + 70 + 33 = 136, and the odd pixel stays at the right. OK alone starts at
    // (240 - 70) / 2 = 85.
    const Row rows[] = {
        {"with Cancel: three equal gaps", true, {136, 290, 206, 315}, {33, 290, 103, 315}},
        {"OK alone is centred", false, {85, 290, 155, 315}, {}},
    };
    for (const Row& row : rows) {
        owner->ShowMessage(u"Question", row.withCancel);
        EXPECT_EQ((Rect{0, 0, 240, 320}), box->GetRect()) << row.name;
        EXPECT_EQ((Rect{5, 5, 235, 285}), box->TextFrame()->GetRect()) << row.name;
        EXPECT_EQ(row.ok, OkRect()) << row.name;
        EXPECT_EQ(row.withCancel, box->CancelButton()->IsVisible()) << row.name;
        if (row.withCancel) {
            EXPECT_EQ(row.cancel, CancelRect()) << row.name;
        }
        EXPECT_EQ(u"Question", TextOf(box)) << row.name;
        // The last child is painted in front, so the box has to be at the end of the owner's list
        // once it is shown.
        EXPECT_EQ(owner->Children().Count() - 1, owner->Children().IndexOf(box))
            << row.name << ": in front of its siblings";
        box->SetVisible(false);
    }
}

TEST_F(MessageBoxTest, EachAnswerFiresItsSignalAndSetsItsFlagOnce) {
    struct Row {
        const char* name;
        std::function<void(MessageBoxTest&)> answer;
        Events heard;
        bool confirmed;
        bool cancelled;
    };
    // An answer is a signal, a flag and the box hiding. Hiding the box from outside is no answer:
    // it fires nothing and sets neither flag. That row follows a confirmed one, so its false also
    // shows that the new showing cleared the old flag.
    const Row rows[] = {
        {"tap OK", [](MessageBoxTest& t) { t.TapCentre(t.OkRect()); }, {"ok!"}, true, false},
        {"tap Cancel",
         [](MessageBoxTest& t) { t.TapCentre(t.CancelRect()); },
         {"cancel!"},
         false,
         true},
        {"action key on the focused OK",
         [](MessageBoxTest& t) { t.PressKey(HardwareKeys::kEnter); },
         {"ok!"},
         true,
         false},
        {"the owner hides it",
         [](MessageBoxTest& t) { t.box->SetVisible(false); },
         {},
         false,
         false},
    };
    for (const Row& row : rows) {
        events.clear();
        owner->ShowMessage(u"Sure?", true);
        row.answer(*this);
        EXPECT_EQ(row.heard, events) << row.name;
        EXPECT_FALSE(box->IsVisible()) << row.name;
        EXPECT_EQ(row.confirmed, box->IsConfirmed()) << row.name;
        EXPECT_EQ(row.cancelled, box->IsCancelled()) << row.name;
        // The taps go to 171, 302 and 68, 302, where the buttons were. Both miss the button below,
        // whose own click would otherwise be added to the events.
        TapCentre(OkRect());
        TapCentre(CancelRect());
        EXPECT_EQ(row.heard, events) << row.name << ": a hidden box answers nothing more";
    }
    owner->ShowMessage(u"Again", true);
    EXPECT_FALSE(box->IsConfirmed() || box->IsCancelled()) << "showing clears the answer";
}

TEST_F(MessageBoxTest, AHandlerSeesTheBoxStillShownAndUnanswered) {
    // Both variables start with the opposite of what is expected, so a handler that did not run
    // would fail the test. The signal comes first; hiding the box and setting the flag follow it.
    bool shown = false;
    bool confirmed = true;
    Reaction look(box->OkSignal(), [&] {
        shown = box->IsVisible();
        confirmed = box->IsConfirmed();
    });
    owner->ShowMessage(u"Sure?", false);
    TapCentre(OkRect());
    EXPECT_TRUE(shown);
    EXPECT_FALSE(confirmed);
    EXPECT_TRUE(box->IsConfirmed());
}

TEST_F(MessageBoxTest, TheFocusReturnsToTheFrameFocusedBeforeTheFirstShowing) {
    below->SetFocus();
    owner->ShowMessage(u"First", true);
    EXPECT_TRUE(box->OkButton()->HasFocus());
    // Now the focus is on the box's own OK button. The box must keep the frame it remembered at
    // the first showing, or it would give the focus back to itself on closing.
    owner->ShowMessage(u"Second, on top of the first", true);
    EXPECT_TRUE(box->OkButton()->HasFocus());
    // Cancel lies to the left of OK, so the left key moves to it and the action key then answers
    // with Cancel.
    PressKey(HardwareKeys::kLeft);
    EXPECT_TRUE(box->CancelButton()->HasFocus()) << "the keys move the focus within the box";
    PressKey(HardwareKeys::kEnter);
    EXPECT_FALSE(box->IsVisible());
    EXPECT_TRUE(box->IsCancelled());
    EXPECT_EQ(below, CVxFrame::Focused());
    EXPECT_TRUE(below->HasFocus());
}

TEST_F(MessageBoxTest, WhileShownNothingBelowItGetsTheStylusOrTheFocus) {
    // Proves first that the button reacts at this spot, so that its silence under the box means
    // something.
    TapCentre(below->GetRect());
    ASSERT_EQ((Events{"below clicked"}), events);
    events.clear();

    owner->ShowMessage(u"Modal", false);
    TapCentre(below->GetRect());
    // These points are inside the box but on none of its buttons: 2 is in the margin left of the
    // text area, which starts at 5, and 30, 300 is left of the centred OK at 85.
    Tap(2, 150);
    Tap(30, 300);
    EXPECT_EQ(Events{}, events) << "taps below the box or beside its buttons do nothing";
    PressKey(HardwareKeys::kUp);
    PressKey(HardwareKeys::kRight);
    EXPECT_TRUE(Inside(CVxFrame::Focused(), box)) << "the focus cannot leave the box";

    TapCentre(OkRect());
    TapCentre(below->GetRect());
    EXPECT_EQ((Events{"ok!", "below clicked"}), events) << "the frame below works again";
}

// The game's confirmations chain their questions: an answer's handler may ask the next one in
// the same box, which then waits for its own answer.
TEST_F(MessageBoxTest, ANewMessageShownByAnAnswersHandlerStaysShownAndUnanswered) {
    struct Row {
        const char* name;
        bool fromCancel;
    };
    const Row rows[] = {{"from OK", false}, {"from Cancel", true}};
    for (const Row& row : rows) {
        below->SetFocus();
        // Limits the handler to one follow-up. In the first row the second answer is OK again and
        // fires the same signal, so without the count the box would be shown anew and not close.
        int asked = 0;
        Reaction next(row.fromCancel ? box->CancelSignal() : box->OkSignal(), [&] {
            if (asked++ == 0) {
                owner->ShowMessage(u"Next question", false);
            }
        });
        owner->ShowMessage(u"First question", true);
        TapCentre(row.fromCancel ? CancelRect() : OkRect());
        EXPECT_TRUE(box->IsVisible()) << row.name;
        EXPECT_EQ(u"Next question", TextOf(box)) << row.name;
        // After its handlers return, the box must not finish the first answer on top of the new
        // showing by hiding it or setting a flag.
        EXPECT_FALSE(box->IsConfirmed() || box->IsCancelled()) << row.name;
        EXPECT_FALSE(box->CancelButton()->IsVisible()) << row.name;
        EXPECT_TRUE(box->OkButton()->HasFocus()) << row.name;

        TapCentre(OkRect());
        EXPECT_FALSE(box->IsVisible()) << row.name;
        EXPECT_TRUE(box->IsConfirmed()) << row.name;
        // Two showings have passed, yet the focus goes back to the frame that had it before the
        // first question.
        EXPECT_EQ(below, CVxFrame::Focused()) << row.name << ": the focus is back";
    }
}

TEST_F(MessageBoxTest, AColouredMessageColoursOnlyThatShowing) {
    owner->ShowMessageStyled(0x64FFFF, nullptr, u"Solve the next step?", true);
    EXPECT_EQ(0x64FFFFu, box->TextFrame()->Style().m_backgroundColour);
    TapCentre(OkRect());
    // The usual colour is back as soon as the message is answered, before another showing.
    EXPECT_EQ(0xE6E6E6u, box->TextFrame()->Style().m_backgroundColour);
    owner->ShowMessage(u"Plain", false);
    EXPECT_EQ(0xE6E6E6u, box->TextFrame()->Style().m_backgroundColour);
}

TEST_F(MessageBoxTest, TheBoxPaintsItsTextAreaAndButtons) {
    Paint();
    EXPECT_EQ(0, Pixel(60, 60)) << "hidden, it paints nothing";
    owner->ShowMessage(u"Shown", false);
    Paint();
    const std::uint16_t area = Pixel(60, 60);
    EXPECT_NE(0, area);
    // The centred OK spans 85 to 155 by 290 to 315, so this point is on the button.
    EXPECT_NE(area, Pixel(120, 300)) << "the OK button's skin";
    EXPECT_EQ(Pixel(2, 300), Pixel(20, 300)) << "no Cancel button";
}

TEST_F(MessageBoxTest, EachShowingStartsAtTheTopOfItsText) {
    std::u16string tall;
    for (int line = 0; line < 40; ++line) {
        tall += u"line\r";
    }
    CVxFrameText* text = box->TextFrame();
    owner->ShowMessage(tall.c_str(), false);
    Paint();
    ASSERT_GT(text->LastScroll(), 100) << "the text scrolls";
    // Leaves the text scrolled when the box is closed, so that the second showing has something to
    // undo. The paint that follows confirms that the position really held.
    text->GetLayout().SetScroll(100);
    Paint();
    ASSERT_EQ(100, text->GetLayout().Scroll());
    TapCentre(OkRect());
    owner->ShowMessage(tall.c_str(), false);
    Paint();
    EXPECT_EQ(0, text->GetLayout().Scroll()) << "shown again where the last showing was left";
}

// The same box over two different frames below must look the same to the pixel: around the
// buttons' rounded corners, under the text area and along the border.
TEST_F(MessageBoxTest, NothingOfTheFramesBelowShowsThroughTheBox) {
    auto* paper = new PaperFrame;
    owner->InsertChild(paper, 0);
    paper->SetBounds(0, 0, 240, 320);
    for (const bool withCancel : {false, true}) {
        owner->ShowMessage(u"Shown over the paper", withCancel);
        std::vector<std::uint16_t> seen[2];
        // Red and green in RGB565 share no bit, so even a faint blend of the paper makes the two
        // pictures differ.
        const std::uint16_t colours[2] = {0xF800, 0x07E0};
        for (int i = 0; i < 2; ++i) {
            paper->colour = colours[i];
            Paint();
            for (int y = 0; y < 320; ++y) {
                for (int x = 0; x < 240; ++x) {
                    seen[i].push_back(Pixel(x, y));
                }
            }
        }
        int through = 0;
        for (std::size_t p = 0; p < seen[0].size(); ++p) {
            // Counts differing pixels over the whole screen, instead of stopping at the first, so
            // a failure tells how much shows through.
            through += seen[0][p] != seen[1][p] ? 1 : 0;
        }
        EXPECT_EQ(0, through) << (withCancel ? "with Cancel" : "OK alone")
                              << ": pixels of the paper show through";
        box->SetVisible(false);
    }
}

} // namespace
