// PlayState: the handful of values that describe the running game: its mode, the Setup edit
// switch, the clock and scoring switches, the variants in play and the Scramble score.
//
// Everything here belongs to the UI thread: the generator's hand-over, which also writes the
// deferred-start flag, runs there too (GeneratorJob::Drain). Flags are bytes, 0 off.
#pragma once

#include <cstdint>

enum GameMode : int32_t {
    kFileMode = 1,
    kSetupMode = 2,
    kPlayMode = 3,
    kSolutionMode = 4,
};

class PlayState {
public:
    // The program's one play state.
    static PlayState& Instance();

    // The start of a run, before the saved game state is read: every switch, the score and
    // the flags 0; the control panel overlays the board on a square screen that is not
    // landscape, and the overlay starts shown there.
    void Reset(bool squareScreen, bool landscapeScreen);

    // Only GameFlow::SetMode writes the two modes.
    int32_t m_mode = kSetupMode;
    int32_t m_previousMode = kSetupMode;
    // Set in Setup: a number entered on the board becomes a given.
    uint8_t m_editMode = 0;
    uint8_t m_timingActive = 0;
    uint8_t m_scoringActive = 0;
    uint8_t m_paused = 0;
    // Square portrait screens: the control panel overlays the board, and whether it is shown.
    uint8_t m_overlayShown = 0;
    uint8_t m_overlayLayout = 0;
    uint8_t m_blackoutActive = 0;
    uint8_t m_scrambleActive = 0;
    int32_t m_score = 0;
    int32_t m_lastScoreDelta = 0;
    // A generated board waits to be started when the board statistics close.
    uint8_t m_deferredStart = 0;
    // The registry asks for daily boards: the new-game dialog offers "Generate Daily".
    uint8_t m_dailyAvailable = 0;
    // Cleared whenever the saved game state is read.
    uint8_t m_pencilCleared = 0;
};
