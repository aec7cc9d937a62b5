// ValuePad: the pad of the number a tap on a board cell places (the blank button erases). It
// holds at most one selection, and never together with the pencil pad. While it is shown, a
// typed digit selects its button, or, typed again, the pencil pad's.
#pragma once

#include "game/screens/NumberPad.h"

class PencilPad;

class ValuePad : public NumberPad {
public:
    ValuePad(const NumberPadParams& params, BoardActions& actions, PlayState& play);

    void SetPencilPad(PencilPad* pencilPad) { m_pencilPad = pencilPad; }

    void DispatchKey() override;
    void OnButtonChecked(const EventArgs& args) override;
    void OnButtonUnchecked(const EventArgs& args) override;

private:
    PencilPad* m_pencilPad = nullptr;
};
