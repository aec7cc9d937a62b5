// GameClock: the one play-time clock: the milliseconds the current game has been played and
// whether they are counting. The frame step adds the time between steps while it runs; the game
// flow starts, stops and resets it; the saved game stores it.
//
// A loaded game does not run at once: the stored running flag waits in "resume after splash"
// until the splash screen ends. Only the UI thread reads and writes the clock: the time a
// generation took reaches it when the finished board is handed over (GeneratorJob::Drain),
// never from the generator's worker.
#pragma once

#include <cstdint>

#include "foundation/Clock.h"
#include "foundation/MemoryArchive.h"
#include "foundation/String.h"

class GameClock : public Clock {
public:
    static GameClock& Instance();

    // The platform's tick count in milliseconds.
    uint32_t Now() const override;

    // Writes version 3; reads versions 2 and 3. Any other version, or a record cut short, reads
    // nothing into the clock and returns false.
    bool Serialize(MemoryArchive& archive);

    uint32_t Elapsed() const { return m_elapsed; }
    void SetElapsed(uint32_t milliseconds) { m_elapsed = milliseconds; }
    bool IsRunning() const { return m_running; }
    void SetRunning(bool running) { m_running = running; }
    bool ResumeAfterSplash() const { return m_resumeAfterSplash; }
    void SetResumeAfterSplash(bool resume) { m_resumeAfterSplash = resume; }

private:
    uint32_t m_elapsed = 0;
    bool m_running = false;
    bool m_resumeAfterSplash = false;
};

// "hh:mm:ss"; the hours wrap to 0 after 24.
String FormatClock(uint32_t milliseconds);
