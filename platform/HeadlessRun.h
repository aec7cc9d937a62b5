// HeadlessRun: the whole program without a window, for tests that start it as a process. Chosen
// by ORVILANE_HEADLESS=<frames>: the program then runs on the headless backend with the screen
// variant's size and real time, and ends after that many frame steps as if its window had been
// closed (0 or no number: it runs until it is ended otherwise, by a signal for instance).
// ORVILANE_HEADLESS_SCRIPT=<file> adds scripted input (HeadlessScript); a script that does not
// parse leaves ScriptProblem() set, and the program ends with it before its window opens.
//
// It tells standard output about its window, one line each, flushed at once:
//   "headless: window opened <w>x<h> <title>", "headless: first frame presented",
//   "headless: window minimised", "headless: window raised", "headless: frame limit reached",
//   "headless: message <title>: <text>" (a message box, answered at once; its line breaks as
//   spaces), "headless: window closed",
// and answers the script's requests with "headless: screenshot <file>" (or "headless:
// screenshot failed <file>") and "headless: rss <kB> kB".
#pragma once

#include "platform/HeadlessBackend.h"
#include "platform/HeadlessScript.h"

#include <string>

class HeadlessRun : public HeadlessBackend {
public:
    static constexpr const char* kVariable = "ORVILANE_HEADLESS";
    static constexpr const char* kScriptVariable = "ORVILANE_HEADLESS_SCRIPT";

    // When the variable is set (not empty), makes the program's one headless run the active
    // backend and answers true. Call it before anything reads the screen.
    static bool SelectIfAsked();
    // Empty unless the selected run's script failed to load; then what is wrong with it.
    static const std::string& ScriptProblem();

    HeadlessRun(int width, int height, int frameLimit);

    int FrameLimit() const { return m_frameLimit; }
    // Frame steps begun so far.
    int FramesRun() const { return m_framesRun; }
    void SetScript(HeadlessScript script);

    // The resident memory of this process in kB (VmRSS), or -1 where /proc does not tell.
    static long ResidentKilobytes();

    bool OpenWindow(const WindowSettings& settings) override;
    void CloseWindow() override;
    void MinimiseWindow() override;
    void RaiseWindow() override;
    bool ShowMessage(std::string_view title, std::string_view text) override;
    // Each turn with no message waiting is a frame step (or a suspended sleep).
    bool PollEvent(PlatformEvent& event) override;
    void Present(const Surface& backBuffer) override;
    std::uint32_t TickCount() override;
    void Sleep(std::uint32_t milliseconds) override;

protected:
    // The tick count stays the real one.
    void OnActivated(bool) override {}

private:
    void RunDueSteps();
    void SaveScreenshot(const std::string& path) const;

    int m_frameLimit;
    int m_framesRun = 0;
    bool m_limitReached = false;
    bool m_presentedOnce = false;
    HeadlessScript m_script;
    std::size_t m_nextStep = 0;
};
