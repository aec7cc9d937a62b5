// The application's frame step on the headless backend: the two render steps, pacing, the
// clocks and the tick, the keys through the global keyboard and their auto-repeat, minimising,
// quitting, deferred calls and the screenshot.
#include "FrameProbe.h"

#include "foundation/DeferredCall.h"
#include "foundation/GameClock.h"
#include "foundation/Handler.h"
#include "foundation/HandlerRegistry.h"
#include "foundation/MemberDelegate.h"
#include "foundation/Signal.h"
#include "foundation/SignalRegistry.h"
#include "framework/CVxApplication.h"
#include "framework/CVxDirtyList.h"
#include "framework/CVxFrameClockLabel.h"
#include "media/Graphics.h"
#include "media/Keyboard.h"
#include "platform/HardwareKeys.h"
#include "platform/HeadlessBackend.h"
#include "tests/support/BenchApplication.h"
#include "tests/support/ScratchFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

namespace {

// With no work in it a step sleeps the 33 ms period less the 1 ms that 0 ms counts as, so the
// virtual clock moves 32 ms a step.
constexpr uint32_t kIdleStep = 32;

// A frame that asks for the stylus auto-repeat while the stylus is held on it.
class RepeatingKey : public FrameProbe {
public:
    using FrameProbe::FrameProbe;
    // The request is made anew from each event while the stylus is down. A re-sent down comes back
    // here and asks for the next one, which is what keeps the repeat going.
    void OnStylus() override {
        FrameProbe::OnStylus();
        if (!StylusState::Instance().IsUp()) {
            StylusState::Instance().RequestRepeat(this, m_interval);
        }
    }
    // Frame steps to wait between repeats: the re-sent downs come one step further apart than
    // this, so 2 gives every third step.
    int m_interval = 2;
};

// A button that, as the controls were once written, asks for repeats from its click on the up.
class ClickRepeater : public FrameProbe {
public:
    using FrameProbe::FrameProbe;
    void OnStylus() override {
        FrameProbe::OnStylus();
        // The request comes when the stylus is already up, so no held press stands behind it.
        if (StylusState::Instance().IsUp()) {
            StylusState::Instance().RequestRepeat(this, 2);
        }
    }
};

// Notes the frame rate in force when it is deleted.
class RateWitness : public FrameProbe {
public:
    RateWitness(Journal& journal) : FrameProbe(journal, "witness"), m_journal(journal) {}
    ~RateWitness() override {
        m_journal.events.push_back("rate " + std::to_string(CVxApplication::FrameRate()));
    }

private:
    Journal& m_journal;
};

// Notes what it reads from the global keyboard each time a key reaches it: the typed character
// ("none" without one), and whether Shift is held.
class KeyReader : public FrameProbe {
public:
    using FrameProbe::FrameProbe;
    // The keyboard is read before the base class gets the key, so the note holds the state the
    // frame was called with.
    void DispatchKey() override {
        const Keyboard& keyboard = Keyboard::Instance();
        std::string seen = keyboard.CharacterAvailable()
                               ? std::string(1, static_cast<char>(keyboard.Key()))
                               : std::string("none");
        m_seen.push_back(keyboard.Shift() ? seen + " shift" : seen);
        FrameProbe::DispatchKey();
    }
    std::vector<std::string> m_seen;
};

// A frame whose paint takes a countdown kept in its opacity a step on, as the points popup's
// does, while any is left; the paint notes the change unless told not to.
class CountingFrame : public FrameProbe {
public:
    using FrameProbe::FrameProbe;
    // The base paints first with the opacity as it was; the step on is for the next paint. With 5
    // left, five paints each lower the opacity by one, and later ones change nothing.
    void PaintSelf(Image* image, const Rect& clip, int alpha) override {
        FrameProbe::PaintSelf(image, clip, alpha);
        if (m_left > 0) {
            --m_left;
            SetAlpha(Alpha() - 1);
            // Leaving the note out makes a frame that changes behind the application's back, which
            // the check of the left-out repaints has to find.
            if (m_notes) {
                NotePaintChange();
            }
        }
    }
    int m_left = 0;
    bool m_notes = true;
};

// A clock label that shows the time it is given.
class SetClockLabel : public CVxFrameClockLabel {
public:
    using CVxFrameClockLabel::CVxFrameClockLabel;
    // The time stands still until a test moves it, so a second turns exactly where a case wants it
    // to.
    SystemTime GetTime() override { return m_time; }
    SystemTime m_time{};
};

// The overrides count what the application does and then hand on to the base class, so the real
// behaviour runs under the counters.
class TestApplication : public CVxApplication {
public:
    explicit TestApplication(Journal& journal) : m_journal(journal) {}
    ~TestApplication() override = default;

    CVxFrame* CreateRootFrame() override {
        CVxFrameParams params;
        // Taps that miss the added frames are not meant for the root, so the journal's stylus
        // events come from the frames a test put there. Keys still reach the root.
        params.m_notStylusTarget = true;
        m_rootProbe = new FrameProbe(m_journal, "root", params);
        return m_rootProbe;
    }
    // These tests count paints, and the main window's corner frame repaints on every step after
    // start.
    CVxFrame* CreateTopFrame() override { return CreatePlainTopFrame(Root()); }
    void PaintScreen(const Rect& rect) override {
        ++m_paints;
        m_lastPaint = rect;
        CVxApplication::PaintScreen(rect);
        // The hook runs after the screen is painted, so whatever it invalidates or queues comes
        // too late for this paint and counts as a change after it.
        if (m_onPaint) {
            m_onPaint();
        }
    }
    void OnEnd() override {
        ++m_ends;
        CVxApplication::OnEnd();
    }
    void OnStylusDown(int x, int y) override {
        // Auto-repeats come through here as well as real presses, so a test that counts repeats
        // has to subtract the value it found after the press.
        ++m_stylusDowns;
        CVxApplication::OnStylusDown(x, y);
    }

    FrameProbe* m_rootProbe = nullptr;
    int m_paints = 0;
    int m_ends = 0;
    int m_stylusDowns = 0;
    Rect m_lastPaint;
    std::function<void()> m_onPaint;

private:
    Journal& m_journal;
};

class ApplicationTest : public ::testing::Test {
protected:
    // The backend is made active before the display is detected and the application starts.
    // Keyboard, clock and frame rate are shared by the whole process, so they are put back to
    // known values: a test may have left the rate at 15.
    void SetUp() override {
        PlatformBackend::SetActive(&backend);
        Graphics::Instance().DetectDisplay();
        Keyboard::Instance().Reset();
        GameClock::Instance().SetRunning(false);
        GameClock::Instance().SetElapsed(0);
        CVxApplication::SetFrameRate(30);
        app = std::make_unique<TestApplication>(journal);
        ASSERT_TRUE(app->Start());
    }
    // The application goes first, while the backend is still active. The stylus state outlives the
    // test, so a press or a repeat left in it would reach the next one. The backend is taken out
    // of use before the fixture destroys it.
    void TearDown() override {
        app.reset();
        Keyboard::Instance().Reset();
        StylusState::Instance().RecordUp(0, 0);
        StylusState::Instance().CancelRepeat();
        PlatformBackend::SetActive(nullptr);
        Graphics::Instance().DetectDisplay();
    }

    // Frame steps, counting from 1; the result lists the presents of each.
    std::vector<int> Steps(int count) {
        // Two kinds of step take turns, starting with the first kind. Tests that run an even
        // number of steps therefore leave the first kind next, and many of the expected lists rely
        // on that.
        std::vector<int> presents;
        for (int i = 0; i < count; ++i) {
            const int before = backend.Presented();
            app->OnFrame();
            presents.push_back(backend.Presented() - before);
        }
        return presents;
    }
    // Frame steps, counting from 1; the result lists the steps on which a frame got a down.
    std::vector<int> HeldSteps(int count, const std::function<void(int)>& each = {}) {
        // The callback runs before the step and the journal is cleared after it, so what the
        // callback itself causes is not counted. A step on which two downs arrive is listed twice.
        std::vector<int> downs;
        for (int step = 1; step <= count; ++step) {
            if (each) {
                each(step);
            }
            journal.events.clear();
            app->OnFrame();
            for (const std::string& event : journal.events) {
                // The spaces on both sides match events such as "slider down 10,10" and leave out
                // moves and ups.
                if (event.find(" down ") != std::string::npos) {
                    downs.push_back(step);
                }
            }
        }
        return downs;
    }
    FrameProbe* AddToRoot(FrameProbe* frame, Rect r) {
        // The layout otherwise waits for the first step. Running it now keeps it from coming after
        // the frame's bounds are set.
        app->LayoutOnce();
        app->Root()->AddChild(frame);
        frame->SetBounds(r.left, r.top, r.right, r.bottom);
        return frame;
    }

    // The members are destroyed from the last to the first, so the journal and the backend outlive
    // the application. Frames write to the journal when they are deleted.
    HeadlessBackend backend{240, 320};
    Journal journal;
    std::unique_ptr<TestApplication> app;
};

TEST_F(ApplicationTest, StartBuildsTheTreeAndLaysItOutOnTheFirstStep) {
    EXPECT_EQ("Varnix Application", backend.LastWindow().title);
    ASSERT_NE(nullptr, app->Top());
    EXPECT_EQ(app->Root(), app->Top()->GetClient());
    EXPECT_NE(nullptr, HandlerRegistry::FindApplicationHandler(u"Minimise"));
    EXPECT_NE(nullptr, HandlerRegistry::FindApplicationHandler(u"Shutdown"));
    EXPECT_NE(nullptr, SignalRegistry::FindSignal(u"Application", u"Timer"));
    // The handlers and the signal above are there before any step has run; the root's size is
    // checked after one.
    Steps(1);
    EXPECT_EQ((Rect{0, 0, 240, 320}), app->Root()->GetRect());
    EXPECT_EQ((Rect{0, 0, 240, 320}), app->m_lastPaint);
}

// The second kind's repaint would put the first one's picture down again unless something
// happened in between; every repaint left out is checked against the one it stands for.
TEST_F(ApplicationTest, OneInvalidationGivesAWholeScreenPaintAndASecondOnlyAfterAChange) {
    struct Case {
        const char* name;
        // Runs after the first kind's step, or from its paint where the step itself must run
        // what it queues.
        std::function<void(TestApplication&, FrameProbe&)> between;
        std::vector<int> presents;
        bool fromPaint = false;
    };
    // The four numbers are the steps first, second, first, second. A key makes the second kind
    // repeat the picture, 1 1 0 0. An invalidation does that and also leaves a dirty rectangle for
    // the following first kind, 1 1 1 0.
    const Case cases[] = {
        {"nothing", {}, {1, 0, 0, 0}},
        {"a key",
         [](TestApplication& a, FrameProbe&) { a.OnKeyDown('A'), a.OnKeyUp('A'); },
         {1, 1, 0, 0}},
        {"a tap",
         [](TestApplication& a, FrameProbe&) { a.OnStylusDown(1, 1), a.OnStylusUp(1, 1); },
         {1, 1, 0, 0}},
        {"an invalidation",
         [](TestApplication&, FrameProbe& box) { box.Invalidate(); },
         {1, 1, 1, 0}},
        {"a deferred deletion",
         [this](TestApplication&, FrameProbe& box) {
             // The frame to delete was never in the tree, hence the null parent, and the box stays
             // as it is. What makes the second paint is the deferred call having run.
             box.DeleteLater(nullptr, new FrameProbe(journal, "gone"));
         },
         {1, 1, 0, 0},
         true},
        {"a pending frame rate",
         [](TestApplication&, FrameProbe&) { CVxApplication::SetPendingFrameRate(30); },
         {1, 1, 0, 0},
         true},
        {"an invalidation by the paint",
         [](TestApplication&, FrameProbe& box) { box.Invalidate(); },
         {1, 1, 1, 0},
         true},
        {"a change only the program knows of",
         [](TestApplication& a, FrameProbe&) { a.NoteChange(); },
         {1, 1, 0, 0}},
    };
    CVxApplication::CheckLeftOutRepaints(true);
    EXPECT_EQ((std::vector<int>{1, 0, 0, 0}), Steps(4)) << "the start paints once";
    FrameProbe* box = AddToRoot(new FrameProbe(journal, "box"), {10, 10, 20, 20});
    // Two steps use up the paints that adding the box caused and leave the first kind next. Each
    // round below also runs an even number, 1 + 3 + 2.
    Steps(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->Invalidate();
        bool ran = false;
        if (c.fromPaint) {
            app->m_onPaint = [&] {
                // A case has more than one paint, and the change must come from the first alone;
                // an invalidation from each paint would keep the screen dirty for ever.
                if (!std::exchange(ran, true)) {
                    c.between(*app, *box);
                }
            };
        }
        // The first step runs by itself so that a change from outside falls exactly between the
        // two kinds.
        std::vector<int> presents = Steps(1);
        if (c.between && !c.fromPaint) {
            c.between(*app, *box);
        }
        const std::vector<int> rest = Steps(3);
        presents.insert(presents.end(), rest.begin(), rest.end());
        // The hook refers to variables of this round, so it is removed before they go.
        app->m_onPaint = nullptr;
        EXPECT_EQ(c.presents, presents);
        EXPECT_EQ((Rect{0, 0, 240, 320}), app->m_lastPaint);
        Steps(2);
    }
    EXPECT_EQ(0, CVxApplication::LeftOutRepaintsThatDiffered());
    CVxApplication::CheckLeftOutRepaints(false);
}

TEST_F(ApplicationTest, AnInvalidationDuringTheSecondKindWaitsForTheNextFirst) {
    // Three steps leave the second kind next. It passes over the new rectangle, which the first
    // kind after it paints, so the list begins 0, 1.
    Steps(3);
    app->Root()->Invalidate();
    EXPECT_EQ((std::vector<int>{0, 1, 0, 0}), Steps(4));
}

// What the tree does not note: a frame that paints anew on every step, and one whose paint reads
// the time.
TEST_F(ApplicationTest, TheSecondPaintIsMadeForAnAnimatedFrameShownOrATimeShownAnew) {
    struct Case {
        const char* name;
        bool clockHidden;
        int secondsOn; // the clock's time between the two kinds
        int millisecondsOn;
        bool animated;
        bool animatedHidden;
        int presents; // of the second kind
    };
    const Case cases[] = {
        {"nothing", false, 0, 0, false, false, 0},
        {"the clock's second turns", false, 1, 0, false, false, 1},
        {"the clock within its second", false, 0, 500, false, false, 0},
        {"a hidden clock's second turns", true, 1, 0, false, false, 0},
        {"an animated frame shown", false, 0, 0, true, false, 1},
        {"an animated frame hidden", false, 0, 0, true, true, 0},
    };
    CVxApplication::CheckLeftOutRepaints(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->LayoutOnce();
        auto* clock = CreateTickingLabel<SetClockLabel>(nullptr, app->Root());
        clock->SetBounds(0, 0, 60, 20);
        clock->SetVisible(!c.clockHidden);
        // The clock shows nine o'clock sharp at first. Each round makes a new label, so a second
        // moved on in one case is not carried into the next.
        clock->m_time.hour = 9;
        FrameProbe* animated = nullptr;
        if (c.animated) {
            CVxFrameParams params;
            params.m_animated = true;
            animated = AddToRoot(new FrameProbe(journal, "animated", params), {0, 30, 9, 39});
            animated->SetVisible(!c.animatedHidden);
        }
        // Lets the paints for the new frames run out before the measured pair starts.
        Steps(4);
        // The first kind paints it; the second follows.
        app->Root()->Invalidate();
        // Steps until one presents. That one is the first kind, whichever kind was due, so the
        // single step after the loop is surely the second.
        while (Steps(1) == std::vector<int>{0}) {
        }
        // The time moves after the first kind has painted the label. One second more changes its
        // text; 500 ms more leaves the same second on show.
        clock->m_time.second = static_cast<uint16_t>(clock->m_time.second + c.secondsOn);
        clock->m_time.millisecond = static_cast<uint16_t>(c.millisecondsOn);
        EXPECT_EQ((std::vector<int>{c.presents}), Steps(1));
        app->Root()->RemoveChild(clock);
        if (animated != nullptr) {
            app->Root()->RemoveChild(animated);
        }
        // Clears away the paints caused by the removals, so that they do not fall into the next
        // case.
        Steps(2);
    }
    EXPECT_EQ(0, CVxApplication::LeftOutRepaintsThatDiffered());
    CVxApplication::CheckLeftOutRepaints(false);
}

// A paint that changes its own frame makes the next paint show or do otherwise, though no pixel
// of its own changed: the second kind repeats it. The check of the repaints left out finds one
// that changed a frame without noting it.
TEST_F(ApplicationTest, TheSecondPaintIsMadeAfterAPaintThatChangedItsFrame) {
    struct Case {
        const char* name;
        int left; // paints that change the frame
        bool notes;
        int presents; // of the second kind
        int differed;
    };
    // Five is more than the paints of a round, so the countdown does not run out and hide a
    // change. In the last row the frame keeps silent, and the check counts one repaint that
    // differed.
    const Case cases[] = {
        {"a paint that changes nothing", 0, true, 0, 0},
        {"a paint that notes its change", 5, true, 1, 0},
        {"a change not noted", 5, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* frame = static_cast<CountingFrame*>(
            AddToRoot(new CountingFrame(journal, "counting"), {10, 10, 20, 20}));
        // The countdown is still at zero here, so these paints leave it alone; it is set once the
        // frame has settled.
        Steps(4);
        frame->m_left = c.left;
        frame->m_notes = c.notes;
        CVxApplication::CheckLeftOutRepaints(true);
        frame->Invalidate();
        while (Steps(1) == std::vector<int>{0}) {
        }
        EXPECT_EQ((std::vector<int>{c.presents}), Steps(1));
        // The count is read before checking is switched off.
        EXPECT_EQ(c.differed, CVxApplication::LeftOutRepaintsThatDiffered());
        CVxApplication::CheckLeftOutRepaints(false);
        app->Root()->RemoveChild(frame);
        Steps(2);
    }
}

TEST_F(ApplicationTest, AnInvalidationOffTheScreenPaintsNothing) {
    Steps(4);
    // The bounds start at 300, 400 on a screen of 240 by 320, so no part of the frame can be seen
    // and the rectangle leaves nothing to paint in either kind of step.
    FrameProbe* away = AddToRoot(new FrameProbe(journal, "away"), {300, 400, 310, 410});
    Steps(2);
    away->Invalidate();
    EXPECT_EQ((std::vector<int>{0, 0}), Steps(2));
}

class Counter {
public:
    void Count(const EventArgs&) { ++count; }
    int count = 0;
};

TEST_F(ApplicationTest, TheTimerFiresOncePerFirstStepAndTheAccumulatorStartsAgainAtZero) {
    // The counter is declared before the handler, so it outlives the delegate that points at it.
    Counter counter;
    Handler handler(u"", u"", new MemberDelegate<Counter>(&counter, &Counter::Count));
    Signal* timer = SignalRegistry::FindSignal(u"Application", u"Timer");
    timer->Connect(&handler);
    Steps(1);
    // The second step takes up the 5000 ms after its render, so the tick falls on the third.
    // Twenty periods of 250 ms went by, yet one tick is due.
    backend.Advance(5000);
    Steps(2);
    EXPECT_EQ(1, counter.count) << "however long the pause was";
    EXPECT_EQ(static_cast<int>(kIdleStep), app->TickAccumulator())
        << "emptied, not reduced by 250, then one step added";

    counter.count = 0;
    const uint32_t start = backend.TickCount();
    // Eight steps make 256 ms, the first total past 250, and the 6 ms over are dropped with each
    // tick. 120 steps thus give 120 / 8 = 15 ticks.
    Steps(120);
    EXPECT_EQ(120u * kIdleStep, backend.TickCount() - start);
    EXPECT_EQ(15, counter.count) << "a tick every 8 steps: the first first-kind step past 250 ms";
    // The signal outlives this function and the handler does not, so the handler is taken off
    // before it goes out of scope.
    timer->Disconnect(&handler);
}

TEST_F(ApplicationTest, ThreeTickingFramesRepaintOnThreeFirstSteps) {
    CVxFrameParams ticking;
    ticking.m_ticking = true;
    // Each frame is one pixel wide at its own place, so the three make separate tick rectangles.
    for (int i = 0; i < 3; ++i) {
        AddToRoot(new FrameProbe(journal, "ticker", ticking), {i, 0, i + 1, 1});
    }
    Steps(4);
    // 300 ms is more than one tick needs. The next tick would come eight steps after step 7, at
    // step 15, and the nine steps end at 13, so the three paints all belong to one tick.
    backend.Advance(300);
    // Step 5 finds the time only after its render; step 7 ticks.
    EXPECT_EQ((std::vector<int>{0, 0, 1, 0, 1, 0, 1, 0, 0}), Steps(9))
        << "one tick rectangle per first-kind step, each painted once";
}

TEST_F(ApplicationTest, PacingCountsZeroAsOneAndNeverSleepsOverThePeriod) {
    struct Case {
        const char* name;
        uint32_t paintTakes;
        uint64_t slept;
    };
    const Case cases[] = {
        {"no time at all", 0, 32},
        {"a third of the period", 11, 22},
        {"exactly the period", 33, 0},
        {"longer than the period", 50, 0},
    };
    // The start's paints are over and the first kind is next, so the step measured below is the
    // one that paints.
    Steps(4);
    for (const Case& c : cases) {
        // The paint itself moves the virtual clock, which stands for the work of the step. 11 ms
        // leaves 33 - 11 = 22 to sleep; 50 ms leaves nothing, and the overrun must not wrap round
        // to a huge sleep.
        app->m_onPaint = [&] { backend.Advance(c.paintTakes); };
        app->Root()->Invalidate();
        const uint64_t before = backend.TotalSlept();
        Steps(1);
        EXPECT_EQ(c.slept, backend.TotalSlept() - before) << c.name;
        // The second kind is run outside the measurement, so the next case starts on the first
        // kind again.
        Steps(1);
    }
}

TEST_F(ApplicationTest, APendingFrameRateTakesEffectAtTheEndOfTheStep) {
    CVxApplication::SetPendingFrameRate(15);
    EXPECT_EQ(30, CVxApplication::FrameRate());
    Steps(1);
    EXPECT_EQ(15, CVxApplication::FrameRate());
    // The period is 1000 / 15 in whole milliseconds, 66; for 30 it is 33.
    EXPECT_EQ(66, CVxApplication::FramePeriod());
    // Zero means that no rate is waiting.
    EXPECT_EQ(0, CVxApplication::PendingFrameRate());
    // The measurement starts after the step that switched rates, so three full steps of 66 - 1 =
    // 65 ms are counted.
    const uint32_t start = backend.TickCount();
    Steps(3);
    EXPECT_EQ(3u * (66u - 1u), backend.TickCount() - start);
}

TEST_F(ApplicationTest, AHeldKeyRepeatsAtSteps30And46) {
    backend.KeyDown('X');
    // This step delivers the message from the backend. The repeats are counted in the frame steps
    // after it, not from the press.
    app->Step();
    EXPECT_EQ((std::vector<std::string>{"key root"}), journal.events) << "the press itself";
    std::vector<int> repeats;
    for (int step = 1; step <= 60; ++step) {
        // Emptied before each step, so that a key found afterwards was sent by that step.
        journal.events.clear();
        app->OnFrame();
        if (std::count(journal.events.begin(), journal.events.end(), "key root") > 0) {
            repeats.push_back(step);
        }
    }
    // The second repeat comes 16 steps after the first; a third would fall on step 62, past the
    // end of the loop.
    EXPECT_EQ((std::vector<int>{30, 46}), repeats);
    backend.KeyUp('X');
    app->Step();
    journal.events.clear();
    // Sixty steps cover the places where both repeats would have been.
    Steps(60);
    EXPECT_EQ(0, std::count(journal.events.begin(), journal.events.end(), "key root"))
        << "no repeat after the release";
}

// The application writes each key message into the global keyboard and the frames read it
// there later: the character the code types (the keyboard's base types none), Shift held from
// an earlier message, and the same character again when the held key repeats frames later.
TEST_F(ApplicationTest, FramesReadTheKeysTheApplicationWroteIntoTheGlobalKeyboard) {
    auto* reader = new KeyReader(journal, "reader");
    AddToRoot(reader, {0, 0, 50, 50});
    // Press and release are separate messages and get a step each.
    const auto press = [this](int key) {
        backend.KeyDown(key);
        app->Step();
        backend.KeyUp(key);
        app->Step();
    };
    press('A');
    backend.KeyDown(HardwareKeys::kShift);
    app->Step();
    backend.KeyDown('2');
    app->Step();
    // The held key repeats on the 30th step. The reader looks at the keyboard again then, long
    // after the message, and must still find the character and Shift.
    Steps(30); // to the held key's first repeat
    backend.KeyUp('2');
    app->Step();
    backend.KeyUp(HardwareKeys::kShift);
    app->Step();
    press('B');
    // Four notes for three typed keys: the repeat adds one, while the releases and Shift by itself
    // add none.
    EXPECT_EQ((std::vector<std::string>{"a", "\" shift", "\" shift", "b"}), reader->m_seen);
}

TEST_F(ApplicationTest, AHeldKeyOfTheOnScreenKeyboardResendsTheDown) {
    struct Case {
        const char* name;
        int interval;
        std::vector<int> downs;
    };
    // The first repeat comes at step 21 whatever the interval; after it the gap is the interval
    // plus one, 3 steps for 2 and 11 for 10.
    const Case cases[] = {
        {"on-screen keyboard", 2, {21, 24, 27, 30, 33}},
        {"image view arrows", 10, {21, 32}},
    };
    for (const Case& c : cases) {
        // Takes the last case's key out, so that the new one is the only frame under the stylus.
        app->Root()->DeleteChildren();
        auto* key = new RepeatingKey(journal, "key");
        key->m_interval = c.interval;
        AddToRoot(key, {0, 0, 50, 50});
        app->OnStylusDown(10, 10);
        // Read after the press, so the difference below holds the re-sent downs and not the press
        // itself.
        const int downs = app->m_stylusDowns;
        EXPECT_EQ(c.downs, HeldSteps(33)) << c.name;
        EXPECT_EQ(c.downs.size(), static_cast<size_t>(app->m_stylusDowns - downs))
            << c.name << ": each repeat runs OnStylusDown again";
        app->OnStylusUp(10, 10);
        EXPECT_TRUE(HeldSteps(40).empty()) << c.name << ": the up ends it";
    }
}

TEST_F(ApplicationTest, TheRepeatEndsWhenTheStylusLeavesTheControl) {
    AddToRoot(new RepeatingKey(journal, "key"), {0, 0, 50, 50});
    AddToRoot(new FrameProbe(journal, "cell"), {100, 100, 150, 150});
    app->OnStylusDown(10, 10);
    const auto downs = HeldSteps(40, [&](int step) {
        // Step 23 lies between the repeats at 21 and 24, so the repeat already asked for is sent
        // at the stylus's new place, over the cell.
        if (step == 23) {
            app->OnStylusMove(120, 120);
        }
    });
    EXPECT_EQ((std::vector<int>{21, 24}), downs)
        << "one re-sent down reaches the cell, which asks for nothing, and the repeat ends";
    EXPECT_EQ(nullptr, StylusState::Instance().Repeater());
    app->OnStylusUp(120, 120);
}

TEST_F(ApplicationTest, ARepeatAskedForAfterTheUpNeverReachesTheNextPress) {
    AddToRoot(new ClickRepeater(journal, "button"), {0, 0, 50, 50});
    AddToRoot(new FrameProbe(journal, "cell"), {100, 100, 150, 150});
    app->OnStylusDown(10, 10);
    app->OnStylusUp(10, 10);
    // The second press is held at once, with the button's late request just made. If that request
    // survived, the cell would get downs it never asked for.
    app->OnStylusDown(120, 120);
    // Sixty steps reach well past step 21, where a first repeat would come.
    EXPECT_TRUE(HeldSteps(60).empty());
    app->OnStylusUp(120, 120);
}

TEST_F(ApplicationTest, DestroyingTheRepeatingControlEndsTheRepeat) {
    FrameProbe* key = AddToRoot(new RepeatingKey(journal, "key"), {0, 0, 50, 50});
    app->OnStylusDown(10, 10);
    // Five steps are too few for a repeat, so the request is still waiting when its frame is
    // removed.
    Steps(5);
    ASSERT_EQ(key, StylusState::Instance().Repeater());
    app->Root()->RemoveChild(key);
    // The stylus state keeps a plain pointer to the frame. It has to be cleared here, or the
    // repeat at step 21 would call a frame that is gone.
    EXPECT_EQ(nullptr, StylusState::Instance().Repeater());
    EXPECT_TRUE(HeldSteps(40).empty());
    app->OnStylusUp(10, 10);
}

TEST_F(ApplicationTest, TheStylusReachesTheTreeAndTheCaptureEndsWithTheUp) {
    FrameProbe* slider = AddToRoot(new FrameProbe(journal, "slider"), {0, 0, 50, 50});
    // The move and the up lie far outside the slider's 50 by 50, so it can receive them through
    // the capture alone.
    slider->m_captures = true;
    backend.StylusDown(10, 10);
    backend.StylusMove(200, 300);
    backend.StylusUp(210, 310);
    // The backend queues its events and each step takes one, hence three steps.
    for (int i = 0; i < 3; ++i) {
        app->Step();
    }
    EXPECT_EQ(
        (std::vector<std::string>{"slider down 10,10", "slider move 200,300", "slider up 210,310"}),
        journal.events);
    EXPECT_EQ(nullptr, StylusState::Instance().Capture());
    EXPECT_TRUE(StylusState::Instance().Handled());
}

TEST_F(ApplicationTest, ACapturedFrameInsideAPanelFollowsADragOutOfThePanel) {
    FrameProbe* panel = AddToRoot(new FrameProbe(journal, "panel"), {0, 0, 100, 100});
    auto* slider = new FrameProbe(journal, "slider");
    panel->AddChild(slider);
    slider->SetBounds(10, 10, 50, 50);
    slider->m_captures = true;
    app->OnStylusDown(20, 20);
    // This point is outside the panel as well as the slider. The move must go straight to the
    // captured frame; a search down the tree would stop at the panel's edge.
    app->OnStylusMove(200, 250);
    app->OnStylusUp(200, 260);
    EXPECT_EQ(
        (std::vector<std::string>{"slider down 20,20", "slider move 200,250", "slider up 200,260"}),
        journal.events);
}

TEST_F(ApplicationTest, MinimisingStopsTheClockAndTheMinimisedTimeIsNotCounted) {
    GameClock& clock = GameClock::Instance();
    clock.SetRunning(true);
    Steps(2);
    const uint32_t before = clock.Elapsed();
    EXPECT_EQ(kIdleStep, before);
    // Called through the registered handler rather than the method, so the registration is tested
    // too.
    HandlerRegistry::FindApplicationHandler(u"Minimise")->GetDelegate()->InvokeEmpty();
    EXPECT_FALSE(clock.IsRunning());
    EXPECT_TRUE(backend.Minimised());
    EXPECT_TRUE(app->IsSuspended());
    app->Step();
    // A minute passes while the application is suspended. It must not show in the elapsed time,
    // which ends at 32 + 32 = 64 ms.
    backend.Advance(60000);
    backend.Activate();
    app->Step();
    EXPECT_TRUE(clock.IsRunning());
    EXPECT_FALSE(app->ClockWasRunning()) << "the mark is cleared once used";
    Steps(2);
    EXPECT_EQ(before + kIdleStep, clock.Elapsed())
        << "the first step after the pause counts nothing: its pacing does not sleep";

    // Now the clock is stopped before the window loses the focus, so the pause has nothing to
    // restart. A mark left over from the first pause would start it here.
    clock.SetRunning(false);
    backend.Deactivate();
    backend.Activate();
    app->Step();
    app->Step();
    EXPECT_FALSE(clock.IsRunning()) << "a later resume does not restart a clock the game stopped";
}

TEST_F(ApplicationTest, MinimisingAStoppedClockLeavesItStopped) {
    app->Minimise();
    backend.Activate();
    app->Step();
    EXPECT_FALSE(GameClock::Instance().IsRunning());
    // Nothing was invalidated by the test, so the one present comes from resuming.
    EXPECT_EQ((std::vector<int>{1}), Steps(1)) << "resuming makes the whole screen dirty";
}

TEST_F(ApplicationTest, DeferredCallsRunLastFirstAfterThePendingRate) {
    FrameProbe* a = AddToRoot(new FrameProbe(journal, "a"), {});
    FrameProbe* b = AddToRoot(new FrameProbe(journal, "b"), {});
    auto* loose = new FrameProbe(journal, "loose");
    Steps(4);
    // The frame queues its own deletion and is used again for the next two calls. That works
    // because nothing is deleted until the step runs.
    a->DeleteLater(app->Root(), a);
    a->DeleteLater(app->Root(), b);
    // This frame has no parent to be taken out of, hence the null.
    a->DeleteLater(nullptr, loose);
    journal.events.clear();
    Steps(1);
    EXPECT_EQ((std::vector<std::string>{"delete loose", "delete b", "delete a"}), journal.events);
    EXPECT_EQ(0, DeferredCalls().Count());
    // The two children are out of the root as well as deleted, so no dead pointer stays in its
    // list.
    EXPECT_EQ(0, app->Root()->Children().Count());
}

TEST_F(ApplicationTest, AQuitEndsTheLoopOnceAndDropsTheQueuedCalls) {
    FrameProbe* popup = AddToRoot(new FrameProbe(journal, "popup"), {});
    // The quit comes in the same step as this call, so the queue is not empty when the application
    // shuts down.
    popup->DeleteLater(app->Root(), popup);
    HandlerRegistry::FindApplicationHandler(u"Shutdown")->GetDelegate()->InvokeEmpty();
    EXPECT_TRUE(app->QuitRequested());
    EXPECT_TRUE(app->IsRunning()) << "the quit waits for the end of the frame step";
    Steps(1);
    EXPECT_FALSE(app->IsRunning());
    EXPECT_EQ(1, app->m_ends);
    EXPECT_EQ(0, DeferredCalls().Count());
    EXPECT_EQ(nullptr, app->Top());
    EXPECT_EQ(nullptr, HandlerRegistry::FindApplicationHandler(u"Shutdown"));
    // Two more ways to end, a close request and a direct call, come after the quit has done its
    // work, and neither may run the end again.
    backend.CloseRequest();
    app->Step();
    app->Shutdown();
    EXPECT_EQ(1, app->m_ends) << "shutdown runs once, whichever way it comes";
    EXPECT_EQ(1, backend.WindowsClosed());
}

TEST_F(ApplicationTest, AFrameQueuedForDeletionWhenTheWindowClosesIsDeleted) {
    auto* loose = new FrameProbe(journal, "loose");
    // With no parent, the queued call is the sole holder of this frame; dropping the call without
    // running it would leak the frame.
    loose->DeleteLater(nullptr, loose);
    journal.events.clear();
    backend.CloseRequest();
    app->Step();
    EXPECT_FALSE(app->IsRunning());
    // Exactly one deletion: none would be a leak, two would delete the same frame twice.
    EXPECT_EQ(1, std::count(journal.events.begin(), journal.events.end(), "delete loose"))
        << "the frame was dropped with its call";
    EXPECT_EQ(0, DeferredCalls().Count());
}

TEST_F(ApplicationTest, ClosingTheWindowShutsDownOnce) {
    // The quit is still waiting for the end of a frame step when the close request arrives, so
    // both reasons to stop are pending at once.
    app->RequestQuit();
    backend.CloseRequest();
    app->Step();
    EXPECT_FALSE(app->IsRunning());
    // A frame step after the shutdown must neither fail nor end the application a second time.
    app->OnFrame();
    EXPECT_EQ(1, app->m_ends);
    EXPECT_EQ(nullptr, Graphics::Instance().GetScreenImage());
}

TEST_F(ApplicationTest, TheScreenshotSavesTheWholeScreenInTheDevicesRootFolder) {
    ScratchFolders folders;
    // The start's paint is over, so the next step would present nothing by itself and the one
    // present counted below belongs to the screenshot.
    Steps(2);
    CVxApplication::RequestScreenshot();
    const int before = backend.Presented();
    Steps(1);
    EXPECT_FALSE(CVxApplication::ScreenshotRequested());
    EXPECT_EQ(1, backend.Presented() - before) << "the display is updated once more";
    const std::filesystem::path shot = folders.Data() / "sre.bmp";
    ASSERT_TRUE(std::filesystem::exists(shot));
    // The pixels take 240 * 320 * 2 = 153600 bytes, and 66 bytes come on top, 153666 in all. A row
    // is 480 bytes, a multiple of four, so the bitmap needs no padding.
    EXPECT_EQ(66u + 240u * 320u * 2u, std::filesystem::file_size(shot));
}

} // namespace
