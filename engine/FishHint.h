// FishHint: the shared body of the Swordfish and Jellyfish hints: a number confined, in three
// or four lines, to as many cross lines, which it therefore leaves nowhere else.
//
// Form 2: the lines are columns and the cross lines rows; any other form: the reverse. A
// line's position mask and the covered mask hold excluded members: a clear bit of the covered
// mask is a covered cross line.
#pragma once

#include "engine/Hint.h"

class FishHint : public Hint {
public:
    void Show(String* output) override;
    void MarkEliminations(bool current) override;

protected:
    // digit 1..9; lines and positions hold lineCount entries (3 or 4).
    FishHint(int32_t type, const StepNode& step, const int16_t values[81], const uint16_t masks[81],
             int form, int digit, uint16_t covered, const int16_t lines[],
             const uint16_t positions[], int lineCount);

private:
    // The index of the formation line a cell lies on, or -1.
    int LineOf(int line) const;

    int32_t m_form;
    int16_t m_digit;
    uint16_t m_covered;
    int16_t m_lines[4] = {};
    uint16_t m_positions[4] = {};
    int32_t m_lineCount;
};
