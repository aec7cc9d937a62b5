// The active backend: a test's, or the one SDL backend made on first use.
#include "platform/PlatformBackend.h"

#include "platform/SdlBackend.h"

#include <unistd.h>

#include <utility>

namespace {
PlatformBackend* g_override = nullptr;
PlatformBackend::DisplayLostHandler g_displayLost = nullptr;
} // namespace

PlatformBackend& PlatformBackend::Active() {
    if (g_override) {
        return *g_override;
    }
    static SdlBackend desktop;
    return desktop;
}

void PlatformBackend::SetActive(PlatformBackend* backend) {
    if (g_override == backend) {
        return;
    }
    if (g_override) {
        g_override->OnActivated(false);
    }
    g_override = backend;
    if (g_override) {
        g_override->OnActivated(true);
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
