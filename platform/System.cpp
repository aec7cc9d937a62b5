// Forwarders to the active backend.
#include "platform/System.h"

#include "platform/PlatformBackend.h"

// Each call asks PlatformBackend for the active backend afresh and passes the request straight on;
// no backend or reading is kept here.
std::uint32_t System::TickCount() {
    return PlatformBackend::Active().TickCount();
}

void System::Sleep(std::uint32_t milliseconds) {
    PlatformBackend::Active().Sleep(milliseconds);
}

SystemTime System::LocalTime() {
    return PlatformBackend::Active().LocalTime();
}

PowerStatus System::Power() {
    return PlatformBackend::Active().Power();
}
