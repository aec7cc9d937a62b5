// The frame tree: ownership, invalidation, visibility, geometry, the paint walk, the message
// child, the frame lists, and what a destroyed frame leaves behind.
#include "FrameProbe.h"

#include "foundation/DeferredCall.h"
#include "framework/CVxDirtyList.h"
#include "framework/CVxMessageBox.h"
#include "media/StylusState.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Every rectangle added to the dirty list since the last call, oldest first.
std::vector<Rect> TakeDirty() {
    std::vector<Rect> rects;
    CVxDirtyList& list = CVxDirtyList::Instance();
    // Add puts the newest node at the head, so walking back from the tail gives the order in which
    // the rectangles were added.
    for (CVxDirtyList::Node* node = list.Tail(); node != nullptr; node = node->m_previous) {
        rects.push_back(node->m_rect);
    }
    while (!list.IsEmpty()) {
        list.Free(list.Head());
    }
    return rects;
}

class FrameTest : public ::testing::Test {
protected:
    // The dirty list is one shared instance, so rectangles left by an earlier test would otherwise
    // be counted in this one.
    void SetUp() override { TakeDirty(); }
    void TearDown() override {
        TakeDirty();
        // Deferred calls are shared as well. Any still queued would name frames that are gone by
        // the time the next test runs.
        DeferredCalls().DeleteAll();
    }

    // The caller owns this probe, which has no parent. Use Child for a frame that the tree is to
    // own.
    std::unique_ptr<FrameProbe> Probe(std::string name, const CVxFrameParams& p = Record()) {
        return std::make_unique<FrameProbe>(journal, std::move(name), p);
    }
    // The parent owns the returned frame and deletes it, so the pointer is good only until the
    // child is removed or the parent goes. Placing the child adds rectangles to the dirty list;
    // tests that count them call TakeDirty after the setup.
    FrameProbe* Child(CVxFrame& parent, std::string name, Rect r,
                      const CVxFrameParams& p = Record()) {
        FrameProbe* child = new FrameProbe(journal, std::move(name), p);
        parent.AddChild(child);
        child->SetBounds(r.left, r.top, r.right, r.bottom);
        return child;
    }

    Journal journal;
};

TEST_F(FrameTest, CloneCopiesEveryFieldButTheName) {
    CVxFrameParams p;
    p.m_name.Set(u"Named");
    p.m_animated = p.m_ticking = p.m_modal = p.m_hasMessage = true;
    p.m_focusable = p.m_focused = p.m_notStylusTarget = true;
    p.m_clipsChildren = p.m_enabled = p.m_visible = false;
    p.m_repaintFrames = 7;
    p.m_alpha = 90;
    std::unique_ptr<CVxFrameParams> copy(p.Clone());
    // The name is the one field a clone starts without; its length is 0 although the source is
    // called "Named".
    EXPECT_EQ(0, copy->m_name.Length());
    EXPECT_TRUE(copy->m_animated && copy->m_ticking && copy->m_modal && copy->m_hasMessage);
    EXPECT_TRUE(copy->m_focusable && copy->m_focused && copy->m_notStylusTarget);
    EXPECT_FALSE(copy->m_clipsChildren || copy->m_enabled || copy->m_visible);
    EXPECT_EQ(7, copy->m_repaintFrames);
    EXPECT_EQ(90, copy->m_alpha);
}

// Index 0 is the back and is painted first. Adding a and b, inserting c at 0 and putting d at the
// back gives d, c, a, b. Bringing d to the front and removing a leaves c, b, d, which is then
// deleted from the end: d, b, c.
TEST_F(FrameTest, ChildrenKeepPaintOrderAndAreDeletedLastFirst) {
    auto root = Probe("root");
    FrameProbe* a = Child(*root, "a", {});
    FrameProbe* b = Child(*root, "b", {});
    FrameProbe* c = new FrameProbe(journal, "c");
    root->InsertChild(c, 0);
    FrameProbe* d = new FrameProbe(journal, "d");
    root->AddChildAtBack(d);
    EXPECT_EQ(root.get(), c->GetParent());
    ASSERT_EQ(4, root->Children().Count());
    const std::vector<CVxFrame*> order(root->Children().begin(), root->Children().end());
    EXPECT_EQ((std::vector<CVxFrame*>{d, c, a, b}), order);

    root->BringToFront(d);
    EXPECT_EQ(d, root->Children().GetAt(3));

    // This frame lives on the stack, and RemoveChild deletes what it removes, so the call must
    // first find the frame among the children.
    FrameProbe stranger(journal, "stranger");
    root->RemoveChild(&stranger);
    EXPECT_EQ(4, root->Children().Count()) << "a frame that is not a child stays where it is";

    root->RemoveChild(a);
    EXPECT_EQ("delete a", journal.events.back());
    journal.events.clear();
    root->DeleteChildren();
    EXPECT_EQ((std::vector<std::string>{"delete d", "delete b", "delete c"}), journal.events);
    // The list is already empty here, and a second call has to cope with that.
    root->DeleteChildren();
}

// A parent that clips its children needs only its own rectangle, since nothing shows outside it.
// Without clipping, the child at 60,60 lies beyond the 50 x 50 parent and must add its own
// rectangle, or its old pixels would stay.
TEST_F(FrameTest, InvalidationWalksIntoChildrenOnlyWhenTheyMayLieOutside) {
    struct Case {
        const char* name;
        bool clipsChildren;
        std::vector<Rect> dirty;
    };
    const Case cases[] = {
        {"children inside", true, {{0, 0, 50, 50}}},
        {"children outside", false, {{0, 0, 50, 50}, {60, 60, 70, 70}}},
    };
    for (const Case& c : cases) {
        CVxFrameParams p;
        p.m_clipsChildren = c.clipsChildren;
        auto parent = Probe("parent", p);
        parent->SetBounds(0, 0, 50, 50);
        Child(*parent, "child", {60, 60, 70, 70});
        TakeDirty();
        parent->Invalidate();
        EXPECT_EQ(c.dirty, TakeDirty()) << c.name;
    }
}

TEST_F(FrameTest, VisibilityInvalidatesOnChangeAndEnablingAlways) {
    auto f = Probe("f", Record(false));
    f->SetBounds(1, 2, 3, 4);
    TakeDirty();
    struct Step {
        const char* name;
        bool enable;
        bool flag;
        size_t dirty;
    };
    // The steps share one frame and build on each other, so their order matters: "showing it
    // again" changes nothing only because the step before it has shown the frame.
    const Step steps[] = {
        {"hiding a hidden frame", false, false, 0}, {"showing it", false, true, 1},
        {"showing it again", false, true, 0},       {"enabling an enabled frame", true, true, 1},
        {"disabling it", true, false, 1},
    };
    for (const Step& s : steps) {
        if (s.enable) {
            f->SetEnabled(s.flag);
        } else {
            // The result is 1 even when the flag does not change, so it cannot be used to tell
            // whether a repaint was asked for.
            EXPECT_EQ(1, f->SetVisible(s.flag));
        }
        EXPECT_EQ(s.dirty, TakeDirty().size()) << s.name;
    }
}

TEST_F(FrameTest, SetBoundsPlacesTheFrameThenItsClientOverTheSameRectangle) {
    auto owner = Probe("owner");
    auto client = Probe("client");
    owner->SetClient(client.get());
    EXPECT_EQ(owner.get(), client->GetParent());
    TakeDirty();
    owner->SetBounds(10, 20, 110, 220);
    EXPECT_EQ((Rect{10, 20, 110, 220}), client->GetRect());
    EXPECT_EQ(100, owner->GetWidth());
    EXPECT_EQ(200, owner->GetHeight());
    // The first pair comes from the owner and the second from its client. Both start from an empty
    // rectangle, which is added too.
    EXPECT_EQ(
        (std::vector<Rect>{{0, 0, 0, 0}, {10, 20, 110, 220}, {0, 0, 0, 0}, {10, 20, 110, 220}}),
        TakeDirty())
        << "each rectangle change invalidates the old and the new rectangle";
    // The height is kept apart from the rectangle: setting it to 5 leaves the bottom edge at 220.
    // Code that needs the placed area must read the rectangle.
    owner->SetHeight(5);
    EXPECT_EQ(5, owner->GetHeight());
    EXPECT_EQ((Rect{10, 20, 110, 220}), owner->GetRect());
    owner->DetachClient();
    EXPECT_EQ(nullptr, owner->GetClient());
}

TEST_F(FrameTest, PaintClipsEachChildToItsRectangleWithinTheParentsClip) {
    struct Case {
        const char* name;
        Rect child;
        bool painted;
        Rect clip;
    };
    // The clip passed down is the overlap of both rectangles: {40,40,80,80} within {10,10,50,55}
    // gives {40,40,50,55}. Right and bottom edges are exclusive, so a child ending at x = 10
    // shares no pixel with a clip starting there and is skipped.
    const Case cases[] = {
        {"overlapping the clip's corner", {40, 40, 80, 80}, true, {40, 40, 50, 55}},
        {"across the clip's left edge", {5, 50, 15, 60}, true, {10, 50, 15, 55}},
        {"wholly outside", {60, 0, 90, 10}, false, {}},
        {"touching the clip's left edge", {0, 50, 10, 60}, false, {}},
    };
    for (const Case& c : cases) {
        journal.paints.clear();
        auto root = Probe("root");
        root->SetBounds(0, 0, 100, 100);
        Child(*root, "child", c.child);
        root->Paint(nullptr, {10, 10, 50, 55}, 255);
        ASSERT_EQ(c.painted ? 2u : 1u, journal.paints.size()) << c.name;
        EXPECT_EQ((Rect{10, 10, 50, 55}), journal.paints[0].clip) << c.name;
        if (c.painted) {
            EXPECT_EQ(c.clip, journal.paints[1].clip) << c.name;
        }
    }
}

TEST_F(FrameTest, OpacityCombinesDownTheTree) {
    struct Case {
        const char* name;
        int top, child, grandchild;
        int childGets, grandchildGets;
    };
    // Each level's opacity is the parent's times its own over 255, cut to a whole number: 200 *
    // 128 / 255 is 100.4, so the grandchild gets 100. For 10 and 10 the result is 0.4, which
    // becomes 0 and stays 0 further down.
    const Case cases[] = {
        {"opaque throughout", 255, 255, 255, 255, 255},
        {"half of a faded child", 255, 200, 128, 200, 100},
        {"quarter", 128, 255, 128, 128, 64},
        {"invisible child", 255, 0, 255, 0, 0},
        {"too faint to draw", 10, 10, 255, 0, 0},
    };
    for (const Case& c : cases) {
        journal.paints.clear();
        auto top = Probe("top");
        top->SetBounds(0, 0, 10, 10);
        CVxFrameParams p;
        p.m_alpha = c.child;
        FrameProbe* child = Child(*top, "child", {0, 0, 10, 10}, p);
        p.m_alpha = c.grandchild;
        Child(*child, "grandchild", {0, 0, 10, 10}, p);
        // A frame's own alpha is applied by its parent on the way down. Painting starts at this
        // frame, so the 17 must have no effect and the argument is used as it is.
        top->SetAlpha(17);
        top->Paint(nullptr, {0, 0, 10, 10}, c.top);
        // Frames whose opacity comes to 0 are still called, so PaintSelf has to accept an alpha of
        // 0.
        ASSERT_EQ(3u, journal.paints.size()) << c.name;
        EXPECT_EQ(c.top, journal.paints[0].alpha) << c.name << ": the top frame's own alpha";
        EXPECT_EQ(c.childGets, journal.paints[1].alpha) << c.name;
        EXPECT_EQ(c.grandchildGets, journal.paints[2].alpha) << c.name;
    }
}

TEST_F(FrameTest, PaintOrderIsSelfClientChildrenThenOverlay) {
    auto root = Probe("root");
    root->SetBounds(0, 0, 10, 10);
    auto client = Probe("client", Record(false));
    Child(*root, "child", {0, 0, 10, 10});
    // The client is set after the child is added, yet it must paint before it: the order comes
    // from the role, not from the time of joining.
    root->SetClient(client.get());
    client->SetBounds(0, 0, 10, 10);
    root->Paint(nullptr, {0, 0, 10, 10}, 255);
    std::vector<std::string> painted;
    for (const PaintCall& call : journal.paints) {
        painted.push_back(call.who);
    }
    EXPECT_EQ((std::vector<std::string>{"root", "client", "child"}), painted)
        << "the client is painted whatever its visible flag says";
    // The client and the child finish their own overlays before the root draws its overlay, which
    // therefore lies on top of the whole subtree.
    EXPECT_EQ((std::vector<std::string>{"overlay client", "overlay child", "overlay root"}),
              journal.events);
}

TEST_F(FrameTest, AHiddenChildReleasesItsSubtreesResourcesOnEveryPaint) {
    auto root = Probe("root");
    root->SetBounds(0, 0, 10, 10);
    FrameProbe* hidden = Child(*root, "hidden", {0, 0, 10, 10}, Record(false));
    Child(*hidden, "inner", {0, 0, 10, 10});
    root->Paint(nullptr, {0, 0, 10, 10}, 255);
    root->Paint(nullptr, {0, 0, 10, 10}, 255);
    // The release is sent again on the second paint, so an override of OnReleaseResources must
    // bear being called when there is nothing left to release. It also reaches the inner frame,
    // whose own visible flag is set.
    EXPECT_EQ((std::vector<std::string>{"release hidden", "release inner", "overlay root",
                                        "release hidden", "release inner", "overlay root"}),
              journal.events);
    EXPECT_EQ(2u, journal.paints.size()) << "only the root paints";
}

TEST_F(FrameTest, RepaintCountdownServesVisibleFramesAndWaitsForHiddenOnes) {
    auto shown = Probe("shown");
    shown->SetBounds(0, 0, 1, 1);
    auto hidden = Probe("hidden", Record(false));
    shown->SetRepaintFrames(3);
    hidden->SetRepaintFrames(3);
    TakeDirty();
    std::vector<size_t> dirty;
    for (int step = 0; step < 4; ++step) {
        CVxFrame::StepRepaintCountdowns();
        dirty.push_back(TakeDirty().size());
    }
    // A count of 3 gives three steps with one rectangle each. The frame then leaves the list, and
    // the fourth step adds nothing.
    EXPECT_EQ((std::vector<size_t>{1, 1, 1, 0}), dirty);
    EXPECT_EQ(0, shown->RepaintCountdown());
    EXPECT_EQ(1, CVxFrame::RepaintList().Count()) << "the hidden frame keeps its count";
    EXPECT_EQ(3, hidden->RepaintCountdown());
    // The list is shared by all frames; setting 0 takes the hidden frame out without waiting for
    // it to be shown.
    hidden->SetRepaintFrames(0);
    EXPECT_EQ(0, CVxFrame::RepaintList().Count());
}

TEST_F(FrameTest, TickReachesVisibleFramesWithAVisibleParent) {
    auto parent = Probe("parent");
    CVxFrameParams ticking;
    ticking.m_ticking = true;
    FrameProbe* child = Child(*parent, "child", {1, 1, 2, 2}, ticking);
    // Visible but without a parent, so it stays in the list and is passed over on each tick.
    auto orphan = Probe("orphan", ticking);
    FrameProbe* hidden = Child(*parent, "hidden", {}, ticking);
    // Hiding a frame does not take it out of the tick list; it is only skipped, and so it still
    // counts among the three.
    hidden->SetVisible(false);
    child->SetTicking(true);
    EXPECT_EQ(3, CVxFrame::TickList().Count()) << "joining twice joins once";
    TakeDirty();
    CVxFrame::TickFrames();
    CVxFrame::TickFrames();
    EXPECT_EQ(2, child->TickCount());
    EXPECT_EQ(0, orphan->TickCount());
    EXPECT_EQ(0, hidden->TickCount());
    CVxDirtyList& dirty = CVxDirtyList::Instance();
    // Two ticks of the one eligible child add two rectangles. They carry tag 1, which keeps them
    // apart from ordinary changes, tagged 0, when the list is collected.
    ASSERT_EQ(2, dirty.Count());
    EXPECT_EQ(1, dirty.Head()->m_tag);
    child->SetTicking(false);
    EXPECT_EQ(2, CVxFrame::TickList().Count());
}

// Frames are referred to by plain pointers from static lists, the stylus state, saved focus and
// deferred calls. The doomed frame is entered in all of them, then destroyed, and each place must
// have dropped it. The keeper joins the same lists to show that only the doomed frame's entries
// go.
TEST_F(FrameTest, ADestroyedFrameLeavesTheListsAndEveryReferenceToIt) {
    StylusState& stylus = StylusState::Instance();
    CVxFrameParams p;
    p.m_animated = true;
    p.m_ticking = true;
    p.m_repaintFrames = 2;
    p.m_focusable = true;
    auto keeper = Probe("keeper", p);
    auto parent = Probe("parent");
    FrameProbe* doomed = Child(*parent, "doomed", {}, p);
    auto saver = Probe("saver");
    doomed->SetFocus();
    saver->SaveFocus();
    // The parent saves the focus too, so the reference is cleared both in an unrelated frame and
    // in the one that is removing the child.
    parent->SaveFocus();
    stylus.RecordDown(0, 0);
    stylus.SetCapture(doomed);
    stylus.SetActiveText(doomed);
    stylus.RequestRepeat(doomed, 2);
    // These three calls name the doomed frame in different places: as the object to delete, with
    // and without the other argument, and as the first argument alone. Any one of them left in the
    // queue would later use a deleted frame.
    doomed->DeleteLater(parent.get(), doomed);
    doomed->DeleteLater(nullptr, doomed);
    doomed->DeleteLater(doomed, nullptr);
    keeper->DeleteLater(nullptr, keeper.get());
    EXPECT_EQ(2, CVxFrame::AnimatedList().Count());

    parent->RemoveChild(doomed);
    EXPECT_EQ(1, CVxFrame::AnimatedList().Count());
    EXPECT_EQ(1, CVxFrame::TickList().Count());
    EXPECT_EQ(1, CVxFrame::RepaintList().Count());
    EXPECT_EQ(nullptr, CVxFrame::Focused());
    EXPECT_EQ(nullptr, saver->SavedFocus());
    EXPECT_EQ(nullptr, parent->SavedFocus());
    EXPECT_EQ(nullptr, stylus.Capture());
    EXPECT_EQ(nullptr, stylus.ActiveText());
    EXPECT_EQ(nullptr, stylus.Repeater());
    EXPECT_FALSE(stylus.RepeatEnabled());
    ASSERT_EQ(1, DeferredCalls().Count()) << "only the call naming the keeper stays";
    EXPECT_EQ(keeper.get(), DeferredCalls().GetAt(0)->m_object);
    // The stylus state outlives the test, so the press recorded above is ended here and the next
    // test does not start with the stylus down.
    stylus.RecordUp(0, 0);
}

TEST_F(FrameTest, AClientDestroyedWhileShownIsForgottenByItsOwner) {
    auto owner = Probe("owner");
    auto client = Probe("client");
    // SetClient takes no ownership: both frames belong to the test and may go in either order.
    // Whichever goes first must clear the other's pointer to it.
    owner->SetClient(client.get());
    client.reset();
    EXPECT_EQ(nullptr, owner->GetClient());

    auto second = Probe("second");
    {
        auto shortLived = Probe("short-lived owner");
        shortLived->SetClient(second.get());
    }
    EXPECT_EQ(nullptr, second->GetParent()) << "an owner that goes lets go of its client";
}

// The pointers can be kept, since later requests return the same object. The up and down signals,
// and the two handlers, must not share one.
TEST_F(FrameTest, SignalsAndHandlersAreMadeOnceOnFirstRequest) {
    auto f = Probe("f");
    Signal* up = f->StylusUpSignal();
    EXPECT_EQ(up, f->StylusUpSignal());
    EXPECT_NE(up, f->StylusDownSignal());
    Handler* a = f->HandlerA();
    EXPECT_EQ(a, f->HandlerA());
    EXPECT_NE(a, f->HandlerB());
}

// A stand-in for the dialog code's message box.
class FakeBox : public CVxFrame, public CVxMessageBox {
public:
    explicit FakeBox(const CVxFrameParams& p) : CVxFrame(p) {}
    void SetMessageText(const char16_t* text) override { m_text = text; }
    void SetShowCancel(bool show) override { m_cancel = show; }
    void SetAreaColour(int32_t colour) override { m_colour = colour; }
    // The font is kept as a bare pointer and never read through, so a test may pass any address
    // that it can compare later.
    void SetFont(ResourceRef* font) override { m_font = font; }
    Signal* OkSignal() override { return nullptr; }
    Signal* CancelSignal() override { return nullptr; }
    bool IsConfirmed() const override { return false; }
    bool IsCancelled() const override { return false; }

    std::u16string m_text;
    bool m_cancel = false;
    int32_t m_colour = 0;
    ResourceRef* m_font = nullptr;
};

class MessageChildTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        m_previous = CVxMessageBox::GetFactory();
        // The factory is a static setting, so it must be in place before a test asks for a frame
        // with a message box. The owner deletes the box that it returns, as it does its other
        // children.
        CVxMessageBox::SetFactory(
            [](const CVxFrameParams& p) -> CVxFrame* { return new FakeBox(p); });
    }
    void TearDown() override {
        // Put back whatever was set before, or tests that run later would get the fake box.
        CVxMessageBox::SetFactory(m_previous);
        FrameTest::TearDown();
    }
    CVxMessageBox::Factory m_previous = nullptr;
};

TEST_F(MessageChildTest, TheBoxIsAHiddenModalChildShownInFrontWithItsText) {
    CVxFrameParams p;
    p.m_hasMessage = true;
    auto owner = Probe("owner", p);
    auto* box = dynamic_cast<FakeBox*>(owner->MessageChild());
    ASSERT_NE(nullptr, box);
    EXPECT_FALSE(box->IsVisible());
    EXPECT_TRUE(box->IsModal());
    // Added after the box, this sibling starts in front of it. Showing the message has to move the
    // box from index 0 to index 1.
    Child(*owner, "sibling", {});
    owner->SetBounds(0, 0, 240, 320);
    EXPECT_EQ((Rect{0, 0, 240, 320}), box->GetRect()) << "the box covers its owner";

    // Not a real font: just a distinct address, to see that the pointer arrives unchanged.
    auto* font = reinterpret_cast<ResourceRef*>(&p);
    owner->ShowMessageStyled(0x64FFFF, font, u"\r\rSolved!", true);
    EXPECT_TRUE(box->IsVisible());
    EXPECT_EQ(box, owner->Children().GetAt(1)) << "in front of every sibling";
    EXPECT_EQ(u"\r\rSolved!", box->m_text);
    EXPECT_TRUE(box->m_cancel);
    EXPECT_EQ(0x64FFFF, box->m_colour);
    EXPECT_EQ(font, box->m_font);

    // This deletes the box, so the owner must forget its pointer. A later ShowMessage then has no
    // box to use and does nothing.
    owner->RemoveChild(box);
    EXPECT_EQ(nullptr, owner->MessageChild());
    owner->ShowMessage(u"nobody hears this", false);
}

TEST_F(MessageChildTest, FramesThatAskForNoBoxHaveNone) {
    auto plain = Probe("plain");
    EXPECT_EQ(nullptr, plain->MessageChild());
    plain->ShowMessage(u"ignored", true);
    plain->SetMessageColour(-1);
    // Neither call above makes a box on demand; it exists only when the parameters asked for it.
    EXPECT_EQ(0, plain->Children().Count());
}

} // namespace
