// PlayState: the program's one instance and its reset at start-up.
#include "game/PlayState.h"

// Hands out one instance, built on first use, and zeroes its switches and score; Reset leaves both
// modes, m_pencilCleared and, without the overlay layout, m_overlayShown as they were.
PlayState& PlayState::Instance() {
    static PlayState state;
    return state;
}

void PlayState::Reset(bool squareScreen, bool landscapeScreen) {
    m_editMode = 0;
    m_blackoutActive = 0;
    m_scrambleActive = 0;
    m_paused = 0;
    m_timingActive = 0;
    m_scoringActive = 0;
    m_score = 0;
    m_lastScoreDelta = 0;
    m_deferredStart = 0;
    m_dailyAvailable = 0;
    m_overlayLayout = squareScreen && !landscapeScreen ? 1 : 0;
    if (m_overlayLayout != 0) {
        m_overlayShown = 1;
    }
}
