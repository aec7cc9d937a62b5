// The active backend: a test's, or the one SDL backend made on first use.
#include "platform/PlatformBackend.h"

#include "platform/SdlBackend.h"
#include "platform/StopSignal.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace {
PlatformBackend* g_override = nullptr;
PlatformBackend::DisplayLostHandler g_displayLost = nullptr;
} // namespace

PlatformBackend& PlatformBackend::Active() {
    if (g_override) {
        return *g_override;
    }
    // Built only when a call finds no override, so a test that installs its backend first never
    // constructs the SDL one.
    static SdlBackend desktop;
    return desktop;
}

void PlatformBackend::SetActive(PlatformBackend* backend) {
    if (g_override == backend) {
        return;
    }
    // The outgoing backend is told while Active() still returns it, so it must be alive here. The
    // SDL default, held as null, gets neither call.
    if (g_override) {
        g_override->OnActivated(false);
    }
    g_override = backend;
    if (g_override) {
        g_override->OnActivated(true);
    }
}

void PlatformBackend::Pace(std::uint32_t milliseconds, int descriptor) {
    pollfd watched{descriptor, POLLIN, 0};
    // The zero timeout only looks; a poll that fails also ends the wait.
    while (milliseconds > 0 && !StopSignal::Raised() && !CloseRequested() &&
           (descriptor < 0 || ::poll(&watched, 1, 0) == 0)) {
        // The last slice is what remains, so the unsigned count cannot wrap: 25 ms sleeps 10, 10,
        // then 5.
        const std::uint32_t slice = std::min(milliseconds, kPaceSliceMs);
        Sleep(slice);
        milliseconds -= slice;
    }
}

void PlatformBackend::SetDisplayLostHandler(DisplayLostHandler handler) {
    g_displayLost = handler;
}

void PlatformBackend::ReportDisplayLost(std::string_view why) {
    // Taken first: a handler that loses the display again ends at once.
    if (const DisplayLostHandler handler = std::exchange(g_displayLost, nullptr)) {
        handler(why);
    }
    ::_exit(0);
}
