// The cell display record and the 81 records the hints mark.
#include "engine/CellState.h"

#include "foundation/String.h"

// Construction and Reset run the same two clears, so a fresh record and a reset one are alike;
// Clear never touches tier and points, which is why both call ClearScore too.
CellState g_cellStates[81];

CellState::CellState() {
    Clear(true);
    ClearScore();
}

void CellState::Reset() {
    Clear(true);
    ClearScore();
}

void CellState::Clear(bool alsoColour) {
    m_given = 0;
    m_number = 0;
    m_displayState = kNoState;
    m_drawFlags = 0;
    m_pencil = 0;
    m_highlighted = 0;
    m_redOther = 0;
    m_redCurrent = 0;
    if (alsoColour) {
        m_colour = 0;
    }
}

void CellState::ClearScore() {
    m_tier = 0;
    m_points = 0;
}

void CellState::ValueText(String& out) const {
    if (m_number == 0) {
        out.Clear();
        return;
    }
    // The 0 ends the string; 7 gives "7".
    const char16_t text[2] = {static_cast<char16_t>(u'0' + m_number), 0};
    out.Assign(text);
}
