// The colouring hint.
#include "engine/ColoursHint.h"

#include "engine/CellState.h"
#include "engine/ColourEngine.h"
#include "engine/StepNode.h"
#include "foundation/String.h"

#include <cstring>

ColoursHint::ColoursHint(const StepNode& step, const int16_t values[81], const uint16_t masks[81])
    : Hint(kColours, step, values, masks), m_number(static_cast<int16_t>(step.m_number + 1)),
      m_firstChain(step.m_a1), m_firstState(step.m_b1), m_secondChain(step.m_a2),
      m_secondState(step.m_b2), m_resultKind(step.m_resultKind) {
    std::memcpy(m_colours, step.m_colourMap, sizeof m_colours);
}

void ColoursHint::Show(String* output) {
    const uint16_t bit = static_cast<uint16_t>(1 << (m_number - 1));
    for (int i = 0; i < 81; ++i) {
        CellState& cell = CellStateAt(i / 9, i % 9);
        // Assigned to every cell, 0 included, so colours left by an earlier hint vanish.
        cell.m_colour = m_colours[i];
        // A clear mask bit means that the number is still possible here. A cell where it is
        // already marked red is left out, so red marks set before this call stay unhighlighted.
        if (!(Masks()[i] & bit) && !((cell.m_redCurrent | cell.m_redOther) & bit)) {
            cell.m_highlighted |= bit;
        }
    }
    // The marks are made even when no text is wanted.
    if (output == nullptr) {
        return;
    }
    const int c1 = m_firstChain;
    const int s1 = m_firstState;
    const int c2 = m_secondChain;
    const int s2 = m_secondState;
    switch (m_resultKind) {
    case ColourEngine::kStrongContradiction:
        Emit(*output, "COLOURS:\rStrong Contradiction - the '");
        EmitName(*output, c1, s1);
        Emit(*output, "' state of the ");
        EmitChain(*output, c1);
        Emit(*output, " colour chain would eliminate itself, hence it cannot be true.");
        break;
    // The stored states are not read, since this rule involves both states of one chain.
    case ColourEngine::kStrongIntersection:
        Emit(*output, "COLOURS: Strong Intersection - one of the truth states of the ");
        EmitChain(*output, c1);
        Emit(*output, " colour chain must be true. Any candidate which would eliminate both "
                      "truth states of the colour chain (at the intersection of '");
        EmitName(*output, c1, 0);
        Emit(*output, "' and '");
        EmitName(*output, c1, 1);
        Emit(*output, "') cannot be true.");
        break;
    // The first pair is the state found false; of the second only the chain is named, because both
    // its states are ruled out.
    case ColourEngine::kWeakContradiction:
        Emit(*output, "COLOURS: Weak Contradiction - the '");
        EmitName(*output, c1, s1);
        Emit(*output, "' state of the ");
        EmitChain(*output, c1);
        Emit(*output, " colour chain would eliminate both truth states of the ");
        EmitChain(*output, c2);
        Emit(*output, " colour chain, hence it cannot be true.");
        break;
    // The record holds the two states of which at least one is true, so the linked ones are their
    // opposites. With chain 1 state 1 and chain 2 state 0, the link is 'red' and 'yellow' and the
    // intersection 'green' and 'blue'.
    case ColourEngine::kWeakIntersection:
        Emit(*output, "COLOURS: Weak Intersection - the ");
        EmitChain(*output, c1);
        Emit(*output, " and ");
        EmitChain(*output, c2);
        Emit(*output, " colour chains are weakly linked through truth states '");
        EmitName(*output, c1, !s1);
        Emit(*output, "' and '");
        EmitName(*output, c2, !s2);
        Emit(*output, "'. Both states cannot both be true, so any candidate which would "
                      "eliminate both opposing truth states of each colour chain (at the "
                      "intersection of '");
        EmitName(*output, c1, s1);
        Emit(*output, "' and '");
        EmitName(*output, c2, s2);
        Emit(*output, "') cannot be true.");
        break;
    // Run sets no result kind when all tests fail, so a kind matching none of the four rules ends
    // up here.
    default:
        Emit(*output, "COLOURS: Colouring revealed no solutions for candidate number %d.",
             m_number);
        break;
    }
}

void ColoursHint::MarkEliminations(bool current) {
    MarkHighlightedRed(1u << (m_number - 1), current);
}

// Chains above 5 have no colour name and appear as "undefined".
void ColoursHint::EmitName(String& output, int chain, int state) {
    String name;
    ColourEngine::FormatColourName(name, chain, state);
    output.Append(name);
}

void ColoursHint::EmitChain(String& output, int chain) {
    Emit(output, "'");
    EmitName(output, chain, 0);
    Emit(output, "-");
    EmitName(output, chain, 1);
    Emit(output, "'");
}
