// The active backend: a test's, or the one SDL backend made on first use.
#include "platform/PlatformBackend.h"

#include "platform/SdlBackend.h"

namespace {
PlatformBackend* g_override = nullptr;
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
