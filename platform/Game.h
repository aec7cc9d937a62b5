// The game class: the window, the display and the message loop, with the application called
// back for initialisation, each idle frame, suspension and resumption, keys and the stylus.
//
// The loop handles one waiting message per turn; with none waiting it runs one frame step, or
// sleeps 200 ms while suspended; a close request or stop signal cuts every sleep short. Stylus
// positions are screen pixels, clamped onto the screen; key codes are device codes. Shutdown runs
// exactly once, whether the program asks for it, the window is closed or destroyed by another
// program, or SIGINT, SIGTERM or SIGHUP (the terminal closed) arrives: OnEnd, then the display is
// released and the window destroyed, which ends the loop. A signal asks through OnStopSignal, a
// destroyed window through OnWindowLost, on the loop's turn. The stop signals and SIGCHLD are
// unblocked while the game runs, whatever mask it was started with. While it runs SIGPIPE and
// SIGTTOU are ignored, so that a line written where the terminal was can neither end nor stop it,
// and so is SIGXFSZ, so that a write past a file-size limit fails (and is told) rather than ends
// the game with its state unsaved.
//
// A display connection that is cut cannot wait for the loop: OnDisplayLost runs from inside the
// call that met it, and the process then ends without unwinding (PlatformBackend).
//
// With an instance lock given, the loop also takes the raise requests of later starts of the
// program, as Raise messages that bring the window to the front; a stop signal, or the start of
// shutdown, notes in the lock that the game is ending (InstanceLock::NoteEnding).
#pragma once

#include "platform/Display.h"
#include "platform/EndDeadline.h"

class InstanceLock;

#include <memory>
#include <string>
#include <string_view>

struct GameConfig {
    std::string title; // UTF-8
    int width = 0;     // screen pixels; the screen variant's until changed
    int height = 0;
    int rotation = 0; // degrees
    // The kit counts orientations 0 (upright) to 3 in quarter turns.
    int orientation = 0;
    int displayOrientation[3] = {0, 0, 0};
};

class Game {
public:
    Game();
    virtual ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    GameConfig& Config() { return m_config; }
    void SetTitle(std::string_view utf8) { m_config.title = utf8; }
    void SetTitle(std::u16string_view utf16);

    // The status Run returns when the game could not start.
    static constexpr int kStartFailedExitCode = 1;

    // Start, then steps until shutdown. 0 after a normal end, kStartFailedExitCode when the game
    // could not start. Run is the process's run: once a stop signal has come, or the game has
    // ended (OnEnd returned), the process has kEndPatienceSeconds to be done with the game,
    // whatever its thread is held in outside its saves and the lock's note of its end
    // (EndDeadline). Destroying the game calls the deadline off.
    int Run();
    static constexpr unsigned kEndPatienceSeconds = EndDeadline::kPatienceSeconds;
    // Opens the window and the display and calls OnInit; false (after a fatal-error box when
    // the window or display failed) when the game is not running afterwards. A start that runs
    // out of memory shows kNoMemoryText in a fatal-error box and ends the process with
    // kStartFailedExitCode where the memory ran out, without unwinding: nothing of the
    // half-built game ends or is written.
    bool Start();
    static constexpr std::string_view kFatalErrorTitle = "Fatal Error";
    static constexpr std::string_view kNoMemoryText =
        "The game could not start: there is not enough memory.";
    // One turn of the loop; false once the game has shut down.
    bool Step();
    bool IsRunning() const { return m_running; }
    bool IsSuspended() const { return m_suspended; }

    // Not owned; null for none. Set before Run.
    void SetInstanceLock(InstanceLock* lock) { m_instanceLock = lock; }

    // Sleeps that long, less once the window is asked to close or a stop signal arrives, so
    // that the loop's next turn ends the game at once, or a raise request, which it answers.
    void Pace(std::uint32_t milliseconds);
    void Shutdown();
    void Minimise();
    void ShowFatalError(std::string_view text);
    // A box over the window with the window's title; returns when it is gone. False unless the
    // player saw it to its end (PlatformBackend::ShowMessage).
    bool ShowMessage(std::string_view text);
    // Sets the window's icon from the program resource of that id (any image format).
    void SetWindowIcon(int resourceId);
    // Null before Start.
    Display* GetDisplay() { return m_display.get(); }

    virtual bool OnInit() { return true; }
    virtual void OnEnd() {}
    virtual void OnFrame() {}
    virtual void OnSuspend() { m_suspended = true; }
    virtual void OnResume() { m_suspended = false; }
    virtual void OnKeyDown(int /*key*/) {}
    virtual void OnKeyUp(int /*key*/) {}
    virtual void OnStylusDown(int /*x*/, int /*y*/) {}
    virtual void OnStylusMove(int /*x*/, int /*y*/) {}
    virtual void OnStylusUp(int /*x*/, int /*y*/) {}
    // SIGINT, SIGTERM or SIGHUP arrived; shuts down unless overridden.
    virtual void OnStopSignal() { Shutdown(); }
    // Another program destroyed the window; shuts down unless overridden.
    virtual void OnWindowLost() { Shutdown(); }
    // The display is gone, with the frames of the moment live and nothing to be unwound; after
    // it the process ends with status 0. Writes what must not be lost and says why on standard
    // error, in one line; by default only says why.
    virtual void OnDisplayLost(std::string_view why);

private:
    bool OpenAndInit();
    bool PollEvent(struct PlatformEvent& event);
    void Dispatch(const struct PlatformEvent& event);
    void ResumeOnInput();
    void ClampToScreen(int& x, int& y) const;

    GameConfig m_config;
    std::unique_ptr<Display> m_display;
    bool m_running = false;
    bool m_suspended = false;
    bool m_stylusDown = false;
    bool m_signalsInstalled = false;
    InstanceLock* m_instanceLock = nullptr;
};
