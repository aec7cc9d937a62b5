// EliminationHint: a placed number excludes itself from the other cells of its row, column or
// box (type 3).
#pragma once

#include "engine/Hint.h"

class EliminationHint : public Hint {
public:
    // (x, y) the placed cell, or for the box kind the box's top-left cell; number 1..9.
    EliminationHint(const StepNode& step, const int16_t values[81], const uint16_t masks[81], int x,
                    int y, int number, int kind, uint8_t flag);

    void Show(String* output) override;
    void MarkEliminations(bool current) override;

private:
    void ShowLine(String* output, bool row);
    void ShowBox(String* output);

    int16_t m_x;
    int16_t m_y;
    int16_t m_number;
    int32_t m_kind;
    // Carried from the step record; nothing reads it.
    [[maybe_unused]] uint8_t m_flag;
};
