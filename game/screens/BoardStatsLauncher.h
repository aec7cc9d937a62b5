// BoardStatsLauncher: the pop-up launcher of the board statistics: each show builds a fresh
// screen over the current board, modal and not movable, and links the game-play screen's OK
// handler to its "OK" after the screen's own. Pressing that "OK" from code closes the
// statistics in the same call, as the end of a generation does when they are not wanted.
#pragma once

#include "game/screens/PopupLauncher.h"

class BoardStatsScreen;
class CVxFrameSkinButton;
class GameFlow;

class BoardStatsLauncher : public PopupLauncher {
public:
    BoardStatsLauncher(const CVxFrameParams& params, GameFlow& flow);
    ~BoardStatsLauncher() override;

    // The screen shown, null while hidden.
    BoardStatsScreen* ShownScreen() const;
    // Its "OK", null while hidden.
    CVxFrameSkinButton* OkButton() const;

    CVxFrame* CreateClient() override;
    void DestroyClient() override;

private:
    GameFlow& m_flow;
};
