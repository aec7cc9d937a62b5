// CellState: the display record of one board cell: the hint marks of the cell and its
// candidates, its colour mark, its Scramble tier and points and, in the copy each board cell
// keeps for itself, its shown number and pencil marks.
//
// Candidate masks here are sets (bit n-1 set: number n is drawn that way), unlike the
// excluded-candidate masks of the grid. g_cellStates holds the 81 records the hints mark,
// indexed x*9 + y.
#pragma once

#include <cstdint>

class String;

class CellState {
public:
    // Whole-cell marks, each drawn in a colour of its own.
    enum DisplayState : int16_t {
        kNoState = 0,
        kAnswer = 2,
        kCovered = 3,
        kKey = 5,
        kFewest = 6,
        kSubset = 7,
        kFormation = 8,
    };
    // Drawing flags, any combination.
    enum DrawFlag : uint16_t {
        kKeyMark = 0x1,
        kRowBand = 0x2,
        kMarked = 0x4,
        kColumnBand = 0x8,
        kCornerFrame = 0x10,
        kNakedMark = 0x20,
        kSwordfishFrame = 0x40,
        kJellyfishFrame = 0x80,
        kXYWingFrame = 0x100,
    };

    CellState();
    virtual ~CellState() = default;

    // Clear (true), then tier and points 0.
    virtual void Reset();
    // Every field but the colour index, tier and points to 0; the colour index too when
    // alsoColour is set.
    virtual void Clear(bool alsoColour);
    virtual void ClearScore();
    // The shown number as one digit, or empty for 0.
    virtual void ValueText(String& out) const;

    uint8_t m_given = 0;
    int16_t m_number = 0;
    int16_t m_displayState = kNoState;
    uint16_t m_drawFlags = 0;
    // 0 none; 1..10 a colour of the palette.
    int16_t m_colour = 0;
    uint16_t m_pencil = 0;
    uint16_t m_highlighted = 0;
    // Eliminated by a hint other than the current one, and by the current one.
    uint16_t m_redOther = 0;
    uint16_t m_redCurrent = 0;
    // 0 outside Scramble; 1 no points; 2..9 the tier; tier + 10 while it blinks.
    int32_t m_tier = 0;
    int32_t m_points = 0;
};

extern CellState g_cellStates[81];
