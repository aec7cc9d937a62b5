// GameClock: the tick source, the stored record and the "hh:mm:ss" form.
//
// The record is a version byte, the elapsed milliseconds (32-bit, aligned by the archive) and
// the running byte; version 2 had one more byte, unused, between them.
#include "foundation/GameClock.h"

#include "platform/TickCount.h"

namespace {

constexpr uint8_t kVersion = 3;

} // namespace

GameClock& GameClock::Instance() {
    static GameClock clock;
    return clock;
}

uint32_t GameClock::Now() const {
    return TickCount();
}

bool GameClock::Serialize(MemoryArchive& archive) {
    if (!archive.IsLoading()) {
        archive.Write8(kVersion);
        archive.Write32(Elapsed());
        archive.Write8(m_running);
        return !archive.Failed();
    }
    uint8_t version = 0;
    if (!archive.Read8(version)) {
        return false;
    }
    uint32_t elapsed = 0;
    uint8_t unused = 0;
    bool running = false;
    if (version == 2) {
        if (archive.Read32(elapsed) && archive.Read8(unused) && archive.Read8(running)) {
            SetElapsed(elapsed);
            m_running = running;
            return true;
        }
    } else if (version == 3) {
        if (archive.Read32(elapsed) && archive.Read8(running)) {
            SetElapsed(elapsed);
            m_running = false;
            m_resumeAfterSplash = running;
            return true;
        }
    }
    return false;
}

String FormatClock(uint32_t milliseconds) {
    const unsigned hours = (milliseconds / 3600000u) % 24u;
    const unsigned minutes = (milliseconds / 60000u) % 60u;
    const unsigned seconds = (milliseconds / 1000u) % 60u;
    return FormatAscii("%02u:%02u:%02u", hours, minutes, seconds);
}
