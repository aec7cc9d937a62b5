// ColoursHint: a colouring finding for one number (type 13): the chains' cells in their
// colours, and the rule that removed the number, told in the colours' names.
//
// Colour index 2c-1 is state 0 of chain c, 2c its state 1; 0 is no colour.
#pragma once

#include "engine/Hint.h"

class ColoursHint : public Hint {
public:
    // Takes the number, the colour map, the chains and states it names and the result kind
    // from a COLOURS step record.
    ColoursHint(const StepNode& step, const int16_t values[81], const uint16_t masks[81]);

    void Show(String* output) override;
    void MarkEliminations(bool current) override;

private:
    void EmitName(String& output, int chain, int state);
    // "'name(c, 0)-name(c, 1)'".
    void EmitChain(String& output, int chain);

    // 1..9.
    int16_t m_number;
    int16_t m_colours[81];
    int16_t m_firstChain;
    int16_t m_firstState;
    int16_t m_secondChain;
    int16_t m_secondState;
    uint32_t m_resultKind;
};
