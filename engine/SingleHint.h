// SingleHint: a row, column or box with one empty cell left (type 2). It covers the unit's
// other eight cells and leaves the empty one unmarked.
#pragma once

#include "engine/Hint.h"

class SingleHint : public Hint {
public:
    // (x, y) the last empty cell; number 1..9.
    SingleHint(const StepNode& step, const int16_t values[81], const uint16_t masks[81], int x,
               int y, int kind, int number);

    int Number() const { return m_number; }

    virtual void MarkBoxPeers();
    virtual void MarkRowPeers();
    virtual void MarkColumnPeers();
    virtual void MarkPeer(int x, int y);

    void Show(String* output) override;

private:
    int16_t m_x;
    int16_t m_y;
    int32_t m_kind;
    int16_t m_number;
};
