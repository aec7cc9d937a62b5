// The switch between the real desktop and the headless test bench. Everything the platform asks
// of the machine (screen metrics, the window, its messages, presentation, the clock, audio) goes
// through the active backend: the SDL one unless a test installs another.
#pragma once

#include "platform/PlatformEvent.h"
#include "platform/Surface.h"
#include "platform/System.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct WindowSettings {
    std::string title; // UTF-8
    int width = 0;     // screen pixels
    int height = 0;
};

class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;

    static PlatformBackend& Active();
    // Null goes back to the SDL backend. The caller keeps the backend alive while it is active.
    static void SetActive(PlatformBackend* backend);

    // The screen variant's size, fixed for the run.
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;
    // The display's orientation as the device reports it (1: 90, 2: 180, 4: 270 degrees);
    // 0 where there is no such query.
    virtual int DisplayOrientation() { return 0; }

    // False, with ErrorText saying why, when no window could be made.
    virtual bool OpenWindow(const WindowSettings& settings) = 0;
    virtual void CloseWindow() = 0;
    virtual std::string ErrorText() = 0;
    // The next message, or false when none is waiting.
    virtual bool PollEvent(PlatformEvent& event) = 0;
    // Whether a request to close the window waits among the messages, which stay queued.
    virtual bool CloseRequested() = 0;
    // Waits that long, less once the window is asked to close (CloseRequested), a stop signal is
    // raised (StopSignal) or the descriptor given (-1 for none) has something to read. By default
    // it sleeps in slices of kPaceSliceMs and looks between them.
    virtual void Pace(std::uint32_t milliseconds, int descriptor);
    static constexpr std::uint32_t kPaceSliceMs = 10;
    virtual void Present(const Surface& backBuffer) = 0;
    virtual void MinimiseWindow() = 0;
    // Restores the window when minimised and brings it to the front.
    virtual void RaiseWindow() {}
    virtual void SetWindowIcon(std::span<const std::uint8_t> imageBytes) = 0;
    // Why the program cannot go on: one line on standard error and, where the display can draw
    // it, a box. Each box ends with its button, when another program destroys it, or at a stop
    // signal (StopSignal), which takes it away at once; it never outlives the program.
    virtual void ShowFatalError(std::string_view title, std::string_view text) = 0;
    // A message the player must read before the program goes on: a box over the window, which
    // ends as the fatal one does. False unless it was shown and closed by its button: where no
    // box could be shown, or it went another way, the caller tells the text itself.
    virtual bool ShowMessage(std::string_view title, std::string_view text) = 0;

    virtual std::uint32_t TickCount() = 0;
    virtual void Sleep(std::uint32_t milliseconds) = 0;
    virtual SystemTime LocalTime() = 0;
    virtual PowerStatus Power() = 0;

    // False where sounds must stay silent and no audio device may be opened.
    virtual bool HasAudioDevice() = 0;

    // The connection to the display is gone for good. Whatever call found it is still on the
    // stack, so nothing may unwind: the handler the running game installed writes what it can
    // and says why on standard error; then the process ends at once with status 0, running no
    // destructor. Without a handler it only ends.
    using DisplayLostHandler = void (*)(std::string_view why);
    static constexpr const char* kDisplayCut = "the connection to the display was cut";
    static void SetDisplayLostHandler(DisplayLostHandler handler);
    [[noreturn]] static void ReportDisplayLost(std::string_view why);

protected:
    // Told when SetActive makes this backend the active one, or stops it being so.
    virtual void OnActivated(bool /*active*/) {}
};
