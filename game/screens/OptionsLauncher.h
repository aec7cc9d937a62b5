// OptionsLauncher: the pop-up launcher of the Options screen: each show builds a fresh screen
// from the current options, modal and not movable, and links the game-play screen's OK handler
// to its "OK" after the screen's own.
#pragma once

#include "game/screens/PopupLauncher.h"

class CVxFrameSkinButton;
class GameFlow;
class OptionsScreen;

class OptionsLauncher : public PopupLauncher {
public:
    OptionsLauncher(const CVxFrameParams& params, GameFlow& flow);
    ~OptionsLauncher() override;

    // The screen shown, null while hidden.
    OptionsScreen* ShownScreen() const;
    // Its "OK", null while hidden.
    CVxFrameSkinButton* OkButton() const;

    CVxFrame* CreateClient() override;
    void DestroyClient() override;

private:
    GameFlow& m_flow;
};
