// HeadlessRun: the headless backend on real time, with a frame limit, scripted input and a log
// of the window.
#include "platform/HeadlessRun.h"

#include "platform/ImageCodec.h"
#include "platform/ScreenVariant.h"
#include "platform/TickCount.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

// Runs the game from a script and a frame count instead of a user. SelectIfAsked builds the run
// from the environment and makes it the active backend. From then on PollEvent drives everything:
// it first plays the script steps that are due, then hands out queued messages, and with none left
// either counts a frame step or, at the limit, delivers a close message. The window calls pass
// through to the base class's records and are logged here.
void Log(const std::string& line) {
    std::fprintf(stdout, "headless: %s\n", line.c_str());
    std::fflush(stdout);
}

// Reads leading digits only: "12x" gives 12 and "abc" gives 0. The check before each digit stops
// the growth at nine digits, at most 999999999, which still fits an int.
int FramesFrom(const char* text) {
    int frames = 0;
    for (const char* c = text; *c >= '0' && *c <= '9' && frames < 100000000; ++c) {
        frames = frames * 10 + (*c - '0');
    }
    return frames;
}

// The string is created on first use and shared by SelectIfAsked, which fills it, and
// ScriptProblem, which reads it.
std::string& ScriptProblemText() {
    static std::string problem;
    return problem;
}

// Opens the file itself, never a file that a symbolic link in its place points at.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        // One write may take fewer bytes than offered, so the loop goes on from where the last one
        // stopped.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // Closing can still report a failed write, so the file counts as saved only when that succeeds
    // too.
    return ::close(fd) == 0;
}

} // namespace

bool HeadlessRun::SelectIfAsked() {
    const char* asked = std::getenv(kVariable);
    if (asked == nullptr || *asked == '\0') {
        return false;
    }
    const ScreenVariant& screen = ScreenVariant::Chosen();
    // Static, because the pointer given to SetActive below must stay valid after this function
    // returns. The arguments are used only the first time through.
    static HeadlessRun run(screen.Width(), screen.Height(), FramesFrom(asked));
    const char* scriptPath = std::getenv(kScriptVariable);
    if (scriptPath != nullptr && *scriptPath != '\0') {
        HeadlessScript script;
        if (script.Load(scriptPath, screen.Width(), screen.Height())) {
            run.SetScript(std::move(script));
        } else {
            // A script that fails to load does not stop the selection: the run still becomes
            // active, without steps, and the caller has to ask ScriptProblem.
            ScriptProblemText() = std::string("script ") + scriptPath + ": " + script.Problem();
        }
    }
    PlatformBackend::SetActive(&run);
    return true;
}

const std::string& HeadlessRun::ScriptProblem() {
    return ScriptProblemText();
}

HeadlessRun::HeadlessRun(int width, int height, int frameLimit)
    : HeadlessBackend(width, height), m_frameLimit(frameLimit) {}

void HeadlessRun::SetScript(HeadlessScript script) {
    m_script = std::move(script);
    m_nextStep = 0;
}

long HeadlessRun::ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // Skips the six characters of "VmRSS:"; strtol then passes over the blanks and stops
            // at the unit, so "VmRSS:  5120 kB" gives 5120.
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

bool HeadlessRun::OpenWindow(const WindowSettings& settings) {
    if (!HeadlessBackend::OpenWindow(settings)) {
        return false;
    }
    Log("window opened " + std::to_string(settings.width) + "x" + std::to_string(settings.height) +
        " " + settings.title);
    return true;
}

void HeadlessRun::CloseWindow() {
    // Closing a window that is not open logs nothing, so each opening has at most one closing
    // line.
    if (WindowOpen()) {
        HeadlessBackend::CloseWindow();
        Log("window closed");
    }
}

void HeadlessRun::MinimiseWindow() {
    HeadlessBackend::MinimiseWindow();
    Log("window minimised");
}

void HeadlessRun::RaiseWindow() {
    HeadlessBackend::RaiseWindow();
    Log("window raised");
}

bool HeadlessRun::ShowMessage(std::string_view title, std::string_view text) {
    HeadlessBackend::ShowMessage(title, text);
    std::string line = "message " + std::string(title) + ": " + std::string(text);
    std::replace(line.begin(), line.end(), '\n', ' ');
    Log(line);
    return true;
}

bool HeadlessRun::PollEvent(PlatformEvent& event) {
    if (WindowOpen()) {
        // Must come before the queue is read, so that input due now is delivered ahead of the next
        // counted frame.
        RunDueSteps();
    }
    if (HeadlessBackend::PollEvent(event)) {
        return true;
    }
    if (!WindowOpen() || m_limitReached) {
        return false;
    }
    // With a limit of 3, three polls that find no message return false and count a frame each; the
    // fourth delivers the close message. m_limitReached makes that happen once, and later empty
    // polls no longer count. A limit of 0 never gets here.
    if (m_frameLimit > 0 && m_framesRun >= m_frameLimit) {
        m_limitReached = true;
        Log("frame limit reached");
        // Clears whatever the caller's event held from an earlier message. This one is handed over
        // directly and never enters the queue, so CloseRequested does not see it.
        event = PlatformEvent{};
        event.kind = PlatformEvent::Kind::Quit;
        return true;
    }
    ++m_framesRun;
    return false;
}

// Stylus and key steps join the message queue, so they reach the game before the next frame
// step; screenshots and memory readings are taken at once, between two steps.
void HeadlessRun::RunDueSteps() {
    const std::vector<HeadlessScript::Step>& steps = m_script.Steps();
    // A step for frame 0 plays before the first frame, one for frame 5 on the first poll after
    // five counted frames. The position is kept between calls, so no step plays twice. The loop
    // stops at the first step not yet due, and those behind it wait even if their frame number is
    // lower.
    for (; m_nextStep < steps.size() && steps[m_nextStep].frame <= m_framesRun; ++m_nextStep) {
        const HeadlessScript::Step& step = steps[m_nextStep];
        switch (step.kind) {
        case HeadlessScript::Step::Kind::StylusDown:
            StylusDown(step.x, step.y);
            break;
        case HeadlessScript::Step::Kind::StylusMove:
            StylusMove(step.x, step.y);
            break;
        case HeadlessScript::Step::Kind::StylusUp:
            StylusUp(step.x, step.y);
            break;
        case HeadlessScript::Step::Kind::KeyDown:
            KeyDown(step.key);
            break;
        case HeadlessScript::Step::Kind::KeyUp:
            KeyUp(step.key);
            break;
        case HeadlessScript::Step::Kind::Screenshot:
            SaveScreenshot(step.path);
            break;
        case HeadlessScript::Step::Kind::PrintRss:
            Log("rss " + std::to_string(ResidentKilobytes()) + " kB");
            break;
        case HeadlessScript::Step::Kind::Restore:
            // Does nothing unless the window is minimised. The base class's RaiseWindow is called
            // by name, so no "window raised" line is logged for it, and the queued activation is
            // what tells the game.
            if (Minimised()) {
                HeadlessBackend::RaiseWindow();
                Activate();
            }
            break;
        }
    }
}

void HeadlessRun::SaveScreenshot(const std::string& path) const {
    const std::vector<std::uint16_t>& frame = LastFrame();
    std::unique_ptr<Surface> surface = Surface::Create(FrameWidth(), FrameHeight());
    bool saved = false;
    // Before the first presented frame there is nothing to save, and the screenshot is logged as
    // failed.
    if (surface && !frame.empty()) {
        for (int y = 0; y < surface->Height(); ++y) {
            std::copy_n(frame.begin() + static_cast<std::ptrdiff_t>(y) * surface->Width(),
                        surface->Width(), surface->Row(y));
        }
        saved = WriteFile(
            path, ImageCodec::EncodeBmp565(*surface, {0, 0, surface->Width(), surface->Height()}));
    }
    Log((saved ? "screenshot " : "screenshot failed ") + path);
}

void HeadlessRun::Present(const Surface& backBuffer) {
    HeadlessBackend::Present(backBuffer);
    if (!m_presentedOnce) {
        m_presentedOnce = true;
        Log("first frame presented");
    }
}

std::uint32_t HeadlessRun::TickCount() {
    // The leading :: picks the global function; without it this method would call itself without
    // end.
    return ::TickCount();
}

void HeadlessRun::Sleep(std::uint32_t milliseconds) {
    // Really waits, and leaves out the base class's version, so neither the virtual clock nor
    // TotalSlept moves.
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
