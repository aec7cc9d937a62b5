// BrokenHint: filled cells that differ from the solution (type 12).
#pragma once

#include "engine/Hint.h"

class BrokenHint : public Hint {
public:
    BrokenHint(const int16_t values[81], const uint16_t masks[81], const int16_t solution[81]);

    void Show(String* output) override;

private:
    int16_t m_solution[81];
};
