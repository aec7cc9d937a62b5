// The test bench: no window and no audio device. A test picks the screen size, queues window
// messages (stylus and keys in screen pixels and device key codes, close, focus), advances the
// virtual clock and reads back every presented frame. Sleeping advances the clock instantly.
// While active it pins the foundation's TickCount() to the virtual clock, so that every reader
// sees one time.
#pragma once

#include "platform/PlatformBackend.h"

#include <deque>
#include <string>
#include <vector>

class HeadlessBackend : public PlatformBackend {
public:
    HeadlessBackend(int screenWidth = 480, int screenHeight = 640);

    void SetScreenSize(int width, int height);
    void SetDisplayOrientation(int code) { m_orientation = code; }
    // Makes the next OpenWindow fail, as a machine without a display would.
    void FailNextOpen(std::string reason) { m_failReason = std::move(reason); }

    void StylusDown(int x, int y) { Queue(PlatformEvent::Kind::StylusDown, x, y, 0); }
    void StylusMove(int x, int y) { Queue(PlatformEvent::Kind::StylusMove, x, y, 0); }
    void StylusUp(int x, int y) { Queue(PlatformEvent::Kind::StylusUp, x, y, 0); }
    void KeyDown(int key) { Queue(PlatformEvent::Kind::KeyDown, 0, 0, key); }
    void KeyUp(int key) { Queue(PlatformEvent::Kind::KeyUp, 0, 0, key); }
    void CloseRequest() { Queue(PlatformEvent::Kind::Quit, 0, 0, 0); }
    // Another program destroys the window.
    void LoseWindow() { Queue(PlatformEvent::Kind::WindowLost, 0, 0, 0); }
    // The display connection is cut, from inside a call as the X library tells it: the process
    // ends here.
    [[noreturn]] void LoseDisplay() { ReportDisplayLost(kDisplayCut); }
    void Deactivate() { Queue(PlatformEvent::Kind::Deactivated, 0, 0, 0); }
    void Activate() { Queue(PlatformEvent::Kind::Activated, 0, 0, 0); }
    std::size_t PendingEvents() const { return m_events.size(); }

    void Advance(std::uint32_t milliseconds);
    std::uint64_t TotalSlept() const { return m_slept; }
    void SetLocalTime(const SystemTime& time) { m_time = time; }
    void SetPower(const PowerStatus& power) { m_power = power; }

    bool WindowOpen() const { return m_windowOpen; }
    const WindowSettings& LastWindow() const { return m_settings; }
    int WindowsClosed() const { return m_windowsClosed; }
    bool Minimised() const { return m_minimised; }
    int Raised() const { return m_raised; }
    std::size_t IconBytes() const { return m_iconBytes; }
    int Presented() const { return m_presented; }
    // The last presented frame, row by row; empty before the first.
    const std::vector<std::uint16_t>& LastFrame() const { return m_frame; }
    int FrameWidth() const { return m_frameWidth; }
    int FrameHeight() const { return m_frameHeight; }
    std::uint16_t FramePixel(int x, int y) const;
    const std::vector<std::string>& FatalErrors() const { return m_fatalErrors; }
    // "title: text" of each ShowMessage.
    const std::vector<std::string>& Messages() const { return m_messages; }

    int ScreenWidth() override { return m_width; }
    int ScreenHeight() override { return m_height; }
    int DisplayOrientation() override { return m_orientation; }
    bool OpenWindow(const WindowSettings& settings) override;
    void CloseWindow() override;
    std::string ErrorText() override { return m_error; }
    bool PollEvent(PlatformEvent& event) override;
    bool CloseRequested() override;
    void Present(const Surface& backBuffer) override;
    void MinimiseWindow() override { m_minimised = true; }
    void RaiseWindow() override {
        m_minimised = false;
        ++m_raised;
    }
    void SetWindowIcon(std::span<const std::uint8_t> imageBytes) override {
        m_iconBytes = imageBytes.size();
    }
    void ShowFatalError(std::string_view title, std::string_view text) override;
    bool ShowMessage(std::string_view title, std::string_view text) override;
    std::uint32_t TickCount() override { return m_ticks; }
    void Sleep(std::uint32_t milliseconds) override;
    SystemTime LocalTime() override { return m_time; }
    PowerStatus Power() override { return m_power; }
    bool HasAudioDevice() override { return false; }

protected:
    void OnActivated(bool active) override;

private:
    void Queue(PlatformEvent::Kind kind, int x, int y, int key);

    int m_width;
    int m_height;
    int m_orientation = 0;
    std::deque<PlatformEvent> m_events;
    std::uint32_t m_ticks = 1000;
    bool m_active = false;
    std::uint64_t m_slept = 0;
    SystemTime m_time;
    PowerStatus m_power;
    bool m_windowOpen = false;
    WindowSettings m_settings;
    int m_windowsClosed = 0;
    bool m_minimised = false;
    int m_raised = 0;
    std::size_t m_iconBytes = 0;
    int m_presented = 0;
    std::vector<std::uint16_t> m_frame;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    std::vector<std::string> m_fatalErrors;
    std::vector<std::string> m_messages;
    std::string m_failReason;
    std::string m_error;
};
