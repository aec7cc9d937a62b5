// CVxApplication: the frame step, input routing, the clocks, auto-repeat and shutdown.
#include "framework/CVxApplication.h"

#include "foundation/DeferredCall.h"
#include "foundation/GameClock.h"
#include "foundation/HandlerRegistry.h"
#include "foundation/MemberDelegate.h"
#include "foundation/Signal.h"
#include "foundation/SignalRegistry.h"
#include "framework/CVxDirtyList.h"
#include "framework/CVxFrame.h"
#include "framework/CVxFrameMainWindow.h"
#include "framework/CVxFrameRoot.h"
#include "media/Graphics.h"
#include "media/Keyboard.h"
#include "media/PlainImage.h"
#include "media/SoundManager.h"
#include "media/StylusState.h"
#include "platform/DeviceFiles.h"
#include "platform/HardwareKeys.h"
#include "platform/System.h"
#include "platform/UserDataFolder.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace {

// Runs the program as a sequence of frame steps: OnFrame lays out once, renders, waits out the
// rest of the frame period, then moves on the clocks, auto-repeat, pending settings and the
// deletion queue. Input callbacks record the event in StylusState or Keyboard and then walk the
// frame tree, whose dispatch calls take no arguments. Input and other events raise m_happenings,
// which ChangesSoFar adds to two further counters, so that RepaintIfChanged can tell whether a
// second paint would matter. A quit, a frame rate or a screenshot is requested through a flag that
// a later point of the step picks up.
std::atomic<int> g_frameRate{30};
// Whole milliseconds, matching the rate above: 1000 / 30 = 33.
std::atomic<int> g_framePeriod{33};
std::atomic<int> g_pendingFrameRate{0};
std::atomic<bool> g_screenshotRequested{false};
bool g_checkLeftOutRepaints = false;
int g_leftOutRepaintsThatDiffered = 0;

// What the tree keeps of one frame, for the check of a left-out repaint: a paint that changes it
// changes what the next paint shows or does.
struct FrameState {
    const CVxFrame* frame;
    Rect rect;
    bool visible;
    bool enabled;
    int alpha;
    friend bool operator==(const FrameState&, const FrameState&) = default;
};

// Records the frame itself, then its client, then its children, the same order in which
// CVxFrame::Paint visits them. Since the frame's address is part of each record, two lists differ
// not only when a value changes but also when a frame is added, removed or reordered.
void CollectFrameStates(CVxFrame* frame, std::vector<FrameState>& states) {
    const CVxFrameParams& params = frame->Params();
    states.push_back({frame, frame->GetRect(), params.m_visible, params.m_enabled, params.m_alpha});
    if (CVxFrame* client = frame->GetClient()) {
        CollectFrameStates(client, states);
    }
    for (int i = 0; i < frame->Children().Count(); ++i) {
        CollectFrameStates(frame->Children().GetAt(i), states);
    }
}

std::vector<FrameState> FrameStates(CVxFrame* top) {
    std::vector<FrameState> states;
    if (top != nullptr) {
        CollectFrameStates(top, states);
    }
    return states;
}

} // namespace

int CVxApplication::FrameRate() {
    return g_frameRate.load(std::memory_order_relaxed);
}

int CVxApplication::FramePeriod() {
    return g_framePeriod.load(std::memory_order_relaxed);
}

// A rate of 0 or less is ignored, which also keeps the division away from zero. The period is cut
// to whole milliseconds: 60 gives 16, and a rate above 1000 gives 0, with which OnFrame does not
// wait.
void CVxApplication::SetFrameRate(int rate) {
    if (rate > 0) {
        g_frameRate.store(rate, std::memory_order_relaxed);
        g_framePeriod.store(1000 / rate, std::memory_order_relaxed);
    }
}

void CVxApplication::SetPendingFrameRate(int rate) {
    g_pendingFrameRate.store(rate, std::memory_order_relaxed);
}

int CVxApplication::PendingFrameRate() {
    return g_pendingFrameRate.load(std::memory_order_relaxed);
}

void CVxApplication::RequestScreenshot() {
    g_screenshotRequested = true;
}

bool CVxApplication::ScreenshotRequested() {
    return g_screenshotRequested;
}

// The count restarts when the check is switched off as well, so a result has to be read before
// that.
void CVxApplication::CheckLeftOutRepaints(bool check) {
    g_checkLeftOutRepaints = check;
    g_leftOutRepaintsThatDiffered = 0;
}

int CVxApplication::LeftOutRepaintsThatDiffered() {
    return g_leftOutRepaintsThatDiffered;
}

// Empty when the device path has no place on the host; SaveScreenshot then saves nothing.
std::string CVxApplication::ScreenshotHostPath() {
    const auto path = DeviceFiles::HostPath(u"\\sre");
    return path ? path->string() : std::string();
}

CVxApplication::CVxApplication() {
    const ScreenInfo& screen = Graphics::Instance().Screen();
    m_screenRect = {0, 0, screen.Width(), screen.Height()};
    // Init puts the whole screen on the dirty list, so the first Render finds something to paint
    // without a frame having invalidated itself.
    CVxDirtyList::Instance().Init(m_screenRect);
    SetTitle(u"Varnix Application");
    g_screenshotRequested = false;
    GameConfig& config = Config();
    config.width = screen.Width();
    config.height = screen.Height();
    config.rotation = screen.Rotation();
    for (int& orientation : config.displayOrientation) {
        orientation = screen.DisplayOrientationCode();
    }
}

CVxApplication::~CVxApplication() {
    // OnEnd may have run this already; the pointers it cleared make the second run skip what is
    // gone. By now a derived class is destroyed, so virtual calls made from here reach this
    // class's versions.
    TearDown();
}

bool CVxApplication::OnInit() {
    Game::OnInit();
    Keyboard::Instance().SetKeyList(HardwareKeys::DefaultList());
    Graphics::Instance().SetRasterizer(&GetDisplay()->GetRasterizer());
    m_lastPacing = System::TickCount();
    m_minimiseHandler =
        new Handler(u"Application", u"Minimise",
                    new MemberDelegate<CVxApplication>(this, &CVxApplication::OnMinimiseEvent));
    HandlerRegistry::RegisterHandler(m_minimiseHandler);
    m_shutdownHandler =
        new Handler(u"Application", u"Shutdown",
                    new MemberDelegate<CVxApplication>(this, &CVxApplication::OnShutdownEvent));
    HandlerRegistry::RegisterHandler(m_shutdownHandler);
    m_timerSignal = new Signal(u"Application", u"Timer");
    SignalRegistry::RegisterSignal(m_timerSignal);
    m_alpha = 255;
    // The root has to exist before the top frame, as CreateTopFrame hands m_root over as the
    // content. Both are made here and not in the constructor because they are virtual: called from
    // the constructor, a derived class's versions would not run.
    m_root = CreateRootFrame();
    m_top = CreateTopFrame();
    const ScreenInfo& screen = Graphics::Instance().Screen();
    // Read again because the constructor's reading was taken before Game::OnInit; LayoutOnce gives
    // the top frame this size.
    m_screenRect = {0, 0, screen.Width(), screen.Height()};
    return true;
}

void CVxApplication::OnEnd() {
    TearDown();
}

// The calls still queued run last: a frame destroyed with the tree took its calls along, so
// what remains names frames outside the tree, such as a closed screen waiting for deletion.
void CVxApplication::TearDown() {
    // The root goes before the top frame: its destructor clears the client pointer of a parent
    // still showing it, so the top frame's destructor does not touch a deleted client.
    delete m_root;
    m_root = nullptr;
    delete m_top;
    m_top = nullptr;
    if (m_minimiseHandler != nullptr) {
        HandlerRegistry::RemoveHandler(m_minimiseHandler);
        m_minimiseHandler = nullptr;
    }
    if (m_shutdownHandler != nullptr) {
        HandlerRegistry::RemoveHandler(m_shutdownHandler);
        m_shutdownHandler = nullptr;
    }
    // Render tests this pointer before it fires the tick, so it must not outlive the registration.
    if (m_timerSignal != nullptr) {
        SignalRegistry& signals = SignalRegistry::Instance();
        signals.RemoveAt(signals.IndexOf(m_timerSignal));
        m_timerSignal = nullptr;
    }
    RunDeferredDeletes();
    // The rasterizer is withdrawn only while it is still this display's; one that something else
    // has set since stays in place.
    if (GetDisplay() != nullptr &&
        Graphics::Instance().GetRasterizer() == &GetDisplay()->GetRasterizer()) {
        Graphics::Instance().SetRasterizer(nullptr);
    }
}

void CVxApplication::OnMinimiseEvent(const EventArgs&) {
    Minimise();
}

void CVxApplication::OnShutdownEvent(const EventArgs&) {
    RequestQuit();
}

// The CVxFrame constructor clones the parameter record, so a local one is enough. The content is
// created in a separate call once the frame is fully built.
CVxFrame* CVxApplication::CreateRootFrame() {
    CVxFrameParams params;
    params.m_notStylusTarget = true;
    CVxFrameRoot* root = new CVxFrameRoot(params);
    root->CreateContent(0);
    return root;
}

CVxFrame* CVxApplication::CreateTopFrame() {
    CVxFrameMainWindowParams params;
    params.m_notStylusTarget = true;
    params.m_showBars = true;
    params.m_content = m_root;
    return new CVxFrameMainWindow(params);
}

// The order matters. Layout precedes the first paint, the screenshot follows rendering so that it
// holds this step's picture, and the clocks are read after the wait so that the wait counts as
// elapsed time. Deferred deletions come last, when no walk started by this step is still using the
// frames they destroy.
void CVxApplication::OnFrame() {
    LayoutOnce();
    SoundManager::Instance().Update();
    Render();
    if (g_screenshotRequested) {
        // Cleared before saving, so one request makes one attempt even when there is no display or
        // path.
        g_screenshotRequested = false;
        SaveScreenshot();
    }
    // Measured from the end of the previous wait, so it covers this step's work and whatever ran
    // between the steps. Unsigned subtraction stays right when the tick count wraps round.
    uint32_t elapsed = System::TickCount() - m_lastPacing;
    if (elapsed == 0) {
        elapsed = 1;
    }
    const uint32_t period = static_cast<uint32_t>(FramePeriod());
    // With a period of 33 and 12 ms already used, 21 ms are waited; when the work took 33 ms or
    // more, nothing is. A late step is not made up for by shortening later ones.
    if (period > elapsed) {
        Pace(period - elapsed);
    }
    m_lastPacing = System::TickCount();
    UpdateClocks();
    StepAutoRepeat();
    ApplyPending();
    RunDeferredDeletes();
}

void CVxApplication::SaveScreenshot() {
    Display* display = GetDisplay();
    const std::string path = ScreenshotHostPath();
    if (display == nullptr || path.empty()) {
        return;
    }
    // The device's root folder is the user's data folder, made on first use.
    UserDataFolder::Ensure();
    display->SaveScreenArea(m_screenRect, path);
    display->Update();
}

void CVxApplication::LayoutOnce() {
    // Without a top frame the layout stays undone and is tried again in the next step.
    if (m_layoutDone || m_top == nullptr) {
        return;
    }
    m_layoutDone = true;
    ++m_happenings;
    m_top->SetBounds(0, 0, m_screenRect.right, m_screenRect.bottom);
}

// The returned rectangle is that of the latest paint, also from a step that painted nothing.
Rect CVxApplication::Render() {
    if (m_firstKind) {
        // Countdowns, animated frames and the tick all add to the dirty list, so they have to run
        // before MergeDirtyAndPaint for their rectangles to count in this step.
        CVxFrame::StepRepaintCountdowns();
        ItemRefArray<CVxFrame>& animated = CVxFrame::AnimatedList();
        for (int i = 0; i < animated.Count(); ++i) {
            CVxFrame* frame = animated.GetAt(i)->Get();
            if (frame->IsVisible()) {
                frame->Invalidate();
            }
        }
        // The accumulator has to exceed 250, and it is looked at only in every second step. If
        // each step adds 33 ms, the readings are 66, 132, 198 and 264, and the tick comes at 264.
        if (m_tickAccumulator > kTickMs) {
            CVxFrame::TickFrames();
            if (m_timerSignal != nullptr) {
                m_timerSignal->FireEmpty();
            }
            m_tickAccumulator = 0;
        }
        MergeDirtyAndPaint();
    } else if (m_painted) {
        // Cleared at once, so one first-kind paint is followed by at most one repeat.
        m_painted = false;
        RepaintIfChanged();
    }
    m_firstKind = !m_firstKind;
    return m_renderRect;
}

// Every tag-0 rectangle and only the newest tag-1 one go into this step; the other ticks wait,
// so that several ticking frames spread their repaints over several steps.
void CVxApplication::MergeDirtyAndPaint() {
    CVxDirtyList& dirty = CVxDirtyList::Instance();
    if (dirty.IsEmpty()) {
        return;
    }
    // The head is a valid start because it is always taken below: it either has tag 0 or is the
    // first tick met. Uniting it with itself in the loop changes nothing.
    Rect merged = dirty.Head()->m_rect;
    bool tickTaken = false;
    for (CVxDirtyList::Node* node = dirty.Head(); node != nullptr;) {
        // Read before Free, which relinks the node's m_next into the free list.
        CVxDirtyList::Node* next = node->m_next;
        // The list runs from newest to oldest. With tick A, change B and tick C in that order, A
        // and B are merged and freed while C stays for a later step.
        if (node->m_tag == 0 || !tickTaken) {
            tickTaken = tickTaken || node->m_tag == 1;
            merged = CVxDirtyList::Union(merged, node->m_rect);
            dirty.Free(node);
        }
        node = next;
    }
    // The merged rectangle only decides whether to paint; the paint itself covers the whole
    // screen. Rectangles wholly off the screen have been freed by now and cause no paint.
    if (merged.Intersect(m_screenRect).IsEmpty()) {
        return;
    }
    m_renderRect = m_screenRect;
    m_painted = true;
    m_changesAtPaint = ChangesSoFar();
    PaintAndPresent(m_screenRect);
}

// What the paint changes while it runs (a frame invalidated, a splash ended, a frame's own
// countdown taken a step on) counts as well, as the count is taken before it.
void CVxApplication::RepaintIfChanged() {
    // With nothing changed the paint is skipped, or made and compared when the check is switched
    // on.
    if (ChangedSincePaint()) {
        PaintAndPresent(m_renderRect);
    } else if (g_checkLeftOutRepaints) {
        CheckLeftOutRepaint();
    }
}

bool CVxApplication::ChangedSincePaint() {
    // The counters are the cheap test and come first; the lists are walked only when these agree.
    if (ChangesSoFar() != m_changesAtPaint) {
        return true;
    }
    ItemRefArray<CVxFrame>& animated = CVxFrame::AnimatedList();
    for (int i = 0; i < animated.Count(); ++i) {
        // An animated frame may draw something new in each paint without a counter rising, so a
        // visible one is enough. Only its own flag is looked at, as in Render, and not those of
        // its parents.
        if (animated.GetAt(i)->Get()->IsVisible()) {
            return true;
        }
    }
    ItemRefArray<CVxFrame>& outside = CVxFrame::OutsideList();
    for (int i = 0; i < outside.Count(); ++i) {
        CVxFrame* frame = outside.GetAt(i)->Get();
        // This test walks up the parents, so a frame inside a hidden one does not force a repaint.
        if (frame->IsShown() && frame->ShowsNewOutsideState()) {
            return true;
        }
    }
    return false;
}

// The three counters only ever rise, so a rise in one cannot be cancelled by another, and an equal
// sum means that none has moved.
uint64_t CVxApplication::ChangesSoFar() const {
    return CVxDirtyList::Instance().Adds() + m_happenings + CVxFrame::PaintChanges();
}

void CVxApplication::CheckLeftOutRepaint() {
    if (GetDisplay() == nullptr) {
        return;
    }
    Surface& buffer = GetDisplay()->BackBuffer();
    const std::size_t rowBytes = static_cast<std::size_t>(buffer.Width()) * sizeof(uint16_t);
    std::vector<uint16_t> before(static_cast<std::size_t>(buffer.Width()) * buffer.Height());
    for (int y = 0; y < buffer.Height(); ++y) {
        // Copied row by row into a tightly packed buffer, so the surface's rows need not lie
        // directly behind one another in memory.
        std::memcpy(&before[static_cast<std::size_t>(y) * buffer.Width()], buffer.Row(y), rowBytes);
    }
    const uint64_t changes = ChangesSoFar();
    const std::vector<FrameState> states = FrameStates(m_top);
    // Painted but not yet presented, so the back buffer can first be compared with the copy.
    PaintScreen(m_renderRect);
    bool differed = ChangesSoFar() != changes || FrameStates(m_top) != states;
    // Stops at the first differing row, and reads no pixels when the counters or the tree already
    // differed.
    for (int y = 0; y < buffer.Height() && !differed; ++y) {
        differed = std::memcmp(&before[static_cast<std::size_t>(y) * buffer.Width()], buffer.Row(y),
                               rowBytes) != 0;
    }
    if (differed) {
        ++g_leftOutRepaintsThatDiffered;
        // The new picture is shown only when something differed; otherwise the buffer matches what
        // was presented before.
        Present();
    }
}

void CVxApplication::PaintScreen(const Rect& rect) {
    PlainImage* screen = Graphics::Instance().GetScreenImage();
    if (m_top != nullptr && screen != nullptr) {
        m_top->Paint(screen, rect, m_alpha);
    }
}

void CVxApplication::Present() {
    if (GetDisplay() != nullptr) {
        GetDisplay()->Update();
    }
}

void CVxApplication::PaintAndPresent(const Rect& rect) {
    PaintScreen(rect);
    Present();
}

// The first call only sets the starting point, as there is no earlier reading to subtract. After
// that, readings of 1000 and 1033 add 33 ms to the tick accumulator, and to the game's elapsed
// time only while the clock runs.
void CVxApplication::UpdateClocks() {
    GameClock& clock = GameClock::Instance();
    const uint32_t now = clock.Now();
    if (m_clocksStarted) {
        if (clock.IsRunning()) {
            clock.SetElapsed(clock.Elapsed() + (now - m_previousClock));
        }
        m_tickAccumulator += static_cast<int>(now - m_previousClock);
    }
    m_clocksStarted = true;
    m_previousClock = now;
}

void CVxApplication::StepAutoRepeat() {
    StylusState& stylus = StylusState::Instance();
    Keyboard& keyboard = Keyboard::Instance();
    stylus.StepRepeat();
    keyboard.Update();
    if (stylus.RepeatDue()) {
        // Withdrawn before the down is sent again, so that RepeatEnabled afterwards tells whether
        // a control asked anew during this very walk.
        stylus.ClearRepeatRequest();
        // Tells OnStylusDown that this is a repeat; without it the call would cancel the repeat it
        // is serving. The stylus branch leaves m_happenings alone, since OnStylusDown raises it.
        m_repeatingDown = true;
        OnStylusDown(stylus.CurrentX(), stylus.CurrentY());
        m_repeatingDown = false;
        stylus.ClearRepeatDue();
        if (!stylus.RepeatEnabled()) {
            stylus.CancelRepeat();
        }
    }
    if (keyboard.RepeatDue()) {
        ++m_happenings;
        // The mark left by an earlier dispatch is lifted before the same key goes through the tree
        // again.
        keyboard.SetConsumed(false);
        if (m_top != nullptr) {
            m_top->DispatchKey();
        }
        keyboard.ClearRepeatDue();
    }
}

void CVxApplication::ApplyPending() {
    const int pending = PendingFrameRate();
    if (pending != 0 || m_quit) {
        ++m_happenings;
    }
    if (pending != 0) {
        // OnFrame has already waited by this point, so the new period first counts in the next
        // step. A negative value is dropped by SetFrameRate, yet the request is still cleared.
        SetFrameRate(pending);
        SetPendingFrameRate(0);
    }
    if (m_quit) {
        // Cleared first, so one request leads to one Shutdown call.
        m_quit = false;
        Shutdown();
    }
}

// Last record first. Each record leaves the queue before it runs, since the deletion it makes
// removes the records that name the frames it destroys.
void CVxApplication::RunDeferredDeletes() {
    PlainPtrArray<DeferredCall>& calls = DeferredCalls();
    if (calls.Count() > 0) {
        ++m_happenings;
    }
    // The count is read anew on each pass, because a deletion can take further records out of the
    // queue.
    while (calls.Count() > 0) {
        // Copied by value, so nothing below depends on the entry that is removed next.
        const DeferredCall call = *calls.GetAt(calls.Count() - 1);
        calls.RemoveAt(calls.Count() - 1);
        // With a target, the object is removed through its parent frame, which keeps the parent's
        // child list right; without one, the object belongs to no parent and is deleted directly.
        if (call.m_target != nullptr) {
            if (auto* target = dynamic_cast<CVxFrame*>(call.m_target)) {
                target->RemoveChild(dynamic_cast<CVxFrame*>(call.m_object));
            }
        } else {
            delete call.m_object;
        }
    }
}

void CVxApplication::Minimise() {
    SoundManager::Instance().Suspend();
    GameClock& clock = GameClock::Instance();
    // Remembered so that OnResume restarts only a clock that was running; one already stopped, as
    // by a paused game, stays stopped.
    m_clockWasRunning = clock.IsRunning();
    if (m_clockWasRunning) {
        clock.SetRunning(false);
    }
    ++m_happenings;
    Game::Minimise();
    OnSuspend();
}

void CVxApplication::OnResume() {
    if (m_clockWasRunning) {
        GameClock::Instance().SetRunning(true);
        // Moves the reference reading up to now; otherwise the next UpdateClocks would add the
        // whole time spent suspended to the game's elapsed time.
        m_previousClock = GameClock::Instance().Now();
        m_clockWasRunning = false;
    }
    ++m_happenings;
    // Marks the whole screen as changed, so the next first-kind step repaints it.
    CVxDirtyList::Instance().Add(m_screenRect, 0);
    Game::OnResume();
}

// Only sets a flag, so it can be called from a handler in the middle of a tree walk; ApplyPending
// acts on it once the walks are over.
void CVxApplication::RequestQuit() {
    m_quit = true;
}

void CVxApplication::OnStopSignal() {
    if (IsSuspended()) {
        Shutdown();
    } else {
        RequestQuit();
    }
}

void CVxApplication::OnKeyDown(int key) {
    ++m_happenings;
    Keyboard::Instance().KeyDown(static_cast<uint32_t>(key));
    if (m_top != nullptr) {
        m_top->KeyDown();
    }
}

void CVxApplication::OnKeyUp(int key) {
    ++m_happenings;
    Keyboard::Instance().KeyUp(static_cast<uint32_t>(key));
    // The key state is updated before the walk, so the frames find the key already up.
    if (m_top != nullptr) {
        m_top->DispatchKey();
    }
}

// A new press ends whatever repeat an earlier one left; a repeat is the same down again.
void CVxApplication::OnStylusDown(int x, int y) {
    ++m_happenings;
    StylusState& stylus = StylusState::Instance();
    if (!m_repeatingDown) {
        stylus.CancelRepeat();
    }
    stylus.RecordDown(x, y);
    if (m_top != nullptr) {
        m_top->DispatchStylus();
    }
    stylus.SetHandled(true);
}

// Like the up, a move goes to the captured frame first: the walk from the top would not reach
// it once the stylus leaves a clipping frame above it.
void CVxApplication::OnStylusMove(int x, int y) {
    ++m_happenings;
    StylusState& stylus = StylusState::Instance();
    if (stylus.RecordMove(x, y)) {
        if (CVxFrame* captured = stylus.Capture()) {
            captured->DispatchStylus();
        }
        if (m_top != nullptr) {
            m_top->DispatchStylus();
        }
    } else {
        // When RecordMove turns the move down, no frame is told of it and the capture is given up.
        stylus.ReleaseCapture();
    }
    stylus.SetHandled(true);
}

void CVxApplication::OnStylusUp(int x, int y) {
    ++m_happenings;
    StylusState& stylus = StylusState::Instance();
    stylus.RecordUp(x, y);
    if (CVxFrame* captured = stylus.Capture()) {
        captured->DispatchStylus();
    }
    if (m_top != nullptr) {
        m_top->DispatchStylus();
    }
    stylus.SetHandled(true);
    // Released last, so the captured frame still gets the up even when the stylus was lifted
    // outside it.
    stylus.ReleaseCapture();
}

// Unlike the up, a second tap is sent through the tree only, and an existing capture is dropped
// without being told.
void CVxApplication::OnStylusDoubleTap(int x, int y) {
    ++m_happenings;
    StylusState& stylus = StylusState::Instance();
    stylus.RecordSecondTap(x, y);
    if (m_top != nullptr) {
        m_top->DispatchStylus();
    }
    stylus.SetHandled(true);
    stylus.ReleaseCapture();
}
