// HeadlessRun: the whole program without a window, for tests that start it as a process. Chosen
// by ORVILANE_HEADLESS=<frames>: the program then runs on the headless backend with the screen
// variant's size and real time, and ends after that many frame steps as if its window had been
// closed (0 or no number: it runs until it is ended otherwise, by a signal for instance).
//
// It tells standard output about its window, one line each, flushed at once:
//   "headless: window opened <w>x<h> <title>", "headless: window raised",
//   "headless: frame limit reached", "headless: window closed".
#pragma once

#include "platform/HeadlessBackend.h"

class HeadlessRun : public HeadlessBackend {
public:
    static constexpr const char* kVariable = "ORVILANE_HEADLESS";

    // When the variable is set (not empty), makes the program's one headless run the active
    // backend and answers true. Call it before anything reads the screen.
    static bool SelectIfAsked();

    HeadlessRun(int width, int height, int frameLimit);

    int FrameLimit() const { return m_frameLimit; }

    bool OpenWindow(const WindowSettings& settings) override;
    void CloseWindow() override;
    void RaiseWindow() override;
    // Each turn with no message waiting is a frame step (or a suspended sleep).
    bool PollEvent(PlatformEvent& event) override;
    std::uint32_t TickCount() override;
    void Sleep(std::uint32_t milliseconds) override;

protected:
    // The tick count stays the real one.
    void OnActivated(bool) override {}

private:
    int m_frameLimit;
    int m_idleTurns = 0;
    bool m_limitReached = false;
};
