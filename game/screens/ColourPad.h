// ColourPad: the pad of the colour mark a tap on a board cell toggles, and of the sketch
// layer's pen colour. It shares the value pad's place in the control panel. Only in Play does
// it keep a selection: one colour, or the blank button, which erases colour marks, or, while
// the sketch layer is shown, clears the drawing at once and does not stay selected.
#pragma once

#include "game/screens/NumberPad.h"

class CVxFrameSketch;
class PencilPad;

class ColourPad : public NumberPad {
public:
    ColourPad(const NumberPadParams& params, BoardActions& actions, PlayState& play);

    void SetPencilPad(PencilPad* pencilPad) { m_pencilPad = pencilPad; }
    void SetSketchLayer(CVxFrameSketch* sketch) { m_sketch = sketch; }
    // Checks the button of the sketch pen's colour, when it is one of the pad's.
    void SelectPenColour();

    void DispatchKey() override;
    void CreateButtons() override;
    void OnButtonChecked(const EventArgs& args) override;
    void OnButtonUnchecked(const EventArgs& args) override;

    virtual void CreateColourButton(CVxFrameImageButtonParams& record, int index,
                                    const char16_t* text);

private:
    bool SketchShown() const;

    PencilPad* m_pencilPad = nullptr;
    CVxFrameSketch* m_sketch = nullptr;
};
