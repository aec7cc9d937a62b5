// CVxFrameKeyboardKey: one key of the on-screen keyboard, an image button that repeats while it
// is held. Each down on the key asks the stylus auto-repeat for its keyboard (the parent); each
// repeat that reaches the key while the stylus is still on it fires the click signal again, so
// the keyboard runs the key's action once more. A release after repeats types nothing further:
// the held key has already acted.
#pragma once

#include "framework/CVxFrameImageButton.h"

class CVxFrameKeyboardKey : public CVxFrameImageButton {
public:
    // Frames between repeats after the first (the first comes after the stylus's own 20).
    static constexpr int kRepeatInterval = 2;

    explicit CVxFrameKeyboardKey(const CVxFrameImageButtonParams& params);
    ~CVxFrameKeyboardKey() override;

    // The repeats this press has made so far.
    int Repeats() const { return m_repeats; }

    void Click() override;
    void OnStylus() override;

private:
    int m_repeats = 0;
};
