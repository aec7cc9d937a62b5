// PencilPad: the pad of the pencil marks a tap on a board cell toggles. Only in Play does it
// keep a selection, and there it may hold several digits at once; the first digit checked
// after freshSelection was set (by a cell tap or a number hint) starts a new selection. Its
// blank button is hidden: the control panel's colour-pad toggle takes its place.
//
// F1 to F9, or Ctrl with a digit, click its buttons whether it is shown or not.
#pragma once

#include "game/screens/NumberPad.h"

#include <cstdint>

class ColourPad;
class CVxFrameSketch;
class ValuePad;

class PencilPad : public NumberPad {
public:
    PencilPad(const NumberPadParams& params, BoardActions& actions, PlayState& play);

    void SetPads(ValuePad* valuePad, ColourPad* colourPad);
    // The board view's; while it is shown a pencil selection keeps the colour pad's pen.
    void SetSketchLayer(CVxFrameSketch* sketch) { m_sketch = sketch; }
    void SetFreshSelection() { m_freshSelection = 1; }
    bool IsFreshSelection() const { return m_freshSelection != 0; }

    void DispatchKey() override;
    void Build() override;
    void OnButtonChecked(const EventArgs& args) override;
    void OnButtonUnchecked(const EventArgs& args) override;

private:
    uint8_t m_freshSelection = 0;
    ValuePad* m_valuePad = nullptr;
    ColourPad* m_colourPad = nullptr;
    CVxFrameSketch* m_sketch = nullptr;
};
