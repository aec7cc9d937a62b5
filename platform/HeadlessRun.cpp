// HeadlessRun: the headless backend on real time, with a frame limit and a log of the window.
#include "platform/HeadlessRun.h"

#include "platform/ScreenVariant.h"
#include "platform/TickCount.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

void Log(const std::string& line) {
    std::fprintf(stdout, "headless: %s\n", line.c_str());
    std::fflush(stdout);
}

int FramesFrom(const char* text) {
    int frames = 0;
    for (const char* c = text; *c >= '0' && *c <= '9' && frames < 100000000; ++c) {
        frames = frames * 10 + (*c - '0');
    }
    return frames;
}

} // namespace

bool HeadlessRun::SelectIfAsked() {
    const char* asked = std::getenv(kVariable);
    if (asked == nullptr || *asked == '\0') {
        return false;
    }
    const ScreenVariant& screen = ScreenVariant::Chosen();
    static HeadlessRun run(screen.Width(), screen.Height(), FramesFrom(asked));
    PlatformBackend::SetActive(&run);
    return true;
}

HeadlessRun::HeadlessRun(int width, int height, int frameLimit)
    : HeadlessBackend(width, height), m_frameLimit(frameLimit) {}

bool HeadlessRun::OpenWindow(const WindowSettings& settings) {
    if (!HeadlessBackend::OpenWindow(settings)) {
        return false;
    }
    Log("window opened " + std::to_string(settings.width) + "x" + std::to_string(settings.height) +
        " " + settings.title);
    return true;
}

void HeadlessRun::CloseWindow() {
    if (WindowOpen()) {
        HeadlessBackend::CloseWindow();
        Log("window closed");
    }
}

void HeadlessRun::RaiseWindow() {
    HeadlessBackend::RaiseWindow();
    Log("window raised");
}

bool HeadlessRun::PollEvent(PlatformEvent& event) {
    if (HeadlessBackend::PollEvent(event)) {
        return true;
    }
    if (!WindowOpen() || m_limitReached || m_frameLimit <= 0 || ++m_idleTurns <= m_frameLimit) {
        return false;
    }
    m_limitReached = true;
    Log("frame limit reached");
    event = PlatformEvent{};
    event.kind = PlatformEvent::Kind::Quit;
    return true;
}

std::uint32_t HeadlessRun::TickCount() {
    return ::TickCount();
}

void HeadlessRun::Sleep(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
