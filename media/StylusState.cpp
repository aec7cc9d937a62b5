// The stylus records and the repeat counting.
#include "media/StylusState.h"

// Keeps one shared record of the latest stylus event, the press and the auto-repeat. Each accepted
// Record call replaces the kind of the event before it and marks the new one unhandled. The press
// set by RecordDown is what RecordMove, RequestRepeat and StepRepeat depend on; RecordUp ends it
// together with the repeat request.
StylusState& StylusState::Instance() {
    static StylusState stylus;
    return stylus;
}

StylusState::~StylusState() {
    m_capture = nullptr;
}

void StylusState::SetKind(bool down, bool up, bool move) {
    m_down = down;
    m_up = up;
    m_move = move;
    m_secondTap = false;
}

void StylusState::RecordDown(int x, int y) {
    SetKind(true, false, false);
    m_pressed = true;
    m_currentX = m_lastX = m_previousX = m_downX = x;
    m_currentY = m_lastY = m_previousY = m_downY = y;
    m_deltaX = m_deltaY = 0;
    m_repeatCount = 0;
    m_handled = false;
}

bool StylusState::RecordMove(int x, int y) {
    if (!m_pressed) {
        return false;
    }
    SetKind(false, false, true);
    m_handled = false;
    m_lastX = m_previousX = x;
    m_lastY = m_previousY = y;
    // The deltas need the old current position, so they come before it is overwritten: from x 10
    // to x 14 gives 4.
    m_deltaX = x - m_currentX;
    m_deltaY = y - m_currentY;
    m_currentX = x;
    m_currentY = y;
    return true;
}

// The current position keeps the last down or move, where a repeat would be delivered.
void StylusState::RecordUp(int x, int y) {
    SetKind(false, true, false);
    m_pressed = false;
    m_repeatEnabled = false;
    m_repeater = nullptr;
    m_lastX = m_previousX = x;
    m_lastY = m_previousY = y;
    m_handled = false;
}

void StylusState::RecordSecondTap(int x, int y) {
    SetKind(false, false, false);
    m_secondTap = true;
    m_pressed = false;
    m_lastX = m_previousX = x;
    m_lastY = m_previousY = y;
    m_handled = false;
}

void StylusState::RequestRepeat(CVxFrame* control, int interval) {
    if (!m_pressed) {
        return;
    }
    m_repeatEnabled = true;
    // A control asking again keeps its count and period; otherwise each request would restart the
    // wait.
    if (m_repeater != control) {
        m_repeater = control;
        m_repeatCount = 0;
        m_repeatPeriod = kFirstRepeatPeriod;
        m_repeatInterval = interval;
    }
}

void StylusState::CancelRepeat() {
    m_repeatEnabled = false;
    m_repeater = nullptr;
    m_repeatCount = 0;
    m_repeatDue = false;
}

void StylusState::StepRepeat() {
    if (!m_repeatEnabled || !m_pressed) {
        m_repeatCount = 0;
        return;
    }
    // The count passes a period of 20 on the 21st step; with an interval of 4, later repeats take
    // 5 steps.
    if (++m_repeatCount > m_repeatPeriod) {
        m_repeatPeriod = m_repeatInterval;
        m_repeatCount = 0;
        m_repeatDue = true;
    }
}
