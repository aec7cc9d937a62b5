// CVxApplication: the framework's application on the platform's game class. It owns the top
// frame and the root frame inside it, turns the game class's callbacks into walks of the frame
// tree, and runs one frame step per idle turn of the loop: first layout, rendering, an optional
// screenshot, pacing, the clocks and the 250 ms tick, auto-repeat, a pending frame rate or quit,
// and the deferred calls.
//
// Rendering alternates two kinds of step. The first serves the frame lists, the tick and the
// dirty list and repaints the whole screen when anything is dirty; the second repeats that
// repaint so both display buffers agree. Invalidations made in between wait for the next first.
// This display has one back buffer, which the first paint has filled already: the second paint
// is left out when nothing has happened since that could change a pixel or a frame (no input, no
// invalidation, no deferred call, no paint that changed its own frame, no animated frame shown
// and no frame showing the time or the power supply that now reads otherwise), since it would
// put down the same picture and leave the tree as it is.
//
// Stylus auto-repeat belongs to the press: a control arms it from its OnStylus while the stylus
// is held on it, each repeat re-sends the down at the current position and withdraws the
// request, and the repeat goes on only while the control under the stylus asks again. The up,
// a new press and the destruction of the control end it; a request while the stylus is up is
// ignored, so a click handler cannot leave a repeat armed for the next press.
#pragma once

#include "platform/Game.h"
#include "platform/Rect.h"

#include <cstdint>
#include <string>

class CVxFrame;
class EventArgs;
class Handler;
class Signal;

class CVxApplication : public Game {
public:
    static constexpr int kTickMs = 250;

    CVxApplication();
    ~CVxApplication() override;

    // The frame rate and period (milliseconds, 1000 / rate) are read once per frame step; the
    // generator's worker thread writes them as well.
    static int FrameRate();
    static int FramePeriod();
    static void SetFrameRate(int rate);
    // Applied near the end of the next frame step; 0 for none.
    static void SetPendingFrameRate(int rate);
    static int PendingFrameRate();
    // The next frame step saves the screen as "\sre.bmp" in the device's root folder.
    static void RequestScreenshot();
    static bool ScreenshotRequested();

    void OnResume() override;
    bool OnInit() override;
    void OnEnd() override;
    void OnFrame() override;
    void OnKeyDown(int key) override;
    void OnKeyUp(int key) override;
    void OnStylusDown(int x, int y) override;
    void OnStylusMove(int x, int y) override;
    void OnStylusUp(int x, int y) override;
    // The frame step's quit; while suspended, with no frame steps to come, at once.
    void OnStopSignal() override;

    virtual CVxFrame* CreateRootFrame();
    // By default a main window with its bars and the browser as client; the root is named as
    // its content but not shown.
    virtual CVxFrame* CreateTopFrame();
    // Suspends the speaker, stops the game clock when it runs, minimises the window and
    // suspends the loop.
    virtual void Minimise();
    virtual void RequestQuit();
    virtual void OnStylusDoubleTap(int x, int y);
    virtual void ApplyPending();
    virtual void StepAutoRepeat();
    virtual void RunDeferredDeletes();
    virtual void LayoutOnce();
    virtual Rect Render();
    virtual void PaintScreen(const Rect& rect);
    virtual void Present();
    virtual void PaintAndPresent(const Rect& rect);
    virtual void UpdateClocks();

    // Something outside the frame steps' own notes changed what the screen shows (a board
    // handed over by the generator): the repaint that follows a change is not left out. A paint
    // that changes its own frame says so through CVxFrame::NotePaintChange.
    void NoteChange() { ++m_happenings; }
    // For tests: every second paint left out is made anyway and compared with the picture
    // there and with the tree before it (each frame's place, visibility, enabled state and
    // opacity), and must note no change or invalidation; a count of those that differed.
    // Starting the check empties the count.
    static void CheckLeftOutRepaints(bool check);
    static int LeftOutRepaintsThatDiffered();

    CVxFrame* Top() const { return m_top; }
    CVxFrame* Root() const { return m_root; }
    const Rect& ScreenRect() const { return m_screenRect; }
    int TickAccumulator() const { return m_tickAccumulator; }
    bool QuitRequested() const { return m_quit; }
    bool ClockWasRunning() const { return m_clockWasRunning; }
    // Where the screenshot goes on the host, without ".bmp".
    static std::string ScreenshotHostPath();

private:
    void OnMinimiseEvent(const EventArgs& args);
    void OnShutdownEvent(const EventArgs& args);
    void MergeDirtyAndPaint();
    // The second kind's repaint, unless nothing happened since the first kind's.
    void RepaintIfChanged();
    bool ChangedSincePaint();
    uint64_t ChangesSoFar() const;
    void CheckLeftOutRepaint();
    void SaveScreenshot();
    // Deletes the frames, the named events and the queued calls; safe to run more than once.
    void TearDown();

    CVxFrame* m_top = nullptr;
    CVxFrame* m_root = nullptr;
    int32_t m_alpha = 255;
    Rect m_screenRect;
    Handler* m_shutdownHandler = nullptr;
    Handler* m_minimiseHandler = nullptr;
    Signal* m_timerSignal = nullptr;
    bool m_clockWasRunning = false;

    // The tick count at the end of the previous frame step's pacing.
    uint32_t m_lastPacing = 0;
    // Milliseconds towards the next 250 ms tick; emptied, not reduced, when the tick comes.
    int m_tickAccumulator = 0;
    bool m_clocksStarted = false;
    uint32_t m_previousClock = 0;
    bool m_quit = false;
    // Set while a stylus repeat re-runs OnStylusDown.
    bool m_repeatingDown = false;
    // Input, auto-repeats, applied pending values, deferred calls, layouts and changes noted by
    // the program so far.
    uint64_t m_happenings = 0;
    // ChangesSoFar as the first kind's paint began.
    uint64_t m_changesAtPaint = 0;
    bool m_firstKind = true;
    bool m_painted = false;
    Rect m_renderRect;
    bool m_layoutDone = false;
};
