// HintPresenter: what shows the current hints to the player (the game flow). Hint requests
// ask it to take the shown hints away before they make new ones.
#pragma once

class HintPresenter {
public:
    virtual ~HintPresenter() = default;
    // Empties the hint list and clears the cell display records, colour marks included.
    virtual void ResetHints() = 0;
};
