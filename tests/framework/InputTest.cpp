// The stylus walk with capture and modality, the key walk, the action key's tap and the focus.
#include "FrameProbe.h"
#include "FrameTreeBench.h"

#include "foundation/Handler.h"
#include "foundation/MemberDelegate.h"
#include "foundation/Signal.h"
#include "platform/HardwareKeys.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The walks alone, without a screen: the test's top frame is a probe.
class InputTest : public FrameTreeBench {
protected:
    // The base resets the keyboard first. The top frame is no stylus target, so a tap that no
    // child takes leaves the journal empty instead of adding an entry for the top.
    void SetUp() override {
        FrameTreeBench::SetUp();
        walkFromTopOnly = true;
        top = std::make_unique<FrameProbe>(journal, "top", NotTarget());
        top->SetBounds(0, 0, 240, 320);
    }

    static CVxFrameParams NotTarget() {
        CVxFrameParams p;
        p.m_notStylusTarget = true;
        return p;
    }
    static CVxFrameParams Focusable() {
        CVxFrameParams p;
        p.m_focusable = true;
        return p;
    }
    // Later children lie in front of earlier ones, so the order of the Add calls is the stacking
    // order the tests rely on. The rectangle is in screen coordinates, for nested frames too. The
    // parent takes the child over; the returned pointer is good until the parent's children are
    // deleted.
    FrameProbe* Add(CVxFrame& parent, std::string name, Rect r,
                    const CVxFrameParams& p = Record()) {
        auto* child = new FrameProbe(journal, std::move(name), p);
        parent.AddChild(child);
        child->SetBounds(r.left, r.top, r.right, r.bottom);
        return child;
    }

    // The probes write here, and this member is destroyed before the base's top frame would be;
    // the base's TearDown drops the frames earlier, while the journal still exists.
    Journal journal;
};

using Events = std::vector<std::string>;

// (60, 60) lies in both frames and goes to the one added last; (10, 10) lies only in the lower
// one.
TEST_F(InputTest, OfTwoOverlappingSiblingsTheLaterTakesTheTap) {
    Add(*top, "lower", {0, 0, 100, 100});
    Add(*top, "upper", {50, 50, 150, 150});
    Tap(60, 60);
    Tap(10, 10);
    EXPECT_EQ((Events{"upper down 60,60", "upper up 60,60", "lower down 10,10", "lower up 10,10"}),
              journal.events);
}

// The glass covers the lower frame completely. Its child still gets (5, 5), because the walk
// enters a frame that takes no taps itself; at (50, 50) no child is hit and the walk goes on to
// the sibling behind.
TEST_F(InputTest, AFrameThatIsNoStylusTargetPassesTapsOnAndTakesNone) {
    Add(*top, "lower", {0, 0, 100, 100});
    FrameProbe* glass = Add(*top, "glass", {0, 0, 100, 100}, NotTarget());
    Add(*glass, "inside", {0, 0, 10, 10});
    Tap(5, 5);
    Tap(50, 50);
    EXPECT_EQ((Events{"inside down 5,5", "inside up 5,5", "lower down 50,50", "lower up 50,50"}),
              journal.events);
    journal.events.clear();
    Tap(200, 300);
    EXPECT_TRUE(journal.events.empty()) << "nothing takes a tap on the bare top frame";
}

// The children are shown and enabled themselves, so only the parent's state can keep the stylus
// from them.
TEST_F(InputTest, DisabledAndHiddenFramesAndTheirChildrenGetNoStylus) {
    FrameProbe* disabled = Add(*top, "disabled", {0, 0, 50, 50}, Record(true, false));
    Add(*disabled, "under disabled", {0, 0, 50, 50});
    FrameProbe* hidden = Add(*top, "hidden", {100, 100, 150, 150}, Record(false, true));
    Add(*hidden, "under hidden", {100, 100, 150, 150});
    Tap(10, 10);
    Tap(110, 110);
    EXPECT_TRUE(journal.events.empty());
}

// Counts the dialog's signals apart from the journal, because a shown modal frame fires them for a
// stylus outside its rectangle too, where the probe records nothing.
class Listener {
public:
    void OnDown(const EventArgs&) { ++downs; }
    void OnUp(const EventArgs&) { ++ups; }
    int downs = 0;
    int ups = 0;
};

// Of the two presses and two releases only the press at (60, 60) is inside the dialog, hence one
// journal entry but two signals of each kind. The release at (200, 200) is not journalled, since
// the dialog took no capture.
TEST_F(InputTest, AShownModalChildSwallowsEveryEventAndFiresItsSignals) {
    Add(*top, "below", {0, 0, 240, 320});
    CVxFrameParams modal;
    modal.m_modal = true;
    FrameProbe* dialog = Add(*top, "dialog", {50, 50, 100, 100}, modal);
    Listener listener;
    Handler down(u"", u"", new MemberDelegate<Listener>(&listener, &Listener::OnDown));
    Handler up(u"", u"", new MemberDelegate<Listener>(&listener, &Listener::OnUp));
    dialog->StylusDownSignal()->Connect(&down);
    dialog->StylusUpSignal()->Connect(&up);

    Tap(10, 10);
    Down(60, 60);
    Move(200, 200);
    Up(200, 200);
    EXPECT_EQ((Events{"dialog down 60,60"}), journal.events)
        << "taps outside the modal frame reach nothing below it";
    EXPECT_EQ(2, listener.downs);
    EXPECT_EQ(2, listener.ups);

    journal.events.clear();
    dialog->SetVisible(false);
    Tap(10, 10);
    dialog->SetVisible(true);
    dialog->SetEnabled(false);
    Tap(20, 20);
    EXPECT_EQ((Events{"below down 10,10", "below up 10,10", "below down 20,20", "below up 20,20"}),
              journal.events)
        << "a hidden or disabled modal frame blocks nothing";
    // The handlers live on this function's stack while the dialog stays until TearDown, so they
    // are disconnected before they go.
    dialog->StylusDownSignal()->Disconnect(&down);
    dialog->StylusUpSignal()->Disconnect(&up);
}

// (50, 50) is inside the panel but outside the 10 x 10 modal child: the child swallows it, and
// even the panel gets nothing. (200, 50) is outside the panel, so the walk never meets the modal
// child and the sibling takes the tap.
TEST_F(InputTest, AModalChildInsideAClippingFrameBlocksOnlyInsideThatFrame) {
    Add(*top, "beside", {150, 0, 240, 100});
    FrameProbe* panel = Add(*top, "panel", {0, 0, 100, 100});
    CVxFrameParams modal;
    modal.m_modal = true;
    Add(*panel, "modal", {0, 0, 10, 10}, modal);
    Tap(50, 50);
    Tap(200, 50);
    EXPECT_EQ((Events{"beside down 200,50", "beside up 200,50"}), journal.events);
}

// The move and the release land on the other frame but go to the slider. The bench's Up dispatches
// to the captured frame and then walks from the top, yet the slider must record a single release.
// The tap afterwards shows that the stylus is free again.
TEST_F(InputTest, TheCaptureKeepsTheStylusUntilTheUp) {
    FrameProbe* slider = Add(*top, "slider", {0, 0, 50, 50});
    slider->m_captures = true;
    Add(*top, "other", {100, 100, 200, 200});
    Down(10, 10);
    Move(150, 150);
    Up(160, 160);
    Tap(150, 150);
    EXPECT_EQ((Events{"slider down 10,10", "slider move 150,150", "slider up 160,160",
                      "other down 150,150", "other up 150,150"}),
              journal.events);
    EXPECT_EQ(nullptr, StylusState::Instance().Capture());
}

// The frame is hidden between press and release. Its capture still stands, but a dispatch to a
// hidden frame delivers nothing, and the walk from the top passes it by.
TEST_F(InputTest, AnUpForAHiddenCapturedFrameReachesNoFrame) {
    FrameProbe* slider = Add(*top, "slider", {0, 0, 50, 50});
    slider->m_captures = true;
    Down(10, 10);
    slider->SetVisible(false);
    Up(10, 10);
    EXPECT_EQ((Events{"slider down 10,10"}), journal.events);
}

// The walk visits a frame before its children and the last added child first. The rectangles are
// empty, since position plays no part for keys. A disabled frame closes its whole subtree. Once
// the hidden frame consumes the key, the frames behind it, back and inner, no longer get it.
TEST_F(InputTest, KeysReachEnabledFramesFrontToBackUntilConsumed) {
    FrameProbe* back = Add(*top, "back", {});
    Add(*back, "inner", {});
    FrameProbe* hidden = Add(*top, "hidden", {}, Record(false, true));
    FrameProbe* disabled = Add(*top, "disabled", {}, Record(true, false));
    Add(*disabled, "under disabled", {});
    CVxFrameParams modal;
    modal.m_modal = true;
    Add(*top, "modal", {}, modal);
    Press('X');
    EXPECT_EQ((Events{"key top", "key modal", "key hidden", "key back", "key inner"}),
              journal.events)
        << "hidden frames get keys, disabled ones do not, and modality does not stop keys";
    journal.events.clear();
    hidden->m_consumesKeys = true;
    Press('X');
    EXPECT_EQ((Events{"key top", "key modal", "key hidden"}), journal.events);
}

TEST_F(InputTest, FocusMovesInThePressedDirectionAsTheRatingSays) {
    // One key press from the same focused frame, with three candidates added in array order, so a
    // higher index lies further in front.
    struct Case {
        const char* name;
        int key;
        Rect candidates[3];
        int expected; // index of the winner, -1 for none
    };
    // The focused frame is (100, 100, 120, 120), centre (110, 110).
    const Case cases[] = {
        {"right takes only centres strictly right",
         HardwareKeys::kRight,
         {{100, 150, 120, 170}, {90, 10, 110, 30}, {200, 200, 210, 210}},
         2},
        {"an aligned candidate beats a nearer unaligned one",
         HardwareKeys::kRight,
         {{120, 130, 130, 140}, {200, 100, 220, 120}, {0, 0, 1, 1}},
         1},
        {"of two at the same distance the later child wins",
         HardwareKeys::kDown,
         {{100, 140, 120, 160}, {100, 140, 120, 160}, {0, 0, 1, 1}},
         1},
        {"left and up",
         HardwareKeys::kUp,
         {{100, 50, 120, 70}, {50, 100, 70, 120}, {100, 200, 120, 220}},
         0},
        {"no candidate in that direction",
         HardwareKeys::kLeft,
         {{130, 100, 150, 120}, {100, 130, 120, 150}, {100, 0, 120, 20}},
         -1},
        {"1000 pixels away never qualifies",
         HardwareKeys::kRight,
         {{1100, 100, 1120, 120}, {100, 130, 120, 150}, {100, 0, 120, 20}},
         -1},
    };
    // Centres decide. In the second case the candidate at (125, 135) is 15 across and 25 down from
    // the focus, the one at (210, 110) is 100 across and level with it, and the level one wins. In
    // the last case the centre is at 1110, exactly 1000 away, which is already too far.
    for (const Case& c : cases) {
        top->DeleteChildren();
        FrameProbe* focused = Add(*top, "focused", {100, 100, 120, 120}, Focusable());
        FrameProbe* candidates[3];
        for (int i = 0; i < 3; ++i) {
            candidates[i] = Add(*top, "candidate", c.candidates[i], Focusable());
        }
        focused->SetFocus();
        Press(c.key);
        // With no winner the focus must stay where it was, not be cleared.
        CVxFrame* expected = c.expected < 0 ? focused : candidates[c.expected];
        EXPECT_EQ(expected, CVxFrame::Focused()) << c.name;
        EXPECT_EQ(c.expected >= 0, !focused->HasFocus()) << c.name;
    }
}

// The centres are all at y 110, so alignment favours none of them. From x 10 the distances are 60
// to the frame over the cover, 80 to the covered one and 200 to the far one. The search runs front
// to back, which is why the cover can discard what was found before it.
TEST_F(InputTest, AStylusTargetInFrontHidesTheCandidatesOnIt) {
    FrameProbe* focused = Add(*top, "focused", {0, 100, 20, 120}, Focusable());
    FrameProbe* far = Add(*top, "far", {200, 100, 220, 120}, Focusable());
    FrameProbe* cover = Add(*top, "cover", {30, 80, 100, 140});
    FrameProbe* covered = Add(*cover, "covered", {80, 100, 100, 120}, Focusable());
    Add(*top, "over the cover", {60, 100, 80, 120}, Focusable());
    focused->SetFocus();
    Press(HardwareKeys::kRight);
    EXPECT_NE(far, CVxFrame::Focused());
    // The nearest, "over the cover", is dropped when the search reaches the cover; the cover's
    // own child, found after it, wins although it lies farther away.
    EXPECT_EQ(covered, CVxFrame::Focused());
}

// The outside frame's centre is 30 pixels from the ok button's and the cancel button's is 100, so
// distance alone would choose the outside one. Once the dialog is hidden it no longer confines the
// search, and the focus moves out although it still rests on a button inside the hidden dialog.
TEST_F(InputTest, WhileAModalFrameIsShownTheFocusMovesOnlyInsideIt) {
    FrameProbe* outsideNear = Add(*top, "outside", {30, 0, 40, 10}, Focusable());
    CVxFrameParams modal;
    modal.m_modal = true;
    modal.m_clipsChildren = false;
    FrameProbe* dialog = Add(*top, "dialog", {0, 0, 240, 320}, modal);
    FrameProbe* ok = Add(*dialog, "ok", {0, 0, 10, 10}, Focusable());
    FrameProbe* cancel = Add(*dialog, "cancel", {100, 0, 110, 10}, Focusable());
    ok->SetFocus();
    Press(HardwareKeys::kRight);
    EXPECT_EQ(cancel, CVxFrame::Focused());
    dialog->SetVisible(false);
    Press(HardwareKeys::kLeft);
    EXPECT_EQ(outsideNear, CVxFrame::Focused()) << "a hidden frame's subtree is not searched";
}

// The centre of (11, 21, 40, 50) is (25.5, 35.5), truncated to (25, 35). The button captures on
// the press, so the tap has to release the capture itself: Press makes no stylus call that would
// do it.
TEST_F(InputTest, TheActionKeyTapsTheFocusedCentreOnceAndLeavesNoCapture) {
    Add(*top, "behind", {0, 0, 240, 320});
    FrameProbe* button = Add(*top, "button", {11, 21, 40, 50}, Focusable());
    button->m_captures = true;
    button->SetFocus();
    Press(HardwareKeys::kEnter);
    EXPECT_EQ((Events{"button down 25,35", "button up 25,35"}), journal.events)
        << "no key walk follows a consumed tap";
    EXPECT_EQ(nullptr, StylusState::Instance().Capture());
    EXPECT_FALSE(StylusState::Instance().Pressed());
}

// Each row after the first spoils one of four conditions. The last two leave the button's own
// flags true, so the state of its parent has to be looked at as well.
TEST_F(InputTest, TheActionKeyTapsOnlyAFrameThatIsShownAndEnabled) {
    struct Case {
        const char* name;
        bool frameVisible, frameEnabled, parentVisible, parentEnabled;
        bool tapped;
    };
    const Case cases[] = {
        {"shown", true, true, true, true, true},
        {"hidden", false, true, true, true, false},
        {"disabled", true, false, true, true, false},
        {"inside a hidden panel", true, true, false, true, false},
        {"inside a disabled panel", true, true, true, false, false},
    };
    for (const Case& c : cases) {
        top->DeleteChildren();
        journal.events.clear();
        FrameProbe* panel = Add(*top, "panel", {0, 0, 100, 100});
        FrameProbe* button = Add(*panel, "button", {0, 0, 10, 10}, Focusable());
        // The focus is set while the button is still shown and enabled; only then are the flags of
        // the case applied.
        button->SetFocus();
        button->SetVisible(c.frameVisible);
        button->SetEnabled(c.frameEnabled);
        panel->SetVisible(c.parentVisible);
        panel->SetEnabled(c.parentEnabled);
        Press(HardwareKeys::kEnter);
        // An empty journal is not the test for a refused tap: the key walk may then follow and
        // leave entries of its own. The first entry is compared, and the size is checked before it
        // is read.
        const bool tapped = !journal.events.empty() && journal.events[0] == "button down 5,5";
        EXPECT_EQ(c.tapped, tapped) << c.name;
    }
}

// Hiding a frame does not take the focus from it, and its rectangle still serves as the starting
// point, so the user is not stuck without a way to move on.
TEST_F(InputTest, AHiddenFocusedFrameStillStartsFocusMoves) {
    FrameProbe* gone = Add(*top, "gone", {0, 0, 10, 10}, Focusable());
    FrameProbe* next = Add(*top, "next", {50, 0, 60, 10}, Focusable());
    gone->SetFocus();
    gone->SetVisible(false);
    Press(HardwareKeys::kRight);
    EXPECT_EQ(next, CVxFrame::Focused());
}

// The focus is on the cancel button, which Enter would otherwise tap. The journal holds one entry,
// without the top frame's, so the text frame is asked before the walk from the top, and by
// consuming the key it ends the matter.
TEST_F(InputTest, WhileATextFrameEditsEnterGoesToItAndTapsNothing) {
    FrameProbe* cancel = Add(*top, "cancel", {0, 0, 10, 10}, Focusable());
    FrameProbe* field = Add(*top, "field", {0, 50, 100, 70});
    field->m_consumesKeys = true;
    cancel->SetFocus();
    StylusState::Instance().SetActiveText(field);
    Press(HardwareKeys::kEnter);
    EXPECT_EQ((Events{"key field"}), journal.events);
    // StylusState outlives the test and holds a plain pointer to the field, so it is cleared while
    // the field still exists.
    StylusState::Instance().SetActiveText(nullptr);
}

// The first switch saves the frame that had the focus. The second, to no frame, does not overwrite
// it with b, which is why the restore returns to a. Restoring empties the saved place, and a
// second restore then changes nothing.
TEST_F(InputTest, SwitchAndRestoreGiveTheFocusBack) {
    FrameProbe* a = Add(*top, "a", {}, Focusable());
    FrameProbe* b = Add(*top, "b", {}, Focusable());
    FrameProbe* plain = Add(*top, "plain", {});
    a->SetFocus();
    plain->SetFocus();
    EXPECT_EQ(a, CVxFrame::Focused()) << "a frame that is not focusable takes no focus";
    top->SwitchFocus(b);
    EXPECT_TRUE(b->HasFocus());
    EXPECT_FALSE(a->HasFocus());
    top->SwitchFocus(nullptr);
    top->RestoreFocus();
    EXPECT_EQ(a, CVxFrame::Focused());
    EXPECT_EQ(nullptr, top->SavedFocus());
    top->RestoreFocus();
    EXPECT_EQ(a, CVxFrame::Focused());
}

} // namespace
